// One target area of a titan's body: a body cell that is a shield (a hit there does nothing) or a critical area
// (a hit there does multiplied damage), drawn by two pictures and driven by its animator. Designers place one per
// area under the titan's area container; the titan's view finds and drives them.
#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "framework/engine/overriding.h"
#include "framework/util/coordinate.h"
#include "framework/util/direction.h"
#include "platform/animation/animator.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

class TitanTargetTweenPulser;

enum class TargetAreaMovementType {
    Orthogonal = 0,
    Diagonal = 1,
    Vertical = 2,
    Horizontal = 3,
    CircularCW = 4,
    CircularCCW = 5,
    All = 6,
    None = 7
};

class TitanTargetArea : public plat::Component {
  public:
    using Coordinate = kestrel::geom::Coordinate;
    using Direction = kestrel::geom::Direction;

    plat::Ref<plat::Animator> animator;
    bool startAsCritArea = false;
    bool fixedVerticalStartPos = false;
    bool fixedHorizontalStartPos = false;
    TargetAreaMovementType movementType = TargetAreaMovementType::None;
    bool autoMove = false;
    // When set, the turns after which a critical area turns back into a shield by itself.
    kestrel::engine::OverridingInt autoRecoverShield;
    bool destroyOnHit = false;
    bool permanent = false;
    int critDamageMultiplier = 2;
    plat::Ref<plat::SpriteRenderer> critImage;
    plat::Ref<plat::SpriteRenderer> shieldImage;

    // Reads the start cell from where the area stands, in tiles of that size (halves rounded to even), and hands
    // both pictures to the pulser, when there is one.
    void Init(glm::vec2 tileSize, TitanTargetTweenPulser* pulser = nullptr);
    // The callback runs once the critical look has settled; a second call replaces a pending one.
    void EnableCritArea(std::function<void()> onSettled);
    void EnableShieldArea();
    void Hit();
    void RemoveCrit();
    void ResetToShield();
    void SetOffset(Coordinate offset);
    // Slides the area to the cell over that many seconds, easing out.
    void MoveTo(Coordinate offset, float seconds);
    void OnTurnStart() { ++currentModeTurnCounter_; }
    // The animator's critical idle state was entered.
    void OnIdleCritStateEntered();
    // The steps the area may take on a titan of that size from where it is.
    void AddMovementDirections(std::vector<Direction>& result, int width, int height) const;

    bool CritArea() const { return critArea_; }
    Coordinate Offset() const { return offset_; }
    bool Damaged() const { return damaged_; }
    void SetDamaged(bool value) { damaged_ = value; }
    int DamageMultiplier() const { return critArea_ ? critDamageMultiplier : 0; }
    bool MoveToOccupied() const {
        return movementType == TargetAreaMovementType::CircularCW ||
               movementType == TargetAreaMovementType::CircularCCW;
    }
    // A critical area whose recovery turn count has passed.
    bool AutoRecoverShield() const;
    glm::vec2 TileSize() const { return tileSize_; }

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    // Without an animator the two pictures show the area's kind themselves, and a critical look settles at once.
    void ShowLook();
    plat::Routine SettleNextFrame();
    glm::vec3 PlaceOf(Coordinate offset) const;

    glm::vec2 tileSize_{1.0f, 1.0f};
    bool removed_ = false;
    int currentModeTurnCounter_ = 0;
    std::function<void()> onCritSettled_;
    bool critArea_ = false;
    Coordinate offset_{0, 0};
    bool damaged_ = false;
};

}  // namespace Harrowdel
