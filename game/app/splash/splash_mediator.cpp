/*
 * Drives the whole start-up as one coroutine, Sequence, which awaits its stages in turn: channel
 * login and player record, update gate, bundle cache, live features, migrations and finally the
 * next scene. Font caching runs beside it and is joined before the scene is activated. Stages
 * report through the progress bar and through members such as updateRequired_, forceUpdatePassed_
 * and fontsDone_, which Sequence tests between waits. Login and update check repeat after a pause
 * on failure; a required update or failed live features stop the sequence for good.
 */
#include "game/app/splash/splash_mediator.h"

#include <fmt/format.h>

#include "framework/backend/analytics/analytics.h"
#include "framework/backend/analytics/engine_analytics.h"
#include "framework/backend/network/network_exception.h"
#include "framework/backend/platform/one_sdk_api.h"
#include "framework/core/promise_util.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/music.h"
#include "framework/engine/music_settings.h"
#include "framework/engine/target_framerate.h"
#include "framework/io/resource_manager.h"
#include "framework/util/time_values.h"
#include "framework/util/ui_util.h"
#include "game/app/splash/boot.h"
#include "game/app/splash/splash_progress_view.h"
#include "game/data/game_settings.h"
#include "game/data/live_feature_service.h"
#include "game/data/meta_settings.h"
#include "game/dialogs/dialog_stack.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/localization/lang_base.h"
#include "game/player/local/local_device_data.h"
#include "game/player/local/player_state_migrations.h"
#include "platform/core/codec.h"
#include "platform/core/date_time.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/text/outside_text.h"
#include "platform/ui/ui_system.h"

namespace Harrowdel::Splash {

PLAT_REGISTER(SplashMediator, plat::Component);

namespace {
// A missing promise counts as settled, so a dialog that was never opened holds nothing up.
template <class P>
bool Settled(const plat::Ref<P>& promise) {
    return !promise || !promise->IsPending();
}
}  // namespace

// Lists the progress shown before each font size is cached, plus a closing 1. Sizes 10 to 12 and a
// lone size 20 make max 4 and the steps 0, 0.25, 0.5, 0.75, 1; with no definitions only the 1
// remains. PrecacheFonts computes the same fractions as it goes, so change both together.
std::vector<float> FontPrecacheSteps(const std::vector<FontPrecacheDef>& defs) {
    int max = 0;
    for (const FontPrecacheDef& def : defs) max += def.maxSize - def.minSize + 1;
    std::vector<float> steps;
    if (max >= 1) {
        int index = 0;
        for (const FontPrecacheDef& def : defs)
            for (int size = def.minSize; size <= def.maxSize; ++size)
                steps.push_back(static_cast<float>(index++) / static_cast<float>(max));
    }
    steps.push_back(1.0f);
    return steps;
}

// The comparison is strict: with a threshold of 10, exactly 10,485,760 bytes make 10.0 megabytes
// and start without a question.
bool DownloadNeedsPrompt(std::uint64_t bytes, float thresholdMegabytes) {
    float megabytes = static_cast<float>(bytes) / 1024.0f / 1024.0f;
    return thresholdMegabytes < megabytes;
}

// Turns a failure into what the caller does next. An update fault carries no text because the
// callers open the update dialog for it; the other two kinds come with a message to show while
// retrying. The specific exceptions are tested before the status code, so neither of them is ever
// told as a refused login. Without a language object the key itself serves as text and the
// parameters are dropped.
StartupFault ClassifyStartupFault(const plat::Error& error, kestrel::ILangBase* lang) {
    auto text = [lang](const char* key, const kestrel::TextParams& params = {}) {
        return lang ? lang->Get(key, params) : std::string(key);
    };
    if (error.As<kestrel::network::UpdateRequiredException>()) return {StartupFault::Kind::UpdateRequired, {}};
    if (auto* maintenance = error.As<kestrel::network::MaintenanceBreakException>())
        return {StartupFault::Kind::Maintenance, text("NetworkErrorMaintenance", {maintenance->Duration()})};
    // The server refused what this device sends (its user id, password or device id): no lost connection.
    if (auto* network = error.As<kestrel::network::NetworkException>();
        network && (network->StatusCode() == 400 || network->StatusCode() == 413))
        return {StartupFault::Kind::Retry, text("LoginRefused")};
    return {StartupFault::Kind::Retry, text("NetworkErrorRetrying")};
}

// Progress of 0 leads to the first-time flow, loaded in place of the current scenes; from 1
// upwards the meta scene is loaded additively.
NextScene ChooseNextScene(int tutorialProgress) {
    if (tutorialProgress > 0) return {kMetaScene, true};
    return {kFirstTimeFlowScene, false};
}

// Null both without a synced record and when that record holds no data, so callers need one test
// only.
std::shared_ptr<Player> SplashMediator::LoadedPlayer() const {
    return SyncedPlayer ? SyncedPlayer->Data() : nullptr;
}

// Compares whole days, both ends included: from the 10th at 18:00 to the 17th at 00:00 covers the
// 10th from midnight and the 17th until its last tick. A start day after the end day matches
// nothing.
bool IsFestivalDay(plat::DateTime start, plat::DateTime end, plat::DateTime today) {
    auto day = [](plat::DateTime date) { return date.ticks / plat::DateTime::TicksPerDay; };
    return day(start) <= day(today) && day(today) <= day(end);
}

// The base class starts first, because Sequence uses View() from its first statement.
void SplashMediator::Start() {
    ViewMediator<SplashView>::Start();
    (void)StartRoutine(Sequence());
}

// The view is cleaned and the retry message taken down before the base class ends the mediation,
// while both can still be reached. Without the Hide, a message raised by ShowRetrying could
// outlast the splash.
void SplashMediator::OnDestroy() {
    if (View()) View()->CleanUp();
    if (LoadingOverlay) LoadingOverlay->Hide(retryRequester_);
    ViewMediator<SplashView>::OnDestroy();
}

float SplashMediator::RealTime() const {
    return plat::Engine::Current().Time().RealtimeSinceStartup();
}

// Null once the view or its progress meter is gone. Code that may run late, such as the font
// routine and the download callbacks, asks again each time instead of keeping a reference.
ISplashProgressView* SplashMediator::Bar() const {
    return View() && View()->progressMeter ? &View()->Progress() : nullptr;
}

// Changes a copy of the stored login and writes it back whole, so the other fields stay as they
// were. With no stored login nothing is created.
void SplashMediator::SetExternalLogin(kestrel::network::ExternalLoginServiceName name) {
    if (!AuthDataPersistor || !AuthDataPersistor->Exists()) return;
    std::shared_ptr<kestrel::network::UserDataV1> stored = AuthDataPersistor->Get();
    if (!stored) return;
    kestrel::network::UserDataV1 changed = *stored;
    changed.externalAuth = name;
    AuthDataPersistor->Set(changed);
}

// Sends the system version at most once per UTC day, and not at all while the clock stands before
// the stored day. The date is stored after the send, so an exception leaves it unchanged and the
// next start tries again. Errors are logged here and do not stop the start-up.
void SplashMediator::SendPlatformAnalytics() {
    try {
        if (!LocalDeviceData) return;
        plat::DateTime today = kestrel::util::UtcNow();
        auto day = [](plat::DateTime date) { return date.ticks / plat::DateTime::TicksPerDay; };
        if (day(today) <= day(LocalDeviceData->LastPlatformDataSentDate())) return;
        if (RunewardEngineAnalytics) RunewardEngineAnalytics->OSVersion(kestrel::util::Platform::GetMajorOSVersion());
        LocalDeviceData->SetLastPlatformDataSentDate(today);
    } catch (const std::exception& error) {
        plat::Log(plat::LogLevel::Error, "Failed to send platform analytics (error: {})", error.what());
    }
}

// Only writes the dates to the device data. Sequence has already fixed festival_ by then, so the
// background and banner do not change in mid-splash.
void SplashMediator::OnMetaSettings(const plat::Ref<IMetaSettings>& settings) {
    if (!settings || !LocalDeviceData) return;
    LocalDeviceData->SetChinaFestivalStartDate(settings->ChinaFestivalStartDate());
    LocalDeviceData->SetChinaFestivalEndDate(settings->ChinaFestivalEndDate());
}

// Every retry message is shown under retryRequester_, the same requester that HideRetrying and
// OnDestroy pass to take it down. A different requester here would leave the message standing.
void SplashMediator::ShowRetrying(const std::string& message) {
    if (!LoadingOverlay) return;
    // The message goes with the request, so that the overlay shows its row rather than the spinner alone.
    LoadingOverlay->Show(retryRequester_, false, message, std::nullopt, {});
    LoadingOverlay->SetMessage(message);
    LoadingOverlay->ShowSpinner(true);
}

void SplashMediator::HideRetrying() {
    if (LoadingOverlay) LoadingOverlay->Hide(retryRequester_);
}

// The promise is kept so that Sequence can wait for this dialog before it activates the next
// scene.
void SplashMediator::OpenAgeRating() {
    if (!PromptDialog || !Lang) return;
    ageRatingPromise_ = PromptDialog->DirectOpen(PromptDialogArgs{.title = Lang->Get("ChinaAgeRatingTitle"),
                                                                  .body = Lang->Get("ChinaAgeRatingContent"),
                                                                  .primary = Lang->Get("Ok"),
                                                                  .secondary = std::nullopt,
                                                                  .defaultOption = PromptOption::None,
                                                                  .doNotShowResources = true,
                                                                  .disableRichText = false,
                                                                  .autoResize = true,
                                                                  .minSize = 40,
                                                                  .leftAlign = true});
}

plat::Routine SplashMediator::Sequence() {
    plat::Ref<SplashView> view = View();
    // The stored dates decide now; the meta settings' dates show from the next start on.
    festival_ = LocalDeviceData && IsFestivalDay(LocalDeviceData->ChinaFestivalStartDate(),
                                                 LocalDeviceData->ChinaFestivalEndDate(), kestrel::util::UtcNow());
    // Subscribed after festival_ is computed: if the promise is already resolved and calls back at
    // once, the new dates still cannot affect this start.
    if (MetaSettingsPromise) MetaSettingsPromise->Then(this, &SplashMediator::OnMetaSettings);
    view->SetVersion(GameSettings::FullVersionString());
    view->RefreshBackground(festival_);
    view->LocalizeBanner(Lang ? Lang->Language() : std::string(), festival_);
    view->SetAgeRatingListener(plat::Callback<>(this, [this] { OpenAgeRating(); }));
    ISplashProgressView& bar = view->Progress();
    bar.Init(kProgressWeights);
    bar.SetVisibility(false);
    if (RefreshAccessToken) RefreshAccessToken->Stop();

    co_await Authenticate();
    // The update dialog or its message is already up at this point; ending the routine leaves the
    // player there, with no later stage run.
    if (updateRequired_) co_return;
    co_await TellOfUnreadableLogin();
    SendPlatformAnalytics();

    while (Boot::BootCount() > 0) co_await plat::NextFrame();
    // Music waits for the loop above, so it does not play under a boot screen.
    if (MusicSettings && MusicSettings.Get() && BackgroundMusic)
        if (auto music = MusicSettings.Get()->GetSplashMusic()) BackgroundMusic->Play(music, 0.0f);
    // The minimum show time before the scene change counts from here. If this is 12 s and the
    // minimum is 3 s, the next scene is not activated before 15 s of real time.
    bootEnd_ = RealTime();

    co_await UpdateCheck();
    if (updateRequired_) co_return;
    // The update gate: an optional update asks and goes on once its dialog closes; a forced one stays under it.
    if (ForceUpdateController) {
        // Cleared before the check is started, since a handler that runs at once would otherwise
        // have its true overwritten and the loop below would not end.
        forceUpdatePassed_ = false;
        ForceUpdateController->Check(true, false)->Then(this, [this](bool stop) {
            if (stop)
                OpenForcedUpdate();
            else
                forceUpdatePassed_ = true;
        });
        while (!forceUpdatePassed_) co_await plat::NextFrame();
    }

    (void)StartRoutine(PrecacheFonts());
    view->PrewarmShaders();
    bar.SetVisibility(true);
    bar.SetAction(SplashAction::CheckData);
    // A record written by a newer application stops the start here, before DispatchResults hands
    // out the loaded data and before any migration or save touches it.
    if (std::shared_ptr<Player> player = LoadedPlayer(); player && player->clientVersion > GameSettings::Version()) {
        plat::Log(plat::LogLevel::Warning,
                  "[SplashMediator] The stored record ({}) is newer than the application ({}).",
                  player->clientVersion.ToString(), GameSettings::Version().ToString());
        OpenForcedUpdate();
        co_return;
    }
    // A selected cheat works in two halves: the player data is prepared before the results are
    // dispatched, and the cheat itself is applied after the live features have loaded.
    if (PlayerProgressCheatController && PlayerProgressCheatController->IsCheatSelected())
        PlayerProgressCheatController->PreparePlayerData();
    if (PlayerLoader) PlayerLoader->DispatchResults();
    if (SocialService) SocialService->Init();
    // The bundle cache first has to be ready; a record written by another version of the game may have left
    // bundles of that version behind, so the cache is emptied before the live features load theirs.
    if (Caching) {
        auto ready = Caching->Ready();
        while (ready->IsPending()) co_await plat::NextFrame();
    }
    bar.SetVisibility(true);
    // Newer records have already stopped the sequence above, so the inequality means an older one
    // here. Without a loaded player the cache is left alone.
    if (std::shared_ptr<Player> player = LoadedPlayer();
        Caching && player && player->clientVersion != GameSettings::Version()) {
        plat::Log(plat::LogLevel::Info, "[SplashMediator] The record was stored by version {}: cleaning the cache.",
                  player->clientVersion.ToString());
        auto clean = Caching->CleanCache();
        while (clean->IsPending()) co_await plat::NextFrame();
    }
    // The cache share is filled whether or not a cleaning was needed, so the total can still reach
    // its end.
    bar.SetProgress(CACHE, 1.0f);
    bar.SetVisibility(true);
    bar.SetAction(SplashAction::LoadResources);

    // Has to come before RunMigrations: with a live feature service it returns only after
    // StartPromise has settled, and the migration list is filled when that promise resolves.
    co_await LoadLiveFeatures();
    if (PlayerProgressCheatController && PlayerProgressCheatController->IsCheatSelected()) {
        auto applied = PlayerProgressCheatController->ApplySelectedCheat();
        while (applied->IsPending()) co_await plat::NextFrame();
    }

    bar.SetVisibility(true);
    bar.SetAction(SplashAction::CheckData);
    co_await RunMigrations();

    bar.SetAction(SplashAction::SceneLoad);
    std::shared_ptr<Player> player = LoadedPlayer();
    // Read after the migrations, so a step that changes the tutorial progress also decides the
    // scene. A missing player counts as progress 0 and gets the first-time flow.
    NextScene chosen = ChooseNextScene(player ? player->progression.GetTotalProgress(ProgressionMode::Tutorial) : 0);
    std::string next = chosen.name;
    bool additive = chosen.additive;
    kestrel::engine::AsyncSceneLoadHandle load;
    if (LevelLoader) {
        // The scene is only loaded here. It takes over at Activate below, once fonts, bar, minimum
        // show time and the age rating dialog are all done.
        load = LevelLoader->LoadAsync(next, additive, false);
        while (!load.IsReadyToActivate()) {
            bar.SetProgress(SCENE, load.Progress());
            co_await plat::NextFrame();
        }
    }
    while (!fontsDone_) co_await plat::NextFrame();
    // The bar's shown value trails the real progress, so the loop below waits for what the player
    // sees to reach 1, not for the work itself.
    bar.CompleteNow(3.0f);
    while (bar.ShownGameProgress() < 1.0f) co_await plat::NextFrame();
    while (RealTime() < bootEnd_ + view->MinGameShowTime()) co_await plat::NextFrame();
    // The listener goes before the wait: otherwise the player could open another age rating dialog
    // after the promise was tested, and the scene would change under it.
    view->DisableAgeRatingListener();
    while (!Settled(ageRatingPromise_)) co_await plat::NextFrame();
    if (LevelLoader)
        load.Activate();
    else
        plat::Engine::Current().Scenes().LoadScene(next, plat::LoadMode::Single);
}

// A login file that could not be read was set aside and a new player made: the player hears of it and may take the
// recovery road at once.
plat::Routine SplashMediator::TellOfUnreadableLogin() {
    // Needs the prompt and the language as well as the finding itself; if one is missing the start
    // simply goes on.
    if (!AuthDataPersistor || !AuthDataPersistor->FoundUnreadable() || !PromptDialog || !Lang) co_return;
    plat::Log(plat::LogLevel::Warning, "[SplashMediator] The stored login could not be read; telling the player.");
    CloseActionPromise told =
        PromptDialog->DirectOpen(PromptDialogArgs{.title = Lang->Get("UnreadableLoginTitle"),
                                                  .body = Lang->Get("UnreadableLoginBody"),
                                                  .primary = Lang->Get("Ok"),
                                                  .secondary = Lang->Get("AccountRecoverySplashButton"),
                                                  .defaultOption = PromptOption::Primary,
                                                  .doNotShowResources = true,
                                                  .disableRichText = true,
                                                  .autoResize = true,
                                                  .minSize = 40,
                                                  .leftAlign = false});
    while (told->IsPending()) co_await plat::NextFrame();
    // IsResolved is tested before the result is read, as a failed dialog has none. Only the answer
    // "1" leads to the account dialog; every other outcome continues the start.
    if (!told->IsResolved() || std::get<0>(told->Result()) != "1" || !AccountDialog) co_return;
    // A recovery restarts the game onto the recovered account; closed otherwise, the start goes on.
    CloseActionPromise account = AccountDialog->DirectOpen(AccountDialogArgs{.showPlayerId = true});
    while (account->IsPending()) co_await plat::NextFrame();
}

// Logs in to the channel, then to the game's server, then loads the player record, each step
// relying on the one before. The bar moves in quarters at fixed points, not by measured progress.
plat::Routine SplashMediator::Authenticate() {
    ISplashProgressView& bar = View()->Progress();
    bar.SetVisibility(true);
    bar.SetProgress(AUTHENTICATION, 0.25f);
    co_await ChannelLogin();
    // Stays empty without an authentication service, and is dispatched below even then.
    std::optional<std::string> token;
    if (AuthenticationService) {
        // A failed login is repeated after a pause, saying why; a blocked version goes to the update gate.
        for (;;) {
            // Each round asks for a new login; a promise that has failed cannot resolve later.
            auto login = AuthenticationService->Login();
            while (login->IsPending()) co_await plat::NextFrame();
            if (login->IsResolved()) {
                token = std::get<0>(login->Result());
                break;
            }
            plat::Log(plat::LogLevel::Warning, "[SplashMediator] Login failed (error: {}).", login->Failure().What());
            StartupFault fault = ClassifyStartupFault(login->Failure(), Lang ? Lang.Get().Get() : nullptr);
            if (fault.kind == StartupFault::Kind::UpdateRequired) {
                // The flag is what tells Sequence to stop, as the coroutine returns no value.
                // Leaving here also skips the token dispatch and the player load.
                updateRequired_ = true;
                OpenForcedUpdate();
                co_return;
            }
            ShowRetrying(fault.message);
            co_await plat::WaitRealSeconds(kRetryPause);
        }
        // Takes down the message of an earlier failed attempt before the slower steps that follow.
        HideRetrying();
    }
    bar.SetProgress(AUTHENTICATION, 0.5f);
    // The token is handed out before the load starts, so that listeners have it by the time
    // requests for the record go out.
    if (AccessTokenProvider) AccessTokenProvider->Dispatch(token);
    bar.SetProgress(AUTHENTICATION, 0.75f);
    if (PlayerLoader) {
        // The loader tries again by itself; a record that cannot be read says so while it does, with the player id
        // that support needs.
        auto load = PlayerLoader->Load();
        // Remembers whether the message is up, so the overlay is touched only when the state
        // flips. Readings of false, true, true, false show it at the second and hide it at the
        // fourth.
        bool told = false;
        while (load->IsPending()) {
            if (PlayerLoader->RecordUnreadable() != told) {
                told = !told;
                if (told) {
                    std::string id = AuthenticationService ? AuthenticationService->DataBaseId().value_or("") : "";
                    // The id is the server's: plain inside the message.
                    id = plat::EscapeMarkup(plat::PlainOutsideText(id));
                    ShowRetrying(Lang ? Lang->Get("UnreadableRecord", kestrel::TextParams{id})
                                      : std::string("UnreadableRecord"));
                } else {
                    HideRetrying();
                }
            }
            co_await plat::NextFrame();
        }
        // The load may end while the message is still up, since the loop stops without looking at
        // the state again.
        if (told) HideRetrying();
    }
    bar.SetProgress(AUTHENTICATION, 1.0f);
}

// Returns only once the SDK reports a login. The bar gives way to the login button meanwhile and
// comes back afterwards.
plat::Routine SplashMediator::ChannelLogin() {
    OneSDK::OneSDKApi& sdk = OneSDK::OneSDKApi::GetInstance();
    while (!sdk.Initialized()) co_await plat::NextFrame();
    plat::Ref<SplashView> view = View();
    while (RealTime() < bootEnd_ + view->MinGameShowTime()) co_await plat::NextFrame();
    view->Progress().SetVisibility(false);
    // The stored login is marked first and the service refreshed second; the other way round the
    // refresh would take place before the change.
    SetExternalLogin(kestrel::network::ExternalLoginServiceName::onesdk);
    if (AuthenticationService) AuthenticationService->RefreshAuthData();
    std::string label = Lang ? Lang->Get("StartGame") : std::string("StartGame");
    view->ShowOneSDKLoginView(
        plat::Callback<>(this,
                         [this] {
                             // The answer can arrive much later than the press, so the captured
                             // reference is tested before it is used.
                             OneSDK::OneSDKApi::GetInstance().LogIn(
                                 [self = plat::Ref<SplashMediator>(this)](OneSDK::OneSDKError error) {
                                     if (self) self->OnLoginAnswer(error);
                                 });
                         }),
        label);
    while (!sdk.LoggedIn()) co_await plat::NextFrame();
    // Reached through polling LoggedIn, not through the callback: a failed or cancelled attempt
    // leaves the button up for another press.
    view->HideLoginView();
    view->Progress().SetVisibility(true);
}

// Handles failures only; success is noticed by the loop in ChannelLogin. A cancel by the player is
// logged but raises no message, as the login button is still there.
void SplashMediator::OnLoginAnswer(const OneSDK::OneSDKError& error) {
    if (!error) return;
    std::string message = error->what();
    plat::Log(plat::LogLevel::Warning, "[SplashMediator] OneSDK login failed (error: {}).", message);
    if (message == "LOGIN_CANCEL" || !LoadingOverlay) return;
    LoadingOverlay->Show(plat::Ref<plat::Object>(this), true,
                         Lang ? Lang->Get("ChinaOneSDKLoginFailed") : std::string("ChinaOneSDKLoginFailed"),
                         std::nullopt, nullptr);
}

// The start-up stops under the update dialog, which cannot be closed; without one the message stands on the overlay.
void SplashMediator::OpenForcedUpdate() {
    if (ForceUpdateDialog) {
        // The retry overlay is removed first so that it does not stay up together with the dialog.
        HideRetrying();
        ForceUpdateDialog->DirectOpen(ForceUpdateDialogMode::ForceUpdate);
    } else {
        ShowRetrying(Lang ? Lang->Get("ForceUpdateDesc") : std::string("ForceUpdateDesc"));
    }
}

// The ping is repeated after a pause until it answers, so that the server time and the update gate always come.
plat::Routine SplashMediator::UpdateCheck() {
    // Without an updater service there is neither a check nor a link to the server time.
    if (!UpdaterService) co_return;
    bool recheck = false;
    for (;;) {
        auto check = UpdaterService->CheckUpdate(recheck);
        while (check->IsPending()) co_await plat::NextFrame();
        // Only a resolved check leaves the loop towards the server time; a required update returns
        // earlier and leaves ServerTimePromise unlinked.
        if (check->IsResolved()) break;
        StartupFault fault = ClassifyStartupFault(check->Failure(), Lang ? Lang.Get().Get() : nullptr);
        plat::Log(plat::LogLevel::Warning, "[SplashMediator] Update check failed (error: {}).",
                  check->Failure().What());
        if (fault.kind == StartupFault::Kind::UpdateRequired) {
            updateRequired_ = true;
            OpenForcedUpdate();
            co_return;
        }
        ShowRetrying(fault.message);
        co_await plat::WaitRealSeconds(kRetryPause);
        // The first request goes out with false, each repeat after a failure with true.
        recheck = true;
    }
    HideRetrying();
    // Links the injected promise to the service's own, so those who wait on ServerTimePromise get
    // its outcome without knowing the service.
    if (ServerTimePromise)
        kestrel::promise::PromiseUtil::LinkTo(UpdaterService->GetServerTime(false), ServerTimePromise.Get());
}

// Caches one font size per frame, so the work is spread out while Sequence goes on with its own
// stages. The step is counted even without a font library, which keeps the bar moving and the end
// reachable.
plat::Routine SplashMediator::PrecacheFonts() {
    const std::vector<FontPrecacheDef>& defs = View()->FontPrecacheDefs();
    plat::UiSystem* ui = plat::UiSystem::Current();
    plat::FontLibrary* fonts = ui ? ui->Fonts() : nullptr;
    int index = 0;
    int max = 0;
    for (const FontPrecacheDef& def : defs) max += def.maxSize - def.minSize + 1;
    if (max >= 1)
        for (const FontPrecacheDef& def : defs)
            for (int size = def.minSize; size <= def.maxSize; ++size) {
                if (fonts)
                    kestrel::performance::FontPrecache::Cache(*fonts, fonts->FindFamily(def.font), def.glyphs, size);
                if (auto* bar = Bar()) bar->SetProgress(FONTS, static_cast<float>(index) / static_cast<float>(max));
                ++index;
                co_await plat::NextFrame();
            }
    if (auto* bar = Bar()) bar->SetProgress(FONTS, 1.0f);
    // Set on every path through the routine, also with no definitions; Sequence waits for it
    // before activating the scene and would hang without it.
    fontsDone_ = true;
}

plat::Routine SplashMediator::LoadLiveFeatures() {
    ISplashProgressView& bar = View()->Progress();
    if (!LiveFeatureService) {
        bar.SetProgress(LIVEFEATURES, 1.0f);
        co_return;
    }
    // The listener is added before the start, so a download request raised during
    // StartLiveFeatures itself is not missed.
    LiveFeatureService->DownloadRequired().AddListener(this, &SplashMediator::OnDownloadRequired);
    LiveFeatureService->StartLiveFeatures(true, false);
    auto completed = LiveFeatureService->Completed();
    while (completed->IsPending()) {
        int total = LiveFeatureService->TotalBundleCount();
        // The total can still be 0 before the bundles are known; the test avoids dividing by it.
        // Later, 3 of 12 bundles give 0.25, and the clamp keeps the share within 0 and 1.
        if (total > 0)
            bar.SetProgress(LIVEFEATURES, std::clamp(static_cast<float>(LiveFeatureService->BundlesLoaded()) /
                                                         static_cast<float>(total),
                                                     0.0f, 1.0f));
        co_await plat::NextFrame();
    }
    // A failure is final: the message stands without a spinner and the loop below never ends, so
    // Sequence does not reach the migrations or the next scene.
    if (completed->IsFailed()) {
        plat::Log(plat::LogLevel::Error, "[SplashMediator] Loading livefeatures failed");
        if (LoadingOverlay) {
            LoadingOverlay->Show(plat::Ref<plat::Object>(this));
            LoadingOverlay->SetMessage(Lang ? Lang->Get("StartupError") : std::string("StartupError"));
            LoadingOverlay->ShowSpinner(false);
        }
        for (;;) co_await plat::NextFrame();
    }
    bar.SetProgress(LIVEFEATURES, 1.0f);
    // One event per source with its bundle count, sent only after loading has succeeded.
    if (Analytics)
        for (const auto& [source, count] : LiveFeatureService->LoadAnalytics())
            plat::New<kestrel::analytics::BundleDownloadEvent>()->Send(source, count);
    // Held here rather than in Sequence, so that whatever hangs on StartPromise, the migration
    // list among it, is ready for the stages that follow.
    if (StartPromise)
        while (StartPromise->IsPending()) co_await plat::NextFrame();
    co_await plat::NextFrame();
}

// Asks before a large download and begins at once for a small one, or when no prompt or text is at
// hand. The prompt informs rather than offers a choice: it has a single button, and a failed
// dialog starts the download too, since LoadLiveFeatures keeps waiting until the service
// completes.
void SplashMediator::OnDownloadRequired(std::uint64_t bytes) {
    if (!DownloadNeedsPrompt(bytes, View()->MinSizeToTriggerDownloadPrompt()) || !PromptDialog || !Lang) {
        StartDownloading(bytes);
        return;
    }
    // The same conversion as in DownloadNeedsPrompt, here for display: 13,107,200 bytes are shown
    // as "12.5".
    float megabytes = static_cast<float>(bytes) / 1024.0f / 1024.0f;
    PromptDialog
        ->DirectOpen(PromptDialogArgs{.title = Lang->Get("DownloadPromptTitle"),
                                      .body = Lang->Get("DownloadPromptBody", {fmt::format("{:.1f}", megabytes)}),
                                      .primary = Lang->Get("Ok"),
                                      .secondary = std::nullopt,
                                      .defaultOption = PromptOption::None,
                                      .doNotShowResources = true})
        ->Then(this, [this, bytes](const std::string&) { StartDownloading(bytes); })
        .Fail(this, [this, bytes](const plat::Error&) { StartDownloading(bytes); });
}

void SplashMediator::StartDownloading(std::uint64_t bytes) {
    ISplashProgressView* bar = Bar();
    if (!bar || !LiveFeatureService) return;
    // The bar learns the size before the approval, so that progress reported straight away finds
    // it in download mode.
    bar->SetDownloadStarted(bytes);
    auto approved = LiveFeatureService->DownloadApproved();
    // Approval is what lets the service go on; its promise then feeds the bar. Both callbacks look
    // the bar up again, because the view may be gone when they run.
    approved->Then(this, [this] {
        if (auto* b = Bar()) b->SetDownloadCompleted();
    });
    approved->Progress(this, [this](float progress) {
        if (auto* b = Bar()) b->SetDownloadProgress(progress);
    });
}

// Runs the registered steps on the loaded player and saves the record if the run asks for it. The
// local shared pointer keeps the player alive over all the waits, as the run works on a plain
// reference to it.
plat::Routine SplashMediator::RunMigrations() {
    ISplashProgressView& bar = View()->Progress();
    bar.SetProgress(MIGRATIONS, 0.0f);
    std::shared_ptr<Player> player = LoadedPlayer();
    if (!player || !Migrations) {
        bar.SetProgress(MIGRATIONS, 1.0f);
        co_return;
    }
    // The steps are consumed: each runs at most once in a splash sequence.
    std::vector<plat::Ref<PlayerStateMigration>> steps = std::move(Migrations->steps);
    // A moved-from vector is valid but its content is unspecified; the clear makes sure a second
    // pass finds no steps.
    Migrations->steps.clear();
    PlayerStateMigrationRun run(*player, steps, Migrations->startResolved);
    // One step per frame, in list order. The dialog test comes a frame after the step, which gives
    // a dialog opened by it time to be registered.
    while (run.ExecuteNext()) {
        co_await plat::NextFrame();
        // A step that opens the migration dialog holds the run until the player closes it.
        while (DialogStack && DialogStack->IsAnyDialogOpen()) co_await plat::NextFrame();
    }
    bar.SetProgress(MIGRATIONS, 0.5f);
    // Finish decides whether a save is needed. A failed save is only logged: the start goes on
    // with the migrated player in memory.
    if (run.Finish() && SyncedPlayer) {
        auto save = SyncedPlayer->SaveNow(nullptr);
        while (save->IsPending()) co_await plat::NextFrame();
        if (save->IsFailed())
            plat::Log(plat::LogLevel::Warning, "[SplashMediator] Saving the migrated record failed (error: {}).",
                      save->Failure().What());
    }
    bar.SetProgress(MIGRATIONS, 1.0f);
}

}  // namespace Harrowdel::Splash
