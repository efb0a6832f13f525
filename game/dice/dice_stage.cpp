/*
 * Adds the meshes under a screen rectangle to the widgets' draw list, pushed back by `depth`, and
 * carries the draw order on.
 */
#include "game/dice/dice_stage.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/reflect.h"
#include "platform/render/draw_list.h"
#include "platform/scene/game_object.h"
#include "platform/world/mesh_renderer.h"

namespace Harrowdel {

PLAT_REGISTER(DiceStage, plat::Graphic, depth);

void DiceStage::Draw(plat::UiDrawContext& context) {
    const glm::mat4 back = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, depth));
    // The order returned here replaces the context's, so whatever draws next continues after the
    // meshes. A stage that is not maskable passes -1 in place of the mask.
    context.order = plat::AddMeshesTo(GameObject(), *context.list,
                                      {.sortingLayer = context.sortingLayer,
                                       .orderInLayer = context.order,
                                       .layer = context.layer,
                                       .parent = back,
                                       .alpha = context.alpha,
                                       .mask = Maskable() ? context.mask : -1},
                                      true);
}

}  // namespace Harrowdel
