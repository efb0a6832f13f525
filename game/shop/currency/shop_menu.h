// The shop's entry on the map's menu strip: one large button over a rotating showcase of banners (the timed booster,
// the day's shard shop or its free shards, the diamond packs and the permanent booster). A tap acts on the banner in
// view: it opens the shop on the matching section, and for a booster its dialog on top.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/view_mediator.h"
#include "framework/io/resource_manager.h"
#include "framework/util/countdown.h"
#include "framework/util/tween_settings.h"
#include "game/data/available_dice.h"
#include "game/dialogs/dialog_stack.h"
#include "game/localization/lang.h"
#include "game/meta/gacha/shard_shop.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/shop/boosters/boosters.h"
#include "game/shop/hard_currency_shop_dialog.h"
#include "game/shop/offers/offer_service.h"
#include "game/shop/offers/screens/offer_dialogs.h"
#include "platform/tween/tween_engine.h"

namespace plat {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace plat

namespace Harrowdel {

// A banner of the timed or the permanent booster: its title.
class BoosterShopBanner : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Text> title;
    void Init(const std::string& text);
};

// The shard banner when a free offer waits: the die's badge.
class FreeShardsShopBanner : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Image> badge;
    void SetBadge(const std::string& sprite);
};

class IShowcaseContainer {
  public:
    virtual ~IShowcaseContainer() = default;
    // Where banner objects are made.
    virtual plat::Transform* Container() = 0;
    virtual void Init() = 0;
    virtual void AddShowcaseBanner(plat::GameObject& banner) = 0;
    virtual void StartBannerRotation() = 0;
    virtual int CurrentIndex() const = 0;
};

// Banners that take turns: each slides in from the right, stays `bannerShowTime` seconds and slides out to the left,
// while a dot on the pager marks the one in view.
class ShowcaseContainer : public kestrel::engine::EngineComponent, public IShowcaseContainer {
  public:
    plat::Ref<plat::RectTransform> bannerParent;
    kestrel::util::Tween changeBannerTween;
    float bannerShowTime = 4.0f;
    plat::Ref<plat::GameObject> pagerHolePrototype;
    plat::Ref<plat::RectTransform> pagerDot;

    plat::Transform* Container() override;
    void Init() override;
    void AddShowcaseBanner(plat::GameObject& banner) override;
    void StartBannerRotation() override;
    // The banner in view; it changes when a slide starts, so a tap during a slide acts on the incoming banner.
    int CurrentIndex() const override { return currentBannerIndex_; }
    int BannerCount() const { return static_cast<int>(banners_.size()); }
    plat::GameObject* CurrentBanner() const { return currentBanner_ ? currentBanner_.Get() : nullptr; }
    // The pager's holes shown now.
    int ShownHoles() const;

  protected:
    void OnDestroy() override;

  private:
    void ShowNextBanner();
    float Width() const;

    std::vector<plat::Ref<plat::GameObject>> banners_;
    std::vector<plat::Ref<plat::GameObject>> holes_;
    plat::TweenId bannerTweenId_{};
    int currentBannerIndex_ = 0;
    int nextBannerIndex_ = 0;
    plat::Ref<plat::GameObject> currentBanner_;
};

// The entry itself: a tap runs the action of the banner in view.
class ShopMenuUI : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Button> button;
    plat::Ref<ShowcaseContainer> showcaseContainer;
    // The layout's own banner of the diamond packs; may be absent.
    plat::Ref<plat::GameObject> currencyShopBanner;

    void Init();
    void AddShowcaseBanner(plat::GameObject& banner, std::function<void()> action);
    void StartBannerRotation();
    void Click();
    int ActionCount() const { return static_cast<int>(bannerActions_.size()); }

  protected:
    void Awake() override;

  private:
    std::vector<std::function<void()>> bannerActions_;
};

class ShopMenuUIMediator : public ViewMediator<ShopMenuUI> {
  public:
    // Optional so that the strip can be checked without a running game; the entry then shows no banners.
    plat::InjectOptional<IShardShopService> ShardShopService;
    plat::InjectOptional<IBoosterService> BoosterService;
    plat::InjectOptional<IBoosterDialog> BoosterDialog;
    plat::InjectOptional<IPermanentBoosterDialog> PermanentBoosterDialog;
    plat::InjectOptional<IHardCurrencyShopDialog> ShopDialog;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> Player;
    plat::InjectOptional<IAvailableDice> AvailableDice;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<DialogCountSignal> DialogCount;
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
    plat::InjectOptional<IOfferService> OfferService;
    plat::InjectOptional<IOfferPrefabProvider> OfferPrefabProvider;
    plat::InjectOptional<kestrel::util::ICountdownService> CountdownService;

    // The offer the showcase shows; empty without one.
    const plat::Ref<IOfferInstance>& CurrentOffer() const { return currentOffer_; }

    // Rebuilds the showcase from scratch.
    void Populate();

  protected:
    void AwakeAndRegistered() override;
    void OnDestroy() override;

  private:
    void OnDialogCount(int count, bool opened, plat::Ref<IDialog> dialog);
    plat::Ref<plat::GameObject> Make(plat::Ref<plat::GameObject>& made, const kestrel::io::PrefabHandle<>& prefab);
    void OpenShop(ShopTab tab);
    void CleanUp();
    plat::Ref<IOfferInstance> FindOfferInstance() const;
    void AddOfferBanner(ShopMenuUI& menu);

    plat::Ref<plat::GameObject> boosterBanner_;
    plat::Ref<plat::GameObject> permanentBoosterBanner_;
    plat::Ref<plat::GameObject> freeShardsBanner_;
    plat::Ref<plat::GameObject> shardShopBanner_;
    plat::Ref<IOfferInstance> currentOffer_;
    plat::Ref<kestrel::util::ICounter> offerCounter_;
    bool destroyed_ = false;
};

}  // namespace Harrowdel
