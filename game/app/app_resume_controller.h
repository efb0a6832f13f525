// What happens when the application comes back from the background, and the one restart of the whole application:
// after more than 30 minutes away it restarts from "Splash"; after more than 120 seconds it synchronises the server
// time behind the loading overlay; after a shorter absence it only notes the resume.
#pragma once

#include <functional>
#include <vector>

#include "framework/backend/identity/updater_service.h"
#include "framework/backend/network/game_server.h"
#include "framework/core/app_state.h"
#include "framework/engine/loading_overlay.h"
#include "framework/util/time_values.h"
#include "framework/util/tween_lib.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class AppResumeController : public plat::Object, public IAppResumeController, public plat::IPostConstruct {
  public:
    // Restarts go to the scene the app root's set-up names.
    AppResumeController();

    static constexpr kestrel::util::DateTime EPOCH{kestrel::util::kUnixEpochTicks,
                                                   kestrel::util::DateTimeKind::Unspecified};
    static constexpr int QUICKRESUMETIME = 120;
    // The absence after which a resume restarts.
    static constexpr kestrel::util::TimeSpan LifeRefreshTime = std::chrono::minutes(30);
    // The scene a restart loads.
    static constexpr const char* RestartScene = "Splash";

    plat::Inject<kestrel::context::IAppState> AppState;
    plat::Inject<kestrel::network::IUpdaterService> UpdaterService;
    plat::Inject<ILoadingOverlay> LoadingOverlay;
    plat::InjectOptional<kestrel::util::ITweenLib> tweenLib;

    plat::Event<>& PreRestart() override { return preRestart_; }
    void Resume(bool doRefresh) override { Resume(doRefresh, true, true); }
    void Resume(bool doRefresh, bool synchronizeSession, bool allowQuickResume) override;
    bool HandleResume() override;
    void SetRefreshBlock(plat::Ref<plat::Object> blocker, bool doBlock) override;
    void ForceResume() override;
    void ForceRestart() override;
    // Subscribes to the app state's suspend and resume; a second call does nothing.
    void Init();
    void PostConstruct() override { Init(); }

    // The device's local time; tests set their own clock.
    void SetClock(std::function<kestrel::util::DateTime()> clock) { clock_ = std::move(clock); }
    // Where a restart goes.
    void SetRestartScene(std::string scene) { restartScene_ = std::move(scene); }
    std::size_t BlockerCount() const { return blockers_.size(); }
    int Restarts() const { return restarts_; }

  private:
    void OnSuspend();
    void OnResume(kestrel::context::ResumeType type);
    void OnServerTime();
    void OnServerTimeFailed(const plat::Error& error);
    kestrel::util::DateTime Now() const;

    kestrel::util::DateTime latestSuspend_ = EPOCH;
    bool hasUnhandledResume_ = false;
    bool initialized_ = false;
    std::vector<plat::Ref<plat::Object>> blockers_;
    plat::Event<> preRestart_;
    std::function<kestrel::util::DateTime()> clock_;
    std::string restartScene_;
    int restarts_ = 0;
};

// The device's local time, moved on by the host clock, so that a virtual clock moves it too.
kestrel::util::DateTime DeviceLocalNow();

}  // namespace Harrowdel
