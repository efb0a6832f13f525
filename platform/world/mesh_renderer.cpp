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
        copiedFrom_ = sharedMesh;
    }
    return sharedMesh;
}

bool MeshRenderer::AddTo(render::DrawList& list, const render::Camera*) {
    if (!IsActiveAndEnabled()) return false;
    Ref<MeshFilter> filter = GameObject().GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh || filter->sharedMesh->vertices.empty()) return false;
    render::MeshItem item;
    FillSettings(item);
    drawn_.clear();
    for (const auto& material : SharedMaterials()) drawn_.push_back(material.get());
    if (drawn_.size() > 1) item.materials = drawn_;
    item.mesh = filter->sharedMesh.get();
    item.transform = Transform().LocalToWorld();
    item.color = {color.r, color.g, color.b, color.a};
    list.AddMesh(item);
    return true;
}

PLAT_REGISTER(MeshFilter, Component);
PLAT_REGISTER(MeshRenderer, Renderer, color);

}  // namespace plat
