/*
 * Turns a return from the background into one of three outcomes: a restart, a server time request
 * behind the overlay, or a note that HandleResume hands out once. Suspend and resume read the same
 * clock through Now, so a replaced clock shifts both ends of the measured absence together.
 * Blockers hold back the restart that Resume would make, while a direct call of ForceRestart does
 * not look at them. Init has to run before the app state's events arrive here.
 */
#include "game/app/app_resume_controller.h"

#include "game/app/app_root_context.h"

#include <algorithm>
#include <ctime>

#include "framework/core/context_view.h"
#include "framework/core/log.h"
#include "framework/core/restarter.h"
#include "game/data/game_settings.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

using kestrel::util::DateTime;
using kestrel::util::TimeSpan;

DateTime DeviceLocalNow() {
    // Anchored once to the wall clock, then moved on by the host clock (which the driver advances).
    static const DateTime anchor = [] {
        DateTime utc = kestrel::util::UtcNow();
        std::time_t now = std::time(nullptr);
        std::tm local{};
        std::tm utcTm{};
        localtime_r(&now, &local);
        gmtime_r(&now, &utcTm);
        // mktime reads both values as local time, so they need the same daylight flag for their
        // difference to be the zone offset: at UTC+8 it is 28800 seconds.
        utcTm.tm_isdst = local.tm_isdst;
        auto offset = static_cast<std::int64_t>(std::difftime(std::mktime(&local), std::mktime(&utcTm)));
        double real = plat::Engine::Exists() ? plat::Engine::Current().Time().RealTime() : 0.0;
        // Host time already spent is taken off, because it is added back below. Anchored at
        // 12:00:00 with real at 5, the anchor is 11:59:55, and at real 65 the result is 12:01:00.
        return DateTime{utc.ticks + offset * kestrel::util::kTicksPerSecond -
                            static_cast<std::int64_t>(real * kestrel::util::kTicksPerSecond),
                        kestrel::util::DateTimeKind::Unspecified};
    }();
    double real = plat::Engine::Exists() ? plat::Engine::Current().Time().RealTime() : 0.0;
    return {anchor.ticks + static_cast<std::int64_t>(real * kestrel::util::kTicksPerSecond), anchor.kind};
}

AppResumeController::AppResumeController() : restartScene_(AppRootContextView::Setup().restartScene) {}

DateTime AppResumeController::Now() const {
    return clock_ ? clock_() : DeviceLocalNow();
}

void AppResumeController::Init() {
    if (initialized_) return;
    initialized_ = true;
    AppState->Resume().AddListener(this, &AppResumeController::OnResume);
    AppState->Suspend().AddListener(this, &AppResumeController::OnSuspend);
}

void AppResumeController::OnSuspend() {
    latestSuspend_ = Now();
}

void AppResumeController::OnResume(kestrel::context::ResumeType type) {
    // The comparison is strict, so an absence of exactly the limit does not refresh; a
    // ForcedRestart refreshes however short it was.
    bool doRefresh = type == kestrel::context::ResumeType::ForcedRestart ||
                     kestrel::util::Between(latestSuspend_, Now()) > TimeSpan(GameSettings::LifeRefreshTime);
    Resume(doRefresh, true, true);
}

void AppResumeController::Resume(bool doRefresh, bool synchronizeSession, bool allowQuickResume) {
    // References that now test false go first, so that a blocker whose object is gone cannot hold
    // off restarts.
    std::erase_if(blockers_, [](const plat::Ref<plat::Object>& blocker) { return !blocker; });
    if (doRefresh) {
        // A blocked refresh is dropped, not queued: lifting the block later does not start it.
        if (blockers_.empty()) ForceRestart();
        return;
    }
    if (!synchronizeSession || !GameSettings::Online) return;
    hasUnhandledResume_ = true;
    // The flag is already set here, so HandleResume reports quick returns too. Suspended at
    // 12:00:00, a return at 12:02:00 stops here and one at 12:02:01 goes on to the server.
    if (allowQuickResume &&
        kestrel::util::Add(latestSuspend_, std::chrono::seconds(QUICKRESUMETIME)).ticks >= Now().ticks)
        return;
    LoadingOverlay->Show(plat::Ref<plat::Object>(this));
    auto time = UpdaterService->GetServerTime(true);
    time->Then(this, &AppResumeController::OnServerTime);
    time->Fail(this, &AppResumeController::OnServerTimeFailed);
}

void AppResumeController::OnServerTime() {
    LoadingOverlay->Hide(plat::Ref<plat::Object>(this));
}

// A time request that fails for good must not leave the game halted behind the overlay.
void AppResumeController::OnServerTimeFailed(const plat::Error& error) {
    kestrel::debug::Log::WarningFormat("Resume: the server time could not be synchronised: {}", error.What());
    LoadingOverlay->Hide(plat::Ref<plat::Object>(this));
    plat::Engine::Current().Time().SetTimeScale(1.0f);
}

bool AppResumeController::HandleResume() {
    bool had = hasUnhandledResume_;
    hasUnhandledResume_ = false;
    return had;
}

void AppResumeController::SetRefreshBlock(plat::Ref<plat::Object> blocker, bool doBlock) {
    if (!blocker) return;
    if (doBlock) {
        blockers_.push_back(std::move(blocker));
        return;
    }
    // One entry is removed per call, so an object that blocked twice must unblock twice.
    auto found = std::find(blockers_.begin(), blockers_.end(), blocker);
    if (found != blockers_.end()) blockers_.erase(found);
}

void AppResumeController::ForceResume() {
    blockers_.clear();
    Resume(true, true, true);
}

void AppResumeController::ForceRestart() {
    ++restarts_;
    preRestart_.Dispatch();
    // Listeners hear one restart; whoever wants to hear the next must subscribe again.
    preRestart_.RemoveAllListeners();
    if (tweenLib) tweenLib->CancelAll();
    auto restarter = plat::GameObject::Create("Restarter")->AddComponent<kestrel::wiring::Restarter>();
    restarter->targetScene = restartScene_;
    restarter->destroys = {kestrel::context::RootContext::Name};
    // The asset database keeps what it loaded for the whole run and the new root reads the same shared slots, so
    // there is nothing to release here; the old root's objects end with its scope.
}

}  // namespace Harrowdel
