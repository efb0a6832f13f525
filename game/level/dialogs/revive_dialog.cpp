/*
 * Offers the fallen player a return to the fight and carries it out once it is paid for. Action
 * splits the price between own and found diamonds, asks for confirmation where the view has one,
 * and hands over to Pay, which takes the diamonds and saves; AdViewedAction reaches the same
 * DoRevive without taking any. The flag paid_ ties the steps together: both ways set it before
 * reviving, the handlers here that decline or pay check it, and a fresh opening clears it.
 */
#include "game/level/dialogs/revive_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/backend/network/retry_policy.h"
#include "framework/core/log.h"
#include "game/level/core/monster_view.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(ReviveDialog, DirectPurchaseDialog, enemiesLeft);
PLAT_REGISTER(ReviveDialogMediator, plat::Component);

// With a price of 50, 30 own and 25 found diamonds, the shortfall is 20: the player gives 30 and
// the loot 20. With 15 found, the loot part stays 0, 30 is below 50, and nothing is taken. With 80
// own, the shortfall is negative and the player pays all 50.
RevivePayment RevivePayment::For(int price, int ownDiamonds, int lootDiamonds) {
    RevivePayment payment;
    const int shortfall = price - ownDiamonds;
    if (shortfall >= 1 && lootDiamonds >= shortfall) payment.fromLoot = shortfall;
    payment.affordable = ownDiamonds + payment.fromLoot >= price;
    if (payment.affordable) {
        payment.fromResources = std::min(ownDiamonds, price);
    } else {
        payment.fromLoot = 0;
    }
    return payment;
}

// The absolute value lifts a health below zero back to zero before the share counts, and rounding
// up happens once, on the sum: 0.5 of a start health of 75 at health -4 gives 37.5 + 4 = 41.5, so
// 42, which brings the player to 38.
int ReviveHealing(float reviveAmount, int startHealth, int health) {
    return static_cast<int>(
        std::ceil(reviveAmount * static_cast<float>(startHealth) + static_cast<float>(std::abs(health))));
}

std::string ReviveDialog::EnemiesLeft() const {
    return enemiesLeft ? enemiesLeft->Content() : std::string();
}

void ReviveDialog::SetEnemiesLeft(const std::string& text) {
    if (enemiesLeft) enemiesLeft->SetText(text);
}

int ReviveDialogMediator::ActionDiamondPrice() const {
    return ResourcePriceSettings ? ResourcePriceSettings->RevivePrice() : 0;
}

const DiamondPack* ReviveDialogMediator::DirectPurchasePack() const {
    return HardCurrencyPriceSettings ? &HardCurrencyPriceSettings->DirectPurchasePack() : nullptr;
}

std::string ReviveDialogMediator::ProductNameKey() const {
    const DiamondPack* pack = DirectPurchasePack();
    return pack ? pack->OfflineTitle() : std::string();
}

float ReviveDialogMediator::OfferWatchAdProbability() const {
    return ResourcePriceSettings ? ResourcePriceSettings->OfferReviveWithAdProbability() : 0.0f;
}

void ReviveDialogMediator::AdViewedAction() {
    if (paid_ || IsClosing()) return;
    paid_ = true;
    SetButtonsInteractable(false);
    DoRevive();
}

int ReviveDialogMediator::OwnedDiamonds() const {
    return Inventory->GetDiamonds() + GameRecorder->Loot().Diamonds();
}

// Monsters that ignore the level's end are left out of both the number shown and the one DoRevive
// records.
int ReviveDialogMediator::EnemyCount() const {
    return GridController->Count<IMonsterView>(
        [](const plat::Ref<IMonsterView>& monster) { return !monster->IgnoreLevelEnd(); });
}

void ReviveDialogMediator::OnRegister() {
    DirectPurchaseDialogMediator::OnRegister();
    if (auto bottom = view->BottomButton())
        bottom->onClick.AddListener(this, [this] {
            if (!paid_) Close(std::string(DefaultCloseAction));
        });
}

plat::Ref<plat::Promise<>> ReviveDialogMediator::OnPreOpen(bool reshow) {
    // A reshow keeps the flag, so a dialog brought back while its payment is still being saved
    // refuses a second one.
    if (!reshow) paid_ = false;
    const int enemies = EnemyCount();
    view->SetEnemiesLeft(view->Lang ? view->Lang->EnemiesLeft(enemies) : std::to_string(enemies));
    SetButtonsInteractable(!paid_);
    if (auto confirmation = view->AreYouSure()) confirmation->SetHidden();
    return DirectPurchaseDialogMediator::OnPreOpen(reshow);
}

void ReviveDialogMediator::SetButtonsInteractable(bool interactable) {
    if (auto bottom = view->BottomButton()) bottom->SetInteractable(interactable);
    if (auto close = view->CloseDialogButton()) close->SetInteractable(interactable);
    // The action button is only ever switched off here; the other two follow the argument both
    // ways.
    if (!interactable && view->actionButton) view->actionButton->SetInteractable(false);
}

void ReviveDialogMediator::Action() {
    if (paid_ || IsClosing()) return;
    const int price = ActionDiamondPrice();
    const RevivePayment payment = RevivePayment::For(price, Inventory->GetDiamonds(), GameRecorder->Loot().Diamonds());
    if (!payment.affordable) return;
    // The split is captured by value, so Pay takes the amounts worked out at the tap, however long
    // the confirmation stays open.
    auto pay = [this, price, payment] { Pay(price, payment); };
    if (auto confirmation = view->AreYouSure()) {
        confirmation->Show(pay);
    } else {
        pay();
    }
}

void ReviveDialogMediator::Pay(int price, RevivePayment payment) {
    // The confirmation answers once, but a tap may still be on its way from before the dialog closed.
    if (paid_ || IsClosing()) return;
    // Set before any diamonds move: the save answers later, and until then this flag turns away
    // further taps.
    paid_ = true;
    GameResources& loot = GameRecorder->Loot();
    loot.SetDiamonds(loot.Diamonds() - payment.fromLoot);
    Inventory->Consume(GameResources(0, payment.fromResources), ResourceSink::REVIVE, nullptr);
    SetButtonsInteractable(false);
    if (auto confirmation = view->AreYouSure()) confirmation->SetHidden();
    // The counter stands for own and found diamonds together, so it drops by the whole price, not
    // just by the part taken from the inventory.
    if (ResourceContainer)
        if (auto diamonds = ResourceContainer->Diamonds()) diamonds->Change(-price);
    // The revive follows the save either way: the diamonds are gone from the record, and the player must not be
    // left on a dialog that no longer answers.
    Player->SaveNow(kestrel::network::RetryPolicy::AlwaysIfExists())
        ->Then(this, [this] { DoRevive(); })
        .Fail(this, [this](const plat::Error& error) {
            // The spent diamonds are in the record and go with the next save.
            plat::Log(plat::LogLevel::Warning, "Saving the revive failed; it goes with the next save: {}",
                      error.What());
            DoRevive();
        });
}

void ReviveDialogMediator::DoRevive() {
    GameRecorder->Counters().SetEnemiesWhenHealingPotionWasUsed(EnemyCount());
    const float amount = ResourcePriceSettings ? ResourcePriceSettings->ReviveAmount() : 0.0f;
    const int heal = ReviveHealing(amount, BattleRules->StartHealth(), HealthBar->Health());
    // Healing travels as negative damage: a heal of 42 is dispatched as -42. The amount is worked
    // out first, because it depends on the health before the change.
    Damaged->Dispatch(-heal, {}, false);
    HealthBar->AddShields(BattleRules->Defence() * 6, true);
    if (CurseController) CurseController->RemoveAllCurses();
    // The close runs even though the buttons are off: it is the dialog's own answer.
    Close(std::string(ReviveDialog::Revive));
}

}  // namespace Harrowdel
