// The offers as the player sees them: each offer's own dialog (a gold offer, a special offer of free rolls, diamonds
// and gold, the permanent booster at an offer's price, or a dice offer that turns its die over the dialog), its list
// item in the shop's special section, and its banner on the shop's menu entry. One mediator, generic over the dialog's
// kind, runs the countdown, shows the price once the store knows the product, buys through the purchase handler and
// plays the kind's reward.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/backend/analytics/engine_analytics.h"
#include "framework/engine/component.h"
#include "framework/io/resource_manager.h"
#include "framework/util/countdown.h"
#include "game/data/available_dice.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/dice/dice_info_dialog.h"
#include "game/dice/dice_signals.h"
#include "game/dice/dice_view.h"
#include "game/level/core/dice_builder.h"
#include "game/localization/lang.h"
#include "game/player/device_data.h"
#include "game/player/sync/resource_container.h"
#include "game/shop/boosters/boosters.h"
#include "game/shop/offers/offer_service.h"
#include "game/shop/purchase/shop_dialog_mediator.h"

namespace plat::render {
class Camera;
class DrawList;
class Material;
}  // namespace plat::render

namespace plat {
class Button;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace plat

namespace Harrowdel {

class IOverlay;
class ShardMeter;

namespace Offers {

// How the player came to an offer's dialog, and which instance it shows.
struct OfferDialogArgs {
    plat::Ref<IOfferInstance> offerInstance;
    OfferPurchasePath path = OfferPurchasePath::Map;
};

class IOfferDialog : public virtual IDirectOpenDialog<OfferDialogArgs> {};

// The title, description and subtitle of an offer, from its own keys or else its group's.
std::string OfferTitle(const ILang* lang, const IOfferInstance& instance);
std::string OfferSubtitle(const ILang* lang, const IOfferInstance& instance, bool withDice);

class OfferDialog : public DirectOpenDialog<OfferDialogArgs>, public IOfferDialog {
  public:
    plat::InjectOptional<ILang> Lang;

    plat::Ref<plat::Text> timeLabel;
    plat::Ref<plat::Text> descriptionLabel;
    // Shown with its text for a value sticker; may be absent.
    plat::Ref<plat::GameObject> valueSticker;

    const OfferDialogArgs& Args() const { return args_; }
    std::shared_ptr<const IOfferContents> FixedContents;
    plat::Event<> PurchaseClicked;

    // Fills the labels for the instance and its fixed contents; each kind adds its own after the base's.
    virtual void Init();
    virtual void CleanUp() {}
    virtual plat::Ref<plat::Text> SubtitleLabel() const { return {}; }
    void SetPrice(const std::string& price, bool interactable);
    void SetTime(const std::string& time);
    void SetSticker(OfferSticker sticker);

  protected:
    void Awake() override;
    void DoDirectOpen(OfferDialogArgs args) override { args_ = std::move(args); }
    std::string Text(const std::string& key, const kestrel::TextParams& params = {}) const;

  private:
    OfferDialogArgs args_;
    plat::Ref<plat::Text> stickerText_;
};

// Gold for money.
class GoldOfferDialog : public OfferDialog {
  public:
    plat::Ref<plat::Text> subtitleLabel;
    plat::Ref<plat::Text> goldLabel;

    void Init() override;
    plat::Ref<plat::Text> SubtitleLabel() const override { return subtitleLabel; }
};

// Free Wyrdlot rolls, diamonds and gold for money.
class SpecialOfferDialog : public OfferDialog {
  public:
    plat::Ref<plat::Text> subtitleLabel;
    plat::Ref<plat::Text> wyrdlotsLabel;
    plat::Ref<plat::Text> diamondsLabel;
    plat::Ref<plat::Text> goldLabel;

    void Init() override;
    plat::Ref<plat::Text> SubtitleLabel() const override { return subtitleLabel; }
};

// The permanent booster at an offer's price, with the booster's regular price beside it. Its pictures give a squeeze
// when tapped, as in the booster's own dialog.
class BoosterOfferDialog : public OfferDialog {
  public:
    std::vector<plat::Ref<plat::RectTransform>> decorTransforms;
    // The ads the booster takes away; hidden where the edition shows none.
    plat::Ref<plat::GameObject> adsDescGo;
    float normalHeight = 1180;
    float chinaHeight = 1080;
    // The booster's regular price, shown once the store knows it.
    plat::Ref<plat::Text> normalPrice;

    void Init() override;
    void SetNormalPrice(const std::string& price);
};

// The glow of one die, where it should not take the dialog's common intensity.
struct DiceSpecificIntensity {
    std::string dice;
    float intensity = 1.0f;
};

// The panel of a die the player does not own yet: its name, its evolution stars (`left`) and the gold with it
// (`right`), with the divider `plus` between them while both show.
struct NewDiceElements {
    plat::Ref<plat::GameObject> root;
    plat::Ref<plat::Text> nameLabel;
    std::vector<plat::Ref<plat::GameObject>> stars;
    plat::Ref<plat::Image> diceBadge;
    plat::Ref<plat::Text> goldLabel;
    plat::Ref<plat::RectTransform> left;
    plat::Ref<plat::RectTransform> right;
    plat::Ref<plat::GameObject> plus;
};

// The panel of shards of a die: their count, the gold and the diamonds paid for shards the die cannot use, and the
// note that says so. `adjustable` moves by `adjustIfNoExcess` when there is no such note.
struct ShardsToDiceElements {
    plat::Ref<plat::GameObject> root;
    plat::Ref<plat::Text> nameLabel;
    plat::Ref<plat::RectTransform> shardsRoot;
    plat::Ref<plat::Text> shardsLabel;
    plat::Ref<plat::RectTransform> diamondsRoot;
    plat::Ref<plat::Text> diamondsLabel;
    plat::Ref<plat::Text> goldLabel;
    plat::Ref<plat::GameObject> excessLabel;
    plat::Ref<plat::RectTransform> adjustable;
    float adjustIfNoExcess = 0.0f;
    plat::Ref<plat::RectTransform> left;
    plat::Ref<plat::RectTransform> right;
    plat::Ref<plat::GameObject> plus;
};

// A die for money: a new die with its evolution stars and gold, or shards of one the player owns with gold and the
// diamonds paid for shards it cannot use. The die turns in 3D over its element's backdrop and its portrait, with its
// glow, drawn over the dialog; the info button shows the die's card.
class DiceOfferDialog : public OfferDialog {
  public:
    plat::InjectOptional<IAvailableDice> AvailableDice;
    plat::InjectOptional<kestrel::sync::ISyncable<Harrowdel::Player>> Player;
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
    plat::InjectOptional<IDiceBuilder> DiceBuilder;

    // One per element: Earth, Fire, Water, Chaos, Air (also for a die without an element).
    plat::Ref<plat::GameObject> earthBg;
    plat::Ref<plat::GameObject> fireBg;
    plat::Ref<plat::GameObject> waterBg;
    plat::Ref<plat::GameObject> misfortuneBg;
    plat::Ref<plat::GameObject> airBg;
    // The portrait is made under the first and its parts moved to the second, which stands in front of the die.
    plat::Ref<plat::RectTransform> portraitBgContainer;
    plat::Ref<plat::RectTransform> portraitFgContainer;
    // Where the 3D die stands, and how fast it turns (degrees a second).
    plat::Ref<plat::RectTransform> diceContainer;
    float turnSpeed = 40.0f;
    float diceScale = 1.0f;
    // The die, many canvas units deep, is drawn pushed back by this from the canvas, so that the overlay camera (a
    // little in front of the canvas) does not cut its near half away.
    float diceDepth = 400.0f;
    // The glow's strength: below 1 it thins the emission.
    float particleIntensity = 1.0f;
    std::vector<DiceSpecificIntensity> intensities;
    NewDiceElements newDice;
    ShardsToDiceElements shardsToDice;
    plat::Ref<ShardMeter> shardMeter;
    plat::Ref<plat::Button> infoButton;

    plat::Event<> InfoClicked;

    void Init() override;
    void CleanUp() override;
    plat::Ref<plat::Text> SubtitleLabel() const override;
    bool IsShardOffer() const { return FixedContents && FixedContents->Shards() > 0; }
    // The die shown; empty until it was built.
    plat::Ref<IDiceView> DiceView() const { return diceView_; }
    plat::Ref<plat::GameObject> DiceObject() const;
    const std::string& DiceBuiltFor() const { return diceCreatedFrom_; }
    // Where the fly-ins start.
    plat::Ref<plat::Text> GoldLabel() const;
    plat::Ref<plat::Text> DiamondsLabel() const { return shardsToDice.diamondsLabel; }
    // The glow's strength for a die.
    float IntensityOf(const std::string& dice) const;

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void BuildDice(const std::string& name);
    void ShowPortrait(const IDiceView& dice);
    void ShowGlow();
    void InitShards(const IOfferContents& fixed, const OfferContents& configured);
    void InitNewDice(const IOfferContents& fixed, const OfferContents& configured);
    // Shows left and right as they apply: both at their first places with the divider, or the one alone centred.
    void Arrange(const plat::Ref<plat::RectTransform>& left, bool showLeft, const plat::Ref<plat::RectTransform>& right,
                 bool showRight, const plat::Ref<plat::GameObject>& plus);
    float FirstX(plat::RectTransform& element);
    void AddDiceItems(plat::render::DrawList& list);

    std::vector<plat::Ref<plat::GameObject>> toDestroy_;
    plat::Ref<IDiceView> diceView_;
    std::string diceCreatedFrom_;
    std::optional<float> origPosY_;
    // Keyed by identity: the elements are the dialog's own parts, held by the fields above.
    std::map<const plat::RectTransform*, float> originalPositions_;
    std::unique_ptr<plat::render::Camera> glowCamera_;
    bool drawing_ = false;
};

// The work of every offer dialog; D is the kind's view.
template <class D>
class OfferDialogMediator : public ShopDialogMediator<D> {
  public:
    plat::InjectOptional<kestrel::util::ICountdownService> CountdownService;
    plat::InjectOptional<IOfferService> OfferService;
    plat::InjectOptional<IOfferLogicProvider> LogicProvider;
    plat::InjectOptional<ILocalDeviceData> LocalDeviceData;
    plat::InjectOptional<IRunewardEngineAnalytics> EngineAnalytics;
    plat::InjectOptional<ResourcesChangedSignal> ResourcesChanged;
    plat::InjectOptional<ISingleResource> Diamonds{ResourceType::Diamond};
    plat::InjectOptional<ISingleResource> Gold{ResourceType::Gold};

    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    virtual void OnPurchaseClicked();
    bool IsPurchasing() const { return isPurchasing_; }

  protected:
    void OnOpen() override;
    void DoClose() override;
    void OnDisable() override;
    virtual bool CanBePurchased() const { return true; }
    virtual IAPType Type() const { return IAPType::SpecialOffer; }
    virtual IAPSource Source() const { return IAPSource::SpecialOffer; }
    virtual void AfterViewInit() {}
    // The store knows the offer's product: its price on the button, and the button buys.
    virtual void InitForStore(const kestrel::payments::ProductPtr& product);
    // The kind's reward presentation, after the goods were granted for good.
    virtual plat::Ref<plat::Promise<>> OnPurchaseCompleted() = 0;
    // A counter's fly-in of an amount from a label, then nothing more; resolves at once without the counter.
    plat::Ref<plat::Promise<>> FlyIn(ISingleResource* counter, int amount, const plat::Ref<plat::Text>& from,
                                     float delay);

  private:
    void OnStoreReady();
    void OnExpired();
    void DropCounter();
    void SetInteractable(bool interactable);

    bool isPurchasing_ = false;
    bool listening_ = false;
    plat::Ref<kestrel::util::ICounter> counter_;
    std::shared_ptr<kestrel::util::ICounterFormatter> formatter_;
};

class GoldOfferDialogMediator : public OfferDialogMediator<GoldOfferDialog> {
  protected:
    plat::Ref<plat::Promise<>> OnPurchaseCompleted() override;
};

class SpecialOfferDialogMediator : public OfferDialogMediator<SpecialOfferDialog> {
  protected:
    plat::Ref<plat::Promise<>> OnPurchaseCompleted() override;
};

// Sells the permanent booster through an offer: the click waits for the booster service, the purchase is of the
// booster's type, and the reward switches the booster on (once: the grant has already done so).
class BoosterOfferDialogMediator : public OfferDialogMediator<BoosterOfferDialog> {
  public:
    plat::InjectOptional<IBoosterService> BoosterService;

    void OnRegister() override;
    void OnPurchaseClicked() override;

  protected:
    IAPType Type() const override { return IAPType::PermanentBooster; }
    void InitForStore(const kestrel::payments::ProductPtr& product) override;
    plat::Ref<plat::Promise<>> OnPurchaseCompleted() override;
};

// Sells a die: the info button shows the die's card over a hidden dialog, and a bought new die is claimed on that card
// before the dialog closes; bought shards fill the die's shard meter.
class DiceOfferDialogMediator : public OfferDialogMediator<DiceOfferDialog> {
  public:
    plat::InjectOptional<IDiceInfoDialog> DiceInfoDialog;
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
    plat::InjectOptional<IAvailableDice> AvailableDice;
    plat::InjectOptional<IDiceBuilder> DiceBuilder;
    plat::InjectOptional<DiceAvailabilitySignal> DiceAvailability;
    plat::InjectOptional<DiceShardsChangedSignal> DiceShardsChanged;

    // The die the card shows; empty until the first use.
    plat::Ref<IDiceView> InfoDice() const { return diceForInfo_; }

  protected:
    void AfterViewInit() override;
    void OnDestroy() override;
    plat::Ref<plat::Promise<>> OnPurchaseCompleted() override;

  private:
    void OnInfoClicked();
    void MakeInfoDice();
    void HideDialog(bool hidden);

    plat::Ref<IDiceView> diceForInfo_;
    std::string infoDiceName_;
    bool listeningForInfo_ = false;
};

// An offer's entry in the shop's special section: its title, its amounts, its price and the time it has left. A tap
// opens its dialog over the shop.
class BaseOfferListItem : public kestrel::engine::EngineComponent {
  public:
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<kestrel::payments::IStore> Store;
    plat::InjectOptional<IOfferLogicProvider> LogicProvider;
    plat::InjectOptional<IRunewardEngineAnalytics> EngineAnalytics;

    plat::Ref<plat::Text> priceLabel;
    plat::Ref<plat::Text> timerLabel;
    plat::Ref<plat::Button> button;
    plat::Ref<plat::Text> titleLabel;
    plat::Ref<plat::Text> wyrdlotsLabel;
    plat::Ref<plat::Text> diamondsLabel;
    plat::Ref<plat::Text> goldLabel;
    plat::Ref<plat::Text> shardsLabel;
    plat::Ref<plat::Image> icon;
    std::vector<plat::Ref<plat::GameObject>> stars;

    // Shows the instance, counting down with the counter to its end. The opener opens the offer's dialog.
    void Init(plat::Ref<IOfferInstance> instance, plat::Ref<kestrel::util::ICounter> counter,
              std::function<void(plat::Ref<IOfferInstance>)> opener);
    const plat::Ref<IOfferInstance>& Arg() const { return arg_; }
    std::shared_ptr<const IOfferContents> FixedContents;

  protected:
    void Awake() override;
    void OnDestroy() override;
    // After the item was filled for its instance; the kind adds its own.
    virtual void OnPostInit() {}

  private:
    void Fill();
    void OnPossiblyChanged();
    void OnExpired();
    void OnTime(const std::string& text);
    void Click();

    plat::Ref<IOfferInstance> arg_;
    plat::Ref<kestrel::util::ICounter> counter_;
    std::function<void(plat::Ref<IOfferInstance>)> opener_;
};

// The permanent booster's entry: the booster's regular price beside the offer's.
class BoosterOfferItem : public BaseOfferListItem {
  public:
    plat::InjectOptional<IBoosterService> BoosterService;

    plat::Ref<plat::Text> originalPriceLabel;

  protected:
    void OnPostInit() override;
};

// An offer's banner on the shop's menu entry: its title, amounts, the stars of a new die and the time left.
class IOfferShopBanner {
  public:
    virtual ~IOfferShopBanner() = default;
    virtual plat::GameObject& BannerObject() = 0;
    virtual void Init(const IOfferContents& contents, const std::string& title, ElementType element) = 0;
    virtual void SetRemainingTime(const std::string& text) = 0;
};

class OfferShopBanner : public kestrel::engine::EngineComponent, public IOfferShopBanner {
  public:
    plat::Ref<plat::Text> title;
    plat::Ref<plat::Text> remainingTime;
    plat::Ref<plat::Text> wyrdlots;
    plat::Ref<plat::Text> diamonds;
    plat::Ref<plat::Text> gold;
    plat::Ref<plat::Text> shards;
    plat::Ref<plat::GameObject> starsRoot;
    std::vector<plat::Ref<plat::GameObject>> stars;

    plat::GameObject& BannerObject() override { return GameObject(); }
    void Init(const IOfferContents& contents, const std::string& title, ElementType element) override;
    void SetRemainingTime(const std::string& text) override;
};

// The banner of a dice offer: the groups shown by the offer's kind and the die's element.
class DiceOfferShopBanner : public OfferShopBanner {
  public:
    std::vector<plat::Ref<plat::GameObject>> shardOfferObjects;
    std::vector<plat::Ref<plat::GameObject>> diceOfferObjects;
    std::vector<plat::Ref<plat::GameObject>> fireObjects;
    std::vector<plat::Ref<plat::GameObject>> waterObjects;
    std::vector<plat::Ref<plat::GameObject>> earthObjects;
    std::vector<plat::Ref<plat::GameObject>> airObjects;
    std::vector<plat::Ref<plat::GameObject>> misfortuneObjects;

    void Init(const IOfferContents& contents, const std::string& title, ElementType element) override;
};

// Makes and keeps the offers' pieces: one dialog per offer, pooled list items per offer and one banner per offer
// and die, from the templates the offer service names.
class IOfferPrefabProvider {
  public:
    virtual ~IOfferPrefabProvider() = default;
    // Throws for an offer without a dialog.
    virtual plat::Ref<IOfferDialog> GetDialog(const std::string& offerId) = 0;
    // Throws for an offer without a list item.
    virtual plat::Ref<BaseOfferListItem> GetListItem(const std::string& offerId) = 0;
    virtual void ReturnListItem(BaseOfferListItem& item) = 0;
    // Empty when no banner can be made for the offer and its die.
    virtual plat::Ref<OfferShopBanner> GetBanner(const IOfferInstance& instance, plat::Transform& parent) = 0;
};

class OfferPrefabProvider : public plat::Object, public IOfferPrefabProvider {
  public:
    OfferPrefabProvider(plat::Ref<kestrel::io::IResourceManager> resourceManager, plat::Ref<IOverlay> overlay,
                        plat::Ref<IOfferService> offerService, plat::Ref<IAvailableDice> availableDice,
                        plat::Ref<ILang> lang, std::function<void(plat::Object&)> injector);

    plat::Ref<IOfferDialog> GetDialog(const std::string& offerId) override;
    plat::Ref<BaseOfferListItem> GetListItem(const std::string& offerId) override;
    void ReturnListItem(BaseOfferListItem& item) override;
    plat::Ref<OfferShopBanner> GetBanner(const IOfferInstance& instance, plat::Transform& parent) override;

  private:
    struct DialogEntry {
        std::string id;
        OfferPrefabHandle handle;
        plat::Ref<IOfferDialog> instance;
    };
    struct ListItemEntry {
        std::string id;
        OfferPrefabHandle handle;
        std::vector<plat::Ref<BaseOfferListItem>> free;
        std::vector<plat::Ref<BaseOfferListItem>> instances;
    };
    struct BannerEntry {
        std::string id;
        std::string diceId;
        OfferPrefabHandle handle;
        plat::Ref<OfferShopBanner> instance;
    };

    void Fill();
    plat::Ref<plat::GameObject> Make(OfferPrefabHandle& handle, plat::Transform* parent, bool active);
    void InitBanner(OfferShopBanner& banner, const IOfferInstance& instance, ElementType element);

    plat::Ref<kestrel::io::IResourceManager> resourceManager;
    plat::Ref<IOverlay> overlay;
    plat::Ref<IOfferService> offerService;
    plat::Ref<IAvailableDice> availableDice;
    plat::Ref<ILang> lang;
    std::function<void(plat::Object&)> injector;
    std::vector<DialogEntry> dialogs;
    std::vector<ListItemEntry> listItems;
    std::vector<BannerEntry> banners;
};

}  // namespace Offers

using Offers::IOfferDialog;
using Offers::IOfferPrefabProvider;
using Offers::OfferDialogArgs;

}  // namespace Harrowdel
