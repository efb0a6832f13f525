/*
 * Decides whether the patrol lesson is still wanted, waits until the first patrol panel has a dice
 * slot, then leads the player to press it. DoActivate ends once Tutor has started; from there the
 * steps follow one another through promises, and the click handled in OnSlot finishes the lesson.
 * FirstSlot also stores the panel in patrol_, which Tutor reads, so it must be called before that.
 */
#include "game/tutorials/meta/patrol_tutorial.h"

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace Harrowdel {

::Harrowdel::RequireProgress PatrolTutorialExecutor::RequireProgress() const {
    ProgressRequirement level =
        metaSettings.Get() ? metaSettings->PatrolLevel() : ProgressRequirement{-1, ProgressionMode::Normal};
    return ::Harrowdel::RequireProgress(false, level.level, level.mode);
}

plat::Routine PatrolTutorialExecutor::DoActivate() {
    std::shared_ptr<Player> player = PlayerData();
    const bool running = patrolService.Get() && patrolService->IsActive(0);
    // A total of 129 still gets the lesson, 130 does not. A player record that is not loaded yet
    // counts as not learnt.
    const bool learnt = player && player->progression.GetTotalProgress(ProgressionMode::Normal) > kMaxNormalProgress;
    if (running || learnt) {
        Complete();
        co_return;
    }
    // The panels fill their dice slots once the patrol service has the player's patrols: until then, nothing is
    // dimmed and the menu stays the player's.
    while (!FirstSlot()) co_await plat::NextFrame();
    Tutor();
}

plat::Ref<plat::Button> PatrolTutorialExecutor::FirstSlot() {
    // The strip names the panel's unlock, which sits on the panel's object.
    plat::GameObject* entry =
        menuContents->PatrolCount() > 0 ? ComponentObject(menuContents->PatrolMenuUI(0)) : nullptr;
    plat::Ref<PatrolMenuUI> panel = entry ? entry->GetComponentInChildren<PatrolMenuUI>(true) : nullptr;
    patrol_ = panel.Peek();
    return patrol_ && patrol_->SlotCount() > 0 ? patrol_->DiceSlot(0) : nullptr;
}

void PatrolTutorialExecutor::Tutor() {
    handTarget_ = FirstSlot();
    plat::GameObject* panel = ComponentObject(patrol_);
    metaCanvas->SetInteractable(false);
    // The entries stay closed while the strip scrolls and the panel is raised, to keep the slot
    // from being pressed halfway; they open again once the text is shown.
    SetMenuContentsInteractable(*metaCanvas, false);
    ScrollMenuTo(*metaCanvas, panel ? &panel->Transform() : nullptr)->Then(this, [this, panel] {
        Raise(*highlighter, Tutorial()->Dim(), {ObjectRef(panel), PopDownObject(*popDownText)})->Then(this, [this] {
            handTarget_->onClick.AddListener(this, &PatrolTutorialExecutor::OnSlot);
            Show(true)->Then(this, [this] { SetMenuContentsInteractable(*metaCanvas, true); });
        });
    });
}

void PatrolTutorialExecutor::OnSlot() {
    if (handTarget_) handTarget_->onClick.RemoveListener(this, &PatrolTutorialExecutor::OnSlot);
    highlighter->Unhighlight();
    // Gives back the canvas that Tutor closed; until this click the rest of the menu stays shut.
    metaCanvas->SetInteractable(true);
    HideAndComplete();
}

}  // namespace Harrowdel
