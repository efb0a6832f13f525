// Skills aimed at a tile of the board. The data base says how far from the player a skill reaches and in which colour
// its aim is outlined; the executor base turns the grid targeter's raw touches into a steady target (the finger must
// rest on a tile a moment before the first target is taken), checks the distance, outlines the area the skill would
// affect and, once fired, aims the die at the target and starts the skill's activate effect.
#pragma once

#include <algorithm>
#include <vector>

#include "framework/engine/overriding.h"
#include "framework/util/coordinate.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/occupant_creator.h"
#include "game/level/core/occupant_view.h"
#include "game/level/core/outline_view.h"
#include "game/level/skills/player_skill_executor.h"
#include "platform/core/ordered_map.h"

namespace Harrowdel {

class IGridTargetingSkill : public virtual IPlayerSkill {
  public:
    // The farthest row, counted from the player (front row 1), at which a tile may be aimed at.
    virtual int MaxDistance() const = 0;
    virtual const kestrel::engine::OverridingColor& TargetingColor() const = 0;
};

class GridTargetingSkill : public PlayerSkill, public virtual IGridTargetingSkill {
  public:
    int MaxDistance() const override { return maxDistance; }
    const kestrel::engine::OverridingColor& TargetingColor() const override { return targetingColor; }
    // Two skills that both aim at the grid cannot be active together.
    bool CanCoActivate(const IPlayerSkill& other) const override;

    int maxDistance = 2147483647;
    kestrel::engine::OverridingColor targetingColor;
};

// A grid skill whose stages are records of type L.
template <class L>
using GridTargetingSkillOf = SkillWithStages<L, GridTargetingSkill>;

// The getters of a stage record sit beside IPlayerSkillLevel, not under it: the executor reaches them by a cast
// from the die's stage record.
class IGridPlayerSkillLevel {
  public:
    virtual ~IGridPlayerSkillLevel() = default;
};

// The stage record of grid skills that add no numbers of their own at this level.
struct GridPlayerSkillLevel : PlayerSkillLevel, virtual IGridPlayerSkillLevel {};

// The outline of an affected area: for each intensity, the cells drawn at it, in the order intensities were added.
using AffectedArea = plat::OrderedMap<float, std::vector<kestrel::geom::Coordinate>>;

template <class S>
class GridPlayerSkillExecutor : public PlayerSkillExecutor<S, ITileView> {
    using Base = PlayerSkillExecutor<S, ITileView>;

  public:
    using Coordinate = kestrel::geom::Coordinate;

    plat::Inject<IGridController> gridController;
    plat::Inject<IOutliner> outliner;

    void Ready(const plat::Ref<IDiceView>& die) override {
        Base::Ready(die);
        targeting = false;
    }

    void Cancel() override {
        ClearOutline();
        ShowGridOutlines();
        Base::Cancel();
    }

    void Move(plat::Ref<ITileView> value) override {
        if (this->firing) return;
        // Leaving for an invalid tile drops the aim at once; a valid one waits for the next hold.
        if (!ValidTarget(value)) this->target = std::move(value);
        HoldOrMove(this->target);
    }

    void Hold(plat::Ref<ITileView> value, float holdTime) override {
        if (this->firing) return;
        if (holdTime > firstHoldTime) targeting = true;
        if (targeting) this->target = std::move(value);
        HoldOrMove(this->target);
    }

    const plat::Ref<IOutlineView>& OutlineView() const { return outlineView; }
    const plat::Ref<IEffector>& SkillEffector() const { return skillEffector; }
    bool Targeting() const { return targeting; }

  protected:
    bool ValidTarget(const plat::Ref<ITileView>& tile) override {
        if (!tile || !tile->GridTile()) return false;
        return ValidDistance(tile);
    }

    void AfterSkill() override {
        ClearOutline();
        ShowGridOutlines();
        Base::AfterSkill();
    }

    // Subclasses call this first and then do their own work, ending with AfterSkill.
    void ExecuteSkill() override {
        // The target is final: stop following the finger.
        if (this->targeter) this->targeter->Remove(plat::Ref<ITouchCallback<ITileView>>(this));
        if (this->dice && this->target) TargetOn(this->dice->GameObject(), modifyTarget(this->target));
        ClearOutline();
        skillEffector = {};
        if (const plat::Ref<S>& skill = this->Skill(); skill && this->dice)
            skillEffector = skill->ActivateSkill(plat::Ref<plat::GameObject>(&this->dice->GameObject()));
    }

    // What the skill's effects aim at: the occupant as a whole, unless it is aimed at cell by cell.
    virtual GameObjectRef modifyTarget(const plat::Ref<ITileView>& tile) {
        plat::Ref<ITileOccupantView> occupant = WholeOccupant(tile);
        if (occupant) return GameObjectRef(&occupant->GameObject());
        return GameObjectRef(&tile->GameObject());
    }

    virtual bool ValidDistance(const plat::Ref<ITileView>& tile) {
        if (!tile || !tile->GridTile() || !gridController || !this->Skill()) return false;
        plat::Ref<ITileOccupantView> occupant = WholeOccupant(tile);
        int distance = occupant ? gridController->GetDistance(occupant) : gridController->GetDistance(tile);
        return distance <= this->Skill()->MaxDistance();
    }

    // The cells the skill would affect from the coordinate, by outline intensity; the map comes in empty.
    virtual void GetAffectedArea(Coordinate coordinate, AffectedArea& result) = 0;

    virtual void UpdateOutline() {
        if (!outlineView || !this->target) return;
        AffectedArea area;
        GetAffectedArea(this->target->Coordinate(), area);
        for (const auto& [intensity, cells] : area) outlineView->Outline(intensity, true, false, cells);
    }

    void HoldOrMove(const plat::Ref<ITileView>& value) {
        plat::Ref<ITileView> outlined = targetedTile ? targetedTile : plat::Ref<ITileView>();
        plat::Ref<ITileView> wanted = value ? value : plat::Ref<ITileView>();
        if (outlined == wanted) return;
        targetedTile = wanted;
        ClearOutline();
        if (!wanted || !ValidTarget(wanted)) return;
        // The grid's own outlines stay hidden from the first drawn aim until the skill ends or is cancelled.
        if (plat::Ref<IGridView> grid = GridView()) grid->SetOutlinesVisible(false);
        if (!outliner || !this->Skill()) return;
        plat::Color color = this->Skill()->TargetingColor().GetValue(outliner->DefaultColor());
        outlineView = outliner->Outline(color, true);
        UpdateOutline();
    }

    void ClearOutline() {
        if (outlineView) outlineView->Remove();
        outlineView = {};
    }

    // The visible tiles that pass ValidTarget, front row first; with includeExtras each is followed, after the list,
    // by the other tiles of its occupant.
    void GetValidTiles(std::vector<plat::Ref<ITileView>>& tiles, bool includeExtras, bool includeHalfRow = false) {
        tiles.clear();
        if (!gridController) return;
        gridController->GetVisibleTiles(
            tiles, [this](const plat::Ref<ITileView>& tile) { return ValidTarget(tile); }, includeHalfRow);
        if (includeExtras) GetExtrasForTiles(tiles);
    }

    // The valid tiles, as the highlightables the tutorial and the targeter light up.
    void GetValidTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) {
        std::vector<plat::Ref<ITileView>> tiles;
        GetValidTiles(tiles, includeExtras);
        SetHighlightables(tiles, result);
    }

    static void SetHighlightables(const std::vector<plat::Ref<ITileView>>& tiles,
                                  std::vector<plat::Ref<IHighlightable>>& result) {
        result.clear();
        for (const auto& tile : tiles) result.push_back(plat::Ref<IHighlightable>(tile));
    }

    // The cells of the whole occupant of the aimed tile, at full intensity; nothing when the tile is empty.
    void GetTargetOccupantArea(AffectedArea& result) const {
        result.clear();
        if (!this->target || this->target->Empty()) return;
        plat::Ref<ITileOccupantView> occupant = this->target->Occupant();
        if (occupant) occupant->GetAllLocation(result[1.0f]);
    }

    // Skills that list their targets once, when the die is picked up, keep them here: only a listed tile is valid.
    bool IsListedTarget(const plat::Ref<ITileView>& tile) const {
        if (!tile) return false;
        return std::find(listedTargets.begin(), listedTargets.end(), plat::Ref<IHighlightable>(tile)) !=
               listedTargets.end();
    }

    // The cells of the whole occupant on the listed tile at the coordinate; nothing when no listed tile is there.
    void GetListedOccupantArea(Coordinate coordinate, AffectedArea& result) const {
        result.clear();
        for (const auto& listed : listedTargets) {
            plat::Ref<ITileView> tile = plat::Cast<ITileView>(listed);
            if (!tile || tile->Coordinate() != coordinate) continue;
            if (plat::Ref<ITileOccupantView> occupant = tile->Occupant()) occupant->GetAllLocation(result[1.0f]);
            return;
        }
    }

    // Appends the tile to the listed targets unless it is there already.
    void ListTarget(const plat::Ref<IHighlightable>& tile) {
        if (tile && std::find(listedTargets.begin(), listedTargets.end(), tile) == listedTargets.end())
            listedTargets.push_back(tile);
    }

    // Lists the tiles of each occupant that `takes` accepts, those of its cells only that `reaches` accepts.
    template <class Takes, class Reaches>
    void ListOccupantTiles(const std::vector<plat::Ref<ITileOccupantView>>& occupants, Takes takes, Reaches reaches) {
        std::vector<Coordinate> cells;
        for (const plat::Ref<ITileOccupantView>& occupant : occupants) {
            if (!takes(occupant)) continue;
            occupant->GetAllLocation(cells);
            for (Coordinate cell : cells)
                if (reaches(cell)) ListTarget(plat::Ref<IHighlightable>(this->gridController->GetTile(cell)));
        }
    }

    // Appends, for each tile listed when the call began, the other tiles of its occupant, each once.
    template <class R>
    void GetExtrasForTiles(std::vector<plat::Ref<R>>& tiles) const {
        const std::size_t listed = tiles.size();
        for (std::size_t i = 0; i < listed; ++i) AppendOccupantTiles(tiles, plat::Cast<ITileView>(tiles[i]));
    }
    template <class R>
    void AddExtrasToTiles(std::vector<plat::Ref<R>>& tiles, const plat::Ref<ITileView>& tile) const {
        if (tile && !tile->Empty()) AppendOccupantTiles(tiles, tile);
    }

    // The occupant of the tile when it is aimed at as a whole (it has no separate target areas).
    static plat::Ref<ITileOccupantView> WholeOccupant(const plat::Ref<ITileView>& tile) {
        if (!tile || tile->Empty()) return {};
        plat::Ref<ITileOccupantView> occupant = tile->Occupant();
        if (!occupant || occupant->HasSubTargets()) return {};
        return occupant;
    }

    plat::Ref<IGridView> GridView() const { return gridController ? gridController->Grid() : plat::Ref<IGridView>(); }

    plat::Ref<IOutlineView> outlineView;
    plat::Ref<IEffector> skillEffector;
    plat::Ref<ITileView> targetedTile;
    std::vector<plat::Ref<IHighlightable>> listedTargets;
    float firstHoldTime = 0.1f;
    bool targeting = false;

  private:
    void ShowGridOutlines() {
        if (plat::Ref<IGridView> grid = GridView()) grid->SetOutlinesVisible(true);
    }

    template <class R>
    void AppendOccupantTiles(std::vector<plat::Ref<R>>& tiles, const plat::Ref<ITileView>& tile) const {
        if (!tile || tile->Empty() || !gridController) return;
        plat::Ref<ITileOccupantView> occupant = tile->Occupant();
        if (!occupant) return;
        std::vector<Coordinate> cells;
        occupant->GetAllLocation(cells);
        for (Coordinate cell : cells) {
            plat::Ref<R> other = plat::Cast<R>(gridController->GetTile(cell));
            if (!other) continue;
            if (std::find(tiles.begin(), tiles.end(), other) == tiles.end()) tiles.push_back(other);
        }
    }
};

}  // namespace Harrowdel
