/*
 * Carries an occupant's view from tile to tile and gives its parts a sorting order. Accelerate
 * starts a stopped occupant once its cascade delay has passed and raises the speed; Move then
 * turns that speed into distance until the target is passed and the state becomes TileReached.
 * From there a caller either continues with MoveRest and Retarget, which carry the overshoot into
 * the next tile, or ends the run with Stop. The cells ahead are cached and rebuilt by Refresh.
 */
#include "game/level/views/occupant_mover.h"

#include <algorithm>

#include "framework/core/sorting_setters.h"

namespace Harrowdel {

using kestrel::geom::Coordinate;

PLAT_ENUM(PredefinedOrder, Bottom, Top);
PLAT_REGISTER(OccupantOrder, kestrel::engine::EngineComponent, order, offset, useOriginal);

OccupantMover::OccupantMover(plat::Ref<kestrel::engine::ITime> time, ITileOccupantView& occupant)
    : time_(std::move(time)), occupant_(occupant) {}

bool OccupantMover::Accelerate() {
    return Accelerate(time_->DeltaTime());
}

// Returns true only in the call that switches Stopped to Moving. With a delay of 0.5 and dt 0.25,
// the second call starts the occupant, but its speed stays 0 until the third, because the speed
// test needs the time to exceed the delay.
bool OccupantMover::Accelerate(float dt) {
    plat::Ref<CascadeRule> rule = occupant_.Settings() ? occupant_.Settings()->CascadeRules() : nullptr;
    bool started = false;
    if (occupant_.Is(OccupantState::Stopped) && cascadeDelay_ <= moveTime_ + dt) {
        occupant_.SetState(OccupantState::Moving);
        started = true;
    }
    moveTime_ += dt;
    if (moveTime_ > cascadeDelay_ && occupant_.Is(OccupantState::Moving) && rule) {
        // Zero speed marks a fresh run, so distance and speed are seeded once. With initial speed
        // 2, acceleration 10, limit 5 and dt 0.1, the speeds are 3, 4, 5 and then 5 again.
        if (speed_ == 0.0f) {
            distance_ = startDistance_;
            speed_ = rule->initialSpeed;
        }
        speed_ = std::min(speed_ + dt * rule->acceleration, rule->maxSpeed);
    }
    return started;
}

void OccupantMover::Move() {
    Move(time_->DeltaTime());
}

void OccupantMover::Move(float dt) {
    if (moveTime_ < cascadeDelay_ || !occupant_.Is(OccupantState::Moving)) return;
    float step = dt * speed_;
    // At distance 0.9 with target 1 and step 0.3, the overshoot is 0.2 and only 0.1 is applied, so
    // the view stops exactly on the tile.
    movementLeftOver_ = step + distance_ - targetDistance_;
    float applied = std::min(step, targetDistance_ - distance_);
    distance_ += applied;
    Shift(applied);
    // Landing exactly on the target leaves 0 over and keeps the occupant Moving; the next positive
    // step then reports the tile as reached.
    if (movementLeftOver_ > 0.0f) {
        startDistance_ = 0.0f;
        occupant_.SetState(OccupantState::TileReached);
    }
}

void OccupantMover::Snap() {
    Shift(targetDistance_ - distance_);
    occupant_.SetState(OccupantState::TileReached);
}

// Call this before Retarget, which clears the overshoot. An overshoot of 0.2 becomes the distance
// already covered in the next tile.
void OccupantMover::MoveRest() {
    occupant_.SetState(OccupantState::Moving);
    Shift(movementLeftOver_);
    distance_ = movementLeftOver_;
}

// Resetting the time makes the full cascade delay count again before the next start.
void OccupantMover::Stop() {
    occupant_.SetState(OccupantState::Stopped);
    speed_ = 0.0f;
    moveTime_ = 0.0f;
}

// Keeps speed and distance, for an occupant that flows on into the next tile.
void OccupantMover::Retarget(float targetDistance) {
    targetDistance_ = targetDistance;
    movementLeftOver_ = 0.0f;
}

// Begins a fresh run: the given distance takes effect when Accelerate next finds the speed at
// zero.
void OccupantMover::Retarget(float targetDistance, float distance) {
    targetDistance_ = targetDistance;
    startDistance_ = distance;
    speed_ = 0.0f;
    movementLeftOver_ = 0.0f;
}

void OccupantMover::SetMoveDirection(kestrel::geom::Direction direction) {
    moveDirection_ = direction;
    Refresh();
}

Coordinate OccupantMover::Next() const {
    return occupant_.Location().GetAdjacent(moveDirection_);
}

// Filled on demand only while empty. After the occupant has changed its location, Refresh must be
// called or the old cells come back.
std::vector<Coordinate> OccupantMover::AllNext() {
    if (allNext_.empty()) Refresh();
    return allNext_;
}

std::vector<Coordinate> OccupantMover::MoveTos() {
    if (moveTos_.empty()) Refresh();
    return moveTos_;
}

// For a 2 by 2 occupant moving down, moveTos_ gets the two cells it newly enters, while allNext_
// gets the four cells it will cover. The anchor is the corner with the smallest x and y.
void OccupantMover::Refresh() {
    moveTos_.clear();
    Coordinate anchor = occupant_.Location();
    int width = occupant_.Width();
    int height = occupant_.Height();
    auto inside = [&](Coordinate c) {
        return c.x >= anchor.x && c.x < anchor.x + width && c.y >= anchor.y && c.y < anchor.y + height;
    };
    occupant_.GetAllLocation(covered_);
    for (Coordinate c : covered_) {
        Coordinate next = c.GetAdjacent(moveDirection_);
        if (!inside(next)) moveTos_.push_back(next);
    }
    allNext_.clear();
    Coordinate next = Next();
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) allNext_.push_back({next.x + x, next.y + y});
}

void OccupantMover::Shift(float amount) {
    occupant_.SetLocalPosition(occupant_.LocalPosition() + kestrel::geom::Vector2(moveDirection_) * amount);
}

// A missing component is looked for again on the next call, so one added later is still found.
void OccupantOrder::Find() {
    if (!spriteRenderer_) spriteRenderer_ = plat::View::GameObject().GetComponent<plat::SpriteRenderer>();
    if (!sortingLayerSetter_)
        sortingLayerSetter_ = plat::View::GameObject().GetComponent<kestrel::util::SortingLayerSetter>();
}

// The sprite renderer takes precedence over the layer setter, here and when writing. With neither,
// reading gives 0 and writing does nothing.
int OccupantOrder::SortingOrder() {
    Find();
    if (spriteRenderer_) return spriteRenderer_->sortingOrder;
    if (sortingLayerSetter_) return sortingLayerSetter_->SortingOrder();
    return 0;
}

void OccupantOrder::SetSortingOrder(int value) {
    Find();
    if (spriteRenderer_)
        spriteRenderer_->sortingOrder = value;
    else if (sortingLayerSetter_)
        sortingLayerSetter_->SetSortingOrder(value);
}

}  // namespace Harrowdel
