#include "game/shop/bindings/shop_bindings.h"

#include "framework/backend/analytics/engine_analytics.h"
#include "framework/backend/identity/authentication_service.h"
#include "framework/backend/identity/server_time.h"
#include "framework/backend/platform/one_sdk_store.h"
#include "framework/backend/platform/payment_sync.h"
#include "framework/backend/platform/video_ads.h"
#include "framework/engine/audio_player.h"
#include "framework/engine/loading_overlay.h"
#include "game/data/feature_records.h"
#include "game/data/meta_settings.h"
#include "game/data/shop_catalogue.h"
#include "game/localization/lang_base.h"
#include "game/player/sync/player_loader.h"
#include "game/shop/boosters/ads_service.h"
#include "game/shop/boosters/booster_service.h"
#include "game/shop/purchase/purchase_handler.h"
#include "game/shop/purchase/spending_tracker.h"
#include "game/social/social_service.h"

namespace Harrowdel {

namespace {

template <class T>
using FeaturePromise = plat::Promise<plat::Ref<T>>;

// The channel part of the purchase catalogue's products, as the channel store reads it.
class CatalogueChannelInfo : public plat::Object, public OneSDK::IOneSDKCatalog {
  public:
    explicit CatalogueChannelInfo(plat::Ref<IIAPCatalogFeature> catalogue) : catalogue_(std::move(catalogue)) {}
    std::optional<OneSDK::OneSDKProductInfo> FindOneSDKInfo(const std::string& ingameId) const override {
        std::shared_ptr<IAPInfo> info = catalogue_->FindProductInfo(ingameId);
        if (!info) return std::nullopt;
        const OneSDKProductInfo& channel = info->OneSDKInfo();
        return OneSDK::OneSDKProductInfo{channel.Id(), channel.PriceInRMB(), channel.Name(), channel.Description()};
    }

  private:
    plat::Ref<IIAPCatalogFeature> catalogue_;
};

template <class T>
plat::Ref<T> Optional(plat::InjectionBinder& binder) {
    return binder.HasBinding<T>() ? binder.GetInstance<T>() : plat::Ref<T>();
}

}  // namespace

void BindPurchases(plat::InjectionBinder& binder) {
    plat::InjectionBinder* root = &binder;
    binder.Bind<kestrel::payments::IStore>()
        .ToProvider([root] {
            auto playerId = root->GetInstance<kestrel::network::IAuthenticationService>()->Id();
            auto catalogue = plat::MakePromise<plat::Ref<OneSDK::IOneSDKCatalog>>();
            auto feature = root->GetInstance<FeaturePromise<IIAPCatalogFeature>>();
            feature->Then(catalogue.Get(), [raw = catalogue.Get()](const plat::Ref<IIAPCatalogFeature>& value) {
                raw->Resolve(plat::Ref<OneSDK::IOneSDKCatalog>(plat::New<CatalogueChannelInfo>(value)));
            });
            feature->Fail(catalogue.Get(),
                          [raw = catalogue.Get()](const plat::Error& error) { raw->ReportFail(error); });
            return plat::New<OneSDK::OneSDKStore>(Optional<IRunewardEngineAnalytics>(*root), playerId, catalogue,
                                                  root->GetInstance<IGameServer>());
        })
        .ToSingleton()
        .CrossContext();
    binder.Bind<kestrel::payments::IPurchaseSyncService<Player>>()
        .ToProvider([root] {
            plat::Ref<kestrel::payments::IPurchaseSync<Player>> transport =
                plat::New<PaymentSync<Player>>(root->GetInstance<IGameServer>());
            return plat::New<OneSDK::OneSDKPurchaseSyncService<Player>>(transport);
        })
        .ToSingleton()
        .CrossContext();
    binder.Bind<ISpendingTracker>()
        .ToProvider([root] {
            return plat::New<SpendingTracker>(root->GetInstance<kestrel::network::IServerTime>(),
                                              root->GetInstance<SyncablePlayerPromise>(),
                                              root->GetInstance<FeaturePromise<IIAPCatalogFeature>>());
        })
        .ToSingleton()
        .CrossContext();
    binder.Bind<IPurchaseHandler>()
        .ToProvider([root] {
            return plat::New<PurchaseHandler>(
                Optional<ILoadingOverlay>(*root), Optional<IAppResumeController>(*root),
                root->GetInstance<kestrel::payments::IStore>(), Optional<kestrel::analytics::IAnalytics>(*root),
                root->GetInstance<kestrel::context::IRootCoroutineStarter>(), Optional<kestrel::ILangBase>(*root),
                root->GetInstance<kestrel::sync::ISyncable<Player>>(),
                root->GetInstance<kestrel::payments::IPurchaseSyncService<Player>>(),
                Optional<IRunewardEngineAnalytics>(*root), root->GetInstance<ISpendingTracker>(),
                Optional<ISocialService>(*root));
        })
        .ToSingleton()
        .CrossContext();
}

void BindBoosters(plat::InjectionBinder& binder) {
    plat::InjectionBinder* root = &binder;
    binder.Bind<IBoosterService>()
        .ToProvider([root] {
            return plat::New<BoosterService>(root->GetInstance<kestrel::network::IServerTime>(),
                                             root->GetInstance<FeaturePromise<IBoosterFeature>>(),
                                             root->GetInstance<SyncablePlayerPromise>(),
                                             root->GetInstance<FeaturePromise<IMetaSettings>>());
        })
        .ToSingleton()
        .CrossContext();
}

void BindAdsService(plat::InjectionBinder& binder) {
    plat::InjectionBinder* root = &binder;
    binder.Bind<AdsService>()
        .Bind<IAdsService>()
        .Bind<kestrel::ads::IVideoAds>()
        .ToProvider([root] {
            auto ads =
                plat::New<AdsService>(Optional<IAppResumeController>(*root), root->GetInstance<IBoosterService>(),
                                      Optional<kestrel::audio::IAudioPlayer>(*root));
            ads->Init(plat::New<OneSDK::OneSDKAdsImpl>());
            return ads;
        })
        .ToSingleton()
        .CrossContext();
}

void InitializeStore(plat::InjectionBinder& binder) {
    if (!binder.HasBinding<kestrel::payments::IStore>()) return;
    plat::Ref<kestrel::payments::IStore> store = binder.GetInstance<kestrel::payments::IStore>();
    auto feature = binder.GetInstance<FeaturePromise<IIAPCatalogFeature>>();
    feature->Then(feature.Get(), [store](const plat::Ref<IIAPCatalogFeature>& catalogue) {
        std::vector<kestrel::payments::IdMapping> mapping;
        for (const IdMapping& entry : catalogue->IdMappings()) mapping.push_back({entry.ingameId, entry.storeId});
        store->Init(mapping, true);
    });
}

}  // namespace Harrowdel
