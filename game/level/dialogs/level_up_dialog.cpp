/*
 * Fills the level-up dialog from the player's current level and the opening arguments, then turns
 * a tap or a back press into a claim. OnPreOpen writes the figures while the bottom button is
 * locked, OnOpen unlocks it and Claim locks it again, so the button's interactable flag is the
 * state these steps share. A claim that is more than information dispatches the level, refreshes
 * the energy display and closes the dialog, after the claim effect if one plays.
 */
#include "game/level/dialogs/level_up_dialog.h"

#include <charconv>

#include "game/effects/effector.h"
#include "game/level/views/hud/xp_container.h"
#include "platform/core/reflect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(LevelUpStatIncreaseItem, plat::Component, from, to);
PLAT_REGISTER(LevelUpDialog, Dialog, levelHeader, maxEnergy, energy, maxDiceLevel, newDiceSlot, freeRolls, claimEffect);
PLAT_REGISTER(LevelUpDialogMediator, plat::Component);

void LevelUpStatIncreaseItem::SetValues(int fromValue, int toValue) {
    if (from) from->SetText(std::to_string(fromValue));
    if (to) to->SetText(std::to_string(toValue));
}

// Parses the level back out of the header text, so "12" gives 12. Without a header, or with text
// that does not start with a number, the result stays 0.
int LevelUpDialog::Level() const {
    if (!levelHeader) return 0;
    const std::string& text = levelHeader->Content();
    int level = 0;
    std::from_chars(text.data(), text.data() + text.size(), level);
    return level;
}

void LevelUpDialog::SetLevel(int level) {
    if (levelHeader) levelHeader->SetText(std::to_string(level));
}

void LevelUpDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (auto bottom = view->BottomButton()) bottom->onClick.AddListener(this, [this] { Claim(); });
}

plat::Ref<plat::Promise<>> LevelUpDialogMediator::OnPreOpen(bool reshow) {
    LevelUpDialog& dialog = *view;
    if (auto bottom = dialog.BottomButton()) bottom->SetInteractable(false);
    const int current = Experience->CurrentLevel();
    dialog.SetLevel(current);
    const PlayerLevel& before = PlayerLevels->GetLevel(dialog.Args().levelUp.fromLevel);
    // The right-hand figures come from the current level, not from the arguments, so a rise from 3
    // to 5 compares 3 with 5 directly.
    const PlayerLevel& after = PlayerLevels->GetLevel(current);
    const int originalEnergy = dialog.Args().levelUp.originalEnergy;
    // A row lists a gain: one whose figure stays as it was is left out rather than shown as "30 -> 30".
    auto row = [](const plat::Ref<LevelUpStatIncreaseItem>& item, int from, int to) {
        if (!item) return;
        item->GameObject().SetActive(from != to);
        item->SetValues(from, to);
    };
    row(dialog.maxEnergy, before.MaxEnergy(), after.MaxEnergy());
    // An original energy of 20 with an increase of 10 shows 20 -> 30; an increase of 0 hides the
    // row.
    row(dialog.energy, originalEnergy, originalEnergy + after.EnergyIncrease());
    row(dialog.maxDiceLevel, before.MaxDiceLevel(), after.MaxDiceLevel());
    if (dialog.newDiceSlot) dialog.newDiceSlot->SetActive(before.DiceSlots() < after.DiceSlots());
    if (dialog.freeRolls) {
        dialog.freeRolls->GameObject().SetActive(after.FreeGachaRolls() > 0);
        dialog.freeRolls->SetValues(-1, after.FreeGachaRolls());
    }
    if (LevelLoader->LastLoadedScene() == "Meta") return DialogMediator::OnPreOpen(reshow);
    // Over a level the experience bar makes room for the dialog.
    if (auto bar = plat::Cast<Harrowdel::XpContainer>(XpContainer.Get())) return bar->SetVisibility(false, false);
    return DialogMediator::OnPreOpen(reshow);
}

void LevelUpDialogMediator::OnOpen() {
    DialogMediator::OnOpen();
    if (auto bottom = view->BottomButton()) bottom->SetInteractable(true);
}

// Back counts as a tap only while the button itself could take one, so a press during the opening
// or after a claim does nothing.
void LevelUpDialogMediator::OnBackButtonPressed() {
    auto bottom = view->BottomButton();
    if (!bottom || view->State() != DialogState::Open || !bottom->GameObject().ActiveInHierarchy() ||
        !bottom->Enabled() || !bottom->Interactable())
        return;
    Claim();
}

void LevelUpDialogMediator::Claim() {
    auto bottom = view->BottomButton();
    // One claim per opening, whatever taps or back presses follow.
    if (bottom && !bottom->Interactable()) return;
    if (bottom) bottom->SetInteractable(false);
    // An information-only dialog closes here, before the level is dispatched or the energy display
    // touched.
    if (view->Args().onlyShowInfo) {
        Close(std::string(DefaultCloseAction));
        return;
    }
    const int level = Experience->CurrentLevel();
    LevelUp->Dispatch(level);
    // Energy is read after the dispatch, so a change made by its handlers during that call is in
    // the figure shown.
    if (EnergyContainer) EnergyContainer->SetValues(Player->Data()->energy, PlayerLevels->GetLevel(level).MaxEnergy());
    Effect* effect = view->claimEffect.Get();
    plat::Ref<IEffector> effector;
    if (effect)
        if (auto content = view->Content()) effector = effect->Play(GameObjectRef(&content->GameObject()));
    // With no effect, no content or nothing played, no end would ever arrive to close the dialog,
    // and its button is already locked.
    if (!effector) {
        Close(std::string(DefaultCloseAction));
        return;
    }
    effector->Then(this, [this] { Close(std::string(DefaultCloseAction)); });
}

}  // namespace Harrowdel
