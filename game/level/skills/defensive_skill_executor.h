// Skills that act on the player rather than a monster: any tile or the health bar is a target, and while the finger
// is over the board the whole board is outlined together with the health bar.
#pragma once

#include <vector>

#include "game/level/core/grid_controller.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/occupant_creator.h"
#include "game/level/core/outline_view.h"
#include "game/level/skills/effect_waits.h"
#include "game/level/skills/player_skill_executor.h"

namespace Harrowdel {

template <class S>
class DefensiveSkillExecutor : public PlayerSkillExecutor<S, ITileView> {
    using Base = PlayerSkillExecutor<S, ITileView>;

  public:
    using Coordinate = kestrel::geom::Coordinate;

    plat::Inject<IHealthBar> healthBar;
    plat::Inject<IGridController> gridController;
    plat::Inject<IOutliner> outliner;

    void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool) override {
        result.clear();
        AddBoard(result, true);
        if (plat::Ref<IGridView> grid = GridView())
            if (plat::Ref<ITileView> bar = grid->HealthBarTile()) result.push_back(plat::Ref<IHighlightable>(bar));
    }

    void Move(plat::Ref<ITileView> value) override {
        Base::Move(value);
        HoldOrMove(value);
    }
    void Hold(plat::Ref<ITileView> value, float holdTime) override {
        Base::Hold(value, holdTime);
        HoldOrMove(value);
    }
    void Cancel() override {
        ClearOutline();
        Base::Cancel();
    }

    const plat::Ref<IOutlineView>& OutlineView() const { return outlineView; }

  protected:
    bool ValidTarget(const plat::Ref<ITileView>& tile) override { return static_cast<bool>(tile); }

    // Every skill of the family calls this first.
    void ExecuteSkill() override { ClearOutline(); }

    void AfterSkill() override {
        ClearOutline();
        Base::AfterSkill();
    }

    void HoldOrMove(const plat::Ref<ITileView>& value) {
        if (this->firing) return;
        if (!ValidTarget(value)) {
            ClearOutline();
            return;
        }
        if (outlineView || !gridController || !outliner) return;
        // The board from the health-bar row under the front row up through the visible rows.
        std::vector<Coordinate> cells;
        const int width = gridController->Width();
        const int height = gridController->Height();
        const int visible = gridController->VisibleHeight();
        for (int x = 0; x < width; ++x)
            for (int j = 0; j <= visible; ++j) cells.push_back(Coordinate::Get(x, height - j));
        outlineView = outliner->Outline(outliner->DefaultColor(), true);
        if (outlineView) outlineView->Outline(1.0f, true, true, cells);
    }

    void ClearOutline() {
        if (outlineView) outlineView->Remove();
        outlineView = {};
    }

    // The visible tiles, with or without the half row behind them.
    void AddBoard(std::vector<plat::Ref<IHighlightable>>& result, bool includeHalfRow) const {
        if (!gridController) return;
        std::vector<plat::Ref<ITileView>> tiles;
        gridController->GetVisibleTiles(tiles, {}, includeHalfRow);
        for (const auto& tile : tiles) result.push_back(plat::Ref<IHighlightable>(tile));
    }

    plat::Ref<IGridView> GridView() const { return gridController ? gridController->Grid() : plat::Ref<IGridView>(); }

    // The die's effects aim at the health bar.
    void AimAtHealthBar() {
        if (healthBar && this->dice) healthBar->TargetFromDice(*this->dice);
    }
    void AimAtShields() {
        if (healthBar && this->dice) healthBar->TargetShieldFromDice(*this->dice);
    }
    // Plays the skill's activate effect on the die; none when the skill has none.
    plat::Ref<IEffector> PlayActivate() {
        const plat::Ref<S>& skill = this->Skill();
        if (!skill || !this->dice) return {};
        return skill->ActivateSkill(plat::Ref<plat::GameObject>(&this->dice->GameObject()));
    }

    plat::Ref<IOutlineView> outlineView;
};

}  // namespace Harrowdel
