/*
 * Builds a chunk's mesh, draws it through a canvas graphic where there is one, and gives
 * everything back when the chunk is destroyed. CreateFanMesh sets only positions and triangles;
 * the creator then writes the texture coordinates, and DrawThrough copies both, so it has to come
 * last.
 */
#include "game/effects/fracture_chunk.h"

#include "framework/util/pools.h"
#include "platform/core/codec.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {

void FractureChunk::SetResourceData(std::shared_ptr<plat::render::Material> original,
                                    std::shared_ptr<plat::render::Material> instance,
                                    plat::Callback<FractureCreator::ResourceData> recycle) {
    resourceData = {std::move(original), std::move(instance)};
    recycler = std::move(recycle);
}

void FractureChunk::CreateFanMesh(const Voronoi::Cell& cell) {
    const std::size_t n = cell.halfEdges.size();
    // Leaves before any list is taken from the pools.
    if (n == 0) return;
    mesh = std::make_shared<plat::render::Mesh>();
    GameObject().GetOrAddComponent<plat::MeshFilter>()->sharedMesh = mesh;

    vertices = kestrel::util::ListPool<glm::vec3>::Get(n + 1);
    vertices.assign(n + 1, glm::vec3(0.0f));
    triangles = kestrel::util::ListPool<int>::Get(3 * n);
    triangles.assign(3 * n, 0);

    // The site and the rim points are in the diagram's coordinates, so the chunk must already
    // stand at its site; the centre vertex then comes out as zero.
    const glm::vec3 origin = Transform().Position();
    vertices[0] = cell.site->ToVector3() - origin;
    for (std::size_t k = 1; k <= n; ++k) {
        vertices[k] = cell.halfEdges[k - 1]->GetStartPoint()->ToVector3() - origin;
        triangles[3 * (k - 1)] = 0;
        triangles[3 * (k - 1) + 1] = static_cast<int>(k);
        // On the last pass this is n + 1, one past the last vertex, until the line after the loop
        // replaces it. Four half-edges give 0 1 2, 0 2 3, 0 3 4, 0 4 1.
        triangles[3 * (k - 1) + 2] = static_cast<int>(k + 1);
    }
    // The last triangle closes on the first rim vertex.
    triangles.back() = 1;

    mesh->vertices.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) mesh->vertices[i].position = vertices[i];
    mesh->subMeshes.assign(1, std::vector<std::uint32_t>(triangles.begin(), triangles.end()));
}

void FractureChunk::DrawThrough(plat::MeshGraphic& graphic, std::shared_ptr<plat::render::Texture> texture,
                                plat::Rect uvRect) {
    picture_ = std::move(texture);
    graphic.SetTexture(picture_.get());
    if (!mesh || mesh->subMeshes.empty()) {
        graphic.SetPopulate({});
        return;
    }
    // The triangles are fixed once cut; the graphic only moves with its object, so they are made here once.
    auto corners = std::make_shared<std::vector<plat::UiVertex>>();
    for (std::uint32_t index : mesh->subMeshes[0]) {
        if (index >= mesh->vertices.size()) continue;
        const plat::render::Vertex& vertex = mesh->vertices[index];
        plat::UiVertex corner;
        corner.position = glm::vec2(vertex.position);
        // With uvRect.x 0.5 and width 0.25, a fan coordinate of 0.5 lands at 0.625.
        corner.uv = {uvRect.x + vertex.uv.x * uvRect.width, uvRect.y + vertex.uv.y * uvRect.height};
        corners->push_back(corner);
    }
    // The graphic's callback shares ownership of the corners, so they outlast this call and do not
    // depend on the mesh.
    graphic.SetPopulate([corners](const plat::Rect&, std::vector<plat::UiVertex>& out) {
        out.insert(out.end(), corners->begin(), corners->end());
    });
}

void FractureChunk::OnDestroy() {
    // Has to run before resourceData is cleared, since it hands over the material copy. A chunk
    // that was given no resources has an empty recycler.
    if (!recycler.IsEmpty()) recycler.Invoke(resourceData);
    resourceData = {};
    recycler = {};
    mesh.reset();
    if (plat::Ref<plat::MeshGraphic> graphic = GameObject().GetComponent<plat::MeshGraphic>()) {
        // The graphic was given a bare pointer, so it must let go before picture_ drops the
        // texture.
        graphic->SetTexture(nullptr);
        graphic->SetPopulate({});
    }
    picture_.reset();
    if (plat::Ref<plat::MeshFilter> filter = GameObject().GetComponent<plat::MeshFilter>()) filter->sharedMesh.reset();
    // The mesh holds its own copies of these lists.
    kestrel::util::ListPool<glm::vec3>::Return(vertices);
    kestrel::util::ListPool<int>::Return(triangles);
}

PLAT_REGISTER(FractureChunk, plat::Component);

}  // namespace Harrowdel
