// The two dialogs that sell the booster: the timed one, which can also only describe it (as a gift), and the
// permanent one. Each shows the price once the store knows the product, buys through the purchase handler and reads
// "Active" while a booster of its form runs.
#pragma once

#include <vector>

#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/localization/lang.h"
#include "game/shop/boosters/boosters.h"
#include "game/shop/purchase/shop_dialog_mediator.h"

namespace plat {
class RectTransform;
class Text;
}  // namespace plat

namespace Harrowdel {

// The pictures of a booster dialog that give a little squeeze when tapped: squeezed to 0.85 and sprung back; a tap is
// ignored while one is squeezed, or when the index is out of range.
void TapDecoration(const std::vector<plat::Ref<plat::RectTransform>>& decorations, int index);
// Wires a tap on each decoration that has a button.
void ListenToDecorations(const std::vector<plat::Ref<plat::RectTransform>>& decorations, plat::Object* owner);

class BoosterDialog : public DirectOpenDialog<BoosterDialogArgs>, public IBoosterDialog {
  public:
    std::vector<plat::Ref<plat::RectTransform>> decorations;
    plat::Ref<plat::Text> subtitleLabel;
    plat::Ref<plat::GameObject> subtitleRoot;
    plat::Ref<plat::GameObject> adsDescriptionRoot;
    plat::Ref<plat::GameObject> valueStickerRoot;
    plat::Ref<plat::GameObject> bottomButtonRoot;
    float normalHeight = 1100;
    float noPurchaseHeight = 900;
    float chinaHeight = 1000;

    const BoosterDialogArgs& Args() const { return args_; }
    bool ShowStackedDialogs() const override;

  protected:
    void DoDirectOpen(BoosterDialogArgs args) override;

  private:
    BoosterDialogArgs args_;
};

// The sale of one booster form, the same in both dialogs: buttons off until the service and the store are ready, the
// price on the bottom button, "Active" while the form runs, and the purchase through the handler.
template <class D>
class BoosterSaleMediator : public ShopDialogMediator<D> {
  public:
    plat::Inject<IBoosterService> BoosterService;
    plat::InjectOptional<ILang> Lang;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

  protected:
    // Whether the form this dialog sells is active.
    virtual bool Owned() const = 0;
    virtual std::shared_ptr<IAPInfo> ProductInfo() const = 0;
    virtual IAPType Type() const = 0;
    virtual IAPSource Source() const = 0;
    // The grant, which must not need the dialog: the purchase may settle after it is gone.
    virtual PurchaseTransaction::ApplyFunction Grant() const = 0;
    // The titles, once the service is ready.
    virtual void ShowTitles() {}
    // Whether the dialog sells at all.
    virtual bool Sells() const { return true; }
    std::string Text(const std::string& key, const kestrel::TextParams& params = {}) const {
        return Lang ? Lang->Get(key, params) : key;
    }

  private:
    void OnServiceReady();
    void OnStoreReady();
    void Buy();
    void SetButtons(bool close, bool bottom);

    kestrel::payments::ProductPtr product_;
};

class BoosterDialogMediator : public BoosterSaleMediator<BoosterDialog> {
  protected:
    bool Owned() const override { return BoosterService->IsActive(); }
    std::shared_ptr<IAPInfo> ProductInfo() const override { return BoosterService->Feature()->Product(); }
    IAPType Type() const override { return IAPType::Booster; }
    IAPSource Source() const override { return IAPSource::Booster; }
    PurchaseTransaction::ApplyFunction Grant() const override {
        plat::Ref<IBoosterService> boosters(BoosterService.Get());
        return [boosters] { return boosters->ActivateOrExtend(); };
    }
    void ShowTitles() override;
    bool Sells() const override { return view->Args().allowPurchase; }
};

class BoosterDialogProxy : public DialogProxyOf<BoosterDialog, BoosterDialogArgs>, public IBoosterDialog {};

class PermanentBoosterDialog : public DirectOpenDialog<>, public IPermanentBoosterDialog {
  public:
    std::vector<plat::Ref<plat::RectTransform>> decorations;
    plat::Ref<plat::GameObject> adsDescriptionRoot;
    float normalHeight = 1100;
    float chinaHeight = 1000;

  protected:
    void DoDirectOpen() override;
};

class PermanentBoosterDialogMediator : public BoosterSaleMediator<PermanentBoosterDialog> {
  protected:
    bool Owned() const override { return BoosterService->IsPermanentActive(); }
    std::shared_ptr<IAPInfo> ProductInfo() const override { return BoosterService->Feature()->PermaBoostProduct(); }
    IAPType Type() const override { return IAPType::PermanentBooster; }
    IAPSource Source() const override { return IAPSource::PermanentBooster; }
    PurchaseTransaction::ApplyFunction Grant() const override {
        plat::Ref<IBoosterService> boosters(BoosterService.Get());
        return [boosters] { return boosters->ActivatePermanentBooster(); };
    }
};

class PermanentBoosterDialogProxy : public DialogProxyOf<PermanentBoosterDialog>, public IPermanentBoosterDialog {};

}  // namespace Harrowdel
