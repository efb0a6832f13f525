// A grid skill that lists its targets once, when the die is picked up, so that it can fire even where the board's
// highlight never asks for them: only a listed tile is valid, and the whole occupant on it is affected. The skill
// says which tiles it lists, and plays its own cast in place of the family's aim-and-activate.
#pragma once

#include <vector>

#include "game/level/skills/grid_skill_executor.h"

namespace Harrowdel {

template <class TSkill>
class ListedTargetExecutor : public GridPlayerSkillExecutor<TSkill> {
  public:
    void Ready(const plat::Ref<IDiceView>& die) override {
        GridPlayerSkillExecutor<TSkill>::Ready(die);
        std::vector<plat::Ref<IHighlightable>> targets;
        GetTargets(targets, false);
    }

    void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeUntargetable) override {
        result.clear();
        this->listedTargets.clear();
        if (!this->gridController) return;
        ListTargets(includeUntargetable);
        result = this->listedTargets;
    }

  protected:
    // Lists the tiles the skill may aim at (ListOccupantTiles); with includeUntargetable also those it cannot reach
    // now.
    virtual void ListTargets(bool includeUntargetable) = 0;

    bool ValidTarget(const plat::Ref<ITileView>& tile) override { return this->IsListedTarget(tile); }
    void GetAffectedArea(kestrel::geom::Coordinate coordinate, AffectedArea& result) override {
        this->GetListedOccupantArea(coordinate, result);
    }

    // Ends the family's aim-and-activate, which the skill's own cast replaces, and hands out the occupant of the
    // aimed tile. Without one, or without the die, the skill ends at once and none is handed out.
    plat::Ref<ITileOccupantView> TakeAimedOccupant() {
        if (this->targeter) this->targeter->Remove(plat::Ref<ITouchCallback<ITileView>>(this));
        this->ClearOutline();
        plat::Ref<ITileOccupantView> occupant =
            this->target ? this->target->Occupant() : plat::Ref<ITileOccupantView>();
        if (occupant && this->dice) return occupant;
        this->AfterSkill();
        return {};
    }
};

}  // namespace Harrowdel
