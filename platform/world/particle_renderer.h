// Draws the particles of the ParticleSystem on the same object, facing the camera, with this renderer's material.
#pragma once

#include "platform/particles/particle_system.h"
#include "platform/world/renderer.h"

namespace plat {

class ParticleSystemRenderer : public Renderer {
  public:
    using Requires = plat::Requires<ParticleSystem>;

    // Without a viewer (no camera sees the layer) nothing is added: the quads need a camera to face.
    bool AddTo(render::DrawList& list, const render::Camera* viewer = nullptr) override;
};

}  // namespace plat
