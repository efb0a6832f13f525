/*
 * Plans which toads can jump to rows of smaller y and plays those jumps together with the advance
 * of the monsters behind them. Plan leaves its result in targetTiles and movers; a toad without an
 * entry in targetTiles stays put. JumpRoutine then lifts the jumpers off the grid, lets a cascade
 * fill their cells, sets them down on free places and runs a second cascade for gaps in front of
 * them. The lists collision and vacated are scratch state shared by several steps, so the order of
 * the calls matters.
 */
#include "game/level/monsters/toad_jump.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "framework/util/original_transform.h"
#include "game/effects/effector.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_mover.h"
#include "platform/core/resolved_promise.h"
#include "platform/tween/tween_engine.h"

namespace Harrowdel {

using kestrel::geom::Coordinate;
using kestrel::geom::Direction;

namespace {

// A missing promise counts as settled, and so does one that ended without success, because only
// the pending state is tested. An empty list is settled at once.
bool Settled(const std::vector<plat::Ref<plat::Promise<>>>& promises) {
    for (const auto& promise : promises)
        if (promise && promise->IsPending()) return false;
    return true;
}

}  // namespace

// Planning

plat::Ref<ITileOccupantView> ToadJumpExecutor::OccupantAt(Coordinate cell) const {
    // Gives none both for a cell off the grid and for an empty tile; a caller that must tell them
    // apart has to ask for the tile.
    plat::Ref<ITileView> tile = gridController->GetTile(cell);
    return tile && !tile->Empty() ? tile->Occupant() : plat::Ref<ITileOccupantView>();
}

// False for a cell off the grid, so a negative answer does not prove that somebody stands there.
bool ToadJumpExecutor::TileEmpty(Coordinate cell) const {
    plat::Ref<ITileView> tile = gridController->GetTile(cell);
    return tile && tile->Empty();
}

bool ToadJumpExecutor::Contains(const Occupants& list, const plat::Ref<ITileOccupantView>& occupant) {
    return std::find(list.begin(), list.end(), occupant) != list.end();
}

// Points into targetTiles, so the result must not be kept across a call that adds or erases a
// target. Null means the toad does not jump.
const Coordinate* ToadJumpExecutor::TargetOf(const plat::Ref<ITileOccupantView>& jumper) const {
    for (const auto& [key, target] : targetTiles)
        if (key == jumper) return &target;
    return nullptr;
}

// Replacing a value keeps the toad's position in the list, which matters because
// DropOverlappingTargets favours earlier entries.
void ToadJumpExecutor::SetTarget(const plat::Ref<ITileOccupantView>& jumper, Coordinate target) {
    for (auto& [key, value] : targetTiles)
        if (key == jumper) {
            value = target;
            return;
        }
    targetTiles.emplace_back(jumper, target);
}

void ToadJumpExecutor::EraseTarget(const plat::Ref<ITileOccupantView>& jumper) {
    std::erase_if(targetTiles, [&](const auto& entry) { return entry.first == jumper; });
}

std::vector<Coordinate> ToadJumpExecutor::Landing(const plat::Ref<ITileOccupantView>& jumper, Coordinate target) const {
    return target.Expand(jumper->Width(), jumper->Height());
}

ToadJumpExecutor::Occupants ToadJumpExecutor::GetOccupantsAbove(const std::vector<Coordinate>& cells) const {
    Occupants result;
    // An empty result therefore has two meanings: nobody stands above, or the cells have already
    // reached the target row and nothing above them matters.
    if (cells.empty() || TargetRow() >= Coordinate::MaxY(cells).y) return result;
    for (const Coordinate& cell : Coordinate::GetAdjacent(cells, Direction::Up)) {
        plat::Ref<ITileOccupantView> occupant = OccupantAt(cell);
        // An occupant two cells wide touches two of the cells but is listed once.
        if (occupant && !Contains(result, occupant)) result.push_back(occupant);
    }
    return result;
}

// Climbs towards the target row, passing only occupants that will move away. With the toad at row
// 6, the target row at 4 and a mover two rows high above, the step is 2, so the next call tests
// row 4; there the climb ends and the footprint is checked. A refusal returns at.y, the largest
// row in play, so the min in the caller keeps the caller's own row instead.
int ToadJumpExecutor::JumpToRecursive(const plat::Ref<ITileOccupantView>& jumper, int currentRow,
                                      const Occupants& toBeMovers, int depth) const {
    const Coordinate at = jumper->Location();
    std::vector<Coordinate> row;
    for (int k = 0; k < jumper->Width(); ++k) row.push_back(Coordinate::Get(at.x + k, currentRow));
    Occupants above = GetOccupantsAbove(row);
    const bool allMove =
        std::all_of(above.begin(), above.end(), [&](const auto& occupant) { return Contains(toBeMovers, occupant); });
    // Somebody above stays put, so the climb ends at the row reached so far. On the first call
    // that is the toad's own row, which means no jump by this way.
    if (!above.empty() && !allMove) return currentRow;
    int step = 1;
    // The tallest occupant above sets the step, so the toad clears the whole of it in one go.
    for (const auto& occupant : above) step = std::max(step, occupant->Height());
    const int next = currentRow - step;
    if (next >= TargetRow() && depth < gridController->Height())
        return std::min(currentRow, JumpToRecursive(jumper, next, toBeMovers, depth + 1));
    // The next step would pass the target row: land here unless something that stays is in the way.
    std::vector<Coordinate> footprint;
    jumper->GetAllLocation(footprint);
    // The toad's own cells and those of movers count as free, because their holders will have left
    // by the time it lands. A cell off the grid rules the landing out.
    for (const Coordinate& cell : Coordinate::Shift(footprint, 0, currentRow - at.y)) {
        plat::Ref<ITileView> tile = gridController->GetTile(cell);
        if (!tile) return at.y;
        if (tile->Empty()) continue;
        plat::Ref<ITileOccupantView> occupant = tile->Occupant();
        if (occupant != jumper && !Contains(toBeMovers, occupant)) return at.y;
    }
    return currentRow;
}

int ToadJumpExecutor::JumpTo(const plat::Ref<ITileOccupantView>& jumper, const Occupants& toBeMovers) const {
    const Coordinate at = jumper->Location();
    int i = JumpToRecursive(jumper, at.y, toBeMovers, 0);
    // A smaller row means the climb succeeded. Otherwise the loop below looks for a place beyond
    // whatever blocks the way.
    if (i < at.y) return i;
    std::vector<Coordinate> cells;
    jumper->GetAllLocation(cells);
    // Slides the whole footprint up row by row and takes the first block that is entirely empty
    // now. From row 6 with the target row at 3 it tries 5, 4 and 3. The toad is still on the grid
    // while planning, so a toad two rows high blocks row 5 itself and can find row 4 at the
    // earliest.
    while (TargetRow() < i) {
        cells = Coordinate::Shift(cells, 0, -1);
        --i;
        if (std::all_of(cells.begin(), cells.end(), [this](Coordinate c) { return TileEmpty(c); })) return i;
    }
    return at.y;
}

// Only adds or replaces entries: a toad for which no smaller row is found keeps an earlier target,
// so Plan clears the list where old results must not survive.
void ToadJumpExecutor::CollectTargets(const Occupants& toBeMovers) {
    for (const auto& jumper : occupants) {
        const int row = JumpTo(jumper, toBeMovers);
        if (row < jumper->Location().y) SetTarget(jumper, Coordinate::Get(jumper->Location().x, row));
    }
}

void ToadJumpExecutor::CollectMovers() {
    for (const auto& [jumper, target] : targetTiles) {
        std::vector<Coordinate> firstRow;
        for (int k = 0; k < jumper->Width(); ++k) firstRow.push_back(Coordinate::Get(target.x + k, target.y));
        // Holds the first row of each landing while the cascader is asked who would follow, so the
        // answer takes the planned jumps into account.
        cascader->Reserve(firstRow);
    }
    movers.clear();
    std::vector<Coordinate> cells;
    for (const auto& jumper : occupants) {
        std::vector<Coordinate> own;
        jumper->GetAllLocation(own);
        cells.insert(cells.end(), own.begin(), own.end());
    }
    Occupants answer;
    cascader->Vacated(cells, answer);
    // Follows the advance wave by wave: the cells of those who would move are reported as vacated
    // in turn. It ends when a wave is empty or lies wholly behind the target row, and after as
    // many waves as the grid has rows at the latest.
    for (int guard = 0; guard < gridController->Height(); ++guard) {
        const bool inReach = std::any_of(answer.begin(), answer.end(), [this](const auto& occupant) {
            return occupant->Location().y >= TargetRow();
        });
        if (!inReach) break;
        cells.clear();
        for (const auto& occupant : answer) {
            if (!Contains(movers, occupant)) movers.push_back(occupant);
            std::vector<Coordinate> own;
            occupant->GetAllLocation(own);
            cells.insert(cells.end(), own.begin(), own.end());
        }
        Occupants next;
        cascader->Vacated(cells, next);
        answer = std::move(next);
    }
    // These reservations served the plan only; JumpRoutine makes its own once the targets are
    // final.
    cascader->ClearReservations();
}

// Tells whether a mover's next step would enter a cell where a toad is going to land, in which
// case the two plans do not fit together.
bool ToadJumpExecutor::CascadeCollision() const {
    for (const auto& mover : movers) {
        std::vector<Coordinate> next = mover->Mover().AllNext();
        for (const auto& [jumper, target] : targetTiles)
            for (const Coordinate& cell : Landing(jumper, target))
                if (std::find(next.begin(), next.end(), cell) != next.end()) return true;
    }
    return false;
}

bool ToadJumpExecutor::CascadeBlocked() {
    collision.clear();
    for (const auto& mover : movers) {
        for (const Coordinate& cell : mover->Mover().AllNext()) {
            plat::Ref<ITileOccupantView> occupant = OccupantAt(cell);
            // Cells held by a jumper or by another mover will come free, and the test on movers
            // also covers a mover whose next cells include its own.
            if (!occupant || TargetOf(occupant) || Contains(movers, occupant)) continue;
            if (!Contains(collision, mover)) collision.push_back(mover);
        }
    }
    // Erased after the loop, because movers is being walked there and each mover has to be judged
    // against the same full list.
    for (const auto& stuck : collision) std::erase(movers, stuck);
    return !collision.empty();
}

// Collects in collision the movers that would find no free row along their way if this toad took
// its landing.
void ToadJumpExecutor::CheckForCollitions(const plat::Ref<ITileOccupantView>& jumper) {
    collision.clear();
    const Coordinate* target = TargetOf(jumper);
    if (!target) return;
    std::vector<plat::Ref<ITileView>> jumpTargets;
    for (const Coordinate& cell : Landing(jumper, *target))
        if (plat::Ref<ITileView> tile = gridController->GetTile(cell)) jumpTargets.push_back(tile);
    const int x0 = jumper->Location().x;
    const int x1 = x0 + jumper->Width();
    for (const auto& mover : movers) {
        const int mx = mover->Location().x;
        const int mx1 = mx + mover->Width();
        // Both ends are inclusive, so columns that merely touch the toad's are tested too. For a
        // toad on columns 2 and 3, x0 is 2 and x1 is 4, which lets in a one-wide mover at column 1
        // or 4.
        if (!(mx >= x0 && mx <= x1) && !(mx1 >= x0 && mx1 <= x1)) continue;
        bool free = false;
        Coordinate c = mover->Location();
        const Direction d = mover->Mover().MoveDirection();
        for (int guard = 0; gridController->GetTile(c) && guard < gridController->Height(); ++guard) {
            bool rowFree = true;
            for (int k = 0; k < mover->Width() && rowFree; ++k) {
                plat::Ref<ITileView> tile = gridController->GetTile(Coordinate::Get(c.x + k, c.y));
                if (!tile) {
                    rowFree = false;
                } else if (!tile->Empty()) {
                    const bool inLanding = std::find(jumpTargets.begin(), jumpTargets.end(), tile) != jumpTargets.end();
                    plat::Ref<ITileOccupantView> occupant = tile->Occupant();
                    // An occupied tile is passable only outside the landing, and only if its
                    // holder moves or jumps away itself.
                    rowFree = !inLanding && (Contains(movers, occupant) || TargetOf(occupant));
                }
            }
            // One free row anywhere along the way is enough for the mover.
            if (rowFree) free = true;
            c = c.GetAdjacent(d);
        }
        if (!free) collision.push_back(mover);
    }
}

void ToadJumpExecutor::JumpCollitions() {
    collision.clear();
    // Walks occupants rather than targetTiles, because EraseTarget changes the latter. A toad that
    // would strand movers gives up its jump, those movers are dropped as well, and later toads are
    // judged against the shortened lists.
    for (const auto& jumper : occupants) {
        if (!TargetOf(jumper)) continue;
        CheckForCollitions(jumper);
        if (collision.empty()) continue;
        EraseTarget(jumper);
        for (const auto& stuck : collision) std::erase(movers, stuck);
    }
    collision.clear();
}

void ToadJumpExecutor::DropOverlappingTargets() {
    // Two toads of one column may find the same landing place; the later one stays where it is.
    std::vector<Coordinate> taken;
    Targets kept;
    for (const auto& [jumper, target] : targetTiles) {
        std::vector<Coordinate> landing = Landing(jumper, target);
        const bool overlaps = std::any_of(landing.begin(), landing.end(), [&](Coordinate c) {
            return std::find(taken.begin(), taken.end(), c) != taken.end();
        });
        if (overlaps) continue;
        // Only landings that are kept count as taken, so a dropped toad does not cost a third one
        // its place.
        taken.insert(taken.end(), landing.begin(), landing.end());
        kept.emplace_back(jumper, target);
    }
    targetTiles = std::move(kept);
}

// Targets depend on who moves, and the movers depend on which landings are reserved, so the two
// are computed in turns. The last two steps only take targets away and therefore must come after
// the last CollectTargets.
void ToadJumpExecutor::Plan() {
    targetTiles.clear();
    CollectMovers();
    CollectTargets(movers);
    // On a clash the targets are first sought without counting on any movers, the movers are then
    // found around those landings, and the targets are improved with the new list.
    if (CascadeCollision()) {
        CollectTargets(emptyList);
        CollectMovers();
        CollectTargets(movers);
    }
    if (CascadeBlocked()) {
        // The stuck movers are gone from the list, so targets that relied on them must not survive
        // into the new pass.
        targetTiles.clear();
        CollectTargets(movers);
    }
    JumpCollitions();
    DropOverlappingTargets();
}

// Playing out

void ToadJumpExecutor::DoExecute() {
    Pending();
    coroutineStarter->Start(JumpRoutine(plat::Ref<ToadJumpExecutor>(this)));
}

void ToadJumpExecutor::Cascade(const std::vector<Coordinate>& cells, const std::shared_ptr<Flags>& flags) {
    cascader->Vacated(cells, false, true);
    // Set before the dispatch: if the resume came at once, setting it afterwards would leave it
    // true, and the waits on it would never end. The shared flags keep the callback and the
    // routine on one object.
    flags->cascading = true;
    phases->Yield()->Dispatch(Resume(this, [flags] { flags->cascading = false; }), plat::Ref<IPhase>());
}

bool ToadJumpExecutor::TargetsCleared() const {
    for (const auto& [jumper, target] : targetTiles)
        for (const Coordinate& cell : Landing(jumper, target))
            if (!TileEmpty(cell)) return false;
    return true;
}

ToadJumpExecutor::Targets ToadJumpExecutor::LandingPlaces() const {
    if (TargetsCleared()) return targetTiles;
    // The falls stopped before the landings emptied. The cells the toads left have been filled by the monsters that
    // advanced, so each toad takes the first free block in its own columns, front to back, and only then anywhere
    // on the grid; blocks taken by an earlier toad count as occupied.
    std::vector<Coordinate> taken;
    auto free = [&](const plat::Ref<ITileOccupantView>& jumper, Coordinate at) {
        for (const Coordinate& cell : Landing(jumper, at))
            if (!TileEmpty(cell) || std::find(taken.begin(), taken.end(), cell) != taken.end()) return false;
        return true;
    };
    Targets places;
    for (const auto& [jumper, target] : targetTiles) {
        std::optional<Coordinate> place;
        if (free(jumper, target)) place = target;
        // The largest row that still holds the whole toad: on a grid of 9 rows, a toad 2 rows high
        // starts at 7 and tries down to 0.
        const int lowest = gridController->Height() - jumper->Height();
        for (int y = lowest; !place && y >= 0; --y)
            if (free(jumper, Coordinate::Get(target.x, y))) place = Coordinate::Get(target.x, y);
        for (int y = lowest; !place && y >= 0; --y)
            for (int x = 0; !place && x + jumper->Width() <= gridController->Width(); ++x)
                if (free(jumper, Coordinate::Get(x, y))) place = Coordinate::Get(x, y);
        // All or nothing: if one toad finds no place, none is given out, and the wait in
        // JumpRoutine goes on asking.
        if (!place) return {};
        std::vector<Coordinate> landing = Landing(jumper, *place);
        taken.insert(taken.end(), landing.begin(), landing.end());
        places.emplace_back(jumper, *place);
    }
    return places;
}

void ToadJumpExecutor::OnJump() {
    vacated.clear();
    for (const auto& [jumper, target] : targetTiles) {
        std::vector<Coordinate> footprint;
        jumper->GetAllLocation(footprint);
        std::vector<Coordinate> below = Coordinate::GetAdjacent(footprint, Direction::Down);
        // A toad with another occupant directly in front has no gap to close. Its own cells are
        // let through, as a tall toad can find itself below its upper row.
        const bool open = std::none_of(below.begin(), below.end(), [&](Coordinate c) {
            plat::Ref<ITileOccupantView> occupant = OccupantAt(c);
            return occupant && occupant != jumper;
        });
        if (!open) continue;
        for (const Coordinate& cell : below)
            if (gridController->GetTile(cell)) vacated.push_back(cell);
    }
}

plat::Ref<IEffect> ToadJumpExecutor::PickSound() const {
    // Three jumpers make the big sound, and so does a single toad at least two cells wide and two
    // high; two small toads do not.
    bool big = targetTiles.size() > 2;
    for (const auto& [jumper, target] : targetTiles)
        if (jumper->Width() >= 2 && jumper->Height() > 1) big = true;
    return big ? Skill()->BigJumpSound() : Skill()->SmallJumpSound();
}

plat::Routine ToadJumpExecutor::JumpRoutine(plat::Ref<ToadJumpExecutor> self) {
    self->effectPromises.clear();
    self->readyJumpPromises.clear();
    self->locations.clear();
    self->vacated.clear();
    self->Plan();
    const auto& skill = self->Skill();

    self->jumpDelays.clear();
    float minDelay = std::numeric_limits<float>::max();
    // The delay is read once for each toad and kept, since the sound later depends on comparing
    // this same value with the minimum.
    for (const auto& jumper : self->occupants) self->jumpDelays.emplace_back(jumper, skill->ReadyDelay());

    for (std::size_t i = 0; i < self->occupants.size(); ++i) {
        plat::Ref<ITileOccupantView> jumper = self->occupants[i];
        const float delay = self->jumpDelays[i].second;
        plat::GameObject& object = jumper->GameObject();
        // Noted before the ready effect can shift the body; the jump and the cancelled crouch both
        // tween to this position.
        const glm::vec3 local = object.Transform().LocalPosition();
        self->locations.emplace_back(jumper, local);
        self->occupantSorter->BringToFront(jumper);
        const Coordinate* target = self->TargetOf(jumper);
        // Taken off the grid before the cascade starts, so the toad's own cells are empty for
        // those who follow. The cells noted further down rely on Location() still giving the old
        // place.
        if (target) self->gridController->RemoveOccupant(jumper);
        plat::Ref<IEffect> ready = skill->ReadyJumpEffect();
        plat::Ref<IEffector> effector =
            ready ? ready->Play(1.0f, delay, plat::Ref<plat::GameObject>(&object)) : nullptr;
        plat::Ref<plat::Promise<>> readied = effector ? effector->Promise() : plat::ResolvedPromise();
        self->readyJumpPromises.push_back(readied);
        if (target) {
            minDelay = std::min(minDelay, delay);
            jumper->SetImmuneToStun(true);
            std::vector<Coordinate> firstRow;
            for (int k = 0; k < jumper->Width(); ++k) firstRow.push_back(Coordinate::Get(target->x + k, target->y));
            // Keeps the advancing monsters out of the landing row until the toads are down.
            self->cascader->Reserve(firstRow);
            std::vector<Coordinate> own = jumper->Location().Expand(jumper->Width(), jumper->Height());
            self->vacated.insert(self->vacated.end(), own.begin(), own.end());
        } else {
            // A toad with nowhere to land crouches, gives up and settles back; nothing waits for it.
            plat::Ref<ToadJumpExecutor> owner = self;
            readied->Finally(self.Get(), [owner, jumper, local] {
                plat::Ref<IEffect> cancel = owner->Skill()->CancelJumpEffect();
                plat::GameObject& body = jumper->GameObject();
                plat::Ref<IEffector> played = cancel ? cancel->Play(plat::Ref<plat::GameObject>(&body)) : nullptr;
                auto returned = plat::MakePromise<>();
                owner->Skill()->CancelReturnTween().MoveLocal(body, local).OnComplete(owner.Get(), [returned] {
                    returned->Resolve();
                });
                std::vector<plat::Ref<plat::Promise<>>> both{played ? played->Promise() : plat::ResolvedPromise(),
                                                             returned};
                for (const auto& promise : both)
                    promise->Finally(owner.Get(), [owner, jumper, both] {
                        // Each promise runs this check, and the one that settles last finds both
                        // settled.
                        if (Settled(both)) owner->occupantSorter->Return(jumper);
                    });
            });
        }
    }
    std::erase_if(self->jumpDelays, [&](const auto& entry) { return !self->TargetOf(entry.first); });

    auto flags = std::make_shared<Flags>();
    // The list also holds the crouches of toads that stay, so the jump waits for those too; only
    // their way back is not waited for.
    co_await plat::WaitUntil(self.Get(), [self] { return Settled(self->readyJumpPromises); });
    flags->readied = true;

    // Cells are added only for toads with a target, so an empty list means nobody jumps.
    if (self->vacated.empty()) {
        self->Complete();
        co_return;
    }

    self->Cascade(self->vacated, flags);
    // The landing places empty as the monsters behind advance. A fall that stops short leaves a landing taken; the
    // toad's own cells are filled by then, so it lands on a free place instead and never shares a tile.
    Targets places;
    // The predicate writes into places, a local that lives as long as the routine, so it is filled
    // when the wait ends. Cleared landings are used at once, even while others still move;
    // substitute places are sought only when the cascade has come to rest.
    co_await plat::WaitUntil(self.Get(), [self, flags, &places] {
        if (self->TargetsCleared()) {
            places = self->targetTiles;
            return true;
        }
        if (flags->cascading || self->cascader->Cascading()) return false;
        places = self->LandingPlaces();
        return !places.empty();
    });
    self->cascader->ClearReservations();
    plat::Ref<IMonsterView> prevTargeted;
    bool soundPlayed = false;

    for (const auto& [jumper, landing] : places) {
        self->gridController->AddOccupant(landing, jumper);
        plat::Ref<IMonsterView> monster = plat::Cast<IMonsterView>(jumper);
        if (monster && self->gameRecorder->Target() == monster) {
            prevTargeted = monster;
            // The recorder's target is dropped for the flight and remembered, to be set again at
            // the end if the toad qualifies.
            self->gameRecorder->SetTarget({}, false);
        }
        float delay = 0.0f;
        for (const auto& [key, value] : self->jumpDelays)
            if (key == jumper) delay = value;
        // Only the first toad with the shortest delay plays the sound: with delays 0.3, 0.1 and
        // 0.2 it is the second.
        if (!soundPlayed && delay <= minDelay) {
            soundPlayed = true;
            if (plat::Ref<IEffect> sound = self->PickSound())
                sound->Play(plat::Ref<plat::GameObject>(&jumper->GameObject()));
        }
        plat::GameObject& object = jumper->GameObject();
        glm::vec3 local(0.0f);
        for (const auto& [key, value] : self->locations)
            if (key == jumper) local = value;
        auto tweened = plat::MakePromise<>();
        skill->JumpTween().MoveLocal(object, local).OnComplete(self.Get(), [tweened] { tweened->Resolve(); });
        plat::Ref<IEffect> jump = skill->JumpEffect();
        plat::Ref<IEffector> effector =
            jump ? jump->Play(1.0f, skill->JumpDelay(), plat::Ref<plat::GameObject>(&object)) : nullptr;
        plat::Ref<plat::Promise<>> landed = effector ? effector->Promise() : plat::ResolvedPromise();
        if (effector)
            effector->When(EffectLifecycle::ReturnEnd).Once(self.Get(), [jumper] {
                kestrel::effects::OriginalTransform::Reset(jumper->GameObject());
            });
        std::vector<plat::Ref<plat::Promise<>>> both{landed, tweened};
        for (const auto& promise : both)
            promise->Finally(self.Get(), [self, jumper, both] {
                // The toad counts as stopped, and can be stunned again, only when both the effect
                // and the tween are over.
                if (!Settled(both)) return;
                jumper->SetState(OccupantState::Stopped);
                jumper->SetImmuneToStun(false);
                self->occupantSorter->Return(jumper);
            });
        self->effectPromises.push_back(landed);
        self->effectPromises.push_back(tweened);
    }
    co_await plat::WaitUntil(self.Get(), [self] { return Settled(self->effectPromises); });
    flags->jumpReady = true;
    // The jumps may have begun before the first cascade ended. The second one uses the same flag,
    // and a late resume of the first would clear it too early.
    co_await plat::WaitWhile(self.Get(), [flags] { return flags->cascading; });

    self->OnJump();
    self->Cascade(self->vacated, flags);
    co_await plat::WaitWhile(self.Get(), [flags] { return flags->cascading; });

    for (const auto& [jumper, target] : self->targetTiles) {
        // The aim returns only to the toad that had it, and only if it stands at distance 1 after
        // the second cascade.
        if (self->gridController->GetDistance(jumper) == 1 && prevTargeted &&
            plat::Ref<ITileOccupantView>(prevTargeted) == jumper) {
            self->gameRecorder->SetTarget(prevTargeted, false);
            break;
        }
    }
    self->Complete();
}

}  // namespace Harrowdel
