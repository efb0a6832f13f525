// The handles by which skill records name the particle and line templates they make copies of.
#pragma once

#include "framework/io/resource_handle.h"
#include "platform/particles/particle_system.h"
#include "platform/world/line_renderer.h"

namespace Harrowdel {

using ParticleSystemHandle = kestrel::io::PrefabHandle<plat::ParticleSystem>;
using LineRendererHandle = kestrel::io::PrefabHandle<plat::LineRenderer>;

}  // namespace Harrowdel
