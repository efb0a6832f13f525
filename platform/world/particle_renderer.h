// Draws the particles of the ParticleSystem on the same object, facing the camera, with this renderer's material.
#pragma once

#include <string>

#include "platform/particles/particle_system.h"
#include "platform/render/atlas.h"
#include "platform/world/renderer.h"

namespace plat {

class ParticleSystemRenderer : public Renderer {
  public:
    using Requires = plat::Requires<ParticleSystem>;

    // The image every particle shows, "<folder>/<image>" from SpriteLibrary::Shared(); a pale image lets the
    // particle colours tint it. The engine names none: each particle asset names its own. When the name is empty or
    // unknown, the material's own texture is used, and without one the particles are plain squares.
    std::string sprite;

    // Without a viewer (no camera sees the layer) nothing is added: the quads need a camera to face.
    bool AddTo(render::DrawList& list, const render::Camera* viewer = nullptr) override;
    // Whether the particles draw their image (else the material's texture, or plain squares).
    bool ShowsSprite() { return Sprite() != nullptr; }

  protected:
    // The particles' image loads when the renderer comes on, not in the first frame that draws them.
    void OnEnable() override;

  private:
    const render::Sprite* Sprite();

    render::Sprite resolved_;
    std::string resolvedName_;
    bool hasSprite_ = false;
    bool failed_ = false;
};

}  // namespace plat
