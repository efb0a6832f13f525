// One piece of a shattered picture: a triangle fan over a closed Voronoi cell, placed at the cell's site.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "game/effects/fracture_creator.h"
#include "game/effects/voronoi.h"
#include "platform/core/callback.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/rect_transform.h"
#include "platform/world/mesh_renderer.h"

namespace plat {
class MeshGraphic;
}

namespace Harrowdel {

// Sits on the chunk template beside a mesh filter and a mesh renderer, or, for a picture of a screen, beside a
// MeshGraphic through which the piece draws in its canvas.
class FractureChunk : public plat::Component {
  public:
    using Requires = plat::Requires<plat::MeshFilter, plat::MeshRenderer>;

    std::shared_ptr<plat::render::Mesh> mesh;
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    FractureCreator::ResourceData resourceData;
    plat::Callback<FractureCreator::ResourceData> recycler;

    // Called on each chunk of a shatter that draws with a material instance; the recycler hears every chunk's end.
    void SetResourceData(std::shared_ptr<plat::render::Material> original,
                         std::shared_ptr<plat::render::Material> instance,
                         plat::Callback<FractureCreator::ResourceData> recycle);
    // Builds the mesh from a closed cell, relative to the chunk's world position: the site, then each half-edge's
    // start point. A cell without half-edges gives no mesh.
    void CreateFanMesh(const Voronoi::Cell& cell);
    // Draws the fan through the graphic on the chunk's object, in the object's own space: `texture` is the picture
    // and `uvRect` the part of it the rectangle showed, so that the fan's 0..1 coordinates land on that part (a
    // sprite's place in its atlas). The chunk keeps the picture alive while the graphic draws it.
    void DrawThrough(plat::MeshGraphic& graphic, std::shared_ptr<plat::render::Texture> texture, plat::Rect uvRect);
    const std::shared_ptr<plat::render::Texture>& Picture() const { return picture_; }

  protected:
    void OnDestroy() override;

  private:
    std::shared_ptr<plat::render::Texture> picture_;
};

}  // namespace Harrowdel
