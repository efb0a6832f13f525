#include "platform/world/mesh_renderer.h"

#include "platform/core/codec.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace plat {

bool MeshRenderer::AddTo(render::DrawList& items) const {
    if (!IsActiveAndEnabled()) return false;
    Ref<MeshFilter> filter = GameObject().GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh || filter->sharedMesh->vertices.empty()) return false;
    render::MeshItem item;
    item.mesh = filter->sharedMesh.get();
    item.transform = Transform().LocalToWorld();
    item.material = material.Current().get();
    item.sortingLayer = sortingLayer;
    item.orderInLayer = orderInLayer;
    item.layer = layer;
    item.color = color;
    items.AddMesh(item);
    return true;
}

PLAT_REGISTER(MeshFilter, Component);
PLAT_REGISTER(MeshRenderer, Component, sortingLayer, orderInLayer, layer);

}  // namespace plat
