/*
 * Keeps a list of the enabled renderers and turns each one's mesh and materials into an item of a
 * draw list. OnEnable and OnDisable maintain the list, and DrawAll walks it.
 */
#include "framework/engine/mesh_renderer.h"

#include <algorithm>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace kestrel::engine {

namespace {
std::vector<plat::Ref<MeshRenderer>>& LiveRenderers() {
    static std::vector<plat::Ref<MeshRenderer>> renderers;
    return renderers;
}
}  // namespace

void MeshRenderer::OnEnable() {
    LiveRenderers().emplace_back(this);
}

void MeshRenderer::OnDisable() {
    auto& list = LiveRenderers();
    // The others keep their order; a renderer enabled again goes to the end.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& r) { return r.Peek() == this; }),
               list.end());
}

void MeshRenderer::AddTo(plat::render::DrawList& list) const {
    plat::Ref<MeshFilter> filter = GameObject().GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->vertices.empty()) return;
    drawn_.clear();
    // A null material keeps its place, so that later ones still match their sub-mesh.
    for (const auto& material : materials) drawn_.push_back(material.get());
    plat::render::MeshItem item;
    // A plain pointer: the filter's mesh must stay alive until the list is drawn.
    item.mesh = filter->mesh.get();
    item.transform = Transform().LocalToWorld();
    item.materials = drawn_;
    item.sortingLayer = sortingLayer;
    item.orderInLayer = sortingOrder;
    item.layer = GameObject().Layer();
    list.AddMesh(item);
}

void MeshRenderer::DrawAll(plat::render::DrawList& list) {
    // Iterates a copy, so a change to the live list cannot invalidate the loop.
    auto snapshot = LiveRenderers();
    for (const auto& renderer : snapshot)
        if (renderer) renderer->AddTo(list);
}

PLAT_REGISTER(MeshFilter, plat::Component);
PLAT_REGISTER(MeshRenderer, plat::Component, sortingLayer, sortingOrder);

}  // namespace kestrel::engine
