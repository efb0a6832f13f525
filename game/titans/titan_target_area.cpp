/*
 * Keeps one target area's cell, its kind (shield or critical) and the count of turns spent in that
 * kind. Init must run first, since the tile size it stores is what turns cells into positions
 * later. The kind changes at once in the fields, while the look follows through the animator or,
 * without one, through the two pictures. Callers start each turn with OnTurnStart, then ask
 * whether the area should recover and which steps its movement type offers.
 */
#include "game/titans/titan_target_area.h"

#include <cmath>

#include "game/titans/titan_target_pulser.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"

namespace Harrowdel {

PLAT_ENUM(TargetAreaMovementType, Orthogonal, Diagonal, Vertical, Horizontal, CircularCW, CircularCCW, All, None);
PLAT_REGISTER(TitanTargetArea, plat::Component, animator, startAsCritArea, fixedVerticalStartPos,
              fixedHorizontalStartPos, movementType, autoMove, autoRecoverShield, destroyOnHit, permanent,
              critDamageMultiplier, critImage, shieldImage);

namespace {

constexpr const char* kCritArea = "CritArea";
constexpr const char* kReset = "Reset";
constexpr const char* kHit = "Hit";
constexpr const char* kRemoveCrit = "RemoveCrit";

}  // namespace

void TitanTargetArea::Awake() {
    // An area switched off and on again keeps its look.
    if (animator) animator->keepStateOnDisable = true;
}

void TitanTargetArea::OnDisable() {
    if (animator) animator->SetTrigger(kReset);
}

void TitanTargetArea::Init(glm::vec2 tileSize, TitanTargetTweenPulser* pulser) {
    tileSize_ = tileSize;
    glm::vec3 local = Transform().LocalPosition();
    // Cells count downwards while local y grows upwards, hence the minus: with tiles of 2 by 2, a
    // place of (4, -2) is cell (2, 1).
    offset_ = {static_cast<int>(std::nearbyint(local.x / tileSize.x)),
               static_cast<int>(std::nearbyint(-local.y / tileSize.y))};
    currentModeTurnCounter_ = 0;
    critArea_ = startAsCritArea;
    removed_ = false;
    ShowLook();
    if (pulser) {
        pulser->AddPulse(critImage);
        pulser->AddPulse(shieldImage);
    }
}

// With an animator the callback waits until OnIdleCritStateEntered is called; the area already
// counts as critical before that.
void TitanTargetArea::EnableCritArea(std::function<void()> onSettled) {
    if (animator) animator->SetBool(kCritArea, true);
    critArea_ = true;
    currentModeTurnCounter_ = 0;
    onCritSettled_ = std::move(onSettled);
    ShowLook();
    // Without an animator the critical look is there at once; it counts as settled in the next frame.
    if (!animator && GameObject().ActiveInHierarchy()) StartRoutine(SettleNextFrame());
}

plat::Routine TitanTargetArea::SettleNextFrame() {
    co_await plat::NextFrame();
    OnIdleCritStateEntered();
}

void TitanTargetArea::EnableShieldArea() {
    if (animator) animator->SetBool(kCritArea, false);
    critArea_ = false;
    currentModeTurnCounter_ = 0;
    ShowLook();
}

void TitanTargetArea::Hit() {
    if (animator) animator->SetTrigger(kHit);
}

// The area stays critical in critArea_; only removed_ hides it. Bringing it back as a shield
// therefore takes EnableShieldArea as well as ResetToShield.
void TitanTargetArea::RemoveCrit() {
    if (animator) animator->SetTrigger(kRemoveCrit);
    removed_ = true;
    ShowLook();
}

void TitanTargetArea::ResetToShield() {
    if (animator) animator->SetTrigger(kReset);
    removed_ = false;
    ShowLook();
}

// The inverse of the reading in Init: cell (2, 1) with tiles of 2 by 2 lies at (4, -2).
glm::vec3 TitanTargetArea::PlaceOf(Coordinate offset) const {
    return {static_cast<float>(offset.x) * tileSize_.x, -static_cast<float>(offset.y) * tileSize_.y, 0.0f};
}

void TitanTargetArea::SetOffset(Coordinate offset) {
    offset_ = offset;
    Transform().SetLocalPosition(PlaceOf(offset));
}

void TitanTargetArea::MoveTo(Coordinate offset, float seconds) {
    // The cell changes before the slide ends, so lookups by cell find the area at its destination
    // straight away.
    offset_ = offset;
    plat::tween::MoveLocal(plat::Tweens(), Transform(), PlaceOf(offset), seconds).SetEase(plat::Ease::OutCubic);
}

void TitanTargetArea::ShowLook() {
    // The animator, when there is one, owns the look; switching the pictures here as well would
    // fight with it.
    if (animator) return;
    if (critImage) critImage->SetShown(critArea_ && !removed_);
    if (shieldImage) shieldImage->SetShown(!critArea_ && !removed_);
}

void TitanTargetArea::OnIdleCritStateEntered() {
    if (!onCritSettled_) return;
    // The callback is taken out before it runs, so it may enable the area again and leave a new
    // callback without losing it. The explicit null is needed because a moved-from std::function
    // has no defined content.
    auto settled = std::move(onCritSettled_);
    onCritSettled_ = nullptr;
    settled();
}

bool TitanTargetArea::AutoRecoverShield() const {
    // The comparison is strict: with a value of 2 the area is still critical at counts 1 and 2 and
    // recovers at 3.
    return autoRecoverShield.Override() && critArea_ && autoRecoverShield.Value() < currentModeTurnCounter_;
}

// The straight and diagonal types add their steps without looking at the titan's edges, so the
// caller must reject those that leave the body. The directions are appended; whatever result holds
// already stays.
void TitanTargetArea::AddMovementDirections(std::vector<Direction>& result, int width, int height) const {
    using enum kestrel::geom::Direction;
    const int x = offset_.x;
    const int y = offset_.y;
    switch (movementType) {
        case TargetAreaMovementType::Orthogonal:
            result.insert(result.end(), {Up, Right, Down, Left});
            break;
        case TargetAreaMovementType::Diagonal:
            result.insert(result.end(), {UpRight, DownRight, DownLeft, UpLeft});
            break;
        case TargetAreaMovementType::Vertical:
            result.insert(result.end(), {Up, Down});
            break;
        case TargetAreaMovementType::Horizontal:
            result.insert(result.end(), {Right, Left});
            break;
        case TargetAreaMovementType::All:
            result.insert(result.end(), {Up, UpRight, Right, DownRight, Down, DownLeft, Left, UpLeft});
            break;
        // Follows the rim clockwise, the branch order settling the corners: on a 3 by 3 titan (0,
        // 0) goes right, (2, 0) down, (2, 2) left and (0, 2) up. An inner cell such as (1, 1) gets
        // no step.
        case TargetAreaMovementType::CircularCW:
            if (y == 0 && x < width - 1)
                result.push_back(Right);
            else if (x == width - 1 && y < height - 1)
                result.push_back(Down);
            else if (x > 0 && y == height - 1)
                result.push_back(Left);
            else if (x == 0 && y >= 1)
                result.push_back(Up);
            break;
        // The same rim the other way round: (0, 0) goes down, (0, 2) right, (2, 2) up and (2, 0)
        // left.
        case TargetAreaMovementType::CircularCCW:
            if (x >= 1 && y == 0)
                result.push_back(Left);
            else if (x == width - 1 && y > 0)
                result.push_back(Up);
            else if (x < width - 1 && y == height - 1)
                result.push_back(Right);
            else if (x == 0 && y < height - 1)
                result.push_back(Down);
            break;
        case TargetAreaMovementType::None:
            break;
    }
}

}  // namespace Harrowdel
