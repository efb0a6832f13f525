#include "game/tutorials/meta/wyrdlot_tutorial.h"

#include "framework/engine/layers.h"
#include "game/dice/dice_view.h"
#include "game/tutorials/meta/meta_tutorial_helpers.h"
#include "game/tutorials/tutorial_hand.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace Harrowdel {

plat::GameObject* WyrdlotTutorialExecutor::ObjectOf(const plat::Ref<plat::Button>& button) {
    return button ? &button->GameObject() : nullptr;
}

plat::Routine WyrdlotTutorialExecutor::DoActivate() {
    Tutor();
    co_return;
}

void WyrdlotTutorialExecutor::OnHandCreated(const plat::Ref<ITutorialHand>& hand) {
    SetHandRotation(hand, handRotation_);
    // On the menu entry the hand points from high on the plate, clear of the entry's name.
    if (auto made = plat::Cast<TutorialHand>(hand);
        made && handTarget_ && handTarget_.Peek() == ObjectOf(gachaButton->Button()))
        made->originOffset = glm::vec3(Tutorial()->GachaHandOffset(), 0.0f);
}

void WyrdlotTutorialExecutor::ResetHand(plat::GameObject* target, const Layer* layer, bool wave) {
    ClearHand();
    handTarget_ = target;
    if (wave) CreateAndWaveHand(HandPrefab(), layer);
}

// Stage 1: the map holds still while the gacha button hands its dialog over.
void WyrdlotTutorialExecutor::Tutor() {
    sagamap->SetAllowManualPageChanges(false);
    sagamap->SetAllowLevelAccess(false);
    handTarget_ = ObjectOf(gachaButton->Button());
    prelevelDialog->LoadDialog(true)->Then(this, [this] { KeepSlotsUnflattened(*prelevelDialog); });
    diceBox->LoadDialog(true);
    if (auto promise = gachaButton->GetGacha())
        promise->Then(this, &WyrdlotTutorialExecutor::OnGacha);
    else
        ReturnToMap();
}

// Stage 2: a player who owns a die already, or has no free roll, goes on from the map.
void WyrdlotTutorialExecutor::OnGacha(const plat::Ref<IGachaDialog>& gacha) {
    gacha_ = gacha;
    // The first team of this edition's new players is theirs from the start, so the roll is skipped for a player
    // who has rolled the Wyrdlot already rather than for one who owns a die.
    std::shared_ptr<Player> player = PlayerData();
    bool rolled = player && (player->gachaRolledFree > 0 || player->gachaRolledDiamonds > 0);
    if (!gacha_ || !player || rolled || player->freeGachaRolls <= 0) {
        ReturnToMap();
        return;
    }
    ScrollMenuTo(*metaCanvas, MenuEntryTransform(mainMenuContents->DiceMenuUI()))->Then(this, [this] {
        Raise(*highlighter, Tutorial()->Dim(), {handTarget_, PopDownObject(*popDownText)})->Then(this, [this] {
            Show(Tutorial()->PressGacha());
        });
        // The dialog's own controls exist once it is loaded; until the roll has reset it, it cannot be left.
        gacha_->LoadDialog(true)->Then(this, [this] { HoldGachaOpen(); });
        gacha_->OnOpen().AddListener(this, &WyrdlotTutorialExecutor::OnGachaOpen);
    });
}

void WyrdlotTutorialExecutor::HoldGachaOpen() {
    if (auto close = gacha_->CloseDialogButton()) close->SetInteractable(false);
}

// Stage 3: in the gacha dialog, from the roll button to the close button.
void WyrdlotTutorialExecutor::OnGachaOpen() {
    // An opening sets the dialog's controls up afresh.
    HoldGachaOpen();
    highlighter->Unhighlight();
    gacha_->OnOpen().RemoveListener(this, &WyrdlotTutorialExecutor::OnGachaOpen);
    gacha_->OnReady().AddListener(this, &WyrdlotTutorialExecutor::OnGachaReady);
    if (auto buy = gacha_->BuyButton() ? gacha_->BuyButton()->Button() : plat::Ref<plat::Button>())
        buy->onClick.AddListener(this, &WyrdlotTutorialExecutor::OnBuy);
    gacha_->OnReset().AddListener(this, &WyrdlotTutorialExecutor::OnGachaReset);
    // The press text may still be popping in; its hide takes the hand of the moment with it, so the hand on the roll
    // button comes once the text has gone.
    Show(false)->Then(this, [this] {
        pressTextGone_ = true;
        if (gachaReady_) PointAtRoll();
    });
}

void WyrdlotTutorialExecutor::OnGachaReady() {
    gacha_->OnReady().RemoveListener(this, &WyrdlotTutorialExecutor::OnGachaReady);
    gachaReady_ = true;
    if (pressTextGone_) PointAtRoll();
}

void WyrdlotTutorialExecutor::PointAtRoll() {
    // A roll already under way is not dimmed over: the spin stops at a tap anywhere on it.
    if (rollPressed_) return;
    plat::Ref<plat::Button> buy = gacha_->BuyButton() ? gacha_->BuyButton()->Button() : plat::Ref<plat::Button>();
    ResetHand(ObjectOf(buy), &Layers::OverlayTop(), true);
    Raise(*highlighter, Tutorial()->Dim(), {ObjectRef(ObjectOf(buy))});
}

void WyrdlotTutorialExecutor::OnBuy() {
    rollPressed_ = true;
    if (auto buy = gacha_->BuyButton() ? gacha_->BuyButton()->Button() : plat::Ref<plat::Button>())
        buy->onClick.RemoveListener(this, &WyrdlotTutorialExecutor::OnBuy);
    highlighter->Unhighlight(0.0f);
    ClearHand();
}

void WyrdlotTutorialExecutor::OnGachaReset() {
    gacha_->OnReset().RemoveListener(this, &WyrdlotTutorialExecutor::OnGachaReset);
    if (auto buy = gacha_->BuyButton() ? gacha_->BuyButton()->Button() : plat::Ref<plat::Button>())
        buy->SetInteractable(false);
    plat::Ref<plat::Button> close = gacha_->CloseDialogButton();
    Raise(*highlighter, Tutorial()->Dim(), {ObjectRef(ObjectOf(close))})->Then(this, [this, close] {
        handRotation_ = Tutorial()->GachaExitHandRotation();
        ResetHand(ObjectOf(close), Layers::OverlayTop().GetLayer(true), true);
    });
    gacha_->OnClose().AddListener(this, &WyrdlotTutorialExecutor::ReturnToMap);
    closeListened_ = true;
}

// Stage 4: the hand on the next level of the map.
void WyrdlotTutorialExecutor::ReturnToMap() {
    handRotation_ = 0.0f;
    mapLeft_ = false;
    highlighter->Unhighlight();
    if (gacha_ && closeListened_) gacha_->OnClose().RemoveListener(this, &WyrdlotTutorialExecutor::ReturnToMap);
    closeListened_ = false;
    std::shared_ptr<Player> player = PlayerData();
    LevelRef next = player ? NextTutorialMapLevel(*episodes, player->progression) : LevelRef();
    plat::Transform* buttonTransform = next ? sagamap->GetButtonTransform(next) : nullptr;
    levelButton_ = buttonTransform ? buttonTransform->GameObject().GetComponent<plat::Button>() : nullptr;
    prelevelDialog->OnOpen().AddListener(this, &WyrdlotTutorialExecutor::OnPrelevelOpen);
    sagamap->SetAllowLevelAccess(true);
    if (!levelButton_) {
        // No level to point at: the player finds the level by themselves, and the pre-level dialog goes on.
        sagamap->SetAllowManualPageChanges(true);
        return;
    }
    ScrollMenuTo(*metaCanvas, buttonTransform)->Then(this, [this] {
        levelButton_->onClick.AddListener(this, &WyrdlotTutorialExecutor::OnLevelButton);
        handTarget_ = ObjectOf(levelButton_);
        std::vector<plat::Ref<plat::GameObject>> raised{handTarget_, PopDownObject(*popDownText)};
        if (IPlayerMarker* marker = sagamap->PlayerMarker()) raised.push_back(ObjectRef(MarkerObject(marker)));
        Raise(*highlighter, Tutorial()->Dim(), raised)->Then(this, [this] {
            Show(Tutorial()->PlayLevel(), Tutorial()->PlayLevelInfoPos(), nullptr);
        });
    });
}

// The map's own answer to the press comes first and may open the pre-level dialog within the same press, before
// this listener runs; the map's text and dim are then put away from there, so that this late listener cannot take
// down what the dialog's stage has just raised.
void WyrdlotTutorialExecutor::OnLevelButton() {
    if (levelButton_) levelButton_->onClick.RemoveListener(this, &WyrdlotTutorialExecutor::OnLevelButton);
    if (mapLeft_) return;
    mapLeft_ = true;
    highlighter->Unhighlight(0.0f);
    HideTutorial(true);
}

// A new player's team is theirs from the start, unique dice all, so the slot is left alone only once it holds the
// die that the roll won; without a won die on record, a unique die there is kept.
bool WyrdlotTutorialExecutor::FirstSlotIsSettled() const {
    plat::Ref<IDiceView> dice = firstSlot_ ? firstSlot_->Dice() : nullptr;
    if (!dice) return false;
    std::shared_ptr<Player> player = PlayerData();
    const NullableText won = player ? player->lastGachaOutput.diceName : NullableText();
    if (!won || won->empty()) return dice->Unique();
    plat::GameObject* object = ComponentObject(dice);
    return object && object->Name() == *won;
}

// Stage 5: the pre-level dialog, with the first slot to change.
void WyrdlotTutorialExecutor::OnPrelevelOpen() {
    OnLevelButton();
    prelevelDialog->SetDisableExamine(true);
    prelevelDialog->OnOpen().RemoveListener(this, &WyrdlotTutorialExecutor::OnPrelevelOpen);
    if (auto close = prelevelDialog->CloseDialogButton()) close->GameObject().SetActive(false);
    if (auto start = prelevelDialog->StartGameButton()) start->SetInteractable(false);
    auto slots = prelevelDialog->DiceSlots();
    firstSlot_ = slots.empty() ? nullptr : slots.front();
    prelevelDialog->SetAllowChangeDice(false);
    if (!firstSlot_ || FirstSlotIsSettled()) {
        StartLevel();
        return;
    }
    handTarget_ = SlotHandTarget(*firstSlot_);
    diceBox->OnOpen().AddListener(this, &WyrdlotTutorialExecutor::OnBoxOpen);
    Raise(*highlighter, Tutorial()->Dim(), {ObjectRef(SlotObject(*firstSlot_)), PopDownObject(*popDownText)})
        ->Then(this, [this] {
            HideTutorial(true)->Then(this, [this](const plat::Ref<IPopDownTextContent>&) {
                Show(Tutorial()->PressDice(), Tutorial()->SelectDiceInfoPos(), Layers::OverlayTop().GetLayer(true))
                    ->Then(this, [this] {
                        prelevelDialog->SetAllowChangeDice(true);
                        firstSlot_->OnClick().AddListener(this, &WyrdlotTutorialExecutor::OnFirstSlot);
                    });
            });
        });
}

void WyrdlotTutorialExecutor::OnFirstSlot() {
    firstSlot_->OnClick().RemoveListener(this, &WyrdlotTutorialExecutor::OnFirstSlot);
    Show(false);
    highlighter->Unhighlight(0.0f);
}

// Stage 6: the dice box, with the new die's select button.
void WyrdlotTutorialExecutor::OnBoxOpen() {
    diceBox->OnOpen().RemoveListener(this, &WyrdlotTutorialExecutor::OnBoxOpen);
    diceBox->SetDisableExamine(true);
    diceBox->OnFullyOpen().AddListener(this, &WyrdlotTutorialExecutor::OnBoxFullyOpen);
}

void WyrdlotTutorialExecutor::OnBoxFullyOpen() {
    highlighter->Unhighlight(0.0f);
    diceBox->OnFullyOpen().RemoveListener(this, &WyrdlotTutorialExecutor::OnBoxFullyOpen);
    DiceBoxItems owned;
    diceBox->GetItems(owned, true);
    if (owned.empty() || !owned.front()) {
        // Nothing to choose: every control the tutorial took comes back, and the player goes on alone.
        diceBox->SetDisableExamine(false);
        prelevelDialog->SetDisableExamine(false);
        prelevelDialog->SetAllowChangeDice(true);
        if (auto close = prelevelDialog->CloseDialogButton()) close->GameObject().SetActive(true);
        if (auto start = prelevelDialog->StartGameButton()) start->SetInteractable(true);
        ClearHand();
        Show(false);
        Complete();
        return;
    }
    if (auto close = diceBox->CloseDialogButton()) close->GameObject().SetActive(false);
    // The die the roll just won, else the first the player owns.
    plat::Ref<IDiceBoxItem> item = owned.front();
    std::shared_ptr<Player> player = PlayerData();
    const NullableText won = player ? player->lastGachaOutput.diceName : NullableText();
    for (const auto& candidate : owned) {
        plat::GameObject* dice = candidate ? ComponentObject(candidate->Dice()) : nullptr;
        if (won && dice && dice->Name() == *won) item = candidate;
    }
    Raise(*highlighter, Tutorial()->Dim(), {ObjectRef(&item->GameObject())})->Then(this, [this, item] {
        ResetHand(ObjectOf(item->SelectButton()), Layers::OverlayTop().GetLayer(true), true);
    });
    diceBox->OnSelectDice().AddListener(this, &WyrdlotTutorialExecutor::OnDiceSelected);
}

void WyrdlotTutorialExecutor::OnDiceSelected(plat::Ref<IDiceView>) {
    diceBox->OnSelectDice().RemoveListener(this, &WyrdlotTutorialExecutor::OnDiceSelected);
    highlighter->Unhighlight(0.0f);
    ClearHand();
    prelevelDialog->OnOpen().AddListener(this, &WyrdlotTutorialExecutor::StartLevel);
}

// Stage 7: the start button.
void WyrdlotTutorialExecutor::StartLevel() {
    prelevelDialog->OnOpen().RemoveListener(this, &WyrdlotTutorialExecutor::StartLevel);
    plat::Ref<plat::Button> start = prelevelDialog->StartGameButton();
    if (start) start->SetInteractable(true);
    prelevelDialog->SetAllowChangeDice(false);
    ResetHand(ObjectOf(start), Layers::OverlayTop().GetLayer(true), true);
    std::vector<plat::Ref<plat::GameObject>> raised{ObjectRef(ObjectOf(start))};
    if (auto cost = prelevelDialog->EnergyCost()) raised.push_back(ObjectRef(ComponentObject(cost)));
    if (firstSlot_) raised.push_back(ObjectRef(SlotObject(*firstSlot_)));
    Raise(*highlighter, Tutorial()->Dim(), raised);
    if (start)
        start->onClick.AddListener(this, &WyrdlotTutorialExecutor::OnStart);
    else
        Complete();
}

void WyrdlotTutorialExecutor::OnStart() {
    if (auto start = prelevelDialog->StartGameButton())
        start->onClick.RemoveListener(this, &WyrdlotTutorialExecutor::OnStart);
    ClearHand();
    // The lesson is over: a question the start may still ask (a weak team, say) must not open under its dim.
    highlighter->Unhighlight(0.0f);
    Complete();
}

}  // namespace Harrowdel
