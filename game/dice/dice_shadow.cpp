#include "game/dice/dice_shadow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "game/dice/dice_view.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

PLAT_REGISTER(DiceShadow, SimpleShadow, offset, depth);

float SquareTurnSeen(const glm::quat& rotation) {
    const glm::vec3 axes[3] = {rotation * glm::vec3(1, 0, 0), rotation * glm::vec3(0, 1, 0),
                               rotation * glm::vec3(0, 0, 1)};
    // The edge that lies flattest on the screen decides the outline; the others are foreshortened.
    const glm::vec3* flattest = &axes[0];
    for (const glm::vec3& axis : axes)
        if (axis.x * axis.x + axis.y * axis.y > flattest->x * flattest->x + flattest->y * flattest->y) flattest = &axis;
    // A square looks the same every quarter turn.
    const float quarter = glm::half_pi<float>();
    float angle = std::atan2(flattest->y, flattest->x);
    angle -= quarter * std::floor((angle + quarter * 0.5f) / quarter);
    return angle;
}

void DiceShadow::Start() {
    tm = &Transform();
    die = tm->Parent();
    view = die ? die->GameObject().GetComponent<IDiceView>() : plat::Ref<IDiceView>();
    spriteRenderer = GameObject().GetComponent<plat::SpriteRenderer>();
    nearScale = tm->LocalScale();
    originalRotation = tm->LocalRotation();
    started = true;
}

float DiceShadow::Height() const {
    if (!die) return 0.0f;
    const float rest = view ? view->OriginalPosition().y : 0.0f;
    return std::max(die->LocalPosition().y - rest, 0.0f);
}

void DiceShadow::LateUpdate() {
    if (!started || !die) return;
    const float h = farDistance > 0.0f ? std::clamp(Height() / farDistance, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 at = die->LocalPosition();
    const float floor = view ? view->OriginalPosition().y : at.y;
    // The tray is the die's parent; a die on its own is its own floor.
    plat::Transform* tray = die->Parent();
    // The shadow belongs to the floor: it stays on the tray's layer while the die is raised onto a highlight layer,
    // so it is dimmed with the tray and no second camera draws it.
    if (tray && GameObject().Layer() != tray->GameObject().Layer()) GameObject().SetLayer(tray->GameObject().Layer());
    const glm::vec3 onFloor{at.x + offset.x, floor + offset.y, depth};
    tm->SetPosition(tray ? tray->TransformPoint(onFloor) : onFloor);
    const glm::quat trayTurn = tray ? tray->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat seen = glm::angleAxis(SquareTurnSeen(glm::inverse(trayTurn) * die->Rotation()), glm::vec3(0, 0, 1));
    tm->SetRotation(trayTurn * seen * originalRotation);
    tm->SetLocalScale(nearScale + (nearScale * farScale - nearScale) * h);
    if (spriteRenderer)
        spriteRenderer->color = {1.0f, 1.0f, 1.0f, Opacity() * (nearOpacity + (farOpacity - nearOpacity) * h)};
}

}  // namespace Harrowdel
