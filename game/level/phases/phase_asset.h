// What the phase data classes share: effects named by asset path and read as the effect interface.
#pragma once

#include "game/effects/effect.h"
#include "game/level/core/phase.h"

namespace Harrowdel {

// The effect behind a handle, or empty for an empty handle.
inline plat::Ref<IEffect> RefOf(const EffectHandle& handle) {
    Effect* effect = handle.Get();
    return effect ? plat::Ref<IEffect>(effect) : plat::Ref<IEffect>();
}

}  // namespace Harrowdel
