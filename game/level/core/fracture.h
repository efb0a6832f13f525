// Breaks a flat picture into Voronoi chunk objects that callers then throw apart: a lost health icon, a collapsing
// monster, an occupant's frame.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/object.h"
#include "platform/scene/game_object.h"

namespace plat::render {
class Material;
class Texture;
}  // namespace plat::render

namespace Harrowdel {

class IFractureCreator {
  public:
    virtual ~IFractureCreator() = default;
    // Scatters min(count, 50) sites (at least 2) over a rectangle of `size` centred on `parent`'s origin and makes
    // one chunk from `original` per Voronoi cell, in cell order, under `parent`. With instantiateMaterial the chunks
    // share a pooled copy of `material` carrying `texture` and the parent's tint. A size of 0 or less along either
    // axis gives no chunks. Chunks are left inactive unless activateChunks.
    virtual void CreateObjects(glm::vec2 size, int count, plat::GameObject& original, plat::Transform& parent,
                               std::shared_ptr<plat::render::Texture> texture,
                               std::shared_ptr<plat::render::Material> material, bool instantiateMaterial,
                               bool activateChunks, std::vector<plat::Ref<plat::GameObject>>& result) = 0;
    void CreateObjects(glm::vec2 size, int count, plat::GameObject& original, plat::Transform& parent,
                       std::shared_ptr<plat::render::Texture> texture, std::shared_ptr<plat::render::Material> material,
                       bool instantiateMaterial, bool activateChunks) {
        std::vector<plat::Ref<plat::GameObject>> ignored;
        CreateObjects(size, count, original, parent, std::move(texture), std::move(material), instantiateMaterial,
                      activateChunks, ignored);
    }
};

}  // namespace Harrowdel
