// The level's model of the board: where occupants stand, which rows show, how far an occupant is from the player,
// searches by state, kind and filter, and the one entry point through which every hit and collection passes.
//
// x is the column, 0 at the left; y is the row, 0 the farthest and Height() - 1 the front row. The distance of a
// cell is Height() - y (the front row is 1); a cell is visible while its distance is at most VisibleHeight().
//
// The searches that take an occupant view type O (ITileOccupantView or a narrower view such as IMonsterView) see
// only occupants whose view is an O. They are written once here over the controller's few virtual walks, so that
// every implementation answers them alike.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "framework/util/coordinate.h"
#include "game/level/core/level_views_fwd.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class IEffect;
class TileOccupantSettings;

class IGridController {
  public:
    using Coordinate = kestrel::geom::Coordinate;
    using OccupantRef = plat::Ref<ITileOccupantView>;
    template <class O>
    using Filter = std::function<bool(const plat::Ref<O>&)>;
    template <class O>
    using Action = std::function<void(const plat::Ref<O>&)>;
    using TileFilter = std::function<bool(const plat::Ref<ITileView>&)>;

    virtual ~IGridController() = default;

    virtual plat::Ref<IGridView> Grid() const = 0;
    virtual int VisibleHeight() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The horizontal extent of one tile.
    virtual float TileSize() const = 0;

    // None for NONE, a missing row or a column outside the row.
    virtual plat::Ref<ITileView> GetTile(Coordinate coordinate) const = 0;
    // The grid view's scan from the front row: an occupant's front-most, then left-most cell; (-1, -1) when it
    // stands on no tile.
    virtual Coordinate GetLocation(const OccupantRef& occupant) const = 0;
    virtual Coordinate GetLocation(const plat::Ref<ITileView>& tile) const = 0;

    // Every occupant added and not yet destroyed, detached ones included, in order of first addition.
    virtual const std::vector<OccupantRef>& Occupants() const = 0;
    // The occupant standing on the cell, or none.
    virtual OccupantRef GetOccupant(Coordinate coordinate) const = 0;

    // Fills result with the visible tiles the filter accepts: the front row left to right, then each row behind.
    virtual void GetVisibleTiles(std::vector<plat::Ref<ITileView>>& result, const TileFilter& filter,
                                 bool includeHalfRow) const = 0;

    virtual bool IsVisible(const OccupantRef& occupant, bool includeHalfRow) const = 0;
    virtual bool IsVisible(Coordinate coordinate, bool includeHalfRow) const = 0;
    // Whether any of the cells is visible; false for none.
    virtual bool AreVisible(const std::vector<Coordinate>& coordinates, bool includeHalfRow) const = 0;
    virtual bool IsOnFrontRow(const OccupantRef& occupant) const = 0;
    virtual bool IsOnFrontRow(Coordinate coordinate) const = 0;
    virtual int GetDistance(Coordinate coordinate) const = 0;
    // The smallest distance over the occupant's cells.
    virtual int GetDistance(const OccupantRef& occupant) const = 0;
    virtual int GetDistance(const plat::Ref<ITileView>& tile) const = 0;

    // Places the occupant with its anchor (back-left cell) on the cell; every covered cell must be on the grid.
    virtual void AddOccupant(Coordinate coordinate, const OccupantRef& occupant) = 0;
    // Takes the occupant off its tiles (Detached); it stays listed until destroyed. Nothing when already off.
    virtual void RemoveOccupant(const OccupantRef& occupant) = 0;
    // Drops it from the list and destroys its view; callers detach it first.
    virtual void DestroyOccupant(const OccupantRef& occupant) = 0;
    // One cell in its mover's direction, keeping its state.
    virtual void MoveOccupant(const OccupantRef& mover) = 0;
    // A killing hit whose payload tells the damage command to put an occupant of the replacer in its place.
    virtual void ReplaceOccupant(const OccupantRef& occupant, const plat::Ref<TileOccupantSettings>& replacer,
                                 const plat::Ref<IEffect>& overrideEffect) = 0;
    // Starts the hit and answers at once whether it will kill.
    virtual bool DamageOccupant(const OccupantRef& occupant, Coordinate targetCoordinate, int initialDamage,
                                bool retarget = true, bool processDeath = true,
                                const plat::Ref<TileOccupantSettings>& replacer = {},
                                const plat::Ref<IEffect>& overrideEffect = {},
                                const plat::Ref<plat::Object>& extraPayload = {}) = 0;
    // Applies the hit; resolves, once the occupant's bars have shown it, with whether it killed.
    virtual plat::Ref<plat::IPromise<bool>> DamageOccupantP(const OccupantRef& occupant, Coordinate targetCoordinate,
                                                            int initialDamage, bool retarget = true,
                                                            bool processDeath = true,
                                                            const plat::Ref<TileOccupantSettings>& replacer = {},
                                                            const plat::Ref<IEffect>& overrideEffect = {},
                                                            const plat::Ref<plat::Object>& extraPayload = {}) = 0;
    // Empties the occupant's bars and reports it collected at once; nothing for a dead one.
    virtual void CollectOccupant(const OccupantRef& occupant) = 0;

    // The list walk behind every list search: the action runs for each listed occupant in order until it answers
    // true. Actions must not add occupants to the list or drop them from it.
    virtual void WalkOccupants(const std::function<bool(const OccupantRef&)>& action) const = 0;
    // Negative when a comes first: the one reaching the front-most row, then the one further left.
    virtual int SortByLocation(const OccupantRef& a, const OccupantRef& b) const = 0;

    // Every listed occupant in that state, sorted by location.
    virtual void GetOccupants(std::vector<OccupantRef>& result, OccupantState state) const = 0;
    virtual bool Exists(OccupantState state) const = 0;
    virtual int Count(OccupantState state) const = 0;
    virtual int Count(OccupantState state0, OccupantState state1, OccupantState state2, OccupantState state3) const = 0;

    // Generic searches over the occupant list.

    template <class O = ITileOccupantView>
    plat::Ref<O> GetOccupant(const Filter<O>& filter = {}) const {
        plat::Ref<O> found;
        WalkTyped<O>(
            [&](const plat::Ref<O>& occupant) {
                found = occupant;
                return true;
            },
            filter);
        return found;
    }

    template <class O>
    plat::Ref<O> GetOccupantAt(Coordinate coordinate) const {
        return plat::Cast<O>(GetOccupant(coordinate));
    }

    template <class O>
    void GetOccupants(std::vector<plat::Ref<O>>& result, const Filter<O>& filter = {}) const {
        result.clear();
        WalkTyped<O>(
            [&](const plat::Ref<O>& occupant) {
                result.push_back(occupant);
                return false;
            },
            filter);
        SortTyped(result);
    }

    template <class O = ITileOccupantView>
    bool Exists(const Filter<O>& filter) const {
        return GetOccupant<O>(filter).IsReadable();
    }

    template <class O = ITileOccupantView>
    int Count(const Filter<O>& filter = {}) const {
        int count = 0;
        WalkTyped<O>(
            [&](const plat::Ref<O>&) {
                ++count;
                return false;
            },
            filter);
        return count;
    }

    template <class O = ITileOccupantView>
    void ForEach(const Action<O>& onOccupant, const Filter<O>& filter = {}) const {
        WalkTyped<O>(
            [&](const plat::Ref<O>& occupant) {
                onOccupant(occupant);
                return false;
            },
            filter);
    }

    // Generic searches over the tiles.

    // The occupants on visible tiles (the half row aside), each once, in the scan order of its first cell.
    template <class O = ITileOccupantView>
    void GetVisibleOccupants(std::vector<plat::Ref<O>>& result, const Filter<O>& filter = {}) const {
        result.clear();
        std::vector<plat::Ref<ITileView>> tiles;
        GetVisibleTiles(tiles, {}, false);
        for (const auto& tile : tiles) {
            plat::Ref<O> occupant = plat::Cast<O>(OccupantOn(tile));
            if (!occupant.IsReadable()) continue;
            if (std::find(result.begin(), result.end(), occupant) != result.end()) continue;
            if (filter && !filter(occupant)) continue;
            result.push_back(occupant);
        }
    }

    // The front-row occupants, sorted left to right.
    template <class O = ITileOccupantView>
    void GetFrontRow(std::vector<plat::Ref<O>>& result, const Filter<O>& filter = {}) const {
        result.clear();
        const int front = Height() - 1;
        for (int x = 0; x < Width(); ++x) {
            plat::Ref<O> occupant = GetOccupantAt<O>(Coordinate::Get(x, front));
            if (!occupant.IsReadable()) continue;
            if (std::find(result.begin(), result.end(), occupant) != result.end()) continue;
            if (filter && !filter(occupant)) continue;
            result.push_back(occupant);
        }
        SortTyped(result);
    }

    // Each front-row occupant of type O once, left to right.
    template <class O = ITileOccupantView>
    void ForFrontRow(const Action<O>& onOccupant, const Filter<O>& filter = {}) const {
        const int front = Height() - 1;
        for (int x = 0; x < Width();) {
            plat::Ref<O> occupant = GetOccupantAt<O>(Coordinate::Get(x, front));
            x += occupant.IsReadable() ? std::max(1, OccupantWidth(occupant)) : 1;
            if (occupant.IsReadable() && (!filter || filter(occupant))) onOccupant(occupant);
        }
    }

  protected:
    // What the generic searches need of tiles and occupants, answered by the implementation.
    virtual OccupantRef OccupantOn(const plat::Ref<ITileView>& tile) const = 0;
    virtual int OccupantWidth(const OccupantRef& occupant) const = 0;

  private:
    template <class O, class F>
    void WalkTyped(F&& action, const Filter<O>& filter) const {
        WalkOccupants([&](const OccupantRef& listed) {
            plat::Ref<O> occupant = plat::Cast<O>(listed);
            if (!occupant.IsReadable()) return false;
            if (filter && !filter(occupant)) return false;
            return action(occupant);
        });
    }

    template <class O>
    void SortTyped(std::vector<plat::Ref<O>>& occupants) const {
        std::sort(occupants.begin(), occupants.end(), [this](const plat::Ref<O>& a, const plat::Ref<O>& b) {
            return SortByLocation(OccupantRef(a), OccupantRef(b)) < 0;
        });
    }
};

}  // namespace Harrowdel
