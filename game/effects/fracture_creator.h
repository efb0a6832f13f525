// Breaks a rectangle of a picture into Voronoi chunks: random sites, their diagram clipped to the rectangle, and
// one chunk object per cell, textured with its part of the picture. Chunks of one shatter share a material copy,
// which goes back to a pool when the last of them is destroyed.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/object.h"
#include "platform/scene/game_object.h"

namespace plat {
class Image;
}
namespace plat::render {
class Material;
class Texture;
}  // namespace plat::render

namespace Harrowdel {

namespace Voronoi {
class FortuneVoronoi;
}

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
    // The same for a picture of a screen: cuts the rectangle that `image` draws its sprite in, as it stands, into
    // pieces made from `original`, which carries a MeshGraphic beside its FractureChunk. The pieces go under
    // `parent` where the picture lies, each drawing its part of the sprite in the image's colour, and the image's
    // own material (if any) is copied for them. An image without a sprite gives no pieces.
    void CreateImageObjects(const plat::Image& image, int count, plat::GameObject& original, plat::Transform& parent,
                            bool activateChunks, std::vector<plat::Ref<plat::GameObject>>& result);
};

// The texture of the picture a shatter's pieces are cut from, by sprite name; none for an empty name or one the
// sprites do not hold, so the pieces keep their material's own.
std::shared_ptr<plat::render::Texture> ShatterTexture(std::string_view sprite);

class FractureCreator : public plat::Object, public IFractureCreator {
  public:
    // The picture's own material and the copy its chunks draw with.
    struct ResourceData {
        std::shared_ptr<plat::render::Material> original;
        std::shared_ptr<plat::render::Material> instance;
    };
    using VoronoiProvider = std::function<std::shared_ptr<Voronoi::FortuneVoronoi>()>;

    // Diagrams that cannot be closed are drawn again from new sites this many times before the shatter gives up.
    static constexpr int MaxAttempts = 20;

    explicit FractureCreator(VoronoiProvider voronoiProvider) : voronoiProvider_(std::move(voronoiProvider)) {}

    using IFractureCreator::CreateObjects;
    void CreateObjects(glm::vec2 size, int count, plat::GameObject& original, plat::Transform& parent,
                       std::shared_ptr<plat::render::Texture> texture, std::shared_ptr<plat::render::Material> material,
                       bool instantiateMaterial, bool activateChunks,
                       std::vector<plat::Ref<plat::GameObject>>& result) override;
    // A pooled copy of the material, or a new one.
    std::shared_ptr<plat::render::Material> GetMaterial(const std::shared_ptr<plat::render::Material>& original);
    void RecycleResources(ResourceData data);
    std::size_t SpareMaterials(const std::shared_ptr<plat::render::Material>& original) const;

  private:
    VoronoiProvider voronoiProvider_;
    std::map<std::shared_ptr<plat::render::Material>, std::vector<std::shared_ptr<plat::render::Material>>>
        materialPools_;
};

}  // namespace Harrowdel
