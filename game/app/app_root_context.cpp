/*
 * Builds the object graph of the whole application by mapping interfaces to values, singletons and
 * providers that other contexts can share. DoMapBindings runs the Bind groups in a fixed order,
 * and the set-up stored by Configure supplies the assets, the preferences file, the mixer and the
 * server address. A provider runs when its service is asked for, so it may name services of later
 * groups, while a GetInstance made during binding needs its whole chain bound already. Live
 * features come in two steps: their promises are bound at once, their records follow when the
 * service delivers them. GameSettings::Online chooses between server-backed services and their
 * offline counterparts.
 */
#include "game/app/app_root_context.h"

#include <type_traits>

#include "game/tutorials/tutorial.h"

#include "framework/backend/analytics/analytics.h"
#include "framework/backend/analytics/engine_analytics.h"
#include "framework/backend/identity/authentication_service.h"
#include "framework/backend/identity/credentials.h"
#include "framework/backend/identity/external_login_services.h"
#include "framework/backend/identity/offline_services.h"
#include "framework/backend/identity/refresh_access_token.h"
#include "framework/backend/identity/server_time.h"
#include "framework/backend/identity/updater_service.h"
#include "framework/backend/network/client.h"
#include "framework/backend/network/game_server.h"
#include "framework/backend/network/network_service.h"
#include "framework/backend/network/request_monitor.h"
#include "framework/backend/network/response_cache.h"
#include "framework/backend/network/streaming_assets_service.h"
#include "framework/backend/network/token_providers.h"
#include "framework/backend/network/web_request.h"
#include "framework/backend/platform/integration.h"
#include "framework/backend/platform/one_sdk_login_bridge.h"
#include "framework/core/coroutine_starter.h"
#include "framework/core/log.h"
#include "framework/core/promise_util.h"
#include "framework/engine/audio_player.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/engine_wrappers_module.h"
#include "framework/engine/level_loader.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/music.h"
#include "framework/engine/music_settings.h"
#include "framework/engine/resource_assets.h"
#include "framework/engine/target_framerate.h"
#include "framework/engine/toast_view.h"
#include "framework/io/text_asset.h"
#include "framework/util/countdown.h"
#include "framework/util/random.h"
#include "framework/util/tween_lib.h"
#include "game/app/app_resume_controller.h"
#include "game/app/bind_keys.h"
#include "game/app/meta_recorder.h"
#include "game/app/tutorial_map_service.h"
#include "game/data/analytics_flags_feature.h"
#include "game/data/blacklist_feature.h"
#include "game/data/bundle_loader.h"
#include "game/data/calendar_feature.h"
#include "game/data/daily_level_feature.h"
#include "game/data/episode_feature.h"
#include "game/data/episode_list.h"
#include "game/data/feature_records.h"
#include "game/data/game_settings.h"
#include "game/data/in_game_settings.h"
#include "game/data/level_parameters.h"
#include "game/data/live_feature_service.h"
#include "game/data/meta_settings.h"
#include "game/data/notifications_feature.h"
#include "game/data/rewards.h"
#include "game/data/shop_catalogue.h"
#include "game/data/side_missions_feature.h"
#include "game/data/titans_feature.h"
#include "game/dialogs/languages_dialog.h"
#include "game/dice/available_dice.h"
#include "game/dice/face_settings.h"
#include "game/guilds/guild_bindings.h"
#include "game/guilds/guild_service.h"
#include "game/level/board/dice/stat_counter.h"
#include "game/localization/lang.h"
#include "game/localization/lang_unit_texts.h"
#include "game/localization/language_faces.h"
#include "game/meta/gacha/gacha_service_impl.h"
#include "game/meta/gacha/shard_shop_service.h"
#include "game/meta/modes/hard_mode.h"
#include "game/network/network_error_controller.h"
#include "game/notifications/notification_scheduler.h"
#include "game/player/inventory.h"
#include "game/player/json_adapter.h"
#include "game/player/local/cipher_json.h"
#include "game/player/local/deployment_reader.h"
#include "game/player/local/local_device_data.h"
#include "game/player/local/recovery_service.h"
#include "game/player/player.h"
#include "game/player/sync/player_loader.h"
#include "game/player/sync/player_modifications.h"
#include "game/player/sync/player_state_bindings.h"
#include "game/player/sync/resource_container.h"
#include "game/quests/journal/journal_service.h"
#include "game/quests/quest_feature.h"
#include "game/quests/service/quest_binder.h"
#include "game/quests/service/quest_progress_delta.h"
#include "game/shop/bindings/shop_bindings.h"
#include "game/shop/boosters/boosters.h"
#include "game/shop/offers/offer_feature.h"
#include "game/social/avatar_feature.h"
#include "game/social/external_login_flows.h"
#include "game/social/social_bindings.h"
#include "game/timed/events/recurring_event_service.h"
#include "game/timed/events/special_event_service.h"
#include "game/timed/patrols/patrol_service.h"
#include "game/timed/side_missions/side_missions_service.h"
#include "game/titans/titans_bindings.h"
#include "game/titans/titans_service.h"
#include "game/tournaments/service/friends_leaderboard.h"
#include "game/tournaments/service/leaderboard_service.h"
#include "game/tournaments/service/offline_tournament_services.h"
#include "game/tournaments/service/tournament_service.h"
#include "platform/audio/mixer.h"
#include "platform/device/preferences.h"
#include "platform/doc/asset_database.h"
#include "platform/host/font_faces.h"
#include "platform/host/host.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

using kestrel::livefeature::ILiveFeatureService;

namespace {
AppRootSetup& SetupSlot() {
    // Created at the first call and kept until the process ends, so a root made by a restart reads
    // the same set-up as the one before it.
    static AppRootSetup setup;
    return setup;
}

// The booster as the player-state migrations see it.
class BoosterCompensation : public plat::Object, public IBoosterCompensation {
  public:
    explicit BoosterCompensation(plat::Ref<IBoosterService> boosters) : boosters_(std::move(boosters)) {}
    plat::Ref<IBoosterFeature> Feature() const override { return boosters_->Feature(); }
    void ExtendByDays(int days) override { boosters_->ActivateOrExtend(days); }

  private:
    plat::Ref<IBoosterService> boosters_;
};

// A mixer that never opens a device, for roots made without the host's.
plat::Mixer& SilentMixer() {
    // BindAudio falls back to this mixer when the set-up has none. Being static, it outlives the
    // roots that use it, so a reference to it stays valid through a restart.
    static plat::Mixer mixer(plat::MixerSettings{.mute = true});
    return mixer;
}

// The text lookup in the language the preferences name, else in the default language.
plat::Ref<Lang> MakeLang(const plat::Preferences& preferences) {
    auto lang = plat::New<Lang>(true, kestrel::SystemLanguage::ChineseSimplified);
    std::string chosen = preferences.GetString(kLanguagePreference);
    // An empty preference and a language that the texts do not contain end the same way, in the
    // default language. The check comes first so that SetLanguage is not handed a name the lookup
    // has no texts for.
    if (!chosen.empty() && lang->HasLanguage(chosen))
        lang->SetLanguage(chosen);
    else
        lang->SetLanguage(lang->DefaultLanguage());
    return lang;
}

// The promise of I for the configuration's record of class T. It follows the service's untyped promise in one step,
// so that each feature adds only the promise of its interface.
template <class I, class T>
plat::Ref<plat::Promise<plat::Ref<I>>> FeatureRecord(ILiveFeatureService& service) {
    // The service finds records by runtime type, so T has to be registered. Throwing here shows a
    // missing registration while the root is binding, with the class name, instead of leaving a
    // promise that nobody can trace.
    const plat::TypeInfo* type = plat::TypeOf<T>();
    if (!type) throw std::invalid_argument("not a registered record class: " + plat::TypeName<T>());
    auto source = service.Get(*type);
    auto typed = plat::MakePromise<plat::Ref<I>>();
    // The handlers below capture this raw pointer and so do not keep the promise alive themselves.
    // The returned reference does that, and BindFeatureWithContents stores it in a binding.
    plat::Promise<plat::Ref<I>>* raw = typed.Get();
    source->Then(raw, [raw](const plat::Ref<kestrel::livefeature::LiveFeature>& record) {
        // A missing record resolves the promise with a null reference instead of failing it.
        // Waiting code therefore goes on, and a receiver has to test the record before using it.
        raw->Resolve(record ? plat::Ref<I>(plat::Cast<T>(record)) : plat::Ref<I>());
    });
    source->Fail(raw, [raw](const plat::Error& error) { raw->ReportFail(error); });
    return typed;
}
}  // namespace

void AppRootContextView::Configure(AppRootSetup setup) {
    // Replaces the whole set-up, not single fields, so a caller that wants to change one value
    // must pass the others again. It has to come before the root is created: the assets and the
    // preferences file are read during binding, and AppResumeController copies restartScene in its
    // constructor.
    SetupSlot() = std::move(setup);
}

const AppRootSetup& AppRootContextView::Setup() {
    return SetupSlot();
}

plat::Ref<kestrel::context::RootContext> AppRootContextView::CreateContext() {
    return plat::New<AppRootContext>(plat::Ref<kestrel::context::RootContextView>(this));
}

AppRootContext::AppRootContext(plat::Ref<kestrel::context::RootContextView> view) : RootContext(std::move(view)) {
    // The time scale belongs to the engine and not to this root. A restart out of a halted game
    // would otherwise leave the new root running at the old scale, with all scaled time standing
    // still.
    plat::Engine::Current().Time().SetTimeScale(1.0f);
}

template <class I, class T>
void AppRootContext::BindFeatureWithContents(plat::Callback<const plat::Ref<I>&> action) {
    // Asking for the service here creates it if it does not exist yet, which is why the features
    // can be bound only after BindLiveFeatureService and the bindings that service needs.
    auto promise = FeatureRecord<I, T>(*GetInstance<ILiveFeatureService>());
    Injection().template Bind<plat::Promise<plat::Ref<I>>>().ToValue(promise).CrossContext();
    promise->Then(this, [this, action](const plat::Ref<I>& record) {
        Injection().template Bind<I>().ToValue(record).CrossContext();
        if (!action.IsEmpty()) action.Invoke(record);
    });
}

void AppRootContext::DoMapBindings() {
    RootContext::DoMapBindings();
    OnBeforeBindings();
    const AppRootSetup& setup = AppRootContextView::Setup();
    plat::AssetDatabase* assets = setup.assets;
    // Without an asset database this pointer is null and the block below is skipped, so the
    // overlay, the toast view and the music settings get no binding from it. The other groups
    // still run, which is why some of them look the overlay up with TryGetInstance.
    std::shared_ptr<ResourceAssets> resourceAssets = assets ? ResourceAssets::Load(*assets) : nullptr;
    if (resourceAssets) {
        Bind<std::shared_ptr<IResourceAssets>>()
            .ToValue(std::shared_ptr<IResourceAssets>(resourceAssets))
            .CrossContext();
        // Both live as long as this root, so that a restart makes them afresh and frees the old ones.
        plat::Scope& scope = RootView()->RootScope();
        if (auto events = resourceAssets->GetEventSystem(*assets)) events->KeepAcrossLoads(scope);
        if (auto overlay = resourceAssets->GetLoadingOverlay(*assets, &ViewObject().Transform())) {
            overlay->KeepAcrossLoads(scope);
            auto component = overlay->GetComponent<ILoadingOverlay>();
            // The overlay object and its component are tested separately: an object without
            // ILoadingOverlay is kept across scene loads but gives no binding.
            if (component) Bind<ILoadingOverlay>().ToValue(component).CrossContext();
        }
        // The phone's short messages, shown over every scene from the one queue the toast helper fills.
        if (auto toast = resourceAssets->GetToast(*assets, &ViewObject().Transform())) {
            toast->KeepAcrossLoads(scope);
            if (auto view = toast->GetComponent<ToastView>()) view->SetQueue(&ToastPlugin::ToastHelper::Queue());
        }
        Bind<std::shared_ptr<kestrel::audio::IMusicSettings>>()
            .ToValue(resourceAssets->LoadMusicSettings())
            .CrossContext();
    }
    Bind<kestrel::context::ChangingSceneSignal>()
        .ToValue(plat::New<kestrel::context::ChangingSceneSignal>())
        .CrossContext();
    // Account recovery moves this device's login to another account; the account dialogs ask it.
    Bind<IRecoveryService>().To<RecoveryService>().ToSingleton().CrossContext();
    Bind<std::shared_ptr<IEngineJson>>()
        .ToValue(std::shared_ptr<IEngineJson>(std::make_shared<EngineJSON>()))
        .CrossContext();
    effectBinder.Install(true);
    plat::Ref<kestrel::integration::IIntegration> integration = InitIntegration();
    // InitIntegration returns null without an asset database, and then the interface stays
    // unbound. The groups that depend on the integration get the reference as an argument and test
    // it there, so they need no lookup that could miss.
    if (integration) Bind<kestrel::integration::IIntegration>().ToValue(integration).CrossContext();
    // The panel of the scene loaded now, asked afresh at each request; nothing between scenes.
    Bind<IResourceContainer>().ToProvider([] { return BoundResourceContainer::Get(); }).CrossContext();
    Bind<IPlayerModificationController>()
        .ToProvider([this] {
            // The controller is a singleton but the resource panel changes with the scene. It is
            // therefore given a provider and not a panel, so that a call made in the third scene
            // reaches the third scene's panel and not the one that was there when the controller
            // was made.
            return plat::New<PlayerModificationController>(
                GetInstance<IInventoryController>(),
                plat::Provider<IResourceContainer>([] { return BoundResourceContainer::Get(); }),
                GetInstance<SyncablePlayerPromise>());
        })
        .ToSingleton()
        .CrossContext();

    // The order matters where a group asks for an instance while it binds. BindLocalization reads
    // the preferences and the device data from BindResourcesAndIO, BindAnalytics creates the
    // live-feature service of the group before it, BindPlayer parses with the bound IJson, and
    // BindAudio needs the ITime of the engine wrappers. When moving a group, check its direct
    // GetInstance calls and those of the providers that these set off.
    BindResourcesAndIO();
    BindServerTime();
    BindNetwork();
    BindSecurity();
    BindLocalization();
    BindEngineWrappers();
    BindSocial(integration);
    BindPerformanceOptimizations();
    BindHelpshift();
    BindLiveFeatureService();
    BindAnalytics();
    BindOnlineGameplay();
    BindGameplay();
    BindGameServer();
    BindPayments();
    BindPlayer();
    BindLiveFeatures();
    BindAudio();
    BindNotifications();
    BindCheats();
    BindAds(integration);

    // Collected after all the groups, because the requirements are looked up through the binder
    // and a promise bound later would be missed. The name Start tells this one apart from any
    // other promise without a value.
    Bind<plat::Promise<>>()
        .ToName(BindKeys::Start)
        .ToValue(CombineStartRequirements(GetStartRequirements()))
        .CrossContext();
    // The quest service and every quest type's controller, cross-context for the whole run.
    QuestBinder::BindCrossContext(*this);
    OnAfterBindings();
    // Applies to the whole run, as the input service is the engine's and not a scene's. The lookup
    // is optional, so a root that has no input service simply skips the setting.
    if (auto input = TryGetInstance<kestrel::engine::IInput>()) input->SetMultiTouchEnabled(false);
}

void AppRootContext::DoLaunch() {
    // The store is set up at launch and not while mapping, since it works through the binder and
    // needs the purchase bindings of BindPayments.
    InitializeStore();
    if (auto social = TryGetInstance<ISocialMediaService>()) social->SetNameField("first_name");
}

std::vector<plat::Ref<plat::Promise<>>> AppRootContext::GetStartRequirements() {
    return StartRequirementsOf(Injection());
}

plat::Ref<kestrel::integration::IIntegration> AppRootContext::InitIntegration() {
    plat::AssetDatabase* assets = AppRootContextView::Setup().assets;
    // An empty reference stands for "no integration"; DoMapBindings and BindSocial both test for
    // it.
    if (!assets) return {};
    return plat::Ref<kestrel::integration::IIntegration>(
        assets->LoadObject<kestrel::integration::Integration>("Integration-China-Android"));
}

void AppRootContext::BindResourcesAndIO() {
    // The deployment values are read with the cipher from here on.
    InstallDeploymentReader();
    auto json = std::make_shared<JsonLibJson>();
    // The setting affects how JSON is laid out when written. It is made before the object is
    // bound, because the same instance then serves the cipher and the parsing in BindPlayer.
    json->SetPrettyPrint(GameSettings::IsDebug);
    Bind<std::shared_ptr<IJson>>().ToValue(std::shared_ptr<IJson>(json)).CrossContext();
    // The cipher is keyed by the database id, which the network group binds; it is made on first use.
    Bind<kestrel::sync::json::ICipher>()
        .Bind<kestrel::sync::json::CipherJson>()
        .ToProvider([this] {
            // Both interface names above belong to one singleton binding, so a request for ICipher
            // and one for CipherJson give the same object. The IJson passed in is the instance
            // bound a few lines earlier, so its print setting applies here too.
            return plat::New<kestrel::sync::json::CipherJson>(GetInstance<kestrel::sync::json::ICipherPassword>(),
                                                              Salts::salts(), GetInstance<std::shared_ptr<IJson>>());
        })
        .ToSingleton()
        .CrossContext();
    const AppRootSetup& setup = AppRootContextView::Setup();
    // What the live features name outside their bundles (the episodes' backgrounds) comes from the packaged content.
    if (auto view = plat::Cast<kestrel::context::GameContextView>(ContextView()))
        if (auto resources = view->ResourceManager()) resources->SetPackagedAssets(setup.assets);
    // An empty path in the set-up means the platform's default file. The object is bound as a
    // value, so the language lookup, the device data and the audio player work on one Preferences
    // instead of several copies that could overwrite each other. The audio storage also takes its
    // folder from this file, so changing the path moves both.
    auto preferences = std::make_shared<plat::Preferences>(
        setup.preferencesFile.empty() ? plat::Preferences::DefaultFile() : setup.preferencesFile);
    Bind<std::shared_ptr<plat::Preferences>>().ToValue(preferences).CrossContext();
    Bind<ILocalDeviceData>().To<LocalDeviceData>().ToSingleton().CrossContext();
    Bind<kestrel::util::IRandomWeighted>().To<kestrel::util::RandomWeighted>().ToSingleton().CrossContext();
}

void AppRootContext::BindServerTime() {
    // Both branches bind the same interface, so the code that reads the time does not need to know
    // the mode. The online clock is built from ITime, which BindEngineWrappers binds later; the
    // provider makes that order possible. Both are singletons, because everybody must read one
    // clock.
    if (GameSettings::Online) {
        Bind<kestrel::network::IServerTime>()
            .ToProvider(
                [this] { return plat::New<kestrel::network::ServerTime>(GetInstance<kestrel::engine::ITime>()); })
            .ToSingleton()
            .CrossContext();
    } else {
        Bind<kestrel::network::IServerTime>().To<kestrel::network::OfflineTime>().ToSingleton().CrossContext();
    }
}

void AppRootContext::BindNetwork() {
    namespace net = kestrel::network;
    // Eager, because the controller does its work by listening. If it were made at the first
    // request, a suspend before that request would go unrecorded, and the next resume would be
    // measured from the epoch instead of the moment the player left.
    BindEagerSingleton<IAppResumeController, AppResumeController>().CrossContext();
    // IFileLocationProvider is bound with the player state (BindPlayerState), beside the storages that use it.
    Bind<net::IDatabaseIdProvider>()
        .Bind<kestrel::sync::json::ICipherPassword>()
        .To<net::DatabaseIdProvider>()
        .ToSingleton()
        .CrossContext();
    // Neither this binding nor the two below are singletons, so a request for one makes a new
    // object.
    Bind<net::IRequestCreator>().To<net::RequestCreator>().CrossContext();
    Bind<net::INetworkRequestMonitor>()
        .ToProvider([this] { return plat::New<net::RequestMonitor>(GetInstance<net::INetworkErrorHandler>()); })
        .CrossContext();
    // What clients must have in common comes from the singletons they are given. Two clients made
    // here have separate request monitors but share the InMemoryResponseCache bound further down,
    // so an answer cached through one can be found through the other.
    Bind<net::IClient>()
        .ToProvider([this] {
            return plat::New<net::Client>(GetInstance<kestrel::context::IRootCoroutineStarter>(),
                                          GetInstance<net::INetworkRequestMonitor>(),
                                          GetInstance<net::IRequestCreator>(), GetInstance<net::IResponseCache>());
        })
        .CrossContext();
    // The rest of this method, with the accounts, the tokens, the updater and the sign-in flows,
    // is bound for online play. A service added below this return is unknown to the offline game,
    // so one that both modes need belongs above it.
    if (!GameSettings::Online) {
        BindOfflineNetwork();
        return;
    }
    Bind<net::IUserDataPersistor>()
        .ToProvider([] { return plat::New<net::UserDataPersistor>(); })
        .ToSingleton()
        .CrossContext();
    // Secure connections prove who they are: the chain, the validity period and the host name are checked. The
    // stand-in server on this machine's loopback answers plain HTTP, which has nothing to check.
    net::ServerCertificationValidation::Add();
    Bind<net::IResponseCache>().To<net::InMemoryResponseCache>().ToSingleton().CrossContext();
    Bind<net::IAuthDataPersistor>()
        .ToProvider([this] { return plat::New<net::AuthDataPersistor>(GetInstance<net::IUserDataPersistor>()); })
        .ToSingleton()
        .CrossContext();
    // One provider object is shared by the authentication service, VellumService, the token
    // renewal and the game server. It has to stay a singleton: with one instance each, a token
    // obtained by one of them would be unknown to the others.
    Bind<net::IAccessTokenProvider>().To<net::AccessTokenProvider>().ToSingleton().CrossContext();
    Bind<net::IAuthenticationService>()
        .ToProvider([this] {
            // Asking for this service creates the whole chain behind it, including the persistors,
            // the external logins and the updater. When adding an argument, make sure the new
            // service does not ask for IAuthenticationService in its own provider, because the two
            // would then wait for each other.
            return plat::New<net::AuthenticationService>(
                GetInstance<net::IVellumService>(), GetInstance<net::IVellumSettings>(),
                GetInstance<net::IAuthDataPersistor>(), GetInstance<net::IExternalLoginServiceProvider>(),
                GetInstance<net::IDatabaseIdProvider>(), GetInstance<net::IAccessTokenProvider>(),
                GetInstance<net::IUpdaterService>(), GetInstance<kestrel::context::IAppState>());
        })
        .ToSingleton()
        .CrossContext();
    Bind<net::IVellumService>()
        .ToProvider([this] {
            return plat::New<net::VellumService>(GetInstance<net::IVellumSettings>(), GetInstance<net::IClient>(),
                                                 GetInstance<net::IAccessTokenProvider>());
        })
        .ToSingleton()
        .CrossContext();
    // ILocalSyncService, ISyncService and IOnlineSyncService are bound with the player state (BindPlayerState).
    Bind<net::IVellumSettings>().ToValue(ConnectionSettings()).CrossContext();
    // Eager, since no other binding in these groups names IRefreshAccessToken; a lazy one could
    // stay unmade for the whole run and the token would not be renewed.
    BindEagerProvider<IRefreshAccessToken>([this] {
        auto renewal = plat::New<RefreshAccessToken>(GetInstance<kestrel::util::ICountdownService>(),
                                                     GetInstance<net::IAuthenticationService>(),
                                                     GetInstance<net::IAccessTokenProvider>());
        // What a provider makes is not injected, so nothing else would start it listening for tokens.
        renewal->Start();
        return renewal;
    }).CrossContext();
    // A singleton, so the monitors made per request all report to one handler. That handler gets
    // the loading overlay and the texts, which means that the overlay must be bound by the time
    // the first monitor is made.
    Bind<net::INetworkErrorHandler>()
        .ToProvider(
            [this] { return plat::New<NetworkErrorController>(GetInstance<ILoadingOverlay>(), GetInstance<ILang>()); })
        .ToSingleton()
        .CrossContext();
    // AppResumeController asks this service for the time after a longer absence. It is given the
    // same IServerTime singleton that the countdowns, the inventory and the leaderboards read, so
    // there is no second clock to keep in step.
    Bind<net::IUpdaterService>()
        .ToProvider([this] {
            return plat::New<net::RemoteUpdaterService>(GetInstance<net::IServerTime>(),
                                                        GetInstance<net::IVellumService>(),
                                                        GetInstance<net::IVellumSettings>());
        })
        .ToSingleton()
        .CrossContext();
    Bind<IAppleLoginService>()
        .ToProvider([] { return plat::New<AppleLoginService>(false); })
        .ToSingleton()
        .CrossContext();
    // The sign-in buttons' flows; each links its service's identity to the player's account, and all take the same
    // services.
    auto bindLoginFlow = [this]<class I, class Flow>(std::type_identity<I>, std::type_identity<Flow>) {
        Bind<I>()
            .ToProvider([this] {
                // The overlay is the one optional argument: a root without an asset database has
                // none, and the flow then gets a null reference. The other services must be bound,
                // or the flow cannot be made.
                return plat::New<Flow>(GetInstance<ISocialMediaConnector>(),
                                       GetInstance<net::IExternalLoginServiceProvider>(),
                                       TryGetInstance<ILoadingOverlay>(), GetInstance<ILocalDeviceData>(),
                                       GetInstance<net::IAuthDataPersistor>(), GetInstance<SyncablePlayerPromise>(),
                                       GetInstance<IRecoveryService>(), GetInstance<net::IAuthenticationService>());
            })
            .ToSingleton()
            .CrossContext();
    };
    // The empty type_identity arguments carry the two types into the lambda, since a generic
    // lambda called in the usual way can deduce its template parameters but cannot be given them
    // in angle brackets. A further sign-in flow needs one more line like these, as long as its
    // constructor takes the same eight services.
    bindLoginFlow(std::type_identity<IAppleLogin>{}, std::type_identity<AppleLogin>{});
    bindLoginFlow(std::type_identity<IOneSDKLogin>{}, std::type_identity<OneSDKLogin>{});
    Bind<IOneSDKLoginService>()
        .ToProvider([this] {
            return plat::New<OneSDKLoginService>(GetInstance<kestrel::context::IRootCoroutineStarter>(),
                                                 std::make_shared<OneSDK::OneSDKApiLoginBridge>());
        })
        .ToSingleton()
        .CrossContext();
    Bind<net::IExternalLoginServiceProvider>()
        .ToProvider([this] {
            // The middle login service is passed as null on purpose of the argument order: the
            // Apple service comes before it and the OneSDK service after it.
            return plat::New<ExternalLoginServiceProvider>(GetInstance<IAppleLoginService>(), nullptr,
                                                           GetInstance<IOneSDKLoginService>());
        })
        .ToSingleton()
        .CrossContext();
}

plat::Ref<kestrel::network::IVellumSettings> AppRootContext::ConnectionSettings() const {
    // This method runs while BindNetwork binds, and its result is stored as a value. The
    // deployment values must therefore be readable by then, which InstallDeploymentReader sees to
    // at the start of BindResourcesAndIO.
    DeploymentValues deployment = GameSettings::Deployment();
    // A server address in the set-up wins over the deployment's own. BindSocial and BindGameServer
    // apply the same rule on their own, so a change to it has to be made in all three places, or
    // accounts, guilds and game data would go to different servers.
    const std::string& url = AppRootContextView::Setup().serverUrl;
    // Both external-identity flags are on: the channel login goes with every login as the "onesdk" service, while
    // Facebook and Apple stay off through their own services.
    return plat::New<kestrel::network::VellumSettings>(kestrel::network::ServerEnvironment::Prod, deployment.appId,
                                                       GameSettings::ShortVersionString(), deployment.appSecret,
                                                       url.empty() ? deployment.serviceUrl : url, true, true);
}

void AppRootContext::BindOfflineNetwork() {}

void AppRootContext::BindSecurity() {
    // This vector of strings is bound without a name, while BindSocial binds the same type under
    // BindKeys::Facebook. A request that forgets the name gets the salts and not the addresses.
    Bind<std::vector<std::string>>().ToValue(Salts::salts()).CrossContext();
}

void AppRootContext::BindLocalization() {
    auto preferences = GetInstance<std::shared_ptr<plat::Preferences>>();
    // MakeLang already picks a language from the preferences, so the texts are usable even if the
    // device data holds nothing that fits. The two bindings below follow before the final choice
    // is made, which works because they hold the same object and not a copy.
    plat::Ref<Lang> lang = MakeLang(*preferences);
    // Both interfaces are bound to one Lang. If they were separate objects, a language change made
    // through ILang would not reach the live features and countdowns, which take ILangBase.
    Bind<ILang>().ToValue(plat::Ref<ILang>(lang)).CrossContext();
    Bind<kestrel::ILangBase>().ToValue(plat::Ref<kestrel::ILangBase>(lang)).CrossContext();
    Bind<LanguageChangedSignal>().ToSingleton().CrossContext();
    // The device data keeps the language; it falls back to the former preference, then to the start language.
    std::string stored = GetInstance<ILocalDeviceData>()->Language();
    if (lang->HasLanguage(stored)) lang->SetLanguage(stored);
    // Comes last because the choice of faces depends on the final language: with one language in
    // the preferences and another in the device data, faces picked any earlier would suit the
    // wrong one. Without a host there are no faces to prefer, and the step is skipped.
    if (plat::Host::Exists()) plat::PreferFontFaces(plat::Host::Current(), LanguageFaces(lang->Language()));
}

void AppRootContext::BindEngineWrappers() {
    kestrel::engine::EngineWrappersModule(plat::Ref<plat::InjectionBinder>(&Injection()), true, true).Bind();
}

void AppRootContext::BindSocial(const plat::Ref<kestrel::integration::IIntegration>& integration) {
    // An integration is needed for these addresses, so without one the named binding does not
    // exist and a reader has to allow for that.
    if (integration)
        Bind<std::vector<std::string>>().ToName(BindKeys::Facebook).ToValue(integration->FacebookURLs()).CrossContext();
    // The social network is switched off in this edition, so its client, friend cache and post-image caches are not
    // built; the offline stand-ins answer in their place.
    BindOfflineSocial();
    BindSocialServices(Injection());
    // The edition's integration asset chooses the full guild services; its guild server defaults to the game server.
    const std::string& gameServerUrl = AppRootContextView::Setup().serverUrl;
    // Without an integration the value is false. The same flag goes to BindTitansService at the
    // end, so that guilds and titans are either both full or both not.
    const bool fullGuilds = integration && integration->FullGuildServices();
    // Three sources in order: the integration's own guild address, the set-up's server address,
    // then the deployment's. For example, an integration with an empty guild address and a set-up
    // that names a server give the set-up's server, exactly the address that BindGameServer would
    // use.
    const std::string guildServerUrl =
        integration && !integration->GuildServerUrl().empty()
            ? integration->GuildServerUrl()
            : (gameServerUrl.empty() ? GameSettings::Deployment().serviceUrl : gameServerUrl);
    BindGuildServices(Injection(), fullGuilds, guildServerUrl);
    Bind<IFriendTournamentResults>()
        .ToProvider([this] {
            auto results = plat::New<FriendTournamentResults>(
                GetInstance<ISocialService>(), GetInstance<plat::Promise<plat::Ref<ITournamentFeature>>>(),
                GetInstance<kestrel::network::IServerTime>());
            // The binder does not run the post-construct step on what a provider returns, so it is
            // called here. It belongs inside the provider, where the singleton rule makes it
            // happen once.
            results->PostConstruct();
            return results;
        })
        .ToSingleton()
        .CrossContext();
    BindTitansService(Injection(), fullGuilds);
}

void AppRootContext::BindOfflineSocial() {
    // The sign-in flows bound in BindNetwork take their ISocialMediaConnector from here. They come
    // from an earlier group, but their providers run on request, so the later binding is in time.
    Bind<ISocialMediaService>().To<OfflineSocialMediaService>().ToSingleton().CrossContext();
    Bind<IFriendDataService>().To<OfflineFriendDataService>().ToSingleton().CrossContext();
    Bind<ISocialMediaConnector>().To<OfflineSocialMediaConnector>().ToSingleton().CrossContext();
}

void AppRootContext::BindPerformanceOptimizations() {
    Bind<kestrel::performance::ITargetFramerate>()
        .To<kestrel::performance::TargetFramerate>()
        .ToSingleton()
        .CrossContext();
}

void AppRootContext::BindHelpshift() {
    BindEagerSingleton<IHelpshiftController, DummyHelpshiftController>().CrossContext();
}

void AppRootContext::BindLiveFeatureService() {
    // Bound while still pending, and nothing in this method resolves it. Services that take this
    // promise, such as the tournaments, the patrols and the events, can hold back until a server
    // time is announced; those that take IServerTime get the clock object at once, whatever it
    // holds by then.
    Bind<plat::Promise<plat::Ref<kestrel::network::IServerTime>>>()
        .ToValue(plat::MakePromise<plat::Ref<kestrel::network::IServerTime>>())
        .CrossContext();
    Bind<kestrel::livefeature::IBundleLoader>().To<kestrel::livefeature::BundleLoader>().ToSingleton().CrossContext();
    // The live-feature service keeps "LiveFeatureConfiguration.json" itself, so no persistor of it is bound.
    Bind<kestrel::network::IStreamingAssetsService>()
        .ToProvider([this] {
            return plat::New<kestrel::network::StreamingAssetsService>(
                GetInstance<kestrel::context::IRootCoroutineStarter>());
        })
        .ToSingleton()
        .CrossContext();
    // A singleton, so every feature comes from one service and one configuration. Its provider
    // names ILangBase and IAnalyticsSettings, and since BindAnalytics asks for the service during
    // binding, both of these must be bound before that request.
    Bind<ILiveFeatureService>()
        .ToProvider([this] {
            auto service = plat::New<kestrel::livefeature::LiveFeatureService>(
                GetInstance<kestrel::livefeature::IBundleLoader>(), GetInstance<kestrel::io::IRootResourceManager>());
            // A provider's object is not injected: the texts that records carry (skill names and descriptions,
            // monster and level names) merge into the game's text lookup only when the service is given it.
            service->lang.Set(GetInstance<kestrel::ILangBase>());
            service->analyticsSettings.Set(GetInstance<kestrel::analytics::IAnalyticsSettings>());
            return service;
        })
        .ToSingleton()
        .CrossContext();
}

void AppRootContext::BindAnalytics() {
    namespace analytics = kestrel::analytics;
    // This line has to stay ahead of the next one. BindFeature below asks for the live-feature
    // service, which is made at that moment and is given these settings; with the two lines
    // swapped, its provider would look for a binding that does not exist yet.
    Bind<analytics::IAnalyticsSettings>().To<analytics::AnalyticsSettings>().ToSingleton().CrossContext();
    BindFeature<analytics::IAnalyticsFlags, analytics::AnalyticsFlagsFeature>(*GetInstance<ILiveFeatureService>())
        .CrossContext();
    // The analytics get the promise of the flags and not the flags, so the object can be made
    // before the configuration has loaded.
    Bind<analytics::IAnalytics>()
        .ToProvider([this] {
            return plat::New<analytics::Analytics>(GetInstance<plat::Promise<plat::Ref<analytics::IAnalyticsFlags>>>());
        })
        .ToSingleton()
        .CrossContext();
    Bind<IRunewardEngineAnalytics>()
        .ToProvider([this] {
            // Read when a level is reported: the meta recorder's selection and the loaded player's mode.
            EngineAnalyticsSources sources;
            sources.selectedLevel = [this]() -> std::optional<EngineAnalyticsSources::Level> {
                const auto& selected = GetInstance<IMetaRecorder>()->SelectedLevel();
                // The recorder's selection may be empty, and a selection may lack its level data.
                // Both cases report no level, and the order of the two tests matters because the
                // second reads through the first.
                if (!selected || !selected->levelMeta) return std::nullopt;
                return EngineAnalyticsSources::Level{selected->type, selected->levelMeta->SagaMapNumber()};
            };
            sources.progressionMode = [this]() -> std::optional<ProgressionMode> {
                auto player = GetInstance<SyncablePlayerPromise>();
                // The result may be read only once the promise is resolved, so that test stands
                // first. A resolved player can still be without data, and both cases report no
                // mode instead of a made-up one.
                if (!player->IsResolved() || !std::get<0>(player->Result())->Data()) return std::nullopt;
                return std::get<0>(player->Result())->Data()->progression.GetMode();
            };
            return plat::New<RunewardEngineAnalytics>(GetInstance<kestrel::engine::IEngineLevelLoader>(),
                                                      std::move(sources));
        })
        .ToSingleton()
        .CrossContext();
}

void AppRootContext::BindOnlineGameplay() {
    // Either way ITournamentService is bound, so its users need no test for the mode. The online
    // service takes feature promises that BindLiveFeatures binds several groups later, which is
    // fine as long as nothing asks for the tournaments while the groups are still running.
    if (!GameSettings::Online) {
        Bind<ITournamentService>().To<OfflineTournamentService>().ToSingleton().CrossContext();
    } else {
        Bind<ITournamentService>()
            .ToProvider([this] {
                return plat::New<TournamentService>(
                    GetInstance<kestrel::util::ICountdownService>(), GetInstance<SyncablePlayerPromise>(),
                    GetInstance<plat::Promise<plat::Ref<kestrel::network::IServerTime>>>(),
                    GetInstance<plat::Promise<plat::Ref<ITournamentFeature>>>(),
                    GetInstance<plat::Promise<plat::Ref<IBlacklistFeature>>>(), GetInstance<IInventoryController>());
            })
            .ToSingleton()
            .CrossContext();
    }
    Bind<IFriendDataProvider>()
        .ToProvider([this] { return plat::New<GameFriendDataProvider>(GetInstance<IGameServer>()); })
        .ToSingleton()
        .CrossContext();
    BindBoosters(Injection());
    // The adapter narrows the booster service to the two calls the migrations need, and holds a
    // counted reference, so the service lives at least as long as the adapter does.
    Bind<IBoosterCompensation>()
        .ToProvider([this] { return plat::New<BoosterCompensation>(GetInstance<IBoosterService>()); })
        .ToSingleton()
        .CrossContext();
}

void AppRootContext::BindGameplay() {
    // One in-game settings asset (critical hits, stun stars, charge colours) serves every level of the run.
    plat::AssetDatabase* assets = AppRootContextView::Setup().assets;
    // With no asset database, or when the settings do not load, neither IInGameSettings nor the
    // critical hits get a binding here. The two always appear or are missing together.
    if (plat::Ref<InGameSettings> inGame = assets ? assets->LoadObject<InGameSettings>("settings/in_game") : nullptr) {
        Bind<IInGameSettings>().ToValue(plat::Ref<IInGameSettings>(inGame)).CrossContext();
        // The critical hits live inside the settings, which the handle keeps.
        auto holder = std::make_shared<plat::Ref<InGameSettings>>(inGame);
        // This uses the shared_ptr form that points at one object and shares the ownership of
        // another: the pointer leads to the critical hits inside the settings, while the count
        // belongs to the holder. Releasing the last copy lets go of the settings reference and
        // does not try to delete the inner object.
        Bind<std::shared_ptr<const ICriticalHits>>()
            .ToValue(std::shared_ptr<const ICriticalHits>(holder, &inGame->GetCriticalHits()))
            .CrossContext();
    }
    Bind<ILevelParameters>().To<DefaultLevelParameters>().ToSingleton().CrossContext();
    // The dice arithmetic is one instance for every scene: the social profile's team power reads it outside any
    // scene. ILevelChallenge and ILevelEnder are bound by the level's context, which owns their inputs.
    Bind<IStatCounter>().To<StatCounter>().ToSingleton().CrossContext();
    Bind<kestrel::util::ICountdownService>()
        .ToProvider([this] {
            // Countdowns to a date or from a stamp read the server's clock, which the handle keeps alive.
            auto serverTime = std::make_shared<plat::Ref<kestrel::network::IServerTime>>(
                GetInstance<kestrel::network::IServerTime>());
            // The clock argument again points at one object and owns through another, so the
            // server time stays alive as long as the countdowns use it. The second argument is the
            // host's running time, which serves countdowns that are not tied to a date.
            auto countdowns = plat::New<kestrel::util::CountdownService>(
                std::shared_ptr<kestrel::util::IServerClock>(serverTime, serverTime->Get()),
                [] { return plat::Engine::Current().Time().RealTime(); });
            // Their texts name the units in the player's language.
            if (auto lang = TryGetInstance<kestrel::ILangBase>())
                countdowns->SetValueExtractor(std::make_shared<LangCounterValueExtractor>(lang));
            countdowns->ListenToSceneChanges(*GetInstance<kestrel::context::ChangingSceneSignal>());
            countdowns->ListenToResume(GetInstance<kestrel::context::IAppState>()->Resume());
            // Countdowns run in real time, so that a halted game does not stop them. They belong to this root: a
            // restart (a return after a long absence) destroys it within the frame, ahead of its scope's end, and
            // the counters that the absence completed must not call into services whose routines can no longer run.
            plat::Ref<kestrel::context::CoroutineStarter> root(dynamic_cast<kestrel::context::CoroutineStarter*>(
                plat::AsObject(GetInstance<kestrel::context::IRootCoroutineStarter>().Get())));
            // The service is driven from here and not by a component, so that countdowns run in
            // every scene. The step runs after the update phase, and the raw pointer also names
            // the service as the step's owner.
            plat::Engine::Current().AddFrameStep(plat::FramePhase::AfterUpdate, countdowns.Get(),
                                                 [raw = countdowns.Get(), root, owned = bool(root)] {
                                                     // owned remembers whether there was a starter to
                                                     // watch at all. If the cast above gave null, owned
                                                     // is false and the step keeps running; if there was
                                                     // one, the step stops as soon as that starter is
                                                     // destroyed or no longer usable. Testing root alone
                                                     // could not tell these two cases apart.
                                                     if (owned && (!root || !root->Usable())) return;
                                                     raw->Update(plat::Engine::Current().Time().UnscaledDeltaTime());
                                                 });
            return countdowns;
        })
        .ToSingleton()
        .CrossContext();
    Bind<PlayerLevelInitializedSignal>().ToSingleton().CrossContext();
    // Eager, so the recorder exists before the first level is chosen and holds the signal and the
    // level loader from the start. The signal is bound just above as a singleton; with a new one
    // per request, the sender and the recorder would have different signals.
    BindEagerProvider<IMetaRecorder>([this] {
        return plat::New<MetaRecorder>(GetInstance<kestrel::io::IRootResourceManager>(), GetInstance<IEpisodeList>(),
                                       GetInstance<ILevelParameters>(), GetInstance<PlayerLevelInitializedSignal>(),
                                       GetInstance<kestrel::engine::IEngineLevelLoader>(),
                                       GetInstance<plat::Promise<plat::Ref<ITutorialsFeature>>>());
    }).CrossContext();
    // The synced record, the shared progress and the promises the player loader resolves.
    BindPlayerState(Injection(), GameSettings::Online);
    // The player's dice, progression and record are read from the synced record itself (SyncablePlayerPromise),
    // so no separate providers of them are bound.
    Bind<IInventoryEventDispatcher>()
        .ToProvider(
            [this] { return plat::New<InventoryEventDispatcher>(GetInstance<kestrel::analytics::IAnalytics>()); })
        .ToSingleton()
        .CrossContext();
    // One controller serves the whole run, since the shop, the patrols, the tournaments and the
    // modification controller all change the same inventory through it.
    Bind<IInventoryController>()
        .ToProvider([this] {
            auto levels = GetInstance<ILiveFeatureService>()->Get<PlayerLevelsFeature>();
            // The catalogue lives as long as this root; the controller only reads it.
            plat::Ref<IAvailableDice> catalogue = GetInstance<IAvailableDice>();
            // The deleter does nothing on purpose, as the catalogue is counted by its own
            // references and must not be deleted through this pointer. The captured reference does
            // the real work: it keeps the catalogue alive until the last shared_ptr copy is gone.
            // A deleter without the capture would leave the pointer dangling after a restart.
            std::shared_ptr<const IAvailableDice> dice(catalogue.Get(), [catalogue](const IAvailableDice*) {});
            return plat::New<AnalyticsAwareInventoryController>(GetInstance<SyncablePlayerPromise>(), levels,
                                                                GetInstance<kestrel::network::IServerTime>(), dice,
                                                                GetInstance<IInventoryEventDispatcher>());
        })
        .ToSingleton()
        .CrossContext();
    Bind<IJournalService>()
        .ToProvider([this] {
            return plat::New<JournalService>(GetInstance<ILang>(), GetInstance<SyncablePlayerPromise>(),
                                             GetInstance<plat::Promise<plat::Ref<IJournalFeature>>>());
        })
        .ToSingleton()
        .CrossContext();
    Bind<SideMissions::ISideMissionsService>()
        .ToProvider([this] {
            return plat::New<SideMissions::SideMissionsService>(
                GetInstance<plat::Promise<plat::Ref<ISideMissionsFeature>>>(), GetInstance<SyncablePlayerPromise>());
        })
        .ToSingleton()
        .CrossContext();
}

void AppRootContext::BindGameServer() {
    // Offline, the leaderboard gets its offline form and the rest of this method is skipped, so
    // IGameServer and its settings are not bound here.
    if (!GameSettings::Online) {
        BindOfflineGameServer();
        return;
    }
    Bind<IGameServerSettings>()
        .ToProvider([] {
            // Read when the settings are first asked for, unlike the address in
            // ConnectionSettings, which is fixed during binding. Once made, the singleton keeps
            // its address until the root ends.
            const std::string& url = AppRootContextView::Setup().serverUrl;
            return plat::New<GameServerSettings>(url.empty() ? GameSettings::Deployment().serviceUrl : url);
        })
        .ToSingleton()
        .CrossContext();
    // Bound under its own class, beside the INetworkRequestMonitor binding in BindNetwork, because
    // GameServer takes the concrete monitor. Both kinds report to the same INetworkErrorHandler
    // singleton.
    Bind<kestrel::network::RequestMonitor>()
        .ToProvider([this] {
            return plat::New<kestrel::network::RequestMonitor>(GetInstance<kestrel::network::INetworkErrorHandler>());
        })
        .CrossContext();
    // Bound to itself so that the binder can make it on request. GameServer gets it next to the
    // normal monitor, which gives it two ways to treat a failed request.
    Bind<kestrel::network::SilentErrorHandler>().To<kestrel::network::SilentErrorHandler>().CrossContext();
    Bind<IGameServer>()
        .ToProvider([this] {
            return plat::New<GameServer>(
                GetInstance<IGameServerSettings>(), GetInstance<kestrel::network::IClient>(),
                GetInstance<kestrel::network::IAccessTokenProvider>(), GetInstance<IAppResumeController>(),
                GetInstance<kestrel::network::RequestMonitor>(), GetInstance<kestrel::network::SilentErrorHandler>());
        })
        .ToSingleton()
        .CrossContext();
    Bind<ILeaderboardService>()
        .ToProvider([this] {
            return plat::New<LeaderboardService>(
                GetInstance<IGameServer>(), GetInstance<ISocialService>(), GetInstance<kestrel::network::IServerTime>(),
                GetInstance<IStatCounter>(), GetInstance<plat::Promise<plat::Ref<IPlayerLevelsFeature>>>());
        })
        .ToSingleton()
        .CrossContext();
}

void AppRootContext::BindOfflineGameServer() {
    Bind<ILeaderboardService>().To<OfflineLeaderboardService>().ToSingleton().CrossContext();
}

void AppRootContext::BindPayments() {
    BindPurchases(Injection());
}

void AppRootContext::BindPlayer() {
    // PlayerLevelInitializedSignal is bound with the gameplay group, which the meta recorder needs; the loader is
    // bound there with the synced record.
    plat::AssetDatabase* assets = AppRootContextView::Setup().assets;
    // Without an asset database the initial player is simply a default-constructed one. The object
    // is shared through the binding, so code that wants to alter it should work on a copy, or the
    // next reader gets a changed starting point.
    auto initial = std::make_shared<Player>();
    if (assets) {
        auto text = assets->LoadRecord<kestrel::io::TextAsset>("InitialPlayer");
        GetInstance<std::shared_ptr<IJson>>()->DeserializeInto(text->Text(), *initial);
    }
    // The name keeps this template from being mistaken for the loaded player, which is reached
    // through SyncablePlayerPromise.
    Bind<std::shared_ptr<Player>>().ToName(BindKeys::Initial).ToValue(initial).CrossContext();
}

void AppRootContext::BindLiveFeatures() {
    // Taken once for the BindFeature and BindFeatures calls below; BindFeatureWithContents asks
    // the binder itself. The reference stays valid because the service is a singleton of this
    // root.
    ILiveFeatureService& features = *GetInstance<ILiveFeatureService>();
    // Eager, since it is given the level loader and the player at the start of the run and not
    // when a quest first asks for it.
    BindEagerProvider<IQuestProgressDelta>([this] {
        return plat::New<QuestProgressDelta>(GetInstance<SyncablePlayerPromise>(),
                                             GetInstance<kestrel::engine::IEngineLevelLoader>());
    }).CrossContext();
    BindFeatureWithContents<ISkillFeature, SkillFeature>();
    BindFeatureWithContents<IDiceFeature, DiceFeature>();
    BindDiceCollection();
    // The daily slots' gold ranges read the weekdays' gold loot, loaded once the record arrives.
    BindFeatureWithContents<IDailyLevelFeature, DailyLevelFeature>(
        plat::Callback<const plat::Ref<IDailyLevelFeature>&>(this, [this](const plat::Ref<IDailyLevelFeature>& record) {
            // The callback also runs for a null record, because FeatureRecord resolves with null
            // when the service has none, hence the test. Loading needs the root resource manager,
            // which is looked up at this point and not when the feature is bound.
            if (record) record->Load(*GetInstance<kestrel::io::IRootResourceManager>());
        }));
    BindFeature<ITutorialsFeature, TutorialsFeature>(features).CrossContext();
    // The tutorial catalogue of the loaded tutorials feature; none before it has loaded.
    Bind<IAvailableTutorials>()
        .ToProvider([this]() -> plat::Ref<IAvailableTutorials> {
            // This binding is not a singleton, so the answer is worked out per request. As a
            // singleton it would remember an empty result given before the feature arrived, and
            // the tutorials would stay missing for the rest of the run.
            auto feature = GetInstance<plat::Promise<plat::Ref<ITutorialsFeature>>>();
            if (!feature->IsResolved() || !std::get<0>(feature->Result())) return {};
            return plat::Cast<IAvailableTutorials>(std::get<0>(feature->Result())->Tutorials());
        })
        .CrossContext();
    // The tutorial map's level count, and a lasting switch of the player's map mode.
    Bind<ITutorialMapService>()
        .ToProvider([this] {
            return plat::New<TutorialMapService>(GetInstance<plat::Promise<plat::Ref<ITutorialsFeature>>>(),
                                                 GetInstance<SyncablePlayerPromise>());
        })
        .ToSingleton()
        .CrossContext();
    // Its per-platform maps are built once the record arrives, before anyone asks it.
    BindFeatureWithContents<IEnabledFeature, EnabledFeature>(
        plat::Callback<const plat::Ref<IEnabledFeature>&>(this, [](const plat::Ref<IEnabledFeature>& record) {
            if (record) record->Init();
        }));
    // The plural form gathers all records of the class into one promise of a list, which
    // EpisodeList takes below. The singular form would serve a feature with a single record.
    BindFeatures<IEpisode, EpisodeFeature>(features).CrossContext();
    Bind<IEpisodeList>()
        .ToProvider([this] {
            return plat::New<EpisodeList>(GetInstance<plat::Promise<std::vector<EpisodeRef>>>(),
                                          GetInstance<kestrel::io::IRootResourceManager>());
        })
        .ToSingleton()
        .CrossContext();
    BindFeatureWithContents<IResourcePriceSettings, ResourcePriceSettings>();
    BindFeatureWithContents<IPlayerLevelsFeature, PlayerLevelsFeature>();
    BindFeatureWithContents<ICalendarFeature, CalendarFeature>();
    BindFeatureWithContents<IBlacklistFeature, BlacklistFeature>();
    BindFeatureWithContents<IQuestFeature, QuestFeature>();
    BindFeatureWithContents<IIAPCatalogFeature, IAPCatalogFeature>();
    BindFeatureWithContents<IHardCurrencyPriceSettings, HardCurrencyShopFeature>();
    BindFeatureWithContents<IEnergySettings, EnergySettings>();
    BindFeatureWithContents<IMetaSettings, MetaSettingsFeature>();
    BindFeatureWithContents<IOccupantsFeature, OccupantsFeature>();
    BindFeatureWithContents<IRewardSettings, RewardSettings>();
    BindFeatureWithContents<ITips, Tips>();
    BindFeatureWithContents<IGachaSettingsFeature, GachaSettingsFeature>();
    BindFeatureWithContents<IRecurringEventFeature, RecurringEventFeature>();
    // Every dated special event; an edition may hold none.
    BindFeatures<ISpecialEventFeature, SpecialEventFeature>(features).CrossContext();
    BindFeatureWithContents<IShardShopFeature, ShardShopFeature>();
    BindFeatureWithContents<ITournamentFeature, TournamentFeature>();
    BindFeatureWithContents<IHardModeFeature, HardModeFeature>();
    // Hard mode's unlock, mode switch and dice teams serve the map and the level scene's pre-level team alike.
    Bind<IHardModeService>().To<HardModeService>().ToSingleton().CrossContext();
    BindFeatureWithContents<IBoosterFeature, BoosterFeature>();
    BindFeatureWithContents<IJournalFeature, JournalFeature>();
    BindFeatureWithContents<IMapFeature, MapFeature>();
    BindFeatureWithContents<INotificationsFeature, NotificationsFeature>();
    BindFeatureWithContents<ILangFeature, LangFeature>();
    BindFeatureWithContents<ISideMissionsFeature, SideMissionsFeature>();
    BindFeatureWithContents<IDialogsFeature, DialogsFeature>();
    BindFeatureWithContents<IPatrolFeature, PatrolFeature>();
    BindFeatureWithContents<IAutoPlayFeature, AutoPlayFeature>();
    BindFeatureWithContents<IChallengeModeFeature, ChallengeModeFeature>();
    BindFeature<IAvatarFeature, AvatarFeature>(features).CrossContext();
    BindFeature<ITitansFeature, TitansFeature>(features).CrossContext();
    BindFeature<IBannerFeature, BannerFeature>(features).CrossContext();
    BindFeature<IGuildFeature, GuildFeature>(features).CrossContext();
    // The offer feature is not a record of its own but sits inside a container, so the service
    // cannot deliver it directly. Its promise is made here by hand, still pending, and the
    // container's callback below resolves it. It must be bound before that callback can run,
    // because the callback looks it up through the binder.
    Bind<plat::Promise<plat::Ref<IOfferFeature>>>()
        .ToValue(plat::MakePromise<plat::Ref<IOfferFeature>>())
        .CrossContext();
    BindFeature<IOfferFeatureContainer, Offers::OfferFeatureContainer>(
        features, plat::Callback<const plat::Ref<IOfferFeatureContainer>&>(
                      this,
                      [this](const plat::Ref<IOfferFeatureContainer>& container) {
                          plat::Ref<IOfferFeature> feature = container->GetFeature();
                          // The interface is bound before the promise resolves, since resolving
                          // may run waiting code at once. A listener that then asks for
                          // IOfferFeature by its interface finds it.
                          Bind<IOfferFeature>().ToValue(feature).CrossContext();
                          GetInstance<plat::Promise<plat::Ref<IOfferFeature>>>()->Resolve(feature);
                      }))
        .CrossContext();
    // A container that cannot load fails the offer feature too, so that "StartPromise" settles instead of waiting.
    auto offers = GetInstance<plat::Promise<plat::Ref<IOfferFeature>>>();
    GetInstance<plat::Promise<plat::Ref<IOfferFeatureContainer>>>()->Fail(
        offers.Get(), [raw = offers.Get()](const plat::Error& error) { raw->ReportFail(error); });
    BindGacha();
    BindRewards();
    BindPatrols();
    BindEvents();
}

// The special and recurring events, for the whole run: the quests, the hub and the event levels read them.
void AppRootContext::BindEvents() {
    Bind<ISpecialEventService>()
        .ToProvider([this] {
            // Takes a promise of a list, as several dated events can exist side by side, whereas
            // the recurring events below have a single feature record.
            return plat::New<SpecialEventService>(
                GetInstance<kestrel::util::ICountdownService>(),
                GetInstance<plat::Promise<plat::Ref<kestrel::network::IServerTime>>>(),
                GetInstance<plat::Promise<std::vector<plat::Ref<ISpecialEventFeature>>>>(),
                GetInstance<SyncablePlayerPromise>(), GetInstance<plat::Promise<plat::Ref<IMetaSettings>>>());
        })
        .ToSingleton()
        .CrossContext();
    Bind<IRecurringEventService>()
        .ToProvider([this] {
            return plat::New<RecurringEventService>(
                GetInstance<plat::Promise<plat::Ref<kestrel::network::IServerTime>>>(),
                GetInstance<plat::Promise<plat::Ref<IRecurringEventFeature>>>(), GetInstance<SyncablePlayerPromise>(),
                GetInstance<kestrel::util::ICountdownService>());
        })
        .ToSingleton()
        .CrossContext();
    // The player-state migrations rename the event's old quests by the same service.
    Bind<IRecurringEventNames>()
        .ToProvider([this] { return plat::Cast<IRecurringEventNames>(GetInstance<IRecurringEventService>()); })
        .ToSingleton()
        .CrossContext();
}

// The patrol slots, for the whole run: they read the booster and pay into the inventory.
void AppRootContext::BindPatrols() {
    Bind<IPatrolService>()
        .ToProvider([this] {
            // Stays null when no language service is bound, and the patrols then get no unit
            // texts. In the other case the deleter first deletes the texts and then lets go of the
            // captured language reference, which matters because the texts are built on that
            // object.
            std::shared_ptr<const IUnitTexts> units;
            // The texts hold the language service while the patrols name their durations with it.
            if (plat::Ref<ILang> lang = TryGetInstance<ILang>())
                units = std::shared_ptr<const IUnitTexts>(new LangUnitTexts(*lang),
                                                          [lang](const IUnitTexts* texts) { delete texts; });
            // Asking for the patrols creates the dice catalogue, the inventory, the booster and
            // the reward service as well. The Randomizer is new and belongs to this service alone,
            // so its draws do not shift those of other features.
            return plat::New<PatrolService>(
                GetInstance<plat::Promise<plat::Ref<IPatrolFeature>>>(), GetInstance<SyncablePlayerPromise>(),
                GetInstance<plat::Promise<plat::Ref<kestrel::network::IServerTime>>>(), GetInstance<IAvailableDice>(),
                GetInstance<kestrel::analytics::IAnalytics>(), GetInstance<IInventoryController>(),
                GetInstance<IBoosterService>(), GetInstance<kestrel::util::ICountdownService>(),
                GetInstance<kestrel::util::IRandomWeighted>(), plat::New<kestrel::util::Randomizer>(),
                GetInstance<IRewardService>(), units);
        })
        .ToSingleton()
        .CrossContext();
}

// The amounts and dice of the timed features' rewards, for the whole run.
void AppRootContext::BindRewards() {
    Bind<IRewardService>()
        .ToProvider([this] {
            // Turns the promise of the synced record into one of the narrower IPlayerFacts, so the
            // reward service can be made before the player has loaded and does not depend on the
            // syncing types.
            auto facts = plat::MakePromise<std::shared_ptr<const IPlayerFacts>>();
            GetInstance<SyncablePlayerPromise>()->Then(
                facts.Get(), [raw = facts.Get()](const plat::Ref<kestrel::sync::ISyncable<Player>>& record) {
                    // The pointer is taken once, when the player resolves, and shares ownership of
                    // the data. Later changes inside that object are seen through it; a different
                    // data object put in its place would not be.
                    raw->Resolve(std::shared_ptr<const IPlayerFacts>(record->Data()));
                });
            // The catalogue lives as long as this root; the service only reads it.
            plat::Ref<IAvailableDice> catalogue = GetInstance<IAvailableDice>();
            auto dice = plat::MakePromise<std::shared_ptr<const IAvailableDice>>();
            // The catalogue object exists from the start but is filled later, so the promise waits
            // for Ready and not just for the object. The shared_ptr made in the handler does not
            // delete the catalogue; its deleter merely holds the reference that keeps it alive.
            catalogue->Ready()->Then(dice.Get(), [raw = dice.Get(), catalogue] {
                raw->Resolve(
                    std::shared_ptr<const IAvailableDice>(catalogue.Get(), [catalogue](const IAvailableDice*) {}));
            });
            return plat::New<RewardService>(GetInstance<IEpisodeList>(), facts, dice);
        })
        .ToSingleton()
        .CrossContext();
}

// The Wyrdlot is made per request, so each scene's copy holds that scene's diamond shop; the shard shop is one for
// the whole run.
void AppRootContext::BindGacha() {
    Bind<IGachaService>()
        .ToProvider([this] {
            // The social service is optional here, so its binding is tested first and the gacha
            // service may get null in the last place.
            auto social = Injection().HasBinding<ISocialService>() ? GetInstance<ISocialService>() : nullptr;
            auto service = plat::New<GachaService>(
                GetInstance<IPlayerModificationController>(), GetInstance<IAvailableDice>(),
                GetInstance<SyncablePlayerPromise>(), GetInstance<plat::Promise<plat::Ref<IGachaSettingsFeature>>>(),
                GetInstance<plat::Promise<plat::Ref<IMetaSettings>>>(),
                GetInstance<plat::Promise<plat::Ref<kestrel::network::IServerTime>>>(), social);
            // Set after construction because the binder does not fill the fields of an object that
            // a provider made. A field added to GachaService for injection needs a line like this
            // one.
            service->resources = GetInstance<kestrel::io::IRootResourceManager>();
            // The meta scene's gacha dialog hands its copy the way to the diamond shop.
            return service;
        })
        .CrossContext();
    Bind<IShardShopService>()
        .ToProvider([this] {
            return plat::New<ShardShopService>(
                GetInstance<kestrel::util::ICountdownService>(),
                GetInstance<plat::Promise<plat::Ref<kestrel::network::IServerTime>>>(), GetInstance<IAvailableDice>(),
                GetInstance<plat::Promise<plat::Ref<IShardShopFeature>>>(), GetInstance<IInventoryController>());
        })
        .ToSingleton()
        .CrossContext();
}

void AppRootContext::BindDiceCollection() {
    // The catalogue waits for the dice feature, the player and the meta settings; the inventory asks it for shards.
    Bind<AvailableDice>()
        .Bind<IAvailableDice>()
        .Bind<IAvailableDiceLoader>()
        .ToProvider([this] {
            // Built in the same way as in BindRewards, but as a separate promise: the reward
            // service waits for the catalogue, so the catalogue must get the player's facts on its
            // own and not through that service.
            auto facts = plat::MakePromise<std::shared_ptr<const IPlayerFacts>>();
            GetInstance<SyncablePlayerPromise>()->Then(
                facts.Get(), [raw = facts.Get()](const plat::Ref<kestrel::sync::ISyncable<Player>>& record) {
                    raw->Resolve(std::shared_ptr<const IPlayerFacts>(record->Data()));
                });
            auto dice = plat::New<AvailableDice>(GetInstance<plat::Promise<plat::Ref<IDiceFeature>>>(), facts,
                                                 GetInstance<plat::Promise<plat::Ref<IMetaSettings>>>());
            dice->SetResourceManager(GetInstance<kestrel::io::IRootResourceManager>());
            // Called by hand, as for other objects that a provider makes. It has to follow
            // SetResourceManager, so that whatever it starts already has the manager for loading;
            // the other order would work only while the promises are still pending.
            dice->PostConstruct();
            return dice;
        })
        .ToSingleton()
        .CrossContext();
    // One face settings asset serves the whole run.
    plat::AssetDatabase* assets = AppRootContextView::Setup().assets;
    // A missing asset leaves IFaceSettings unbound, and the rest of the dice catalogue is not
    // affected by that.
    plat::Ref<FaceSettings> faces = assets ? assets->LoadObject<FaceSettings>("dice/face_settings") : nullptr;
    if (faces) {
        // Loaded before the binding is made, so nobody can get hold of face settings whose
        // resources are still missing.
        faces->LoadResources(*GetInstance<kestrel::io::IRootResourceManager>());
        Bind<IFaceSettings>().ToValue(plat::Ref<IFaceSettings>(faces)).CrossContext();
    }
}

void AppRootContext::BindAudio() {
    namespace audio = kestrel::audio;
    audio::AudioPlayerSettings settings;
    // The fallback mixer asset below repeats these two names. A new channel has to be added in
    // both places, or it would have no group when the packaged mixer asset is absent.
    settings.channels = {{"Sfx"}, {"Music"}};
    Bind<std::shared_ptr<audio::AudioPlayerSettings>>()
        .ToValue(std::make_shared<audio::AudioPlayerSettings>(settings))
        .CrossContext();
    const AppRootSetup& setup = AppRootContextView::Setup();
    // The set-up can lack an asset database and the database can lack the mixer; both end in the
    // same plain fallback, so audio gets its bindings in either case.
    auto asset = setup.assets ? setup.assets->LoadRecord<audio::MixerAsset>("Audio/Mixer") : nullptr;
    if (!asset) {
        asset = std::make_shared<audio::MixerAsset>();
        asset->groups = {{"Sfx"}, {"Music"}};
    }
    Bind<audio::IAudioMixer>()
        .ToValue(plat::Ref<audio::IAudioMixer>(
            plat::New<audio::EngineAudioMixer>(setup.mixer ? *setup.mixer : SilentMixer(), *asset, settings.channels)))
        .CrossContext();
    Bind<audio::IPlayPermission>()
        .ToValue(plat::Ref<audio::IPlayPermission>(
            plat::New<audio::SimplePlayPermission>(GetInstance<kestrel::engine::ITime>(), 0.1f)))
        .CrossContext();
    // The settings are captured by value, because this provider runs after the method has returned
    // and a reference to the local would no longer be valid. The player's copy is separate from
    // the one bound above, so changing the bound object does not change the player.
    BindEagerProvider<audio::IAudioPlayer>([this, settings] {
        auto preferences = GetInstance<std::shared_ptr<plat::Preferences>>();
        // Audio storage goes into the folder that holds the preferences file: with a file at
        // "save/prefs.json" the folder is "save". A set-up with its own preferences file thus
        // keeps its audio data apart as well.
        return plat::New<audio::AudioPlayer>(
            GetInstance<audio::IAudioMixer>(), GetInstance<kestrel::context::IRootCoroutineStarter>(), settings,
            GetInstance<audio::IPlayPermission>(), audio::AudioStorage{preferences, preferences->File().parent_path()},
            GetInstance<kestrel::engine::ITime>());
    }).CrossContext();
    Bind<audio::IBackgroundMusic>()
        .ToProvider([this] {
            // The music plays through the IAudioPlayer singleton and not a player of its own, so
            // the channel settings and the play permission apply to it too.
            return plat::New<audio::BackgroundMusic>(GetInstance<audio::IAudioPlayer>(),
                                                     GetInstance<kestrel::context::IRootCoroutineStarter>(),
                                                     GetInstance<kestrel::engine::ITime>());
        })
        .ToSingleton()
        .CrossContext();
    // The engine mixes for one listener everywhere; nothing is added to the root object.
}

void AppRootContext::BindNotifications() {
    namespace notifications = kestrel::notifications;
    // The device's list of later notifications; on the desktop it only keeps and logs them.
    Bind<notifications::IMobileNotifications>()
        .ToProvider([this] {
            return plat::New<notifications::AndroidMobileNotifications>(
                GetInstance<kestrel::context::IRootCoroutineStarter>(), notifications::DeviceNotifications(),
                "Harrowdel");
        })
        .ToSingleton()
        .CrossContext();
    // Eager, so the scheduler has the app state before the player first leaves the game. Making it
    // also creates the patrol, guild and titan services with all they ask for, whether or not a
    // scene needs them yet. A slow constructor in one of them is therefore paid for at start-up.
    BindEagerProvider<INotificationScheduler>([this] {
        // The inputs are filled by field name, as many of them are promises of similar type that
        // would be easy to swap in a long argument list. A new field must be set here too, since
        // nothing else fills it.
        NotificationSchedulerInputs inputs;
        inputs.notifications = GetInstance<notifications::IMobileNotifications>();
        inputs.lang = GetInstance<ILang>();
        inputs.localDeviceData = GetInstance<ILocalDeviceData>();
        inputs.appState = GetInstance<kestrel::context::IAppState>();
        inputs.player = GetInstance<SyncablePlayerPromise>();
        inputs.feature = GetInstance<plat::Promise<plat::Ref<INotificationsFeature>>>();
        inputs.energySettings = GetInstance<plat::Promise<plat::Ref<IEnergySettings>>>();
        inputs.playerLevels = GetInstance<plat::Promise<plat::Ref<IPlayerLevelsFeature>>>();
        inputs.serverTime = GetInstance<plat::Promise<plat::Ref<kestrel::network::IServerTime>>>();
        inputs.metaSettings = GetInstance<plat::Promise<plat::Ref<IMetaSettings>>>();
        inputs.enabledFeature = GetInstance<plat::Promise<plat::Ref<IEnabledFeature>>>();
        inputs.patrols = GetInstance<IPatrolService>();
        inputs.guilds = GetInstance<IGuildService>();
        inputs.titans = GetInstance<ITitansService>();
        return plat::New<NotificationScheduler>(std::move(inputs));
    }).CrossContext();
}

void AppRootContext::BindAds(const plat::Ref<kestrel::integration::IIntegration>& integration) {
    (void)integration;
    BindAdsService(Injection());
}

void AppRootContext::InitializeStore() {
    // The namespace is needed: inside the class the member of the same name hides the free
    // function, so the plain name would find this method, which takes no arguments.
    Harrowdel::InitializeStore(Injection());
}

}  // namespace Harrowdel
