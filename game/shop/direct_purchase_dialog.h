// The dialogs that sell one action for diamonds: the price on the action button, the action enabled only while the
// player's diamonds cover it, and an inline "are you sure?" before anything is paid. While the diamonds fall short
// the dialog sells a diamond pack for real money in place, and by chance a video instead. The concrete dialog answers
// what the action costs, what the player owns, which pack it offers and what the action does.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "framework/backend/analytics/game_events.h"
#include "framework/backend/platform/store.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/toucher.h"
#include "framework/util/random.h"
#include "game/data/shop_catalogue.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/player/inventory.h"
#include "game/player/sync/resource_container.h"
#include "game/shop/purchase/purchase.h"
#include "game/shop/purchase/shop_dialog_mediator.h"
#include "game/shop/purchase/spending.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

// Marks a dialog, or its proxy, that sells an action for diamonds.
class IDirectPurchaseDialog : public virtual IDialog {};

// The inline yes/no panel over a purchase dialog's buttons.
class ShopConfirmation : public kestrel::engine::EngineComponent, public plat::IPointerDownHandler {
  public:
    static constexpr float PopInTime = 0.2f;

    plat::Ref<plat::Button> confirmYesButton;
    plat::Ref<plat::Button> confirmNoButton;
    // Where a panel placed on a target stays whole, such as the list it asks about; none keeps it where it lands.
    plat::Ref<plat::RectTransform> bounds;

    // Pops the panel in where it stands; yes runs onYes once and hides it, no hides it.
    void Show(std::function<void()> onYes);
    // Pops the panel in (centred on target when given); its buttons answer only once the pop-in has ended, so a
    // tap meant for what was under it does not decide. No, or a tap on the panel beside its buttons, hides it and
    // runs onNo.
    void Show(std::function<void()> onYes, std::function<void()> onNo, plat::RectTransform* target = nullptr);
    void Hide();
    void SetHidden();
    bool Shown() const { return GameObject().ActiveSelf(); }
    // Whether the buttons take taps yet.
    bool Answering() const { return answering_; }
    bool RequiresContext() const override { return false; }
    void OnPointerDown(plat::PointerEventData& event) override;

  protected:
    void Awake() override;

  private:
    void Answer(bool yes);
    // The centre moved just enough that the panel lies inside the bounds.
    glm::vec3 KeptInBounds(glm::vec3 centre) const;

    std::function<void()> onYes_;
    std::function<void()> onNo_;
    bool popIn_ = false;
    bool answering_ = true;
};

class DirectPurchaseDialog : public DirectOpenDialog<>, public virtual IDirectPurchaseDialog {
  public:
    plat::Ref<plat::Button> actionButton;
    plat::Ref<plat::Text> actionPrice;
    // Shown in place of the price while the player's diamonds fall short.
    plat::Ref<plat::GameObject> notEnoughDiamonds;
    plat::Ref<ShopConfirmation> areYouSure;
    // The diamond pack on sale while the diamonds fall short, and the video that may stand in for it.
    plat::Ref<plat::Button> buyButton;
    plat::Ref<plat::Button> watchAdButton;
    plat::Ref<plat::GameObject> watchAdSeparatorTransform;
    plat::Ref<plat::GameObject> particleSource;
    plat::Ref<plat::Text> iapBundleName;
    plat::Ref<plat::Text> iapPriceLabel;
    plat::Ref<plat::Text> diamondAmountLabel;
    float animationDuration = 0.5f;
    float showButtonsDelay = 0.4f;
    float hideButtonsDelay = 0.5f;

    plat::Ref<ShopConfirmation> AreYouSure() const { return areYouSure; }
    // Puts the buy buttons away at once and the action button back in its place, showing the action's price.
    void Init(int actionDiamondPrice);
    // Brings in the pack's button, and the ad's where one is offered, making room for them.
    void ShowBuyButtons(const std::string& title, int diamonds, const std::string& price, bool offerAd);
    // Puts the buy buttons away again; settles once the content is back at its height.
    plat::Ref<plat::Promise<>> HideBuyButtons();
    // Whether the action can be had: interactable, and faded to 0.6 when not.
    void SetActionButtonActive(bool active, bool animate);
    bool BuyButtonsShown() const { return buyShown_; }
    glm::vec3 ParticleOrigin() const;
    // The content's height without the buy buttons, and the room each button row takes.
    float DefaultDialogHeight() const { return defaultDialogHeight_; }
    float ButtonDistance() const { return buttonDistance_; }

  private:
    void Measure();
    void ShowButtonObjects(bool buy, bool ad);

    bool measured_ = false;
    bool buyShown_ = false;
    float defaultDialogHeight_ = 0.0f;
    float buttonDistance_ = 0.0f;
    glm::vec2 buyButtonPos_{0.0f};
    glm::vec2 watchAdButtonPos_{0.0f};
    glm::vec2 actionButtonPos_{0.0f};
};

// The purchase flow of every such dialog, independent of the dialog class.
class DirectPurchaseDialogMediatorCore {
  public:
    plat::Inject<IInventoryController> Inventory;
    plat::InjectOptional<ResourcesChangedSignal> ResourcesChanged;
    plat::InjectOptional<kestrel::util::IRandomizer> Randomizer;
    plat::InjectOptional<IAdsService> AdsService;
    plat::InjectOptional<ISingleResource> Diamonds{ResourceType::Diamond};
    // Says so when a video could not be shown.
    plat::InjectOptional<ILoadingOverlay> MessageOverlay;

    // The diamond pack offered while the diamonds fall short.
    virtual const DiamondPack* DirectPurchasePack() const = 0;
    // The diamonds the action costs, and those the player can pay with.
    virtual int ActionDiamondPrice() const { return 0; }
    virtual int OwnedDiamonds() const { return Inventory->GetDiamonds(); }
    virtual bool CanAfford() const { return OwnedDiamonds() >= ActionDiamondPrice(); }
    // The text key of the pack's title; empty for the store product's name.
    virtual std::string ProductNameKey() const { return {}; }
    virtual IAPSource PurchaseSource() const = 0;
    // The chance, 0 to 1, that a video is offered beside the pack.
    virtual float OfferWatchAdProbability() const = 0;
    virtual AdPlacement Placement() const = 0;
    // Whether the level's diamond counter shows while the dialog is open; the gold counter's wish, for openers
    // that show it.
    virtual bool DiamondsVisible() const { return false; }
    virtual bool GoldVisible() const { return false; }
    bool OffersAds() const { return offerAds_.value_or(false); }
    // How the diamond counter stood before the dialog first showed; a counter that cannot hide counts as shown.
    bool WasDiamondsVisible() const { return wasDiamondsVisible_; }

  protected:
    virtual ~DirectPurchaseDialogMediatorCore() = default;
    virtual DirectPurchaseDialog& PurchaseView() = 0;
    virtual plat::Object& PurchaseOwner() = 0;
    virtual kestrel::payments::ProductPtr PackProduct() const = 0;
    virtual plat::Ref<IPurchaseHandler> Handler() const = 0;
    // What the action button does, and what a watched video gives.
    virtual void Action() = 0;
    virtual void AdViewedAction() = 0;

    void RegisterButtons();
    // Fills the price and the action's state, and offers the pack while the diamonds fall short.
    void PreparePurchase();
    void BuyPack();
    void WatchAd();
    // Shows or hides the diamond counter as the dialog wants it, remembering how it stood before; a reshow, or a
    // showing before the last close has put the counter back, keeps the first memory.
    void ApplyCounterVisibility();
    // Puts the diamond counter back as it stood, a little after the close begins.
    void RestoreCounterVisibility();

  private:
    std::optional<bool> offerAds_;
    bool buying_ = false;
    bool wasDiamondsVisible_ = true;
    bool rememberedDiamonds_ = false;
    plat::Tween restoreDiamonds_;
};

template <class D>
class DirectPurchaseDialogMediator : public ShopDialogMediator<D>, public DirectPurchaseDialogMediatorCore {
  public:
    void OnRegister() override {
        ShopDialogMediator<D>::OnRegister();
        RegisterButtons();
    }
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override {
        PreparePurchase();
        ApplyCounterVisibility();
        return ShopDialogMediator<D>::OnPreOpen(reshow);
    }
    void DoClose() override {
        RestoreCounterVisibility();
        ShopDialogMediator<D>::DoClose();
    }

  protected:
    DirectPurchaseDialog& PurchaseView() override { return *this->view; }
    plat::Object& PurchaseOwner() override { return *this; }
    kestrel::payments::ProductPtr PackProduct() const override {
        const DiamondPack* pack = DirectPurchasePack();
        return pack ? this->StoreProduct(pack->Product()) : nullptr;
    }
    plat::Ref<IPurchaseHandler> Handler() const override { return this->PurchaseHandler.Get(); }
};

}  // namespace Harrowdel
