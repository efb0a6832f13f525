// The board as rows of tiles, and one tile. The grid controller is the model over this view: it asks it for tiles by
// coordinate and parents every occupant under the tile of its anchor.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "framework/engine/highlightable.h"
#include "framework/util/coordinate.h"
#include "framework/util/direction.h"
#include "game/level/core/level_views_fwd.h"
#include "game/level/core/targeting.h"
#include "platform/core/color.h"

namespace Harrowdel {

class ITileView : public virtual IHighlightable, public virtual IEffectView {
  public:
    // False for the player's health-bar tile, which stands outside the grid.
    virtual bool GridTile() const = 0;
    // Records the occupant anchored at occupantLocation as covering this tile.
    virtual void AddOccupant(kestrel::geom::Coordinate occupantLocation) = 0;
    // Forgets the occupant and returns it.
    virtual plat::Ref<ITileOccupantView> RemoveOccupant() = 0;
    virtual bool Empty() const = 0;
    virtual plat::Ref<ITileOccupantView> Occupant() const = 0;
    // What player-skill effects aim at on this tile.
    virtual plat::Ref<plat::GameObject> SkillTarget() = 0;
    virtual plat::Ref<plat::GameObject> OccupantObject() const = 0;
    virtual glm::vec2 Position() = 0;
    virtual glm::vec3 Size() = 0;
    virtual kestrel::geom::Direction MoveDirection() const = 0;
    virtual kestrel::geom::Coordinate Coordinate() const = 0;
    virtual void SetCoordinate(kestrel::geom::Coordinate coordinate) = 0;
    virtual plat::Color Color() = 0;
    virtual void SetColor(plat::Color color) = 0;
};

class IGridView : public virtual IHighlightable {
  public:
    // Adds a row of width tiles as row number row; a row already added is left alone.
    virtual void AddRow(int row, int width, bool visible) = 0;
    // Places every tile at its TilePosition.
    virtual void Refresh() = 0;
    virtual plat::Ref<ITileView> TileAt(int x, int y) const = 0;
    virtual plat::Ref<ITileView> TileAt(kestrel::geom::Coordinate coordinate) const = 0;
    virtual plat::Ref<ITileOccupantView> OccupantAt(kestrel::geom::Coordinate coordinate) const = 0;
    // The first covered tile scanning from the front row, left to right; (-1, -1) when not on the board.
    virtual kestrel::geom::Coordinate LocationOf(const plat::Ref<ITileOccupantView>& occupant) const = 0;
    virtual kestrel::geom::Coordinate LocationOf(const plat::Ref<ITileView>& tile) const = 0;
    virtual glm::vec2 TileSize() = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual plat::Ref<plat::Transform> Grid() const = 0;
    // Rows fully visible: 3.
    virtual int VisibleHeight() const = 0;
    virtual float GravityMagnitude() const = 0;
    // The outlines on the board now: those added that are alive, active and still under the board (one moved off
    // with an occupant that left it counts no more).
    virtual void GetCurrentOutlines(std::vector<plat::Ref<IOutlineView>>& result) = 0;
    // Counts an outline drawn on the board among the current ones.
    virtual void AddOutline(const plat::Ref<IOutlineView>& outline) = 0;
    virtual bool TargetingEnabled() const = 0;
    virtual void SetTargetingEnabled(bool enabled) = 0;
    // Restricts targeting to these tiles; an empty list lifts the restriction.
    virtual void EnableTargeting(const std::vector<plat::Ref<ITileView>>& tiles) = 0;
    virtual bool AcceptTarget(const plat::Ref<ITileView>& tile) const = 0;
    virtual plat::Ref<IOutlineView> TargetingView() const = 0;
    virtual plat::Ref<ITileView> HealthBarTile() const = 0;
    virtual glm::vec2 TilePosition(int x, int y) = 0;
    virtual void SetOutlinesVisible(bool visible) = 0;
};

// Where destroyed occupants are parked until the level scene ends.
class IGraveyard : public virtual kestrel::engine::IComponent {
  public:
    virtual void GetOccupants(std::vector<plat::Ref<ITileOccupantView>>& result) = 0;
};

}  // namespace Harrowdel
