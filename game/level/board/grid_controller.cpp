/*
 * Answers where occupants stand on the grid and carries out what happens to them: placing, moving,
 * removing, hitting, collecting. An occupant is recorded twice, on the tiles it covers and in
 * occupants_. AddOccupant writes both records, RemoveOccupant clears only the tiles, and
 * DestroyOccupant drops only the list entry and the view, so an occupant can be off its tiles and
 * still listed. Hits and collections end in occupantDamagedSignal, whose payload tells listeners
 * whether the occupant died and what should replace it. The y axis grows towards the front row, so
 * distances and visible rows are counted down from Height().
 */
#include "game/level/board/grid_controller.h"

#include <climits>

#include "framework/engine/transform.h"
#include "game/level/core/occupant_frame.h"
#include "game/level/core/occupant_mover.h"
#include "platform/scene/transform.h"

namespace Harrowdel {

using kestrel::geom::Coordinate;

// NONE gives an empty reference without asking the grid. Callers in this class test IsReadable()
// before using the result, so a coordinate without a tile needs no check of its own.
plat::Ref<ITileView> GridController::GetTile(Coordinate coordinate) const {
    if (coordinate == Coordinate::NONE) return {};
    return grid->TileAt(coordinate);
}

GridController::OccupantRef GridController::GetOccupant(Coordinate coordinate) const {
    plat::Ref<ITileView> tile = GetTile(coordinate);
    if (!tile.IsReadable() || tile->Empty()) return {};
    return tile->Occupant();
}

GridController::OccupantRef GridController::OccupantOn(const plat::Ref<ITileView>& tile) const {
    if (!tile.IsReadable() || tile->Empty()) return {};
    return tile->Occupant();
}

// Walks from the front row backwards, left to right within a row. With height 10 and 6 visible
// rows the lowest row is 4, or 3 with the half row. The y >= 0 test stops the walk on a grid
// shorter than its visible height. An empty filter accepts each tile, and the result is cleared
// first.
void GridController::GetVisibleTiles(std::vector<plat::Ref<ITileView>>& result, const TileFilter& filter,
                                     bool includeHalfRow) const {
    result.clear();
    const int height = Height();
    const int width = Width();
    const int lowest = height - VisibleHeight() - (includeHalfRow ? 1 : 0);
    for (int y = height - 1; y >= lowest && y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            plat::Ref<ITileView> tile = GetTile(Coordinate::Get(x, y));
            if (!tile.IsReadable()) continue;
            if (filter && !filter(tile)) continue;
            result.push_back(tile);
        }
    }
}

bool GridController::IsVisible(Coordinate coordinate, bool includeHalfRow) const {
    if (coordinate == Coordinate::NONE) return false;
    if (coordinate.x < 0 || coordinate.x > Width() - 1) return false;
    if (coordinate.y < 0 || coordinate.y > Height() - 1) return false;
    // The same boundary as in GetVisibleTiles: with height 10 and 6 visible rows, y = 4 gives 6 <=
    // 6 and is visible, while y = 3 gives 7 and passes only with the half row. Keep the two in
    // step.
    return Height() - coordinate.y <= VisibleHeight() + (includeHalfRow ? 1 : 0);
}

// One visible cell is enough, so an occupant partly above the lowest visible row counts as
// visible. An empty list gives false.
bool GridController::AreVisible(const std::vector<Coordinate>& coordinates, bool includeHalfRow) const {
    for (const Coordinate& coordinate : coordinates)
        if (IsVisible(coordinate, includeHalfRow)) return true;
    return false;
}

bool GridController::IsVisible(const OccupantRef& occupant, bool includeHalfRow) const {
    std::vector<Coordinate> cells;
    occupant->GetAllLocation(cells);
    return AreVisible(cells, includeHalfRow);
}

bool GridController::IsOnFrontRow(const OccupantRef& occupant) const {
    std::vector<Coordinate> cells;
    occupant->GetAllLocation(cells);
    for (const Coordinate& cell : cells)
        if (IsOnFrontRow(cell)) return true;
    return false;
}

// A NONE among the cells contributes INT_MAX and so never wins over a real cell. With height 10,
// cells at y = 7 and y = 8 lie at 3 and 2, and the result is 2.
int GridController::GetMinDistance(const std::vector<Coordinate>& coords) const {
    int distance = INT_MAX;
    for (const Coordinate& coord : coords) distance = std::min(distance, GetDistance(coord));
    return distance;
}

int GridController::GetDistance(const OccupantRef& occupant) const {
    std::vector<Coordinate> cells;
    occupant->GetAllLocation(cells);
    return GetMinDistance(cells);
}

void GridController::AddOccupant(Coordinate coordinate, const OccupantRef& occupant) {
    // MoveOccupant takes the mover off its tiles but leaves it in the list, then comes back here.
    // Without this test a moved occupant would be listed again after each step.
    if (std::find(occupants_.begin(), occupants_.end(), occupant) == occupants_.end()) occupants_.push_back(occupant);
    const int width = occupant->Width();
    const int height = occupant->Height();
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j)
            AddOccupantIntoCoord(Coordinate::Get(coordinate.x + i, coordinate.y + j), occupant, i == 0 && j == 0);
    occupant->Mover().Refresh();
}

void GridController::AddOccupantIntoCoord(Coordinate coord, const OccupantRef& occupant, bool isOccupantsRealLocation) {
    plat::Ref<ITileView> tile = GetTile(coord);
    // The location is set even when the coordinate has no tile; only the parenting and the tile's
    // own record need one.
    if (isOccupantsRealLocation) {
        occupant->SetLocation(coord);
        if (tile.IsReadable()) occupant->SetParent(tile->Transform(), true);
    }
    if (tile.IsReadable()) tile->AddOccupant(occupant->Location());
}

// Works in two passes. The first changes nothing and gives up if any cell has no tile or an empty
// one, so a second removal has no effect. The last loop relies on that check when it uses GetTile
// without testing it. The occupant stays in occupants_.
void GridController::RemoveOccupant(const OccupantRef& occupant) {
    std::vector<Coordinate> cells;
    occupant->GetAllLocation(cells);
    for (const Coordinate& cell : cells) {
        plat::Ref<ITileView> tile = GetTile(cell);
        if (!tile.IsReadable() || tile->Empty()) return;  // already off its tiles
    }
    // The state changes while the tiles still hold the occupant, so listeners to the change, such
    // as a running wave of GridPulse, are called before the cells are cleared.
    occupant->SetState(OccupantState::Detached);
    if (auto gridTransform = grid->Grid(); gridTransform.IsReadable())
        occupant->Transform()->SetParentTransform(gridTransform.Get(), true);
    for (const Coordinate& cell : cells) GetTile(cell)->RemoveOccupant();
}

// Any cell of a larger occupant will do: the whole occupant is taken off, not just this cell. The
// result is empty when nothing stood there.
GridController::OccupantRef GridController::RemoveOccupantFromCoord(Coordinate coordinate) {
    OccupantRef occupant = GetOccupant(coordinate);
    if (occupant.IsReadable()) RemoveOccupant(occupant);
    return occupant;
}

void GridController::DestroyOccupant(const OccupantRef& occupant) {
    std::erase(occupants_, occupant);
    occupant->DestroyView();
}

// The target is worked out before the removal, and the state is saved because RemoveOccupant sets
// it to Detached. It is restored before AddOccupant, so the mover is placed again in the state it
// had.
void GridController::MoveOccupant(const OccupantRef& mover) {
    const Coordinate location = mover->Location();
    const Coordinate target = location.GetAdjacent(mover->Mover().MoveDirection());
    const OccupantState state = mover->State();
    RemoveOccupantFromCoord(location);
    mover->SetState(state);
    AddOccupant(target, mover);
}

// Runs as a hit for the occupant's full health, with no target cell. The replacer and the effect
// are not used here: they travel in the payload to whoever listens to occupantDamagedSignal.
void GridController::ReplaceOccupant(const OccupantRef& occupant, const plat::Ref<TileOccupantSettings>& replacer,
                                     const plat::Ref<IEffect>& overrideEffect) {
    DamageOccupant(occupant, Coordinate::NONE, occupant->FullHealth(), true, true, replacer, overrideEffect, {});
}

namespace {

// A hit reads the health an earlier hit leaves, not the figure its bars are stepping through: a change still
// showing is brought to its end first, and announced, so that two hits in quick succession cannot both pass for
// survivable while together they kill, nor both announce one death.
void FinishShownChanges(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<IOccupantFrame> frame = occupant->OccupantFrame();
    if (!frame.IsReadable()) return;
    // Armour first: a loss that runs past it carries on into the health.
    if (auto shields = frame->ShieldBar(); shields.IsReadable()) shields->FinishChange();
    if (auto hearts = frame->HealthBar(); hearts.IsReadable()) hearts->FinishChange();
}

}  // namespace

// The answer is worked out at the call, before the damage is inflicted, and the promise of
// DamageOccupantP is not kept. A caller that must wait until the hit has been shown should use
// DamageOccupantP.
bool GridController::DamageOccupant(const OccupantRef& occupant, Coordinate targetCoordinate, int initialDamage,
                                    bool retarget, bool processDeath, const plat::Ref<TileOccupantSettings>& replacer,
                                    const plat::Ref<IEffect>& overrideEffect,
                                    const plat::Ref<plat::Object>& extraPayload) {
    // An absent occupant is never asked for its damage: its view may be gone.
    if (!occupant) return false;
    FinishShownChanges(occupant);
    const int total = occupant->GetTotalDamage(initialDamage, targetCoordinate, extraPayload);
    const bool willKill = occupant->FullHealth() - total <= 0 && !occupant->Regenerate();
    DamageOccupantP(occupant, targetCoordinate, initialDamage, retarget, processDeath, replacer, overrideEffect,
                    extraPayload);
    return willKill;
}

plat::Ref<plat::IPromise<bool>> GridController::DamageOccupantP(const OccupantRef& occupant,
                                                                Coordinate targetCoordinate, int initialDamage,
                                                                bool retarget, bool processDeath,
                                                                const plat::Ref<TileOccupantSettings>& replacer,
                                                                const plat::Ref<IEffect>& overrideEffect,
                                                                const plat::Ref<plat::Object>& extraPayload) {
    auto promise = plat::MakePromise<bool>();
    if (!occupant) {
        promise->Resolve(false);
        return promise;
    }
    FinishShownChanges(occupant);
    // Every present occupant is asked, a dying one too: one whose damage varies draws its variance on each hit.
    int total = occupant->GetTotalDamage(initialDamage, targetCoordinate, extraPayload);
    // An occupant off the board takes no damage and sends no signal. The promise resolves at once
    // and tells only whether it is already dead.
    if (!occupant->Attached()) {
        promise->Resolve(occupant->Dead());
        return promise;
    }
    bool dead = occupant->FullHealth() - total < 1;
    if (dead && occupant->Regenerate()) {
        int maxima = 0;
        if (plat::Ref<IOccupantFrame> frame = occupant->OccupantFrame(); frame) {
            if (auto shields = frame->ShieldBar(); shields.IsReadable()) maxima += shields->Max();
            if (auto hearts = frame->HealthBar(); hearts.IsReadable()) maxima += hearts->Max();
        }
        // Turns the killing hit into a refill by choosing the damage that leaves exactly the bars'
        // maxima. With 3 left, a shield maximum of 2 and a health maximum of 5, the total becomes
        // 3 - 7 = -4. The hit is then announced as not deadly.
        total = occupant->FullHealth() - maxima;
        dead = false;
    }
    plat::Ref<ITileView> tile = GetTile(targetCoordinate);
    // What follows waits until the loss has been shown. The order then is the occupant itself, the
    // signal's listeners, and last the promise, so code waiting on the promise runs after the hit
    // was announced.
    occupant->Inflict(total)->Then(this, [this, occupant, targetCoordinate, tile, total, extraPayload, dead, retarget,
                                          processDeath, replacer, overrideEffect, promise] {
        // Killed meanwhile by a hit announced while this one was showing: its death is told once, by that hit.
        if (occupant->Dead()) {
            promise->Resolve(true);
            return;
        }
        occupant->DamageInflicted(targetCoordinate, tile, total, extraPayload);
        occupantDamagedSignal->Dispatch(
            std::make_shared<DamagePayload>(occupant, dead, retarget, false, processDeath, replacer, overrideEffect));
        promise->Resolve(dead);
    });
    return promise;
}

// Empties armour and health directly, with no damage calculation and no wait. The Dead() test
// keeps a second collection from being announced. The payload's fourth argument is true here and
// false for a hit, which lets listeners tell the two apart.
void GridController::CollectOccupant(const OccupantRef& occupant) {
    if (occupant->Dead()) return;
    occupant->SetArmor(0);
    occupant->SetHealth(0);
    occupantDamagedSignal->Dispatch(std::make_shared<DamagePayload>(occupant, true, true, true, true));
}

// Stops at the first occupant for which the action returns true. The walk runs over the list
// itself, so the action must not add or destroy occupants.
void GridController::WalkOccupants(const std::function<bool(const OccupantRef&)>& action) const {
    for (const OccupantRef& occupant : occupants_)
        if (action(occupant)) return;
}

// Orders by the frontmost row first, then by the leftmost column. An occupant with a cell at y = 9
// comes before one reaching only y = 7, whatever their columns. Occupants without cells come
// before the others, and two such compare equal.
int GridController::SortByLocation(const OccupantRef& a, const OccupantRef& b) const {
    std::vector<Coordinate> cellsA;
    std::vector<Coordinate> cellsB;
    a->GetAllLocation(cellsA);
    b->GetAllLocation(cellsB);
    if (cellsA.empty() || cellsB.empty()) return static_cast<int>(cellsB.empty()) - static_cast<int>(cellsA.empty());
    const int frontA = Coordinate::MaxY(cellsA).y;
    const int frontB = Coordinate::MaxY(cellsB).y;
    if (frontA != frontB) return frontA > frontB ? -1 : 1;
    const int leftA = Coordinate::MinX(cellsA).x;
    const int leftB = Coordinate::MinX(cellsB).x;
    return leftA < leftB ? -1 : (leftA > leftB ? 1 : 0);
}

void GridController::GetOccupants(std::vector<OccupantRef>& result, OccupantState state) const {
    GetOccupants<ITileOccupantView>(result, [state](const OccupantRef& occupant) { return occupant->Is(state); });
}

bool GridController::Exists(OccupantState state) const {
    return Exists<ITileOccupantView>([state](const OccupantRef& occupant) { return occupant->Is(state); });
}

// Each occupant is tested once against the whole list, so a state given twice does not count it
// twice.
int GridController::CountStates(const std::vector<OccupantState>& states) const {
    return Count<ITileOccupantView>([&states](const OccupantRef& occupant) {
        return std::find(states.begin(), states.end(), occupant->State()) != states.end();
    });
}

int GridController::Count(OccupantState state) const {
    return CountStates({state});
}

int GridController::Count(OccupantState state0, OccupantState state1, OccupantState state2,
                          OccupantState state3) const {
    return CountStates({state0, state1, state2, state3});
}

}  // namespace Harrowdel
