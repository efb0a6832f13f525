/*
 * Draws the 3D meshes below this object as items of the interface's draw list, so that they take
 * their place in its order. The list is built afresh from the live renderers on each call.
 */
#include "game/meta/gacha/dice_stage.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/reflect.h"
#include "platform/render/draw_list.h"
#include "platform/scene/game_object.h"
#include "platform/world/mesh_renderer.h"

namespace Harrowdel {

PLAT_REGISTER(DiceStage, plat::Graphic, depth);

void DiceStage::Draw(plat::UiDrawContext& context) {
    drawn_.clear();
    // Multiplied from the left below, so depth shifts the placed mesh along z and leaves its x and
    // y alone.
    const glm::mat4 back = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, depth));
    for (const auto& renderer : GameObject().GetComponentsInChildren<plat::MeshRenderer>()) {
        if (!renderer->IsActiveAndEnabled()) continue;
        plat::Ref<plat::MeshFilter> filter = renderer->GameObject().GetComponent<plat::MeshFilter>();
        if (!filter || !filter->sharedMesh || filter->sharedMesh->vertices.empty()) continue;
        auto& materials = drawn_.emplace_back();
        for (const auto& material : renderer->SharedMaterials()) materials.push_back(material.get());
        plat::render::MeshItem item;
        if (!materials.empty()) item.material = materials.front();
        if (materials.size() > 1) item.materials = materials;
        item.sortingLayer = context.sortingLayer;
        // The shared counter moves on by one per mesh: three meshes starting at 5 take 5, 6 and 7
        // and leave 8.
        item.orderInLayer = context.order++;
        item.layer = context.layer;
        item.mesh = filter->sharedMesh.get();
        item.transform = back * renderer->Transform().LocalToWorld();
        item.color = {renderer->color.r, renderer->color.g, renderer->color.b, renderer->color.a * context.alpha};
        context.list->AddMesh(item);
    }
}

}  // namespace Harrowdel
