/*
 * Switches the dice camera by the number of open dialogs, and moves a dice container to where a
 * canvas point appears on screen.
 */
#include "game/dice/dice_ui_camera.h"

#include <cmath>

#include "platform/core/reflect.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace Harrowdel {

PLAT_REGISTER(DiceUICamera, plat::View);

plat::Ref<plat::Camera> DiceUICamera::DiceCamera() {
    if (!diceCamera) diceCamera = GameObject().GetComponent<plat::Camera>();
    return diceCamera;
}

void DiceUICamera::Start() {
    plat::View::Start();
    if (dialogCount && !listening) {
        dialogCount->AddListener(this, &DiceUICamera::OnDialogCount);
        listening = true;
    }
}

void DiceUICamera::OnDestroy() {
    // Start adds the listener only when the optional signal exists, so removal needs both the flag
    // and a signal that can still be read.
    if (listening && dialogCount.Get().IsReadable()) dialogCount->RemoveListener(this, &DiceUICamera::OnDialogCount);
    listening = false;
    plat::View::OnDestroy();
}

void DiceUICamera::OnDialogCount(int count, bool, plat::Ref<IDialog>) {
    // The dice draw only while no dialog covers them.
    if (plat::Ref<plat::Camera> camera = DiceCamera()) camera->SetEnabled(count == 0);
}

void DiceUICamera::SetDicePositionForCanvas(plat::Transform& container, glm::vec3 localOffset,
                                            const plat::Canvas& canvas) {
    plat::Ref<plat::Camera> camera = DiceCamera();
    const plat::render::Camera* canvasCamera = canvas.WorldCamera();
    if (!camera || !canvasCamera) return;
    const plat::Transform* parent = container.Parent();
    glm::vec3 world = parent ? parent->TransformPoint(localOffset) : localOffset;
    glm::vec3 screen = canvasCamera->WorldToScreenPoint(world);
    plat::render::Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
    // The container stands at the height of its own up axis, 2.1 below it: the floor the dice rest on.
    const float height = container.Up().y - 2.1f;
    // A ray nearly level with the floor has no usable crossing, so the container stays where it
    // is.
    if (std::fabs(ray.direction.y) < 1e-6f) return;
    // Solves origin.y + t * direction.y = height. An upright container gives 1 - 2.1 = -1.1, so a
    // ray from y = 10 with direction.y = -0.5 meets the floor at t = 22.2.
    container.SetPosition(ray.At((height - ray.origin.y) / ray.direction.y));
}

}  // namespace Harrowdel
