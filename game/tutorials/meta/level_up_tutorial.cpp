#include "game/tutorials/meta/level_up_tutorial.h"

#include "framework/engine/layers.h"
#include "game/dice/dice_view.h"
#include "game/tutorials/meta/meta_tutorial_helpers.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace Harrowdel {

plat::Routine LevelUpTutorialExecutor::DoActivate() {
    Tutor();
    co_return;
}

void LevelUpTutorialExecutor::OnHandCreated(const plat::Ref<ITutorialHand>& hand) {
    SetHandRotation(hand, rotation_);
}

void LevelUpTutorialExecutor::ResetHand(plat::GameObject* target, const Layer* layer, bool wave) {
    ClearHand();
    handTarget_ = target;
    if (wave) CreateAndWaveHand(HandPrefab(), layer);
}

void LevelUpTutorialExecutor::SetGachaInteractable(bool interactable) {
    if (!gachaButton.Get()) return;
    if (auto button = gachaButton->Button()) button->SetInteractable(interactable);
}

void LevelUpTutorialExecutor::Tutor() {
    // A die of the record's kind levelled up already: nothing to teach.
    std::shared_ptr<Player> player = PlayerData();
    const std::string required = Tutorial()->RequiredDice().DiceName();
    if (player && !required.empty()) {
        std::shared_ptr<Dice> owned = player->FindDice(required, true);
        if (owned && owned->Level() > 1) {
            Complete();
            return;
        }
    }
    mapView->SetAllowManualPageChanges(false);
    mapView->SetAllowLevelAccess(false);
    SetGachaInteractable(false);
    IUnlockableFeature* diceMenu = mainMenuContents->DiceMenuUI();
    diceButton_ = MenuEntryButton(diceMenu);
    diceBox->OnOpen().AddListener(this, &LevelUpTutorialExecutor::OnBoxOpen);
    if (diceButton_) {
        diceButton_->SetInteractable(true);
        diceButton_->onClick.AddListener(this, &LevelUpTutorialExecutor::OnDiceButton);
    }
    handTarget_ = diceButton_ ? &diceButton_->GameObject() : ComponentObject(diceMenu);
    rotation_ = Tutorial()->HandRotation();
    ScrollMenuTo(*metaUICanvas, MenuEntryTransform(diceMenu))->Then(this, [this] {
        Raise(*highlighter, Tutorial()->Dim(), {handTarget_, PopDownObject(*popDownText)})->Then(this, [this] {
            Show(true);
        });
    });
}

void LevelUpTutorialExecutor::OnDiceButton() {
    if (diceButton_) diceButton_->onClick.RemoveListener(this, &LevelUpTutorialExecutor::OnDiceButton);
    ClearHand();
    highlighter->Unhighlight(0.0f);
    diceInfo->LoadDialog(true);
}

void LevelUpTutorialExecutor::OnBoxOpen() {
    rotation_ = 0.0f;
    diceBox->OnOpen().RemoveListener(this, &LevelUpTutorialExecutor::OnBoxOpen);
    diceBox->OnFullyOpen().AddListener(this, &LevelUpTutorialExecutor::OnBoxFullyOpen);
}

void LevelUpTutorialExecutor::OnBoxFullyOpen() {
    highlighter->Unhighlight(0.0f);
    diceBox->OnFullyOpen().RemoveListener(this, &LevelUpTutorialExecutor::OnBoxFullyOpen);
    DiceBoxItems owned;
    diceBox->GetItems(owned, true);
    if (owned.empty() || !owned.front()) {
        // No die to level up: the box keeps its close button, and the map comes back once it is closed.
        Show(false);
        diceBox->OnClose().AddListener(this, &LevelUpTutorialExecutor::OnBoxClose);
        Complete();
        return;
    }
    if (auto close = diceBox->CloseDialogButton()) close->GameObject().SetActive(false);
    // The die levelled is one the player takes into the next level, where the level-up shows: the first card of the
    // team in the box's order. The first card overall may be a die the player has just swapped out (the Wyrdlot's
    // lesson puts the won die in the first slot), and which one that is depends on the die the roll gave.
    // Of the team, the first die the player's level lets level up: the hand never points at a card whose level-up
    // button would then say the die waits for the next player level.
    std::shared_ptr<Player> player = PlayerData();
    auto levelable = [&player](const plat::Ref<IDiceBoxItem>& card) {
        plat::Ref<IDiceView> die = card->Dice();
        return !player || !die || die->Level() < player->playerLevel;
    };
    plat::Ref<IDiceBoxItem> inTeam, ready;
    for (const plat::Ref<IDiceBoxItem>& card : owned) {
        if (!card || !card->DiceInUse()) continue;
        if (!inTeam) inTeam = card;
        if (!ready && levelable(card)) ready = card;
    }
    plat::Ref<IDiceBoxItem> item = ready ? ready : inTeam ? inTeam : owned.front();
    item_ = item;
    Raise(*highlighter, Tutorial()->Dim(), {ObjectRef(&item->GameObject())})->Then(this, [this, item] {
        // The card opens the die's info from its portrait alone: the hand points there, not at the card's middle
        // (its faces and power), where a tap does nothing.
        plat::Ref<plat::Button> info = item->InfoButton();
        ResetHand(info ? &info->GameObject() : &item->GameObject(), Layers::OverlayTop().GetLayer(true), true);
    });
    diceInfo->LoadDialog(true)->Then(this, [this] {
        diceInfo->OnOpen().AddListener(this, &LevelUpTutorialExecutor::OnInfoOpen);
        diceBox->OnExamine().AddListener(this, &LevelUpTutorialExecutor::OnExamine);
    });
}

void LevelUpTutorialExecutor::OnExamine(plat::Ref<IDiceView>) {
    diceBox->OnExamine().RemoveListener(this, &LevelUpTutorialExecutor::OnExamine);
    highlighter->Unhighlight(0.0f);
    textGone_ = Show(false);
}

void LevelUpTutorialExecutor::OnInfoOpen() {
    if (auto close = diceInfo->CloseDialogButton()) close->SetInteractable(false);
    diceInfo->OnOpen().RemoveListener(this, &LevelUpTutorialExecutor::OnInfoOpen);
    levelUp_ = diceInfo->LevelUp();
    // A die already at the player's level cannot be levelled now (a game killed after the lesson's level-up and
    // before its end was saved comes back here): the card is given back rather than held on a dead button.
    std::shared_ptr<Player> player = PlayerData();
    plat::Ref<IDiceView> die = item_ ? item_->Dice() : plat::Ref<IDiceView>();
    const bool capped = player && die && die->Level() >= player->playerLevel;
    if (!levelUp_ || capped) {
        OnLevelUp();
        return;
    }
    levelUp_->onClick.AddListener(this, &LevelUpTutorialExecutor::OnLevelUp);
    Raise(*highlighter, Tutorial()->Dim(), {ObjectRef(&levelUp_->GameObject())})->Then(this, [this] {
        if (levelUp_) levelUp_->SetInteractable(true);
        // The text's hide waits for its show to finish, and when it comes it takes the hand of that moment with
        // it. A player quick to the card (the text still popping in from the dice button) would see this hand go
        // as soon as it came: it comes once the text is gone.
        plat::Ref<plat::Promise<>> gone = textGone_ ? textGone_ : plat::ResolvedPromise();
        gone->Then(this, [this] {
            plat::RectTransform* pos = diceInfo->TutorialHandPos();
            plat::GameObject* target = pos ? &pos->GameObject() : (levelUp_ ? &levelUp_->GameObject() : nullptr);
            ResetHand(target, Layers::OverlayTop().GetLayer(true), true);
        });
    });
}

void LevelUpTutorialExecutor::OnLevelUp() {
    if (levelUp_) levelUp_->onClick.RemoveListener(this, &LevelUpTutorialExecutor::OnLevelUp);
    if (auto close = diceInfo->CloseDialogButton()) close->SetInteractable(true);
    // The lesson is over: the box can be left by its own button again, not only by the back key.
    if (auto close = diceBox->CloseDialogButton()) close->GameObject().SetActive(true);
    ClearHand();
    highlighter->Unhighlight(0.0f);
    diceBox->OnClose().AddListener(this, &LevelUpTutorialExecutor::OnBoxClose);
    Complete();
    // Kept at once with the level it paid for, so that a game killed now does not teach the lesson again.
    if (playerPromise.Get())
        playerPromise->Then(this, [](const SyncedPlayer& synced) {
            if (synced) (void)synced->SaveNow(nullptr);
        });
}

// Back on the map at the level last chosen; without one the map just opens its levels again.
void LevelUpTutorialExecutor::OnBoxClose() {
    diceBox->OnClose().RemoveListener(this, &LevelUpTutorialExecutor::OnBoxClose);
    const auto& selected = metaRecorder->SelectedLevel();
    plat::Transform* button =
        selected && selected->levelMeta ? mapView->GetButtonTransform(selected->levelMeta) : nullptr;
    if (!button) {
        Finish();
        return;
    }
    ScrollMenuTo(*metaUICanvas, button)->Then(this, &LevelUpTutorialExecutor::Finish);
}

void LevelUpTutorialExecutor::Finish() {
    mapView->SetAllowLevelAccess(true);
    mapView->SetAllowManualPageChanges(true);
    SetGachaInteractable(true);
}

}  // namespace Harrowdel
