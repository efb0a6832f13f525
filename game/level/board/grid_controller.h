// The grid model over the level's grid view: the occupant list, the coordinate rules, the searches and the hit.
#pragma once

#include <climits>
#include <vector>

#include "game/level/core/grid_controller.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/occupant_view.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

// Holds the occupant list and leaves sizes, tiles and locations to the injected grid view, so
// these are read afresh at each call and never cached. Both injected members must be set before
// any method that uses them is called. The using declarations keep the interface's own overloads
// visible, since an override of the same name would otherwise hide them.
class GridController : public plat::Object, public IGridController {
  public:
    // Carries both hits and collections; the payload's flags separate them.
    plat::Inject<OccupantDamagedSignal> occupantDamagedSignal;
    plat::Inject<IGridView> grid;

    plat::Ref<IGridView> Grid() const override { return grid.Get(); }
    int VisibleHeight() const override { return grid->VisibleHeight(); }
    int Width() const override { return grid->Width(); }
    int Height() const override { return grid->Height(); }
    // Takes the horizontal size alone as the size of a tile.
    float TileSize() const override { return grid->TileSize().x; }

    plat::Ref<ITileView> GetTile(Coordinate coordinate) const override;
    // Asks the grid view, while AddOccupant stores a location on the occupant itself.
    Coordinate GetLocation(const OccupantRef& occupant) const override { return grid->LocationOf(occupant); }
    Coordinate GetLocation(const plat::Ref<ITileView>& tile) const override { return grid->LocationOf(tile); }

    // The live list, not a copy: it changes with AddOccupant and DestroyOccupant, so copy it
    // before a loop that may do either. It can hold occupants that are on no tile at the moment.
    const std::vector<OccupantRef>& Occupants() const override { return occupants_; }
    OccupantRef GetOccupant(Coordinate coordinate) const override;
    using IGridController::GetOccupant;

    void GetVisibleTiles(std::vector<plat::Ref<ITileView>>& result, const TileFilter& filter,
                         bool includeHalfRow) const override;

    bool IsVisible(const OccupantRef& occupant, bool includeHalfRow) const override;
    bool IsVisible(Coordinate coordinate, bool includeHalfRow) const override;
    bool AreVisible(const std::vector<Coordinate>& coordinates, bool includeHalfRow) const override;
    bool IsOnFrontRow(const OccupantRef& occupant) const override;
    // The highest row is the front one, at distance 1 by GetDistance.
    bool IsOnFrontRow(Coordinate coordinate) const override { return coordinate.y == Height() - 1; }
    // NONE names no cell and is never subtracted from: it lies at no distance the grid can have.
    int GetDistance(Coordinate coordinate) const override {
        // Counted from one at the front: with height 10, y = 9 gives 1 and y = 0 gives 10. INT_MAX
        // for NONE also means that adding to a distance can overflow unless NONE is ruled out
        // first.
        return coordinate == Coordinate::NONE ? INT_MAX : Height() - coordinate.y;
    }
    int GetDistance(const OccupantRef& occupant) const override;
    int GetDistance(const plat::Ref<ITileView>& tile) const override { return GetDistance(GetLocation(tile)); }

    void AddOccupant(Coordinate coordinate, const OccupantRef& occupant) override;
    // Leaves the occupant listed, so it can be added again elsewhere. DestroyOccupant is what ends
    // its place in the list.
    void RemoveOccupant(const OccupantRef& occupant) override;
    void DestroyOccupant(const OccupantRef& occupant) override;
    void MoveOccupant(const OccupantRef& mover) override;
    void ReplaceOccupant(const OccupantRef& occupant, const plat::Ref<TileOccupantSettings>& replacer,
                         const plat::Ref<IEffect>& overrideEffect) override;
    bool DamageOccupant(const OccupantRef& occupant, Coordinate targetCoordinate, int initialDamage, bool retarget,
                        bool processDeath, const plat::Ref<TileOccupantSettings>& replacer,
                        const plat::Ref<IEffect>& overrideEffect, const plat::Ref<plat::Object>& extraPayload) override;
    // The promise carries whether the occupant is dead. It is already resolved on return for an
    // absent occupant (false) and for one that is off the board.
    plat::Ref<plat::IPromise<bool>> DamageOccupantP(const OccupantRef& occupant, Coordinate targetCoordinate,
                                                    int initialDamage, bool retarget, bool processDeath,
                                                    const plat::Ref<TileOccupantSettings>& replacer,
                                                    const plat::Ref<IEffect>& overrideEffect,
                                                    const plat::Ref<plat::Object>& extraPayload) override;
    void CollectOccupant(const OccupantRef& occupant) override;

    void WalkOccupants(const std::function<bool(const OccupantRef&)>& action) const override;
    int SortByLocation(const OccupantRef& a, const OccupantRef& b) const override;

    void GetOccupants(std::vector<OccupantRef>& result, OccupantState state) const override;
    using IGridController::GetOccupants;
    bool Exists(OccupantState state) const override;
    using IGridController::Exists;
    int Count(OccupantState state) const override;
    int Count(OccupantState state0, OccupantState state1, OccupantState state2, OccupantState state3) const override;
    using IGridController::Count;

    // The smallest distance over the cells; INT_MAX for none.
    int GetMinDistance(const std::vector<Coordinate>& coords) const;

  protected:
    // Gives the interface's searches the occupant of a tile they already hold, without a second
    // lookup by coordinate.
    OccupantRef OccupantOn(const plat::Ref<ITileView>& tile) const override;
    int OccupantWidth(const OccupantRef& occupant) const override { return occupant->Width(); }

  private:
    // The flag must be true for exactly one cell of an occupant, the one that becomes its location
    // and parent tile, and that cell must be added before the rest.
    void AddOccupantIntoCoord(Coordinate coord, const OccupantRef& occupant, bool isOccupantsRealLocation);
    OccupantRef RemoveOccupantFromCoord(Coordinate coordinate);
    int CountStates(const std::vector<OccupantState>& states) const;

    // Holds each occupant once, in the order first added. WalkOccupants visits them in that order.
    std::vector<OccupantRef> occupants_;
};

}  // namespace Harrowdel
