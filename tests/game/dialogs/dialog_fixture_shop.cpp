// The fixture's shop: a player short of energy and diamonds with the records the shop dialogs read, the boosters on
// sale, and the shop and purchase dialogs.
#include "dialog_fixture.h"

#include "framework/core/coroutine_starter.h"
#include "game/app/meta/purchase_bindings.h"
#include "game/data/episode_list.h"
#include "game/data/feature_records.h"
#include "game/data/shop_catalogue.h"
#include "game/player/inventory.h"
#include "game/player/sync/combined_sync_storages.h"
#include "game/shop/boosters/booster_dialogs.h"
#include "game/shop/boosters/booster_service.h"
#include "game/shop/currency/hard_currency_shop.h"
#include "game/shop/currency/shop_bindings.h"
#include "game/shop/energy/energy_shop.h"
#include "game/shop/missing_resources_dialog.h"
#include "game/shop/offers/screens/offer_dialogs.h"
#include "game/shop/purchase/pending_purchase_dialog.h"
#include "game/shop/purchase/purchase_handler.h"
#include "game/timed/bulletin/bulletin_board.h"
#include "game/timed/calendar/calendar_dialog.h"
#include "platform/core/resolved_promise.h"

namespace Harrowdel::testing {

namespace {
// The calendar's amounts as given, and a die for its shards.
struct CalendarAmounts : plat::Object, IRewardService {
    int GetAmount(RewardType, int baseAmount, bool) const override { return baseAmount; }
    int GetQuestAmount(RewardType, int baseAmount, bool) const override { return baseAmount; }
    // Already resolved, so a caller that waits for readiness can go on without a frame passing.
    plat::Ref<plat::Promise<>> Ready() const override { return plat::ResolvedPromise(); }
    // The handle is not looked at, so a null one gets the same name. The shard day in the week
    // below carries only a type and an amount, and no die.
    std::optional<std::string> GetRewardDice(const IDiceHandle*, bool) const override { return "Phoenix"; }
};

// Callers name T themselves, as in ResolvedWith<ICalendarFeature>(calendarFeature). The argument
// then converts to the interface's Ref; deduced from the argument, T would be the concrete class
// and the promise a different type from the one the service takes.
template <class T>
plat::Ref<plat::Promise<plat::Ref<T>>> ResolvedWith(plat::Ref<T> value) {
    auto promise = plat::MakePromise<plat::Ref<T>>();
    promise->Resolve(value);
    return promise;
}
}  // namespace

// Services go into the injector first, then the dialogs that draw on them. Most dialogs are bound
// as interface, view, mediator and proxy with a template path; the three offer dialogs get only
// their mediator here.
void DialogsContext::BindShopDialogs() {
    BindShopServices();
    dialogs.BindDialog<IEnergyShopDialog, EnergyShopDialog, EnergyShopDialogMediator, EnergyShopDialogProxy>(
        "Dialogs/Shop/EnergyShopDialog");
    dialogs.BindDialog<IMissingResourcesDialog, MissingResourcesDialog, MissingResourcesDialogMediator,
                       MissingResourcesDialogProxy>("Dialogs/Shop/MissingResourcesDialog");
    BindHardCurrencyShop(*this, dialogs);
    BindPurchaseDialogs(dialogs);
    dialogs.BindDialog<ICalendarDialog, CalendarDialog, CalendarDialogMediator, CalendarDialogProxy>(
        "Dialogs/Meta/CalendarDialog");
    Mediation().Bind<Offers::GoldOfferDialog>().To<Offers::GoldOfferDialogMediator>();
    Mediation().Bind<Offers::SpecialOfferDialog>().To<Offers::SpecialOfferDialogMediator>();
    Mediation().Bind<Offers::DiceOfferDialog>().To<Offers::DiceOfferDialogMediator>();
    dialogs.BindDialog<IBulletinDialog, BulletinDialog, BulletinDialogMediator, BulletinDialogProxy>(
        "Dialogs/Bulletin/BulletinDialog");
}

// Expects an initialized record, since it writes progress through Data(), and a root coroutine
// starter already bound, since the purchase handler asks the injector for it.
void DialogsContext::BindBoosters(const plat::Ref<kestrel::sync::ISyncable<Player>>& player,
                                  const plat::Ref<kestrel::network::IServerTime>& clock) {
    namespace payments = kestrel::payments;
    // A static call made before the store exists, so it acts on state the class shares and not on
    // the new instance.
    payments::DummyStore::Reset();
    auto store = plat::New<payments::DummyStore>();
    // The ids must stay the same as the two ingameId values set on the feature below; change one
    // alone and the feature names a product this store does not list.
    store->SetProducts(
        {std::make_shared<payments::Product>("booster_7d", "7-Day Booster", "18 RMB", 18, "CNY", true),
         std::make_shared<payments::Product>("permanent_booster", "Forever Booster", "98 RMB", 98, "CNY", true)});
    auto feature = plat::New<BoosterFeature>();
    feature->product = std::make_shared<IAPInfo>();
    feature->product->ingameId = "booster_7d";
    feature->permaBoostProduct = std::make_shared<IAPInfo>();
    feature->permaBoostProduct->ingameId = "permanent_booster";
    auto meta = plat::New<MetaSettingsFeature>();
    meta->calendarLevel = ProgressRequirement{6, ProgressionMode::Normal};
    // At 10 in Normal the player is past the 6 that calendarLevel asks for; a value under 6 would
    // leave that requirement unmet.
    player->Data()->progression.SetProgress(ProgressionMode::Normal, 10);
    auto featurePromise = plat::MakePromise<plat::Ref<IBoosterFeature>>();
    auto playerPromise = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
    auto metaPromise = plat::MakePromise<plat::Ref<IMetaSettings>>();
    // Built while its three inputs are still pending; they are resolved straight afterwards,
    // feature first, then player, then settings. An input left unresolved would keep whatever
    // waits for it pending.
    auto boosters = plat::New<BoosterService>(clock, featurePromise, playerPromise, metaPromise);
    featurePromise->Resolve(plat::Ref<IBoosterFeature>(feature));
    playerPromise->Resolve(player);
    metaPromise->Resolve(plat::Ref<IMetaSettings>(meta));
    Injection().Bind<payments::IStore>().ToValue(plat::Ref<payments::IStore>(store));
    Injection().Bind<IBoosterService>().ToValue(plat::Ref<IBoosterService>(boosters));
    // Shares the store bound above and the one player record. Its null arguments are collaborators
    // the fixture does not supply, so a test that needs one of them has to pass it here.
    Injection().Bind<IPurchaseHandler>().ToValue(plat::Ref<IPurchaseHandler>(plat::New<PurchaseHandler>(
        nullptr, nullptr, store, nullptr, Injection().GetInstance<kestrel::context::IRootCoroutineStarter>(), lang,
        player, nullptr, nullptr, nullptr, nullptr)));
}

// Builds one player record and hands that same object to the inventory, the boosters, the calendar
// and the modifications, so a change made through one is seen by the others. ITime must be bound
// before the call.
void DialogsContext::BindShopServices() {
    // The record saves into memory, from a starter of its own.
    shopServices = plat::GameObject::Create("ShopServices");
    Injection().Bind<kestrel::context::IRootCoroutineStarter>().ToValue(
        plat::Ref<kestrel::context::IRootCoroutineStarter>(
            shopServices->AddComponent<kestrel::context::CoroutineStarter>()));
    Injection().Bind<kestrel::sync::ISyncService>().ToValue(
        plat::Ref<kestrel::sync::ISyncService>(plat::New<kestrel::sync::storage::InMemorySyncStorage>()));
    auto player = plat::New<kestrel::sync::Syncable<Player>>();
    // Gives the record its Player; the writes through Data() below depend on it.
    player->Initialize(std::make_shared<Player>());
    player->Data()->energy = 3;
    // Neither amount reaches the refill price of 60 set below, and energy stands at 3 where the
    // only level allows 30.
    player->Data()->resources = GameResources(30, 2);
    auto levels = plat::New<PlayerLevelsFeature>();
    levels->levels.emplace_back().SetMaxEnergy(30);
    auto synced = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
    auto levelsPromise = plat::MakePromise<plat::Ref<PlayerLevelsFeature>>();
    auto clock = plat::New<kestrel::network::ServerTime>(Injection().GetInstance<kestrel::engine::ITime>());
    // Takes both promises unresolved; the next two lines deliver the record and the levels.
    auto inventory = plat::New<InventoryController>(synced, levelsPromise, clock, nullptr);
    synced->Resolve(plat::Ref<kestrel::sync::ISyncable<Player>>(player));
    levelsPromise->Resolve(levels);
    auto energy = plat::New<EnergySettings>();
    energy->refillPrice = 60;
    auto noEpisodes = plat::MakePromise<std::vector<EpisodeRef>>();
    // Resolved with an empty list, so the episode list has an answer with no episodes instead of
    // waiting for one.
    noEpisodes->Resolve(std::vector<EpisodeRef>{});
    auto prices = plat::New<HardCurrencyShopFeature>();
    prices->shopPacks.push_back(DiamondPack{nullptr, 60, 60, 60, 0, "DiamondPackage1"});
    Injection().Bind<kestrel::sync::ISyncable<Player>>().ToValue(plat::Ref<kestrel::sync::ISyncable<Player>>(player));
    Injection().Bind<IInventoryController>().ToValue(plat::Ref<IInventoryController>(inventory));
    Injection().Bind<IPlayerLevelsFeature>().ToValue(plat::Ref<IPlayerLevelsFeature>(levels));
    Injection().Bind<IEnergySettings>().ToValue(plat::Ref<IEnergySettings>(energy));
    Injection().Bind<IEpisodeList>().ToValue(plat::Ref<IEpisodeList>(plat::New<EpisodeList>(noEpisodes, nullptr)));
    Injection().Bind<IHardCurrencyPriceSettings>().ToValue(plat::Ref<IHardCurrencyPriceSettings>(prices));
    // One shared instance, so that whoever dispatches it and whoever listens hold the same signal.
    Injection().Bind<EnergyChangedSignal>().ToSingleton();
    // Has to come after the coroutine starter is bound and before the calendar service, which
    // fetches IBoosterService from the injector.
    BindBoosters(player, clock);
    // A week of rewards, the first day taken.
    auto week = plat::New<Calendar>();
    // Only the first entry spells out std::pair; the loop takes its element type from it, and the
    // bare braces after it convert to that type.
    for (auto [type, amount] : {std::pair{RewardType::Gold, 100},
                                {RewardType::Energy, 10},
                                {RewardType::Diamond, 5},
                                {RewardType::Gold, 250},
                                {RewardType::Shard, 5},
                                {RewardType::Diamond, 10},
                                {RewardType::Wyrdlot, 1}}) {
        DailyReward& reward = week->rewards.emplace_back();
        reward.rewardType = type;
        reward.amount = amount;
    }
    auto calendarFeature = plat::New<CalendarFeature>();
    calendarFeature->defaultCalendar = week;
    // With one reward counted, index 1 of the week is next: Energy, 10. The time of collection
    // comes from the same clock the calendar service is given, so both measure the day alike.
    player->Data()->dailyReward.CollectedCount = 1;
    player->Data()->dailyReward.Collected = clock->CurrentMillis();
    // The provider yields an empty Ref each time it is asked, so there is no resource container
    // behind these modifications.
    auto modifications = plat::New<PlayerModificationController>(
        plat::Ref<IInventoryController>(inventory),
        plat::Provider<IResourceContainer>([] { return plat::Ref<IResourceContainer>(); }),
        ResolvedWith<kestrel::sync::ISyncable<Player>>(plat::Ref<kestrel::sync::ISyncable<Player>>(player)));
    // Unlike the inventory and the boosters, this service gets promises that are resolved before
    // it is constructed.
    Injection().Bind<ICalendarService>().ToValue(plat::Ref<ICalendarService>(plat::New<ProgressCalendarService>(
        ResolvedWith<ICalendarFeature>(calendarFeature), ResolvedWith<kestrel::network::IServerTime>(clock),
        ResolvedWith<kestrel::sync::ISyncable<Player>>(plat::Ref<kestrel::sync::ISyncable<Player>>(player)),
        plat::New<CalendarAmounts>(), Injection().GetInstance<IBoosterService>(), modifications,
        plat::New<kestrel::util::CountdownService>())));
}

}  // namespace Harrowdel::testing
