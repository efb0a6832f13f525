/*
 * Drives the menu entry that shows collected dice against the total and opens the dice box. The
 * mediator switches the view off at registration and on again when the box's ready promise
 * resolves; the view combines that flag with the feature lock to decide whether its button works.
 * A tap travels from the button through the view's event to the mediator, which opens the box.
 */
#include "game/meta/dice/box/dice_menu_entry.h"

#include <memory>
#include <string>
#include <vector>

#include "game/level/dialogs/dice_positioners.h"
#include "platform/core/reflect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(DiceMenuUI, BlurAware, button, numcollected, unlockable, tutorialHandTarget);

void DiceMenuUI::ReadyButton(bool ready) {
    ready_ = ready;
    if (!button) return;
    // Removing before adding keeps a single Clicked listener however often the entry is made
    // ready.
    button->onClick.RemoveListener(this, &DiceMenuUI::Clicked);
    if (ready) button->onClick.AddListener(this, &DiceMenuUI::Clicked);
    ApplyInteractable();
    if (unlockable) {
        unlockable->OnUnlocked().RemoveListener(this, &DiceMenuUI::ApplyInteractable);
        unlockable->OnUnlocked().AddListener(this, &DiceMenuUI::ApplyInteractable);
    }
}

void DiceMenuUI::ApplyInteractable() {
    bool unlocked = !unlockable || unlockable->Unlocked();
    if (button) button->SetInteractable(ready_ && unlocked);
    if (numcollected) numcollected->GameObject().Transform().Parent()->GameObject().SetActive(ready_ && unlocked);
}

void DiceMenuUI::LateUpdate() {
    bool unlocked = !unlockable || unlockable->Unlocked();
    // Comparing first means the button and the counter's parent are touched only on frames where
    // the two disagree.
    if (button && button->Interactable() != (ready_ && unlocked)) ApplyInteractable();
}

void DiceMenuUI::Clicked() {
    if (ready_) onOpen_.Dispatch();
}

void DiceMenuUI::SetCollectedStatus(int collected, int total) {
    if (numcollected) numcollected->SetText(std::to_string(collected) + "/" + std::to_string(total));
}

void DiceMenuUIMediator::OnRegister() {
    ViewMediator::OnRegister();
    positioner_ = plat::New<DefaultDicePositioner>();
    view->OnOpenBox().AddListener(this, &DiceMenuUIMediator::Open);
    view->ReadyButton(false);
    if (DiceBox) {
        DiceBox->Ready()->Then(this, [this] {
            // The promise can resolve after the view is gone, so the view is checked before use.
            if (!view.IsReadable()) return;
            view->ReadyButton(true);
            UpdateCounter();
        });
    }
    if (DialogCount) DialogCount->AddListener(this, &DiceMenuUIMediator::OnDialogCount);
}

void DiceMenuUIMediator::OnRemove() {
    if (view.IsReadable()) view->OnOpenBox().RemoveListener(this, &DiceMenuUIMediator::Open);
    if (DialogCount.Get().IsReadable()) DialogCount->RemoveListener(this, &DiceMenuUIMediator::OnDialogCount);
    ViewMediator::OnRemove();
}

void DiceMenuUIMediator::UpdateCounter() {
    // The old text stays until the view is ready and both the player data and the dice list are
    // present. With 7 dice unlocked out of 30 it reads 7/30.
    if (!view.IsReadable() || !view->IsReady() || !SyncedPlayer || !SyncedPlayer->Data() || !AvailableDice) return;
    std::vector<std::shared_ptr<Dice>> unlocked;
    SyncedPlayer->Data()->GetUnlockedDice(unlocked);
    view->SetCollectedStatus(static_cast<int>(unlocked.size()), static_cast<int>(AvailableDice->DiceHandles().size()));
}

void DiceMenuUIMediator::Open() {
    if (!DiceBox) return;
    DiceBox->DirectOpen(
        DiceBoxArgs::Create(DiceBoxMode::View, positioner_).SetSortingPreset(DiceSortingPreset::Element));
}

}  // namespace Harrowdel
