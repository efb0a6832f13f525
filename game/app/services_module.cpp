/*
 * Binds the framework's and the game's services into the injection binder, one area per method,
 * and returns the module so that calls can be chained. Make names a class and the keys of its
 * dependencies, which are looked up when the instance is made. A service can therefore name one
 * bound further down or by another method, but the keys it needs have to be bound before it is
 * first requested. The areas lean on each other: the network uses the identifiers of BindCommon,
 * and the sync modes use its cipher or the game service of BindNetwork.
 */
#include "game/app/services_module.h"

#include "framework/backend/analytics/analytics.h"
#include "framework/backend/identity/authentication_service.h"
#include "framework/backend/identity/credentials.h"
#include "framework/backend/identity/external_login.h"
#include "framework/backend/identity/server_time.h"
#include "framework/backend/identity/updater_service.h"
#include "framework/backend/network/client.h"
#include "framework/backend/network/network_service.h"
#include "framework/backend/network/request_monitor.h"
#include "framework/backend/network/response_cache.h"
#include "framework/backend/network/streaming_assets_service.h"
#include "framework/backend/network/token_providers.h"
#include "framework/backend/network/web_request.h"
#include "framework/backend/platform/purchase_sync.h"
#include "framework/backend/platform/store.h"
#include "framework/core/app_state.h"
#include "framework/core/callback_queue.h"
#include "framework/core/coroutine_starter.h"
#include "framework/engine/engine_services.h"
#include "framework/io/resource_manager.h"
#include "game/data/bundle_loader.h"
#include "game/data/live_feature_configuration.h"
#include "game/data/live_feature_service.h"
#include "game/player/json_adapter.h"
#include "game/player/local/cipher_json.h"
#include "game/player/local/persistors.h"
#include "game/player/local/shared_credentials_auth.h"
#include "game/player/local/social_key_value_stores.h"
#include "game/player/player.h"
#include "game/player/sync/cloud_sync_storage.h"
#include "game/player/sync/combined_sync_storages.h"
#include "game/player/sync/file_location.h"
#include "game/player/sync/local_sync_storages.h"

namespace Harrowdel {

namespace net = kestrel::network;
namespace sync = kestrel::sync;
using kestrel::context::IAppState;
using kestrel::context::IRootCoroutineStarter;

ServicesModule& ServicesModule::BindCommon(bool enableEncryption, JsonImplementation jsonImplementation) {
    Bind<sync::IFileLocationProvider>(true).ToProvider(Make<sync::FileLocationProvider, net::IDatabaseIdProvider>());
    Bind<kestrel::analytics::IAnalyticsSettings>(true).To<kestrel::analytics::AnalyticsSettings>();
    Bind<net::IDatabaseIdProvider>(true).To<net::DatabaseIdProvider>();
    // One object answers to both keys, so the cipher below gets its password from the device id
    // provider.
    Bind<net::IDeviceIdProvider>(true).Bind<sync::json::ICipherPassword>().To<net::DeviceIdProvider>();
    Bind<kestrel::queue::ICallbackQueue>(true).ToProvider(Make<kestrel::queue::CallbackQueue, IRootCoroutineStarter>());
    // The JSON implementation is not an engine object: its one instance is made here and handed out by value.
    Bind<std::shared_ptr<IJson>>(true).ToValue(jsonImplementation());
    // CipherJson is bound in this branch alone. SyncMode::SyncLocal asks for it and so needs
    // encryption on; the validated local storage asks for ICipher, which both branches bind.
    if (enableEncryption) {
        // The enciphering JSON is the cipher itself, under both keys.
        plat::InjectionBinder* binder = &Binder();
        // The lambda holds the binder's address and not the module, so the binder has to outlive
        // it, while the module need not.
        Bind<sync::json::ICipher>(true).Bind<sync::json::CipherJson>().ToProvider([binder] {
            return plat::New<sync::json::CipherJson>(binder->GetInstance<sync::json::ICipherPassword>(),
                                                     binder->GetInstance<std::vector<std::string>>(),
                                                     binder->GetInstance<std::shared_ptr<IJson>>());
        });
    } else {
        // Keeps ICipher available, so a storage that takes one needs no case of its own for
        // encryption being off.
        Bind<sync::json::ICipher>(true).To<sync::json::DummyCipher>();
    }
    return *this;
}

ServicesModule& ServicesModule::BindNetwork(bool offline, bool sharedCredentials) {
    Bind<net::IResponseCache>(true).To<net::InMemoryResponseCache>();
    // Every request gets a creator and a client of its own.
    Bind<net::IRequestCreator>(false).To<net::RequestCreator>();
    // Each client gets a creator of its own but the shared monitor and response cache, so a
    // response kept for one client is at hand for another.
    Bind<net::IClient>(false).ToProvider(Make<net::Client, IRootCoroutineStarter, net::INetworkRequestMonitor,
                                              net::IRequestCreator, net::IResponseCache>());
    Bind<net::INetworkRequestMonitor>(true).ToProvider(Make<net::RequestMonitor, net::INetworkErrorHandler>());
    Bind<net::IBasicNetworkService>(true).ToProvider(Make<net::BasicNetworkService, net::IClient>());
    Bind<net::IVellumService>(true).ToProvider(
        Make<net::VellumService, net::IVellumSettings, net::IClient, net::IAccessTokenProvider>());
    Bind<net::IGameService>(true).ToProvider(
        Make<net::GameService, net::IGameServerSettings, net::IClient, net::IAccessTokenProvider>());
    Bind<net::INetworkErrorHandler>(true).To<net::DefaultNetworkErrorHandler>();
    Bind<net::IServerTime>(true).ToProvider(Make<net::ServerTime, kestrel::engine::ITime>());
    // Offline, the updater stands on the server time alone; online it also takes the Vellum
    // service and its settings.
    if (offline)
        Bind<net::IUpdaterService>(true).ToProvider(Make<net::LocalUpdaterService, net::IServerTime>());
    else
        Bind<net::IUpdaterService>(true).ToProvider(
            Make<net::RemoteUpdaterService, net::IServerTime, net::IVellumService, net::IVellumSettings>());
    // One instance serves the network services and the authentication service; with separate ones,
    // a token set by the login would not reach the requests.
    Bind<net::IAccessTokenProvider>(true).To<net::AccessTokenProvider>();
    Bind<net::IAuthDataPersistor>(true).ToProvider(Make<net::AuthDataPersistor, net::IUserDataPersistor>());
    Bind<net::IUserDataPersistor>(true).ToProvider([] { return plat::New<net::UserDataPersistor>(); });
    // The external logins register themselves with one provider, whatever the table's switches.
    Binder()
        .Bind<net::IExternalLoginServiceProvider>()
        .Bind<net::IExternalLoginServiceRegister>()
        .To<net::DefaultExternalLoginServiceProvider>()
        .ToSingleton()
        .CrossContext();
    // Both branches bind IAuthenticationService, but to different classes. The shared one takes
    // the logged-in key-value store and the device id, where the other takes the external logins
    // and the app state.
    if (sharedCredentials) {
        Bind<kestrel::persistence::IGoogleApiWrapper>(true).ToProvider([binder = &Binder()] {
            return plat::New<kestrel::persistence::GoogleApiWrapper>(
                binder->GetInstance<kestrel::queue::ICallbackQueue>());
        });
        Bind<kestrel::persistence::ILoggedInKeyValueStore>(true).ToProvider(
            Make<kestrel::persistence::GoogleKeyValueStore, kestrel::persistence::IGoogleApiWrapper>());
        // The second key leads to the same object and is bound in this branch alone, so whoever
        // asks for it has to allow for its absence.
        Bind<net::IAuthenticationService>(true).Bind<net::ISharedCredentialsAuthenticationService>().ToProvider(
            Make<net::SharedCredentialsAuthenticationService, net::IVellumService, net::IVellumSettings,
                 net::IAuthDataPersistor, kestrel::persistence::ILoggedInKeyValueStore, net::IDatabaseIdProvider,
                 net::IDeviceIdProvider, net::IAccessTokenProvider, net::IUpdaterService>());
    } else {
        Bind<net::IAuthenticationService>(true).ToProvider(
            Make<net::AuthenticationService, net::IVellumService, net::IVellumSettings, net::IAuthDataPersistor,
                 net::IExternalLoginServiceProvider, net::IDatabaseIdProvider, net::IAccessTokenProvider,
                 net::IUpdaterService, IAppState>());
    }
    return *this;
}

ServicesModule& ServicesModule::BindSync(SyncMode mode) {
    namespace storage = sync::storage;
    // Bound in every mode, though just the storages of SyncLocalValidated and SyncOnline take it.
    Bind<sync::ISyncableValidator>(true).To<sync::SyncableValidator>();
    // Each case binds ISyncService. A new mode needs a case that does so too, as there is no
    // default to fall back on.
    switch (mode) {
        case SyncMode::InMemory:
            Bind<sync::ISyncService>(true).To<storage::InMemorySyncStorage>();
            break;
        case SyncMode::SyncLocal:
            Bind<sync::ISyncService>(true).ToProvider(Make<storage::LocalSyncStorage, sync::json::CipherJson>());
            break;
        case SyncMode::SyncLocalValidated:
            // The local storage is the whole service in this mode, so one object stands behind the
            // general key and both local ones.
            Bind<sync::ISyncService>(true)
                .Bind<sync::ILocalSyncService>()
                .Bind<sync::ILocalValidatedSyncService>()
                .ToProvider(Make<storage::LocalValidatedSyncStorage, sync::json::ICipher, sync::ISyncableValidator>());
            break;
        case SyncMode::SyncOnline:
            // Two separate storages, each under its own keys; ISyncService is left to the hybrid,
            // which joins them.
            Bind<sync::IOnlineSyncService>(true).Bind<sync::IOnlineValidatedSyncService>().ToProvider(
                Make<storage::CloudValidatedSyncStorage, net::IGameService, sync::ISyncableValidator>());
            Bind<sync::ILocalSyncService>(true).Bind<sync::ILocalValidatedSyncService>().ToProvider(
                Make<storage::LocalValidatedSyncStorage, sync::json::ICipher, sync::ISyncableValidator>());
            // Takes the validated interfaces of both halves. The local half stays reachable by
            // itself under ILocalSyncService, as the same instance that the hybrid uses.
            Bind<sync::ISyncService>(true).ToProvider(
                Make<storage::HybridSyncStorage, sync::IOnlineValidatedSyncService,
                     sync::ILocalValidatedSyncService>());
            break;
        case SyncMode::SyncAlwaysOnline:
            // Needs BindNetwork for the game service; no local storage is bound in this mode.
            Bind<sync::ISyncService>(true).ToProvider(Make<storage::CloudSyncStorage, net::IGameService>());
            break;
    }
    return *this;
}

ServicesModule& ServicesModule::BindSocial(bool useMock) {
    // This platform has no Facebook login, so there is nothing for the online social services to stand on: the app
    // root binds the offline social media service, connector and friend data instead (BindOfflineSocial). Where
    // that login exists, ISocialMediaConnector, the friend data provider and cache, the Facebook client or the mock
    // friend provider (with useMock), its key-value store and the friend images would be bound here.
    (void)useMock;
    return *this;
}

ServicesModule& ServicesModule::BindLivefeatures(bool) {
    namespace lf = kestrel::livefeature;
    Bind<net::IStreamingAssetsService>(true).ToProvider(Make<net::StreamingAssetsService, IRootCoroutineStarter>());
    Bind<lf::IBundleLoader>(true).To<lf::BundleLoader>();
    // Uses the IJson instance of BindCommon and not CipherJson, so it works the same with
    // encryption on or off.
    Bind<kestrel::persistence::IPersistor<lf::LiveFeatureConfiguration>>(true).ToProvider([binder = &Binder()] {
        return plat::New<kestrel::persistence::JsonFilePersistor<lf::LiveFeatureConfiguration>>(
            binder->GetInstance<std::shared_ptr<IJson>>());
    });
    Bind<lf::ILiveFeatureService>(true).ToProvider(
        Make<lf::LiveFeatureService, lf::IBundleLoader, kestrel::io::IRootResourceManager>());
    return *this;
}

ServicesModule& ServicesModule::BindAnalytics() {
    // Analytics gets the promise of its flags and not the flags, so it can be made before they are
    // known.
    Bind<kestrel::analytics::IAnalytics>(true).ToProvider(
        Make<kestrel::analytics::Analytics, plat::Promise<plat::Ref<kestrel::analytics::IAnalyticsFlags>>>());
    return *this;
}

ServicesModule& ServicesModule::BindStore() {
    namespace pay = kestrel::payments;
    Bind<pay::IStore>(true).To<pay::DummyStore>();
    // The service depends on the IPurchaseSync of Player, which this module does not bind; that
    // key has to be bound before the service is asked for.
    Bind<pay::IPurchaseSyncService<Player>>(true).ToProvider(
        Make<pay::PurchaseSyncService<Player>, pay::IPurchaseSync<Player>>());
    return *this;
}

}  // namespace Harrowdel
