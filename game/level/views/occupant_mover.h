// Moves one occupant's view down the board, one tile at a time, accelerating up to its cascade rule's speed limit;
// and the marker that fixes where the occupant sorter draws a part of an occupant.
#pragma once

#include <memory>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/engine_services.h"
#include "game/level/core/occupant_mover.h"
#include "game/level/core/occupant_view.h"
#include "platform/world/sprite_renderer.h"

namespace kestrel::util {
class SortingLayerSetter;
}

namespace Harrowdel {

// Drives one occupant through the states Stopped, Moving and TileReached. In a frame, call
// Accelerate before Move, since Move covers no distance while the speed is zero. The occupant is
// held by reference, and its state and local position are changed directly.
class OccupantMover : public IOccupantMover {
  public:
    // The occupant owns its mover, which never outlives it.
    OccupantMover(plat::Ref<kestrel::engine::ITime> time, ITileOccupantView& occupant);

    float Speed() const override { return speed_; }
    bool Accelerate() override;
    bool Accelerate(float deltaTime) override;
    void Stop() override;
    void Retarget(float targetDistance) override;
    void Retarget(float targetDistance, float distance) override;
    float CascadeDelay() const override { return cascadeDelay_; }
    void SetCascadeDelay(float delay) override { cascadeDelay_ = delay; }
    kestrel::geom::Coordinate Next() const override;
    std::vector<kestrel::geom::Coordinate> AllNext() override;
    kestrel::geom::Direction MoveDirection() const override { return moveDirection_; }
    void SetMoveDirection(kestrel::geom::Direction direction) override;
    void Move() override;
    void Move(float deltaTime) override;
    std::vector<kestrel::geom::Coordinate> MoveTos() override;
    void Snap() override;
    void MoveRest() override;
    void Refresh() override;
    // Offset into the tile from which a fresh run begins; Move resets it to 0 once a tile is
    // reached.
    float StartDistance() const override { return startDistance_; }

    float Distance() const { return distance_; }
    float MovementLeftOver() const { return movementLeftOver_; }

  private:
    void Shift(float amount);

    plat::Ref<kestrel::engine::ITime> time_;
    ITileOccupantView& occupant_;
    float speed_ = 0.0f;
    // Signed distance past the target after the last Move: negative while still short of it,
    // positive once the tile is reached.
    float movementLeftOver_ = 0.0f;
    // Time accumulated by Accelerate since the last Stop, compared with the cascade delay by both
    // Accelerate and Move.
    float moveTime_ = 0.0f;
    float cascadeDelay_ = 0.0f;
    kestrel::geom::Direction moveDirection_ = kestrel::geom::Direction::Down;
    // Distance covered towards targetDistance_, measured along the move direction and not as a
    // board position.
    float distance_ = 0.0f;
    float startDistance_ = 0.0f;
    float targetDistance_ = 0.0f;
    // Cells entered by the next step, outside the current footprint; allNext_ holds the whole
    // footprint one step on.
    std::vector<kestrel::geom::Coordinate> moveTos_;
    std::vector<kestrel::geom::Coordinate> allNext_;
    // Scratch list for Refresh, kept as a member so that its storage can be reused.
    std::vector<kestrel::geom::Coordinate> covered_;
};

// Sorting data for one part of an occupant. The order is read from and written to whichever
// component Find locates, not stored here.
class OccupantOrder : public kestrel::engine::EngineComponent, public IOccupantOrder {
  public:
    PredefinedOrder order = PredefinedOrder::Bottom;
    int offset = 0;
    bool useOriginal = false;

    PredefinedOrder Order() const override { return order; }
    int Offset() const override { return offset; }
    int SortingOrder() override;
    void SetSortingOrder(int value) override;
    bool UseOriginal() const override { return useOriginal; }

  private:
    void Find();
    // Both start null and are filled by Find on the first read or write of the sorting order.
    plat::Ref<plat::SpriteRenderer> spriteRenderer_;
    plat::Ref<kestrel::util::SortingLayerSetter> sortingLayerSetter_;
};

}  // namespace Harrowdel
