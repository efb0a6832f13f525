/*
 * Moves occupants into cells that have become empty and picks who follows into the cells they
 * leave. The created and destroyed signals, or a call to Vacated that is not a test, put occupants
 * on the pending list; the next Step sets their delay and makes them movers. That Step then snaps,
 * accelerates, stops and retargets the movers, gathers the cells they vacated and offers these to
 * the neighbours. Followers chosen there wait on the pending list for the following Step. Reserved
 * cells draw no followers until ClearReservations.
 */
#include "game/level/board/cascader.h"

#include <algorithm>
#include <cmath>

#include "framework/util/direction.h"
#include "framework/util/keyed_random.h"
#include "framework/util/list_ext.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/occupant_mover.h"
#include "game/level/core/occupant_view.h"
#include "game/level/core/play_draw_keys.h"

namespace Harrowdel {

using kestrel::geom::Coordinate;

namespace {

// These lead the key of each draw; the cell's x and y and its running count follow.
constexpr std::int64_t kFollowerKey = PlayDrawKeys::kCascadeFollower;
constexpr std::int64_t kDelayKey = PlayDrawKeys::kCascadeDelay;

bool Contains(const std::vector<Coordinate>& cells, Coordinate cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Returns a copy, so a caller that takes it before a move still holds the old cells afterwards.
std::vector<Coordinate> CellsOf(const plat::Ref<ITileOccupantView>& occupant) {
    std::vector<Coordinate> cells;
    occupant->GetAllLocation(cells);
    return cells;
}

void Append(std::vector<Coordinate>& to, const std::vector<Coordinate>& cells) {
    to.insert(to.end(), cells.begin(), cells.end());
}

}  // namespace

// Needs the injected signals in place; occupants created or destroyed before this call are not
// noticed.
void Cascader::PostConstruct() {
    occupantDestroyedSignal->AddListener(this, &Cascader::OnOccupantDestroyed);
    occupantCreatedSignal->AddListener(this, &Cascader::OnOccupantCreated);
}

// Keeps the order of arrival and refuses duplicates; an occupant listed twice among the movers
// would be advanced twice in one step.
bool Cascader::AddTo(Occupants& list, const plat::Ref<ITileOccupantView>& occupant) {
    if (std::find(list.begin(), list.end(), occupant) != list.end()) return false;
    list.push_back(occupant);
    return true;
}

bool Cascader::IsReserved(Coordinate cell) const {
    return Contains(reservations_, cell);
}

bool Cascader::IsFree(Coordinate cell) const {
    plat::Ref<ITileView> tile = gridController->GetTile(cell);
    return tile.IsReadable() && tile->Empty();
}

// An empty list counts as available.
bool Cascader::IsAvailable(const std::vector<Coordinate>& cells) const {
    for (const Coordinate& cell : cells)
        if (IsReserved(cell) || !IsFree(cell)) return false;
    return true;
}

// All cells in the mover's MoveTos must be free or listed in ignoreAvailability: if it names two
// cells and only one has emptied, the occupant stays. Only `to` is checked against the
// reservations here; Cascade checks the rest.
bool Cascader::CanCascade(Coordinate from, Coordinate to, const std::vector<Coordinate>& ignoreAvailability) const {
    if (IsReserved(to)) return false;
    plat::Ref<ITileOccupantView> occupant = gridController->GetOccupant(from);
    if (!occupant.IsReadable()) return false;
    IOccupantMover& mover = occupant->Mover();
    const std::vector<Coordinate> moveTos = mover.MoveTos();
    for (const Coordinate& cell : moveTos) {
        if (Contains(ignoreAvailability, cell)) continue;
        if (!IsFree(cell)) return false;
    }
    // A neighbour qualifies only if its own move direction leads into the emptied cell, so an
    // occupant is a candidate for one cell at most.
    return from.GetAdjacent(mover.MoveDirection()) == to;
}

void Cascader::Cascade(Coordinate from, Coordinate to, Occupants& moversList, bool kept) {
    plat::Ref<ITileOccupantView> occupant = gridController->GetOccupant(from);
    if (!occupant.IsReadable()) return;
    if (!occupant->Stationary()) {
        // One of the falls still settling onto this tile, as when a stop sets off the collection of the item it
        // stopped behind: the cell is offered again once the step is over, or the fall would end short of it.
        if (kept && std::find(movers_.begin(), movers_.end(), occupant) != movers_.end() && !Contains(deferred_, to))
            deferred_.push_back(to);
        return;
    }
    // One reserved cell among those it would cover next is enough to hold the whole occupant back.
    const std::vector<Coordinate> next = occupant->Mover().AllNext();
    for (const Coordinate& cell : next)
        if (IsReserved(cell)) return;
    AddTo(moversList, occupant);
}

void Cascader::TilesEmptied(const std::vector<Coordinate>& coords, Occupants& movingOccupants, bool canCascadeToVacated,
                            bool kept) {
    // The map is a member reused between calls; candidates from an earlier call must not be drawn
    // again.
    potentialNewOccupants_.clear();
    // An occupant that is already a mover and whose area covers one of the emptied cells is taken
    // off the list being filled.
    for (auto it = movers_.rbegin(); it != movers_.rend(); ++it) {
        const plat::Ref<ITileOccupantView>& mover = *it;
        const Coordinate location = mover->Location();
        const int width = mover->Width();
        const int height = mover->Height();
        for (const Coordinate& cell : coords) {
            if (cell.IsWithin(location, width, height)) {
                std::erase(movingOccupants, mover);
                break;
            }
        }
    }
    // Cells in `ignore` count as vacant even while their tiles are still occupied, which lets a
    // caller ask about cells before they are cleared. With canCascadeToVacated off, the tiles must
    // really be empty.
    const std::vector<Coordinate> none;
    const std::vector<Coordinate>& ignore = canCascadeToVacated ? coords : none;
    for (const Coordinate& to : coords) {
        plat::Ref<ITileView> tile = gridController->GetTile(to);
        if (!tile.IsReadable()) continue;
        if (!Contains(ignore, to) && !tile->Empty()) continue;
        if (IsReserved(to)) continue;
        for (kestrel::geom::Direction direction : kestrel::geom::directions::All) {
            const Coordinate from = to.GetAdjacent(direction);
            if (CanCascade(from, to, ignore)) potentialNewOccupants_[to].push_back(from);
        }
    }
    // Drawing starts only once the candidates of all the cells are known. If Cascade then refuses
    // the drawn one, no other candidate is tried for that cell in this call, yet a kept draw still
    // counts.
    for (const auto& [to, candidates] : potentialNewOccupants_) {
        if (candidates.empty()) continue;
        // A test draws what the real choice would, and leaves the cell's count where it was.
        int& draws = followerDraws_[to];
        kestrel::util::RandomSource draw = kestrel::util::KeyedPlayRandom({kFollowerKey, to.x, to.y, draws});
        if (kept) ++draws;
        // The upper bound has to be exclusive: three candidates allow the indices 0, 1 and 2.
        auto pick = static_cast<std::size_t>(draw.Range(0, static_cast<int>(candidates.size())));
        Cascade(candidates[pick], to, movingOccupants, kept);
    }
}

// For a test the result says whether anyone would follow, as the throwaway list starts empty.
// Otherwise it says whether anything is pending at all, including occupants queued by earlier
// calls.
bool Cascader::Vacated(const std::vector<Coordinate>& emptied, bool test, bool canCascadeToVacated) {
    Occupants throwAway;
    Occupants& moving = test ? throwAway : pendingMovers_;
    // Copied, since the cells may be one of the cascader's own lists.
    const std::vector<Coordinate> cells = emptied;
    TilesEmptied(cells, moving, canCascadeToVacated, !test);
    return !moving.empty();
}

// Lists who would follow if the cells were vacant, without queuing anyone, deferring a cell or
// advancing a draw count.
void Cascader::Vacated(const std::vector<Coordinate>& coords, Occupants& results) {
    results.clear();
    const std::vector<Coordinate> cells = coords;
    TilesEmptied(cells, results, true, false);
}

// The test runs with the cells as they are, so a newcomer whose way is blocked is not queued; it
// can still be picked later as a follower.
void Cascader::OnOccupantCreated(const plat::Ref<ITileOccupantView>& occupant) {
    const std::vector<Coordinate> moveTos = occupant->Mover().MoveTos();
    if (Vacated(moveTos, true, false)) AddTo(pendingMovers_, occupant);
}

// Cells taken over by replacements are not offered: a destroyed 2x2 occupant that leaves one
// single-cell replacement on its area empties three cells. The tiles must already be clear when
// the signal arrives, because occupied ones are skipped.
void Cascader::OnOccupantDestroyed(const plat::Ref<ITileOccupantView>& occupant, const Occupants& replacements) {
    std::vector<Coordinate> emptied = CellsOf(occupant);
    for (const auto& replacement : replacements) {
        const std::vector<Coordinate> covered = CellsOf(replacement);
        std::erase_if(emptied, [&](const Coordinate& cell) { return Contains(covered, cell); });
    }
    Vacated(emptied, false, false);
}

void Cascader::Reserve(const std::vector<Coordinate>& coordinates) {
    Append(reservations_, coordinates);
}

// Goes straight to the movers, past the pending list, so no cascade delay is drawn and the delay
// is set to zero.
void Cascader::ForceCascade(const plat::Ref<ITileOccupantView>& occupant) {
    AddTo(movers_, occupant);
    IOccupantMover& mover = occupant->Mover();
    mover.Refresh();
    mover.SetCascadeDelay(0.0f);
    const float width = static_cast<float>(occupant->Width());
    const float height = static_cast<float>(occupant->Height());
    const glm::vec2 tile = gridController->Grid()->TileSize();
    const glm::vec2 position = occupant->LocalPosition();
    // Takes out the centre offset of an occupant larger than one tile: at width 2 and tile width
    // 100 the centre belongs at x 50, so a position of 50 gives 0. For a single tile the offset is
    // nothing.
    const float dx = position.x - tile.x * (width - 1.0f) * 0.5f;
    const float dy = position.y + tile.y * (height - 1.0f) * 0.5f;
    const float tileSize = gridController->TileSize();
    // With a tile size of 100 and an occupant 60 away from its place, the second argument is 40.
    mover.Retarget(tileSize, tileSize - std::sqrt(dx * dx + dy * dy));
    occupant->SetState(OccupantState::Stopped);
}

const ICascader::Occupants& Cascader::Update() {
    // Cleared once per update and not per step, so the result gathers the starts of all steps in
    // this frame. The returned reference is refilled by the next call.
    startMoving_.clear();
    if (!time) {
        Step(std::nullopt);
        return startMoving_;
    }
    // A little slack, so that frames of exactly a thirtieth or a fifteenth of a second take two or four whole steps
    // although their float sums fall short by a hair.
    constexpr float kSlack = 1e-4f;
    // Time left over carries into the next frame: at 0.02 seconds a frame, the first four frames
    // take one step each and the fifth takes two, six steps for a tenth of a second. A negative
    // frame time adds nothing.
    stepTimeLeft_ += std::max(0.0f, time->DeltaTime());
    while (stepTimeLeft_ + kSlack >= kStepTime) {
        // The slack can admit a step slightly before its time is full, so the remainder is held at
        // zero.
        stepTimeLeft_ = std::max(0.0f, stepTimeLeft_ - kStepTime);
        Step(kStepTime);
        // Once all has settled, the next fall starts with a whole step whenever its first frame comes.
        if (!Cascading()) stepTimeLeft_ = 0.0f;
    }
    return startMoving_;
}

void Cascader::Step(std::optional<float> deltaTime) {
    for (const auto& pending : pendingMovers_) {
        plat::Ref<CascadeRule> rule = pending->CascadeRules();
        float delay = 0.0f;
        // Only an occupant with a rule that the grid reports as visible draws a delay; the others
        // start with zero and leave their cell's count unchanged.
        if (rule && gridController->IsVisible(pending, true)) {
            const Coordinate from = pending->Location();
            kestrel::util::RandomSource draw =
                kestrel::util::KeyedPlayRandom({kDelayKey, from.x, from.y, delayDraws_[from]++});
            delay = rule->Delay().RandomValue(draw);
        }
        pending->Mover().SetCascadeDelay(delay);
        AddTo(movers_, pending);
    }
    // Emptied here because TilesEmptied refills it at the end of the step with the followers for
    // the next one.
    pendingMovers_.clear();
    vacated_.clear();

    // The order matters: movement comes first, so that movers then at TileReached are handled in
    // this same step, the blocked ones by StopMovers and the rest by RetargetMovers. All four
    // calls can see cells change before followers are chosen.
    AddSnappers(vacated_);
    UpdateMoverVelocity(vacated_, deltaTime);
    StopMovers(vacated_);
    RetargetMovers(vacated_);

    // Null and detached entries join those that Stop has listed, and all are erased together, so
    // movers_ does not shrink while it is being walked.
    for (const auto& mover : movers_)
        if (!mover || mover->Is(OccupantState::Detached)) AddTo(stoppers_, mover);
    for (const auto& stopper : stoppers_) std::erase(movers_, stopper);
    stoppers_.clear();

    std::vector<Coordinate> retried;
    // Swapped out first, so that a cell whose follower is still settling can be deferred again by
    // the call below and wait for the next step.
    retried.swap(deferred_);
    // A cell listed twice would collect its candidates twice and change the range of its draw.
    for (const Coordinate& cell : retried)
        if (!Contains(vacated_, cell)) vacated_.push_back(cell);
    TilesEmptied(vacated_, pendingMovers_, false, true);
}

void Cascader::AddSnappers(std::vector<Coordinate>& vacated) {
    const Occupants movers = movers_;
    for (const auto& mover : movers) {
        // Only movers between tiles and off the front row can snap. Their cells are noted before
        // the jump, while they still name the place being left.
        if (!mover || !mover->Is(OccupantState::Moving) || gridController->IsOnFrontRow(mover)) continue;
        const std::vector<Coordinate> next = mover->Mover().AllNext();
        if (gridController->AreVisible(next, true)) continue;
        // Out of sight, a step is a jump: nobody sees it animate.
        Append(vacated, CellsOf(mover));
        mover->Mover().Retarget(gridController->TileSize());
        mover->Mover().Snap();
    }
}

void Cascader::UpdateMoverVelocity(std::vector<Coordinate>& vacated, std::optional<float> deltaTime) {
    const Occupants movers = movers_;
    for (const auto& mover : movers) {
        if (!mover) continue;
        IOccupantMover& motion = mover->Mover();
        const bool started = deltaTime ? motion.Accelerate(*deltaTime) : motion.Accelerate();
        // A mover ready to start but facing a taken or reserved cell is left where it is and does
        // not appear among the starts.
        if (started && IsAvailable(std::vector<Coordinate>(motion.MoveTos()))) {
            AddTo(startMoving_, mover);
            // Noted before MoveOccupant, after which the occupant's cells would be the new ones.
            Append(vacated, CellsOf(mover));
            // A mover with a start distance, as ForceCascade can set, keeps its place in the grid
            // at this point.
            if (motion.StartDistance() == 0.0f) gridController->MoveOccupant(mover);
            motion.Retarget(gridController->TileSize());
        }
        // Asked after the start, so a fall that has just begun can already cover distance in this
        // step.
        if (mover->Is(OccupantState::Moving)) {
            if (deltaTime)
                motion.Move(*deltaTime);
            else
                motion.Move();
        }
    }
}

// The mover's own tiles do not block it: something two cells high that moves down one overlaps
// itself by a row. Reservations are not looked at here; RetargetMovers catches those through
// IsAvailable.
bool Cascader::IsForceStop(const plat::Ref<ITileOccupantView>& mover) const {
    const std::vector<Coordinate> next = mover->Mover().AllNext();
    for (const Coordinate& cell : next) {
        plat::Ref<ITileView> tile = gridController->GetTile(cell);
        if (!tile.IsReadable()) return true;
        if (!tile->Empty() && tile->Occupant() != mover) return true;
    }
    return false;
}

void Cascader::StopMovers(std::vector<Coordinate>& vacated) {
    const Occupants movers = movers_;
    for (const auto& mover : movers) {
        if (!mover || !mover->Is(OccupantState::TileReached, OccupantState::Stopped)) continue;
        if (IsForceStop(mover)) Stop(mover, vacated);
    }
}

void Cascader::RetargetMovers(std::vector<Coordinate>& vacated) {
    const Occupants movers = movers_;
    for (const auto& mover : movers) {
        if (!mover || !mover->Is(OccupantState::TileReached)) continue;
        IOccupantMover& motion = mover->Mover();
        // Lifted off the grid first, since IsAvailable wants empty tiles and a larger occupant's
        // next cells can overlap its present ones.
        gridController->RemoveOccupant(mover);
        const std::vector<Coordinate> next = motion.AllNext();
        if (IsAvailable(next)) {
            // The list may include cells the occupant still covers after the move; TilesEmptied
            // skips them because their tiles are not empty.
            Append(vacated, CellsOf(mover));
            gridController->AddOccupant(motion.Next(), mover);
            motion.MoveRest();
            motion.Retarget(gridController->TileSize());
        } else {
            // Blocked after it left its tiles: it goes back onto the tiles it reached before it stops, or it would
            // stand nowhere and the next falls would pass through it.
            gridController->AddOccupant(mover->Location(), mover);
            Stop(mover, vacated);
        }
    }
}

// Stopping passes back through the queue: each mover at TileReached whose next cells include one
// of these cells stops too, and then those behind it. Being on stoppers_ before the recursion
// keeps a mover from being reached again, so the chain ends even if movers point at each other.
// Step removes them all from movers_ later.
void Cascader::Stop(const plat::Ref<ITileOccupantView>& mover, std::vector<Coordinate>& vacated) {
    mover->Mover().Stop();
    AddTo(stoppers_, mover);
    const std::vector<Coordinate> cells = CellsOf(mover);
    const Occupants movers = movers_;
    for (const Coordinate& cell : cells) {
        for (const auto& follower : movers) {
            if (!follower || follower == mover || !follower->Is(OccupantState::TileReached)) continue;
            if (std::find(stoppers_.begin(), stoppers_.end(), follower) != stoppers_.end()) continue;
            if (Contains(follower->Mover().AllNext(), cell)) Stop(follower, vacated);
        }
    }
}

}  // namespace Harrowdel
