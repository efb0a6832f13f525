// The revive offer after the player's health ran out: how many enemies are left, and back into the fight for a price
// in diamonds, paid from the player's own diamonds and, where those fall short, from the diamonds found in the level.
#pragma once

#include <string>

#include "game/data/in_game_settings.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/dice_curses.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/level_end_dialogs.h"
#include "game/level/core/level_signals.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "game/shop/direct_purchase_dialog.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

// Where a revive's diamonds come from: the player's own first, the level's found diamonds for the rest. Nothing is
// taken when the two together fall short.
struct RevivePayment {
    int fromResources = 0;
    int fromLoot = 0;
    bool affordable = false;

    static RevivePayment For(int price, int ownDiamonds, int lootDiamonds);
};

// The health a revive gives back: the share of the start health on top of what the player is below zero.
int ReviveHealing(float reviveAmount, int startHealth, int health);

class ReviveDialog : public DirectPurchaseDialog, public IReviveDialog {
  public:
    static constexpr const char* Revive = "Revive";

    plat::Ref<plat::Text> enemiesLeft;

    std::string EnemiesLeft() const;
    void SetEnemiesLeft(const std::string& text);
    bool IsRevived(const std::string& action) const override { return action == Revive; }
};

class ReviveDialogMediator : public DirectPurchaseDialogMediator<ReviveDialog> {
  public:
    plat::InjectOptional<IResourcePriceSettings> ResourcePriceSettings;
    plat::Inject<IGridController> GridController;
    plat::Inject<IHealthBar> HealthBar;
    plat::Inject<DamageSignal> Damaged;
    plat::Inject<IBattleRules> BattleRules;
    plat::Inject<IGameRecorder> GameRecorder;
    plat::InjectOptional<ICurseDiceController> CurseController;
    plat::InjectOptional<IHardCurrencyPriceSettings> HardCurrencyPriceSettings;
    plat::InjectOptional<IResourceContainer> ResourceContainer;

    int ActionDiamondPrice() const override;
    // The player's diamonds and the diamonds found in the level.
    int OwnedDiamonds() const override;
    // The shop's direct pack, named by its own title.
    const DiamondPack* DirectPurchasePack() const override;
    std::string ProductNameKey() const override;
    IAPSource PurchaseSource() const override { return IAPSource::Revive; }
    float OfferWatchAdProbability() const override;
    AdPlacement Placement() const override { return AdPlacement::ReviveDialog; }
    // The level's diamond counter stands in while the dialog is open, so the price is seen to leave it.
    bool DiamondsVisible() const override { return true; }

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    // The player is back with part of the start health, new shields and no curses; the dialog closes as revived.
    virtual void DoRevive();
    bool Paid() const { return paid_; }

  protected:
    void Action() override;
    // A watched video pays for the revive.
    void AdViewedAction() override;
    // A revive under way is never declined.
    void OnBackButtonPressed() override {}

  private:
    int EnemyCount() const;
    void Pay(int price, RevivePayment payment);
    void SetButtonsInteractable(bool interactable);

    bool paid_ = false;
};

class ReviveDialogProxy : public DialogProxyOf<ReviveDialog>, public IReviveDialog {
  public:
    bool IsRevived(const std::string& action) const override { return action == ReviveDialog::Revive; }
};

}  // namespace Harrowdel
