/*
 * Draws the mesh held by the filter on the same object. The camera form of AddTo() packs the
 * renderer's own sorting and layer into a placement and hands over to the placement form, and
 * AddMeshesTo() calls that one for a whole tree.
 */
#include "platform/world/mesh_renderer.h"

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace plat {

const std::shared_ptr<render::Mesh>& MeshFilter::Mesh() {
    // A mesh set from outside since the last copy is shared again, so it is copied anew.
    if (!sharedMesh || sharedMesh != copiedFrom_) {
        sharedMesh = sharedMesh ? std::make_shared<render::Mesh>(*sharedMesh) : std::make_shared<render::Mesh>();
        // Remembers the copy just made, so an equal pointer on the next call means sharedMesh is
        // already this filter's own.
        copiedFrom_ = sharedMesh;
    }
    return sharedMesh;
}

bool MeshRenderer::AddTo(render::DrawList& list, const render::Camera*) {
    return AddTo(list,
                 OverlayPlacement{.sortingLayer = SortingLayerValue(), .orderInLayer = sortingOrder, .layer = Layer()});
}

bool MeshRenderer::AddTo(render::DrawList& list, const OverlayPlacement& placement) {
    if (!IsActiveAndEnabled()) return false;
    Ref<MeshFilter> filter = GameObject().GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh || filter->sharedMesh->vertices.empty()) return false;
    render::MeshItem item;
    FillSettings(item);
    item.sortingLayer = placement.sortingLayer;
    item.orderInLayer = placement.orderInLayer;
    item.layer = placement.layer;
    item.mask = placement.mask;
    drawn_.clear();
    for (const auto& material : SharedMaterials()) drawn_.push_back(material.get());
    // With one material or none, the item relies on the single material that FillSettings() has
    // set.
    if (drawn_.size() > 1) item.materials = drawn_;
    item.mesh = filter->sharedMesh.get();
    item.transform = placement.parent * Transform().LocalToWorld();
    item.color = {color.r, color.g, color.b, color.a * placement.alpha};
    list.AddMesh(item);
    return true;
}

int AddMeshesTo(const GameObject& root, render::DrawList& list, const OverlayPlacement& placement, bool countOrder) {
    OverlayPlacement each = placement;
    // Only a renderer that adds an item uses up an order. Starting at 5 with three renderers, the
    // middle one without a mesh, the others draw at 5 and 6 and the result is 7.
    for (const auto& renderer : root.GetComponentsInChildren<MeshRenderer>())
        if (renderer->AddTo(list, each) && countOrder) ++each.orderInLayer;
    return each.orderInLayer;
}

PLAT_REGISTER(MeshFilter, Component);
PLAT_REGISTER(MeshRenderer, Renderer, color);

}  // namespace plat
