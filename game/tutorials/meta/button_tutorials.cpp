/*
 * Gives the shared menu-button lesson what differs between features: the progress that unlocks it,
 * the button to press and, for some, whether it may start. Unlock levels come from the meta
 * settings, buttons from menu entries or from the feature's own widget. The quest and tournament
 * lessons also change their widget while they teach, which QuestTutorialExecutor::Complete() and
 * TournamentTutorialExecutor::OnPressed() undo.
 */
#include "game/tutorials/meta/button_tutorials.h"

#include "game/timed/hub/events_hub.h"
#include "game/tutorials/meta/meta_tutorial_helpers.h"

namespace Harrowdel {

ProgressRequirement FortuneTellerTutorialExecutor::RequireLevel() {
    // Without the meta settings the feature never unlocks, and neither does its tutorial.
    return metaSettings.Get() ? metaSettings->FortuneTellerLevel() : ProgressRequirement{-1, ProgressionMode::Normal};
}

plat::Ref<plat::Button> FortuneTellerTutorialExecutor::TutorialButton() {
    return MenuEntryButton(menuContents->FortuneTeller());
}

ProgressRequirement GuildWidgetTutorialExecutor::RequireLevel() {
    return metaSettings.Get() ? metaSettings->GuildLevel() : ProgressRequirement{-1, ProgressionMode::Normal};
}

plat::Ref<plat::Button> GuildWidgetTutorialExecutor::TutorialButton() {
    return MenuEntryButton(menuContents->GuildMenuUi());
}

ProgressRequirement QuestTutorialExecutor::RequireLevel() {
    return metaSettings.Get() ? metaSettings->QuestsLevel() : ProgressRequirement{-1, ProgressionMode::Normal};
}

// The claim button the widget shows when the lesson starts, not the one it showed when the lesson was made.
plat::Ref<plat::Button> QuestTutorialExecutor::TutorialButton() {
    // Empty until DoActivate() has run.
    return claimButton_;
}

plat::Transform* QuestTutorialExecutor::ScrollToObject() {
    plat::Ref<plat::Transform> target = questsMenu.Get() ? questsMenu->ScrollTarget() : nullptr;
    return target.Peek();
}

plat::GameObject* QuestTutorialExecutor::HighlightObject() {
    return questsMenu.Get() ? ComponentObject(questsMenu.Get()) : nullptr;
}

plat::GameObject* QuestTutorialExecutor::HandTarget() {
    // With no claim button the hand falls back to the whole widget, the same object that is
    // highlighted.
    return claimButton_ ? &claimButton_->GameObject() : HighlightObject();
}

plat::Routine QuestTutorialExecutor::DoActivate() {
    // Stored before Tutor(), because TutorialButton() and HandTarget() read it. The menu is used
    // unchecked here since CanActivate() requires it.
    claimButton_ = questsMenu->ClaimButton();
    if (plat::Ref<plat::Button> dialogButton = questsMenu->QuestButton()) dialogButton->SetEnabled(false);
    Tutor();
    co_return;
}

// Opens the way into the quest dialog again before the base class completes the lesson. The menu
// is optional, hence the check.
void QuestTutorialExecutor::Complete() {
    if (questsMenu.Get())
        if (plat::Ref<plat::Button> dialogButton = questsMenu->QuestButton()) dialogButton->SetEnabled(true);
    MetaButtonTutorialExecutor<IQuestTutorial>::Complete();
}

ProgressRequirement CalendarTutorialExecutor::RequireLevel() {
    return metaSettings.Get() ? metaSettings->CalendarLevel() : ProgressRequirement{-1, ProgressionMode::Normal};
}

plat::Ref<plat::Button> CalendarTutorialExecutor::TutorialButton() {
    return MenuEntryButton(menuContents->CalendarButton());
}

ProgressRequirement DailyLevelTutorialExecutor::RequireLevel() {
    return metaSettings.Get() ? metaSettings->DailyLevelLevel() : ProgressRequirement{-1, ProgressionMode::Normal};
}

plat::Ref<plat::Button> DailyLevelTutorialExecutor::TutorialButton() {
    return MenuEntryButton(menuContents->EventsMenuUI());
}

bool SideMissionsButtonTutorialExecutor::CanActivate() {
    if (!sideMissions.Get()) return false;
    std::vector<const SideMissions::ISideMission*> unlocked;
    sideMissions->GetMissions(true, unlocked);
    // An open mission is not enough: the entry must also offer a button that can be pressed.
    return !unlocked.empty() && TutorialButton();
}

plat::Ref<plat::Button> SideMissionsButtonTutorialExecutor::TutorialButton() {
    plat::GameObject* entry = ComponentObject(menuContents->AdventureMenuUI());
    plat::Ref<AdventureMenuUI> menu = entry ? entry->GetComponent<AdventureMenuUI>() : nullptr;
    if (!menu) return {};
    // Searched from the back: with three buttons of which the first two are unlocked, the second
    // is returned. Empty slots and entries without a button are passed over.
    for (auto it = menu->buttons.rbegin(); it != menu->buttons.rend(); ++it)
        if (*it && (*it)->Unlocked && (*it)->button) return (*it)->button;
    return {};
}

ProgressRequirement TournamentTutorialExecutor::RequireLevel() {
    return metaSettings.Get() ? metaSettings->TournamentLevel() : ProgressRequirement{-1, ProgressionMode::Normal};
}

plat::Ref<plat::Button> TournamentTutorialExecutor::TutorialButton() {
    return tournamentMenu.Get() ? tournamentMenu->Button() : nullptr;
}

void TournamentTutorialExecutor::Tutor() {
    // The other branch is a temporary, so the conditional yields a temporary too, and binding it
    // to the reference keeps it alive until the end of the method.
    const InstancePtr& shown = tournamentMenu.Get() ? tournamentMenu->Tournament() : InstancePtr();
    if (!shown || shown->State() != TournamentState::Active) {
        Complete();
        return;
    }
    tournamentMenu->SetRules(true);
    // Kept so that OnPressed() takes its listener off this same button, even if the menu offers
    // another by then.
    pressed_ = tournamentMenu->Button();
    if (pressed_) pressed_->onClick.AddListener(this, &TournamentTutorialExecutor::OnPressed);
    MetaButtonTutorialExecutor<ITournamentTutorial>::Tutor();
}

// Serves one press: the rules switch goes back, the listener is removed and the button let go.
void TournamentTutorialExecutor::OnPressed() {
    if (tournamentMenu.Get()) tournamentMenu->SetRules(false);
    if (pressed_) pressed_->onClick.RemoveListener(this, &TournamentTutorialExecutor::OnPressed);
    pressed_ = nullptr;
}

}  // namespace Harrowdel
