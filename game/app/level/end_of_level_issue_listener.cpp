/*
 * Translates level signals into entries of the issue trail. PostConstruct subscribes the handlers
 * only when the tracker is the concrete type that can take these entries. Occupant events share
 * one helper that adds the id and the grid's count, while rolls, targets and skills are recorded
 * as actions. The first roll end opens the gate for spawns and target changes; the other handlers
 * record from the start.
 */
#include "game/app/level/end_of_level_issue_listener.h"

#include <string>

#include "game/dialogs/pause_menu.h"
#include "game/dice/dice_view.h"
#include "game/level/core/level_end_dialogs.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_info.h"
#include "game/level/core/occupant_view.h"

namespace Harrowdel {

void EndOfLevelIssueListener::PostConstruct() {
    // The handlers use trail_ without testing it, which holds because none is subscribed when this
    // cast gives nothing.
    trail_ = plat::Cast<Debugging::EndOfLevelIssueTracker>(tracker.Get());
    if (!trail_) return;  // another tracker records only what the level's end tells it
    rollEndSignal->AddListener(this, &EndOfLevelIssueListener::OnRollEnd);
    dialogStack->DialogsChange().AddListener(this, &EndOfLevelIssueListener::OnDialogsChange);
    occupantDestroyedSignal->AddListener(this, &EndOfLevelIssueListener::OnOccupantDestroyed);
    treasureSignal->AddListener(this, &EndOfLevelIssueListener::OnTreasure);
    occupantCreatedSignal->AddListener(this, &EndOfLevelIssueListener::OnOccupantCreated);
    targetSignal->AddListener(this, &EndOfLevelIssueListener::OnTarget);
    skillExecutedSignal->AddListener(this, &EndOfLevelIssueListener::OnSkillExecuted);
}

void EndOfLevelIssueListener::OnRollEnd(const std::vector<plat::Ref<IDiceView>>&) {
    // Nothing here sets it back, so the gate stays open for the listener's lifetime.
    hasRolledAtLeastOnce_ = true;
    trail_->RecordAction(Debugging::EndOfLevelIssueAction::EndRoll);
}

void EndOfLevelIssueListener::OnDialogsChange() {
    // Any change of the dialogs records all three states together, not just the dialog that
    // changed.
    trail_->RecordOpenDialog(dialogStack->IsOpen<IPauseMenu>(), dialogStack->IsOpen<IOccupantInfoDialog>(),
                             dialogStack->IsOpen<IReviveDialog>());
}

void EndOfLevelIssueListener::RecordOccupantEvent(const char* event, const plat::Ref<ITileOccupantView>& occupant) {
    // The strings are locals so that the pointers from c_str() stay valid through the call. An
    // unreadable occupant is recorded with a null id, not an empty one.
    std::string shortId = occupant.IsReadable() ? occupant->ShortId() : std::string();
    std::string count = std::to_string(gridController->Occupants().size());
    trail_->RecordEvent(event, occupant.IsReadable() ? shortId.c_str() : nullptr, count.c_str());
}

void EndOfLevelIssueListener::OnOccupantDestroyed(const plat::Ref<ITileOccupantView>& occupant,
                                                  const std::vector<plat::Ref<ITileOccupantView>>&) {
    RecordOccupantEvent(Debugging::EndOfLevelIssueEvent::OccupantDestroyed, occupant);
}

void EndOfLevelIssueListener::OnTreasure(const plat::Ref<ITileOccupantView>& occupant) {
    RecordOccupantEvent(Debugging::EndOfLevelIssueEvent::OccupantCollected, occupant);
}

void EndOfLevelIssueListener::OnOccupantCreated(const plat::Ref<ITileOccupantView>& occupant) {
    if (!hasRolledAtLeastOnce_) return;
    RecordOccupantEvent(Debugging::EndOfLevelIssueEvent::OccupantSpawned, occupant);
}

void EndOfLevelIssueListener::OnTarget(const MonsterWrapper& target) {
    // Repeats are dropped: targets A, A, B, A leave three entries, A, B, A. A target seen before
    // the first roll isn't remembered, so the same one signalled after the roll is still recorded.
    if (!hasRolledAtLeastOnce_ || target.Monster() == previousTarget_) return;
    previousTarget_ = target.Monster();
    if (!previousTarget_.IsReadable()) {
        trail_->RecordAction(Debugging::EndOfLevelIssueAction::TargetOccupant);
        return;
    }
    std::string shortId = previousTarget_->ShortId();
    trail_->RecordAction(Debugging::EndOfLevelIssueAction::TargetOccupant, shortId.c_str());
}

void EndOfLevelIssueListener::OnSkillExecuted(const plat::Ref<IDiceView>& dice) {
    // A die that can't be read still leaves its entry, only without a name.
    if (!dice.IsReadable()) {
        trail_->RecordAction(Debugging::EndOfLevelIssueAction::UseSkill);
        return;
    }
    std::string name = dice->Name();
    trail_->RecordAction(Debugging::EndOfLevelIssueAction::UseSkill, name.c_str());
}

}  // namespace Harrowdel
