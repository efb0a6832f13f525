// Particles shown over the overlay canvases: the ParticleSystem on the same object, drawn in canvas units above every
// canvas item, for sparkles and bursts that belong to a screen rather than to the world. Particles on scaled time are
// not drawn while it is halted, so a pause does not leave them hanging over its menu.
#pragma once

#include <memory>

#include "platform/render/sprite_library.h"
#include "platform/scene/component.h"

namespace plat::render {
class DrawList;
class Material;
class Texture;
}  // namespace plat::render

namespace Harrowdel {

// Draws the ParticleSystem on its object over the overlay canvas, in canvas units.
class UiParticles : public plat::Component {
  public:
    plat::render::SpriteRef sprite;  // the particle's image, whole; none draws plain squares
    bool additive = true;            // glows add up; off blends the image over what lies below

  protected:
    void Awake() override;

  private:
    void AddItems(plat::render::DrawList& list);
    std::shared_ptr<plat::render::Material> material_;
    std::shared_ptr<plat::render::Texture> texture_;
};

}  // namespace Harrowdel
