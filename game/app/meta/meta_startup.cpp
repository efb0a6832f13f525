#include "game/app/meta/meta_startup.h"

#include <chrono>

#include "framework/core/log.h"
#include "platform/core/type_name.h"

namespace Harrowdel {

using kestrel::util::TimeSpan;

namespace {
constexpr const char* kNoIssueId = "-";
}

std::string MetaStartupIssueLine(const std::string& eventClass, const std::string& id) {
    return eventClass + "/" + (id.empty() ? kNoIssueId : id);
}

void AppendIssueLogs(std::vector<std::string>& log, const std::vector<std::string>& lines) {
    log.insert(log.end(), lines.begin(), lines.end());
    if (log.size() > MetaStartup::kKeptIssueLogs)
        log.erase(log.begin(), log.end() - static_cast<std::ptrdiff_t>(MetaStartup::kKeptIssueLogs));
}

void MetaStartupEvent::PostConstruct() {
    StartUpEvents.Get()->push_back(plat::Ref<IMetaStartupEvent>(this));
}

plat::Routine MetaStartupEvent::StartRoutine() {
    running_ = true;
    try {
        co_await DoMetaStart();
    } catch (const std::exception& e) {
        kestrel::debug::Log::ErrorFormat("[MetaStartup] {} failed and was skipped (error: {})",
                                         plat::ShortTypeName(typeid(*this)), e.what());
    } catch (...) {
        kestrel::debug::Log::ErrorFormat("[MetaStartup] {} failed and was skipped", plat::ShortTypeName(typeid(*this)));
    }
    running_ = false;
}

void MetaStartupEvent::StartIssueTracking(const std::string& id) {
    trackingStarted_.Dispatch(plat::ShortTypeName(typeid(*this)), id);
}

void MetaStartupEvent::StopIssueTracking() {
    trackingEnded_.Dispatch();
}

MetaStartup::MetaStartup() : completed_(plat::MakePromise<>()) {}

void MetaStartup::Execute() {
    localDeviceData->SetHasAccessedMeta(true);
    coroutineStarter->Start(Run());
}

plat::Routine MetaStartup::Run() {
    co_await plat::NextFrame();
    MoveLeftoverIssueLogs();
    // The list is read by position each time, so that the next event is the one after this one where it stands.
    MetaStartupEventList& events = *starupEvents.Get();
    for (std::size_t index = 0; index < events.size(); ++index) {
        co_await plat::NextFrame();
        plat::Ref<IMetaStartupEvent> event = events[index];
        IMetaStartupEvent& current = *event;
        kestrel::debug::Log::InfoFormat("[MetaStartup] {}", plat::ShortTypeName(typeid(current)));
        event->OnIssueTrackingStarted().AddListener(this, &MetaStartup::OnTrackingStarted);
        event->OnIssueTrackingEnded().AddListener(this, &MetaStartup::OnTrackingEnded);
        coroutineStarter->Start(event->StartRoutine());
        // Asked at the end of each frame, after every routine's step of that frame: the runner was started before
        // the event, so a check at the routine step would run ahead of the event's own step and see it end only a
        // frame late. An event that ends in its first step is done within this frame.
        while (event->Running()) co_await plat::EndOfFrame();
        OnTrackingEnded();
        event->OnIssueTrackingStarted().RemoveListener(this, &MetaStartup::OnTrackingStarted);
        event->OnIssueTrackingEnded().RemoveListener(this, &MetaStartup::OnTrackingEnded);
    }
    kestrel::debug::Log::Info("[MetaStartup] completed");
    completed_->Resolve();
    localDeviceData->ClearMetaStartupIssueLogs();
}

void MetaStartup::MoveLeftoverIssueLogs() {
    // Absent only where the scene runs without the game's root.
    if (!playerPromise) return;
    playerPromise.Get()->Then(this, &MetaStartup::MoveIssueLogsInto);
}

// Lines left by a start-up that never completed travel to the server with the record.
void MetaStartup::MoveIssueLogsInto(const SyncedPlayer& player) {
    std::vector<std::string> lines;
    localDeviceData->GetMetaStartupIssueLogs(lines);
    if (lines.empty() || !player || !player->Data()) return;
    localDeviceData->ClearMetaStartupIssueLogs();
    auto& record = player->Data()->metaStartupIssueLogs;
    if (!record) record.emplace();
    AppendIssueLogs(*record, lines);
    player->Save(nullptr);
}

void MetaStartup::OnTrackingStarted(const std::string& eventClass, const std::string& id) {
    if (issueCounter_) issueCounter_->Cancel(false);
    issueCounter_ = countdownService->Countdown(
        std::chrono::duration_cast<TimeSpan>(std::chrono::duration<float>(kIssueSeconds)), false, {}, false);
    std::string line = MetaStartupIssueLine(eventClass, id);
    issueCounter_->OnComplete(this, [this, line] {
        kestrel::debug::Log::WarningFormat("[MetaStartup] start-up issue {}", line);
        localDeviceData->RecordMetaStartupIssueLog(line);
    });
}

void MetaStartup::OnTrackingEnded() {
    if (issueCounter_) issueCounter_->Cancel(false);
    issueCounter_ = {};
}

void MetaStartupBinder::Install() {
    context_.Injection().Bind<IMetaStartup>().To<MetaStartup>().ToSingleton();
    context_.Injection().Bind<MetaStartupEvents>().ToValue(std::make_shared<MetaStartupEventList>());
}

}  // namespace Harrowdel
