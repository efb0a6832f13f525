// The hard-currency shop dialog of the meta scene: four sections side by side behind a strip of tabs (diamond packs
// for real money, gold for diamonds, the day's shard offers, and the special section with the two boosters), each
// with its header banner and frame colour. The view holds the elements and raises their clicks; the mediator does
// the buying.
#pragma once

#include <vector>

#include "framework/backend/platform/store.h"
#include "framework/util/countdown.h"
#include "framework/util/tween_settings.h"
#include "game/data/available_dice.h"
#include "game/data/meta_settings.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/dialog_tab_buttons.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/localization/lang.h"
#include "game/meta/gacha/shard_shop.h"
#include "game/meta/gacha/shard_shop_offer.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "game/shop/boosters/booster_pack_item.h"
#include "game/shop/boosters/boosters.h"
#include "game/shop/currency/currency_items.h"
#include "game/shop/direct_purchase_dialog.h"
#include "game/shop/hard_currency_shop_dialog.h"
#include "game/shop/offers/offer_service.h"
#include "game/shop/offers/screens/offer_dialogs.h"
#include "game/shop/purchase/purchase.h"
#include "game/shop/purchase/spending.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_rect.h"

namespace Harrowdel {

// The banner that tells a player who has never paid that any purchase removes the videos before levels. This
// edition shows no such videos, so it stays hidden here.
class BuyToRemoveAdsBanner : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::CanvasGroup> canvasGroup;
    kestrel::util::Tween tween;

    bool Visible() const { return visible_; }
    bool TemporarilyHidden() const { return temporarilyHidden_; }
    // Re-applies the state with animation.
    void SetTemporarilyHidden(bool hidden);
    void SetState(bool visible, bool animate);
    // The alpha the banner is heading for.
    float TargetAlpha() const { return visible_ && !temporarilyHidden_ ? 1.0f : 0.0f; }

  private:
    bool visible_ = false;
    bool temporarilyHidden_ = false;
};

class BuyToRemoveAdsBannerMediator : public ViewMediator<BuyToRemoveAdsBanner> {
  public:
    plat::InjectOptional<ISpendingTracker> SpendingTracker;
    plat::InjectOptional<IMetaSettings> MetaSettings;
    plat::InjectOptional<kestrel::sync::ISyncable<Harrowdel::Player>> Player;

  protected:
    void AwakeAndRegistered() override;
    void OnDestroy() override;

  private:
    void Compute(bool animate);
    void OnSpendingChanged() { Compute(true); }
};

class HardCurrencyShopDialog : public DirectOpenDialog<ShopTab>, public IHardCurrencyShopDialog {
  public:
    std::vector<plat::Ref<plat::ScrollRect>> shopSections;
    std::vector<plat::Ref<plat::GameObject>> banners;
    std::vector<glm::vec4> frameColors;
    plat::Ref<plat::RectTransform> shopContent;
    plat::Ref<DialogTabButtons> tabButtons;
    std::vector<HardCurrencyItem*> hardCurrencyPacks;
    std::vector<SoftCurrencyItem*> softCurrencyPacks;
    plat::Ref<plat::GameObject> boosterPackRoot;
    plat::Ref<plat::Button> boosterPack;
    plat::Ref<plat::GameObject> permanentBoosterRoot;
    plat::Ref<plat::Button> permanentBooster;
    plat::Ref<plat::RectTransform> specialOfferContainer;
    plat::Ref<plat::GameObject> noOffersRoot;
    plat::Ref<plat::RectTransform> shardOfferContainer;
    plat::Ref<plat::GameObject> noShardOffersLabel;
    plat::Ref<plat::Text> shardOffersRefreshTime;
    plat::Ref<ShardMeter> shardMeter;
    plat::Ref<plat::Button> refreshButton;
    kestrel::util::Tween scrollTween;
    plat::Ref<ShopConfirmation> areYouSure;
    plat::Ref<ShopConfirmation> diamondsMissingConfirmation;
    plat::Ref<BuyToRemoveAdsBanner> buyToRemoveAds;

    plat::Event<BoosterPackItem*> BoosterPackClicked;
    plat::Event<HardCurrencyItem*> HardPackClicked;
    plat::Event<SoftCurrencyItem*> SoftPackClicked;

    ShopTab LastOpenedSection = ShopTab::Diamond;
    ShopTab DirectOpenSection = ShopTab::Diamond;

    // Every shard row below the container, inactive ones included.
    void GetShardOffers(std::vector<plat::Ref<ShardShopOffer>>& offers) const;
    void SetNoOffersMessageVisibility(bool visible);
    plat::InjectOptional<IOfferPrefabProvider> OfferPrefabProvider;

    // Shows the instance's list item in the special section, counting down to its end.
    void AddSpecialOffer(plat::Ref<IOfferInstance> instance, plat::Ref<kestrel::util::ICounter> counter);
    void HideSpecialOffer(const Offers::Offer& offer);
    void HideAllSpecialOffers();
    const std::vector<plat::Ref<Offers::BaseOfferListItem>>& OfferItems() const { return offerItems_; }

  protected:
    void Awake() override;
    void DoDirectOpen(ShopTab tab) override;

  private:
    bool noOffersSet_ = false;
    std::vector<plat::Ref<Offers::BaseOfferListItem>> offerItems_;
};

class HardCurrencyShopDialogMediator : public DialogMediator<HardCurrencyShopDialog> {
  public:
    plat::InjectOptional<ISingleResource> Gold{ResourceType::Gold};
    plat::InjectOptional<ISingleResource> Diamonds{ResourceType::Diamond};
    // The meta scene binds every service; a scene that shows the dialog without some of them gets a shop that
    // sells what it can and shows the rest empty.
    plat::InjectOptional<IInventoryController> Inventory;
    plat::InjectOptional<ResourcesChangedSignal> ResourcesChanged;
    plat::InjectOptional<IBoosterService> BoosterService;
    plat::InjectOptional<IBoosterDialog> BoosterDialog;
    plat::InjectOptional<IPermanentBoosterDialog> PermanentBoosterDialog;
    plat::InjectOptional<IShardShopService> ShardShopService;
    plat::InjectOptional<IAvailableDice> AvailableDice;
    plat::InjectOptional<kestrel::payments::IStore> Store;
    plat::InjectOptional<IPurchaseHandler> PurchaseHandler;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> Player;
    plat::InjectOptional<kestrel::util::ICountdownService> CountdownService;
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<IOfferService> OfferService;
    plat::InjectOptional<IDialogStack> Dialogs;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    void Close(std::string closeAction) override;

    // Shows the section; instant skips the slide.
    void OnToggleClicked(int index, bool instant);
    int CurrentSectionIndex() const { return currentSectionIndex_; }
    void HideConfirmation();
    void PopulateShardOffers();
    bool IsShardOfferPurchasable(const std::string& diceName) const;
    void ShardPurchase(plat::Ref<ShardShopOffer> row);
    // The slide's horizontal position that brings the section into view.
    static float SectionPosition(int index, float sectionWidth, float spacing) {
        return -(sectionWidth * static_cast<float>(index) + spacing * static_cast<float>(index));
    }

  protected:
    void OnOpen() override;
    void OnDestroy() override;

  private:
    void UpdateBoosterVisibility();
    void InitSpecialOffers();
    void RefreshShardOffers(bool refresh);
    void OnShardTime(const std::string& timeLeft);
    void OnBoosterClicked(BoosterPackItem* item);
    void OnHardPackClicked(HardCurrencyItem* item);
    void OnSoftPackClicked(SoftCurrencyItem* item);
    void BuyGold(SoftCurrencyItem* item);
    void BuyShards(plat::Ref<ShardShopOffer> row);
    void ShowDiamondsMissing();
    void SetInput(bool on);
    float SectionWidth() const;
    float SectionSpacing() const;

    int currentSectionIndex_ = 0;
    bool shardsPopulated_ = false;
    bool waitingForOffers_ = false;
    bool destroyed_ = false;
    plat::Ref<kestrel::util::ICounter> shardOfferRefreshCounter_;
    plat::TweenId slide_{};
};

class HardCurrencyShopDialogProxy : public DialogProxyOf<HardCurrencyShopDialog, ShopTab>,
                                    public IHardCurrencyShopDialog {};

}  // namespace Harrowdel
