// The splash's start-up: channel login, identity login, the player record, the update gate and server time, the
// bundle cache, the live features, "StartPromise", the migrations, and the activation of the first real scene.
// Every fault on the way ends in a message or in a repeat, never in a silent wait.
#pragma once

#include <string>
#include <vector>

#include "framework/backend/analytics/analytics.h"
#include "framework/backend/analytics/engine_analytics.h"
#include "framework/backend/identity/authentication_service.h"
#include "framework/backend/identity/credentials.h"
#include "framework/backend/identity/refresh_access_token.h"
#include "framework/backend/identity/updater_service.h"
#include "framework/backend/network/token_providers.h"
#include "framework/backend/platform/one_sdk_api.h"
#include "framework/engine/engine_caching.h"
#include "framework/engine/level_loader.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/music.h"
#include "framework/engine/music_settings.h"
#include "framework/engine/view_mediator.h"
#include "framework/io/resource_manager.h"
#include "game/app/splash/splash_view.h"
#include "game/app/update/force_update_controller.h"
#include "game/app/update/force_update_dialog.h"
#include "game/data/live_feature_service.h"
#include "game/data/meta_settings.h"
#include "game/dialogs/account_dialogs.h"
#include "game/dialogs/dialog_stack.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/localization/lang_base.h"
#include "game/player/local/local_device_data.h"
#include "game/player/local/player_state_migrations.h"
#include "game/player/player.h"
#include "game/player/sync/player_loader.h"
#include "game/player/sync/syncable.h"
#include "game/social/social_service.h"
#include "platform/core/promise.h"
#include "platform/scene/routine.h"

namespace Harrowdel::Splash {

// The indices of the bar's parts and their weights, in that order.
inline constexpr int AUTHENTICATION = 0;
inline constexpr int FONTS = 1;
inline constexpr int CACHE = 2;
inline constexpr int LIVEFEATURES = 3;
inline constexpr int MIGRATIONS = 4;
inline constexpr int SCENE = 5;
inline const std::vector<float> kProgressWeights{1.0f, 0.1f, 0.1f, 10.0f, 0.5f, 0.5f};

// The scene that follows the splash: the first-time flow until a tutorial level is done.
inline constexpr const char* kMetaScene = "Meta";
inline constexpr const char* kFirstTimeFlowScene = "FirstTimeFlow";

// The scene after the splash and whether it loads beside the splash: the first-time flow, alone, until the player
// has made progress in the tutorial.
struct NextScene {
    std::string name;
    bool additive = false;
};
NextScene ChooseNextScene(int tutorialProgress);

// Seconds between two attempts of a login or an update check that failed.
inline constexpr float kRetryPause = 2.0f;

// The font precache's values of the FONTS part, one per rendered size, then 1.
std::vector<float> FontPrecacheSteps(const std::vector<FontPrecacheDef>& defs);

// Whether a download of that many bytes asks first: its size in megabytes is above the threshold.
bool DownloadNeedsPrompt(std::uint64_t bytes, float thresholdMegabytes);

// What the splash says about a failed login or update check: a text key and its parameter.
struct StartupFault {
    enum class Kind { UpdateRequired, Maintenance, Retry };
    Kind kind = Kind::Retry;
    std::string message;
};
StartupFault ClassifyStartupFault(const plat::Error& error, kestrel::ILangBase* lang);

// Whether today's date lies within the festival's dates, both ends included; only the date parts count.
bool IsFestivalDay(plat::DateTime start, plat::DateTime end, plat::DateTime today);

class SplashMediator : public ViewMediator<SplashView> {
  public:
    plat::InjectOptional<kestrel::network::IAuthenticationService> AuthenticationService;
    plat::InjectOptional<kestrel::network::IUpdaterService> UpdaterService;
    plat::InjectOptional<IForceUpdateDialog> ForceUpdateDialog;
    plat::InjectOptional<plat::Promise<plat::Ref<kestrel::network::IServerTime>>> ServerTimePromise;
    plat::InjectOptional<kestrel::network::IAccessTokenProvider> AccessTokenProvider;
    plat::InjectOptional<kestrel::network::IAuthDataPersistor> AuthDataPersistor;
    plat::InjectOptional<IRefreshAccessToken> RefreshAccessToken;
    plat::InjectOptional<std::shared_ptr<kestrel::audio::IMusicSettings>> MusicSettings;
    plat::InjectOptional<kestrel::audio::IBackgroundMusic> BackgroundMusic;
    plat::InjectOptional<kestrel::ILangBase> Lang;
    plat::InjectOptional<kestrel::engine::IEngineLevelLoader> LevelLoader;
    plat::InjectOptional<kestrel::livefeature::ILiveFeatureService> LiveFeatureService;
    plat::InjectOptional<ILoadingOverlay> LoadingOverlay;
    plat::InjectOptional<kestrel::analytics::IAnalytics> Analytics;
    plat::InjectOptional<IRunewardEngineAnalytics> RunewardEngineAnalytics;
    plat::InjectOptional<IDialogStack> DialogStack;
    plat::InjectOptional<IPromptDialog> PromptDialog;
    plat::InjectOptional<IAccountDialog> AccountDialog;
    plat::InjectOptional<plat::Promise<>> StartPromise{"StartPromise"};
    plat::InjectOptional<ILocalDeviceData> LocalDeviceData;
    plat::InjectOptional<plat::Promise<plat::Ref<IMetaSettings>>> MetaSettingsPromise;
    plat::InjectOptional<IPlayerProgressCheatController> PlayerProgressCheatController;
    plat::InjectOptional<ISocialService> SocialService;
    plat::InjectOptional<IPlayerLoader> PlayerLoader;
    // The loaded record (named apart from its type, which it would hide).
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> SyncedPlayer;
    plat::InjectOptional<PlayerStateMigrations> Migrations;
    plat::InjectOptional<IForceUpdateController> ForceUpdateController;
    plat::InjectOptional<kestrel::engine::ICaching> Caching;

    // Set when the font precache has rendered every size.
    bool FontsDone() const { return fontsDone_; }
    float BootEnd() const { return bootEnd_; }
    void SetExternalLogin(kestrel::network::ExternalLoginServiceName name);
    void SendPlatformAnalytics();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    plat::Routine Sequence();
    plat::Routine Authenticate();
    plat::Routine TellOfUnreadableLogin();
    plat::Routine ChannelLogin();
    plat::Routine UpdateCheck();
    void OpenForcedUpdate();
    plat::Routine PrecacheFonts();
    plat::Routine LoadLiveFeatures();
    plat::Routine RunMigrations();
    void OnLoginAnswer(const OneSDK::OneSDKError& error);
    void OnDownloadRequired(std::uint64_t bytes);
    void StartDownloading(std::uint64_t bytes);
    void OpenAgeRating();
    void OnMetaSettings(const plat::Ref<IMetaSettings>& settings);
    // Says what went wrong while the splash tries again; no button, it goes once the attempt succeeds.
    void ShowRetrying(const std::string& message);
    // The record, once the loader has it; null before.
    std::shared_ptr<Player> LoadedPlayer() const;
    void HideRetrying();
    float RealTime() const;
    ISplashProgressView* Bar() const;

    bool forceUpdatePassed_ = false;
    bool fontsDone_ = false;
    float bootEnd_ = 0.0f;
    bool festival_ = false;
    bool updateRequired_ = false;
    plat::Ref<plat::Promise<std::string>> ageRatingPromise_;
    plat::Ref<plat::Object> retryRequester_ = plat::New<plat::Object>();
};

}  // namespace Harrowdel::Splash
