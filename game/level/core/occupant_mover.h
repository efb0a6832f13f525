// How an occupant falls tile by tile towards the player, and the marker that fixes the draw order of its parts.
#pragma once

#include <vector>

#include "framework/engine/component.h"
#include "framework/util/coordinate.h"
#include "framework/util/direction.h"

namespace Harrowdel {

// Moves one occupant's view; the cascader decides when it may enter the next tile and when it stops.
class IOccupantMover {
  public:
    virtual ~IOccupantMover() = default;

    virtual float Speed() const = 0;
    // Starts the move once its delay has passed and speeds it up; true when the move started in this call.
    virtual bool Accelerate() = 0;
    // The same over a given time instead of the frame's.
    virtual bool Accelerate(float deltaTime) = 0;
    virtual void Stop() = 0;
    // The distance to the next tile; speed and covered distance are kept.
    virtual void Retarget(float targetDistance) = 0;
    // The distance to the next tile and what is taken as already covered; the speed starts over.
    virtual void Retarget(float targetDistance, float distance) = 0;
    virtual float CascadeDelay() const = 0;
    virtual void SetCascadeDelay(float delay) = 0;
    // The anchor moved one step.
    virtual kestrel::geom::Coordinate Next() const = 0;
    // Every coordinate covered after one step: a copy, since the mover refills its own list on every refresh, which
    // a move of the occupant in the middle of a caller's walk would cause.
    virtual std::vector<kestrel::geom::Coordinate> AllNext() = 0;
    virtual kestrel::geom::Direction MoveDirection() const = 0;
    virtual void SetMoveDirection(kestrel::geom::Direction direction) = 0;
    // Advances the view by one frame.
    virtual void Move() = 0;
    // The same over a given time instead of the frame's.
    virtual void Move(float deltaTime) = 0;
    // The coordinates entered with one step (the leading edge), copied like AllNext.
    virtual std::vector<kestrel::geom::Coordinate> MoveTos() = 0;
    // Jumps the view to the next tile.
    virtual void Snap() = 0;
    // Carries the last frame's overshoot into the next tile.
    virtual void MoveRest() = 0;
    virtual void Refresh() = 0;
    virtual float StartDistance() const = 0;
};

enum class PredefinedOrder { Bottom = 0, Top = 1 };

// Placed on parts of an occupant template to fix where the occupant sorter draws them.
class IOccupantOrder : public virtual kestrel::engine::IComponent {
  public:
    virtual PredefinedOrder Order() const = 0;
    virtual int Offset() const = 0;
    virtual int SortingOrder() = 0;
    virtual void SetSortingOrder(int order) = 0;
    virtual bool UseOriginal() const = 0;
};

}  // namespace Harrowdel
