/*
 * Binds the offers into a game context: the logic provider, the offer service, the prefab provider
 * and a mediator for each dialog kind. The providers look up their dependencies through the
 * context's binder when they run, and the prefab provider asks for the offer service, so making
 * the first also makes the second. The service is built, given its reporting and its dice signals,
 * and then waits for player and configuration before it starts. Dependencies fetched through
 * Optional may be unbound; the others are requested directly.
 */
#include "game/shop/offers/screens/offer_bindings.h"

#include "game/dialogs/overlay.h"
#include "game/dice/dice_signals.h"
#include "game/player/sync/player_loader.h"
#include "game/shop/offers/offer_logics.h"
#include "game/shop/offers/screens/offer_dialogs.h"
#include "platform/scene/engine.h"

namespace Harrowdel {

namespace {

using namespace Offers;

// Asks for the binding before the instance, so that a context without T yields an empty reference
// the caller can test.
template <class T>
plat::Ref<T> Optional(kestrel::context::GameContext& context) {
    return context.Injection().HasBinding<T>() ? context.Injection().GetInstance<T>() : plat::Ref<T>();
}

// The service starts once the record, the configuration, the dice catalogue and the boosters are there.
void StartWhenReady(kestrel::context::GameContext& context, const plat::Ref<OfferService>& service) {
    // The player and the offer configuration are required. Both promises are also captured by the
    // handler below, which reads their results once the combined wait is over.
    auto player = context.Injection().GetInstance<SyncablePlayerPromise>();
    auto feature = context.Injection().GetInstance<plat::Promise<plat::Ref<IOfferFeature>>>();
    std::vector<plat::Ref<plat::Promise<>>> waits{kestrel::promise::PromiseUtil::Done(player),
                                                  kestrel::promise::PromiseUtil::Done(feature)};
    // Dice and boosters join the wait when they are bound; a context without them starts on the
    // first two alone.
    if (auto dice = Optional<IAvailableDice>(context)) waits.push_back(dice->Ready());
    if (auto boosters = Optional<IBoosterService>(context)) waits.push_back(boosters->Ready());
    OfferService* raw = service.Get();
    auto all = kestrel::promise::PromiseUtil::All(waits);
    // The result of each promise is a tuple, hence the get of element 0. When the synced player
    // holds no record the handler returns and the service stays unstarted.
    all->Then(raw, [raw, player, feature] {
        const auto& record = std::get<0>(player->Result())->Data();
        if (!record) return;
        raw->Start(*record, std::get<0>(feature->Result()));
    });
    all->Fail(raw, [raw](const plat::Error& error) { raw->FailToStart(error); });
}

}  // namespace

// The providers capture plain pointers to the context and its binder, so both must outlive
// whatever is bound here.
void BindOffers(kestrel::context::GameContext& context) {
    plat::InjectionBinder* binder = &context.Injection();
    context.Bind<IOfferLogicProvider>()
        .ToProvider([binder] {
            return plat::New<OfferLogicProvider>(binder->GetInstance<kestrel::io::IRootResourceManager>(),
                                                 binder->GetInstance<plat::Promise<plat::Ref<IOfferFeature>>>(),
                                                 [binder](plat::Object& logic) { binder->Inject(logic); });
        })
        .ToSingleton();
    kestrel::context::GameContext* owner = &context;
    context.Bind<IOfferService>()
        .ToProvider([owner, binder] {
            auto serverTime = binder->GetInstance<kestrel::network::IServerTime>();
            auto logics = binder->GetInstance<IOfferLogicProvider>();
            auto record = binder->GetInstance<kestrel::sync::ISyncable<Player>>();
            // The service takes its collaborators as plain references and functions. The frame
            // counter falls back to 0 where no engine exists, and saving goes through the captured
            // player record.
            auto service = plat::New<OfferService>(
                *serverTime, *logics,
                [] { return plat::Engine::Exists() ? plat::Engine::Current().Time().FrameCount() : 0; },
                [record] { record->SaveNow(nullptr); });
            // The constructor received bare references to the clock and the logic provider;
            // holding both here ties their lifetime to the service.
            service->Hold({plat::Ref<plat::Object>(plat::AsObject(serverTime.Get())),
                           plat::Ref<plat::Object>(plat::AsObject(logics.Get()))});
            service->SetReporting(Optional<kestrel::analytics::IAnalytics>(*owner),
                                  Optional<IRunewardEngineAnalytics>(*owner), Optional<ILocalDeviceData>(*owner));
            // A die that changed may change what an offer shows, or whether it still fits.
            OfferService* raw = service.Get();
            // The three signals carry different arguments, which are dropped: whatever changed
            // about a die, all offers are notified.
            if (auto shards = Optional<DiceShardsChangedSignal>(*owner))
                shards->AddListener(raw, [raw] { raw->NotifyAll(); });
            if (auto evolution = Optional<DiceEvolutionChangedSignal>(*owner))
                evolution->AddListener(raw, [raw](std::string) { raw->NotifyAll(); });
            if (auto available = Optional<DiceAvailabilitySignal>(*owner))
                available->AddListener(raw, [raw](std::string, bool) { raw->NotifyAll(); });
            // Comes last, so that reporting and listeners are in place whenever the waits
            // complete.
            StartWhenReady(*owner, service);
            return service;
        })
        .ToSingleton();
    context.Bind<IOfferPrefabProvider>()
        .ToProvider([owner, binder] {
            return plat::New<OfferPrefabProvider>(Optional<kestrel::io::IResourceManager>(*owner),
                                                  Optional<IOverlay>(*owner), binder->GetInstance<IOfferService>(),
                                                  Optional<IAvailableDice>(*owner), Optional<ILang>(*owner),
                                                  [binder](plat::Object& made) { binder->Inject(made); });
        })
        .ToSingleton();
    context.Mediation().Bind<GoldOfferDialog>().To<GoldOfferDialogMediator>();
    context.Mediation().Bind<SpecialOfferDialog>().To<SpecialOfferDialogMediator>();
    context.Mediation().Bind<BoosterOfferDialog>().To<BoosterOfferDialogMediator>();
    context.Mediation().Bind<DiceOfferDialog>().To<DiceOfferDialogMediator>();
}

}  // namespace Harrowdel
