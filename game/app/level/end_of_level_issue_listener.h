// Feeds the level's end-of-level issue tracker from the level: rolls, the dialogs that open, occupants destroyed,
// collected and spawned, targeting changes and executed skills.
#pragma once

#include <vector>

#include "game/dialogs/dialog_stack.h"
#include "game/issues/end_of_level_issue_tracker.h"
#include "game/level/core/dice_builder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/level_signals.h"
#include "platform/core/object.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class EndOfLevelIssueListener : public plat::Object {
  public:
    plat::Inject<Debugging::IEndOfLevelIssueTracker> tracker;
    plat::Inject<RollEndSignal> rollEndSignal;
    plat::Inject<IDialogStack> dialogStack;
    plat::Inject<OccupantDestroyedSignal> occupantDestroyedSignal;
    plat::Inject<IGridController> gridController;
    plat::Inject<TreasureSignal> treasureSignal;
    plat::Inject<OccupantCreatedSignal> occupantCreatedSignal;
    plat::Inject<TargetSignal> targetSignal;
    plat::Inject<SkillExecutedSignal> skillExecutedSignal;

    // Subscribes in the order the trail expects: roll end, dialogs, destroyed, treasure, created, target, skill.
    void PostConstruct();

    void OnRollEnd(const std::vector<plat::Ref<IDiceView>>& dice);
    void OnDialogsChange();
    void OnOccupantDestroyed(const plat::Ref<ITileOccupantView>& occupant,
                             const std::vector<plat::Ref<ITileOccupantView>>& replacements);
    void OnTreasure(const plat::Ref<ITileOccupantView>& occupant);
    void OnOccupantCreated(const plat::Ref<ITileOccupantView>& occupant);
    void OnTarget(const MonsterWrapper& target);
    void OnSkillExecuted(const plat::Ref<IDiceView>& dice);

    bool HasRolledAtLeastOnce() const { return hasRolledAtLeastOnce_; }

  private:
    // Event entries carry the occupant's short id and the number of occupants now on the grid.
    void RecordOccupantEvent(const char* event, const plat::Ref<ITileOccupantView>& occupant);

    plat::Ref<Debugging::EndOfLevelIssueTracker> trail_;
    bool hasRolledAtLeastOnce_ = false;
    plat::Ref<IMonsterView> previousTarget_;
};

}  // namespace Harrowdel
