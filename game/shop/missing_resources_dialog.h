// The missing-resources dialog: the gold a die's level-up or summoning lacks, and its price in diamonds. It spends
// nothing itself: the opener reads whether the player chose the diamonds and pays. While the player's diamonds fall
// short of the price, the smallest diamond pack that covers it is sold in place.
#pragma once

#include <string>

#include "game/data/resources.h"
#include "game/data/shop_catalogue.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/shop/direct_purchase_dialog.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class IMissingResourcesDialog : public virtual IDirectOpenDialog<> {
  public:
    static constexpr const char* UseDiamonds = "True";
    static constexpr const char* Declined = "False";

    // The missing gold and the diamonds that cover it; set before opening.
    virtual GameResources MissingResources() const = 0;
    virtual void SetMissingResources(const GameResources& missing) = 0;
    // Read after the close: whether the player chose to pay with diamonds.
    virtual bool UsedDiamonds() const = 0;
};

class MissingResourcesDialog : public DirectPurchaseDialog, public IMissingResourcesDialog {
  public:
    plat::Ref<plat::Text> amountLabel;

    GameResources MissingResources() const override { return missing_; }
    void SetMissingResources(const GameResources& missing) override { missing_ = missing; }
    bool UsedDiamonds() const override { return usedDiamonds_; }
    void SetUsedDiamonds(bool used) { usedDiamonds_ = used; }

  protected:
    void DoDirectOpen() override;

  private:
    GameResources missing_;
    bool usedDiamonds_ = false;
};

class MissingResourcesDialogMediator : public DirectPurchaseDialogMediator<MissingResourcesDialog> {
  public:
    plat::Inject<IHardCurrencyPriceSettings> HardCurrencyPriceSettings;

    // The smallest shop pack that covers the diamonds still needed.
    const DiamondPack* DirectPurchasePack() const override;
    std::string ProductNameKey() const override;
    int ActionDiamondPrice() const override { return view->MissingResources().Diamonds(); }
    IAPSource PurchaseSource() const override { return IAPSource::MissingResources; }
    // This dialog never offers a video.
    float OfferWatchAdProbability() const override { return 0.0f; }
    AdPlacement Placement() const override { return AdPlacement::MissingResourcesDialog; }
    bool GoldVisible() const override { return true; }

    void OnRegister() override;

  protected:
    void Action() override;
    void AdViewedAction() override {}
    void OnBackButtonPressed() override;

  private:
    void Answer(bool useDiamonds);
};

class MissingResourcesDialogProxy : public DialogProxyOf<MissingResourcesDialog>, public IMissingResourcesDialog {
  public:
    GameResources MissingResources() const override { return missing_; }
    void SetMissingResources(const GameResources& missing) override { missing_ = missing; }
    bool UsedDiamonds() const override;
    // Loads the dialog, hands it the shortfall and opens it.
    CloseActionPromise DirectOpen() override;

  private:
    GameResources missing_;
};

}  // namespace Harrowdel
