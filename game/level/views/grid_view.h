// The board: rows of tiles under one root, the tiles themselves, the graveyard where dead occupants are parked, and
// the one tile outside the grid that stands for the player's health bar.
#pragma once

#include <map>
#include <vector>

#include "framework/engine/component.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/occupant_view.h"
#include "game/level/core/outline_view.h"
#include "game/level/core/targeting.h"
#include "platform/physics/collider.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

// Keeps its occupant as a cached reference beside the occupant's grid location, so Empty and
// Occupant answer without a search. Code that changes one of the two has to keep the other in
// step. The tile's own coordinate is a third, separate value, set through SetCoordinate.
class TileView : public EffectView, public ITileView {
  public:
    static constexpr kestrel::geom::Coordinate NotPresentLocation{-1, -1};

    kestrel::geom::Coordinate coordinate;

    // True here and false in HealthBarTileView: code holding an ITileView can tell by this whether
    // the tile belongs to the board.
    bool GridTile() const override { return true; }
    void AddOccupant(kestrel::geom::Coordinate occupantLocation) override;
    plat::Ref<ITileOccupantView> RemoveOccupant() override;
    bool Empty() const override { return !cachedOccupant_; }
    plat::Ref<ITileOccupantView> Occupant() const override { return cachedOccupant_; }
    plat::Ref<plat::GameObject> SkillTarget() override;
    plat::Ref<plat::GameObject> OccupantObject() const override;
    glm::vec2 Position() override;
    glm::vec3 Size() override;
    kestrel::geom::Direction MoveDirection() const override { return kestrel::geom::Direction::Down; }
    kestrel::geom::Coordinate Coordinate() const override { return coordinate; }
    void SetCoordinate(kestrel::geom::Coordinate value) override { coordinate = value; }
    plat::Color Color() override;
    void SetColor(plat::Color color) override;
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override;

    kestrel::geom::Coordinate OccupantLocation() const { return occupantLocation_; }

  private:
    IGridView* Grid();

    kestrel::geom::Coordinate occupantLocation_ = NotPresentLocation;
    plat::Ref<ITileOccupantView> cachedOccupant_;
    plat::Ref<IGridView> grid_;
};

class GridView : public kestrel::engine::EngineComponent, public IGridView {
  public:
    // VisibleHeight returns this constant while Height returns the height_ field: with height_ at
    // 8 the two give 3 and 8.
    static constexpr int VisibleGridHeight = 3;

    // A magnitude, so keep it positive: GridViewMediator negates it along the board's up axis when
    // it sets the physics gravity. It does that once, in its Start, so a later change here does
    // not reach the physics by that path.
    float gravityMagnitude = 9.81f;
    plat::Ref<TileView> tile;
    plat::Ref<plat::Transform> grid;
    plat::Ref<plat::GameObject> targetingView;
    plat::Ref<ITileView> healthBarTile;
    // (0, 0) takes the tile template's size.
    glm::vec2 tileSize{0.0f};
    // The colour each new tile gets.
    plat::Color tileColor{0.0f, 0.0f, 0.0f, 0.0f};

    void AddRow(int row, int width, bool visible) override;
    void Refresh() override;
    plat::Ref<ITileView> TileAt(int x, int y) const override;
    plat::Ref<ITileView> TileAt(kestrel::geom::Coordinate coordinate) const override;
    plat::Ref<ITileOccupantView> OccupantAt(kestrel::geom::Coordinate coordinate) const override;
    kestrel::geom::Coordinate LocationOf(const plat::Ref<ITileOccupantView>& occupant) const override;
    kestrel::geom::Coordinate LocationOf(const plat::Ref<ITileView>& tile) const override;
    glm::vec2 TileSize() override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    plat::Ref<plat::Transform> Grid() const override;
    int VisibleHeight() const override { return VisibleGridHeight; }
    float GravityMagnitude() const override { return gravityMagnitude; }
    void GetCurrentOutlines(std::vector<plat::Ref<IOutlineView>>& result) override;
    void AddOutline(const plat::Ref<IOutlineView>& outline) override;
    // Two independent sources keep targeting on: the flag, which the mediator switches with the
    // roll phase, and a non-empty list of target tiles. With the flag false and two tiles listed
    // this still returns true, so SetTargetingEnabled(false) alone does not end targeting that has
    // its own tiles.
    bool TargetingEnabled() const override { return targetingEnabled_ || !targetingTiles_.empty(); }
    void SetTargetingEnabled(bool enabled) override { targetingEnabled_ = enabled; }
    void EnableTargeting(const std::vector<plat::Ref<ITileView>>& tiles) override;
    bool AcceptTarget(const plat::Ref<ITileView>& tile) const override;
    plat::Ref<IOutlineView> TargetingView() const override;
    plat::Ref<ITileView> HealthBarTile() const override;
    glm::vec2 TilePosition(int x, int y) override;
    void SetOutlinesVisible(bool visible) override;
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override;

    plat::Color TileColor() const { return tileColor; }
    // Stores the colour and nothing more. Existing tiles are not repainted here, so set it before
    // the tiles that should get it are made.
    void SetTileColor(plat::Color color) { tileColor = color; }
    plat::GameObject* Row(int row) const;

  private:
    plat::Transform& Root() const;

    // Keyed and ordered by row number, so iteration runs from the lowest row up and the numbers
    // may have gaps.
    std::map<int, plat::Ref<plat::GameObject>> rows_;
    int width_ = 0;
    int height_ = 0;
    bool targetingEnabled_ = false;
    std::vector<plat::Ref<ITileView>> targetingTiles_;
    // Every outline added and not yet seen destroyed: a few at a time, where the board holds hundreds of objects.
    std::vector<plat::Ref<IOutlineView>> outlines_;
};

class Graveyard : public kestrel::engine::EngineComponent, public IGraveyard {
  public:
    void GetOccupants(std::vector<plat::Ref<ITileOccupantView>>& result) override;
};

// The player's health bar as a tile, so that targeting can reach the player; it is always empty.
class HealthBarTileView : public EffectView, public ITileView {
  public:
    using Requires = plat::Requires<plat::BoxCollider>;

    plat::InjectOptional<IHealthBar> HealthBar;
    kestrel::geom::Coordinate coordinate;
    plat::Color color;

    bool GridTile() const override { return false; }
    // Empty and Occupant have fixed answers in this class, so no call here can make the tile
    // report an occupant.
    void AddOccupant(kestrel::geom::Coordinate) override;
    plat::Ref<ITileOccupantView> RemoveOccupant() override;
    bool Empty() const override { return true; }
    // With no occupant, GridViewMediator's Press records null for this tile, and its Hold and
    // Release then return early: a touch on the health bar neither opens an info dialog nor sets a
    // monster target.
    plat::Ref<ITileOccupantView> Occupant() const override { return nullptr; }
    // The bar's own object is the target, since Occupant and OccupantObject give null here; code
    // that aims at this tile has to go through SkillTarget.
    plat::Ref<plat::GameObject> SkillTarget() override { return plat::Ref<plat::GameObject>(&GameObject()); }
    plat::Ref<plat::GameObject> OccupantObject() const override { return nullptr; }
    glm::vec2 Position() override;
    glm::vec3 Size() override;
    kestrel::geom::Direction MoveDirection() const override { return kestrel::geom::Direction::Down; }
    kestrel::geom::Coordinate Coordinate() const override { return coordinate; }
    void SetCoordinate(kestrel::geom::Coordinate value) override { coordinate = value; }
    plat::Color Color() override { return color; }
    void SetColor(plat::Color value) override { color = value; }
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override;

  private:
    plat::Ref<plat::BoxCollider> box_;
    std::vector<plat::Ref<plat::GameObject>> highlightables_;
    // Kept apart from the list because an empty highlightables_ could mean either not gathered yet
    // or gathered with nothing found.
    bool highlightablesTaken_ = false;
};

}  // namespace Harrowdel
