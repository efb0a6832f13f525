/*
 * Brings the social, analytics, notification, quest and journal services up to date at the meta
 * start. The steps are independent except for the player record, which analytics and quests both
 * change in place. Some of those changes are saved at once, others stay in the record until a
 * later save. Only the social and quest steps wait for anything; the rest run through without
 * suspending.
 */
#include "game/app/meta/service_startup_events.h"

#include <algorithm>

#include "framework/core/log.h"
#include "game/app/meta/meta_startup.h"
#include "platform/scene/engine.h"

namespace Harrowdel {

void SocialStartup::OnPlayerProfileDispatched(const ProfileRef&) {
    // Unsubscribes before reporting, so a profile dispatched again does not record the activity
    // twice.
    socialService->PlayerProfile().RemoveListener(this, &SocialStartup::OnPlayerProfileDispatched);
    socialService->UpdateActivity();
}

plat::Routine SocialStartup::DoMetaStart() {
    socialService->PlayerProfile().AddListener(this, &SocialStartup::OnPlayerProfileDispatched);
    StartIssueTracking("social");
    const plat::Time& time = plat::Engine::Current().Time();
    // Real time in seconds: entered at 10.0, the overlay is due at 13.0. The wait below ends at
    // readiness or at this deadline, whichever comes first.
    float showOverlayAt = time.RealtimeSinceStartup() + kOverlaySeconds;
    while (!socialService->IsReady() && time.RealtimeSinceStartup() < showOverlayAt) co_await plat::NextFrame();
    if (socialService->IsReady()) co_return;
    std::string message = lang->NetworkErrorRetrying();
    // An overlay already on screen only has its message replaced; otherwise this object shows one.
    // Hide below names the same owner as Show.
    if (loadingOverlay->IsVisible())
        loadingOverlay->SetMessage(message);
    else
        loadingOverlay->Show(plat::Ref<plat::Object>(this), false, message, std::nullopt, nullptr);
    co_await socialService->Ready();
    loadingOverlay->Hide(plat::Ref<plat::Object>(this));
}

double DaysBetween(plat::DateTime from, plat::DateTime to) {
    return static_cast<double>(to.ticks - from.ticks) / static_cast<double>(plat::DateTime::TicksPerDay);
}

// Has to be evaluated before CountRetentionDay, which fills in lastActivity and so turns this
// answer to false.
bool AnalyticsStartup::DoNotTrackRetentionDays() const {
    const Harrowdel::Player& record = *Player->Data();
    return record.lastActivity.ticks == 0 && (record.playerLevel > 1 || record.experience > 0);
}

plat::Routine AnalyticsStartup::DoMetaStart() {
    plat::DateTime now = ServerTime->CurrentTime();
    ReportLevelEndIssues();
    Harrowdel::Player& record = *Player->Data();
    if (DaysBetween(record.lastSegmentCheck, now) >= 1.0) SendUserSegments(record, now);
    CountRetentionDay(record, now, DoNotTrackRetentionDays());
    co_return;
}

void AnalyticsStartup::ReportLevelEndIssues() {
    std::vector<std::string> lines;
    LocalDeviceData->GetEndOfLevelIssueLogs(lines);
    auto& record = Player->Data()->levelEndIssuesLogs;
    // Created even when there are no lines, so the field is present after this call either way.
    if (!record) record.emplace();
    if (lines.empty()) return;
    AppendIssueLogs(*record, lines);
    // The local lines go only once the record holding them is on the server.
    plat::Ref<ILocalDeviceData> local = LocalDeviceData.Get();
    Player->SaveNow(nullptr)->Then(this, [local] { local->ClearEndOfLevelIssueLogs(); });
}

// Without settings the date stays untouched and the next start tries again. An exception is logged
// but the date still moves, so a failing attempt is not repeated until a full day has passed.
void AnalyticsStartup::SendUserSegments(Harrowdel::Player& record, plat::DateTime now) {
    if (!MetaSettings) return;
    try {
        std::vector<std::string> segments;
        std::optional<std::string> main;
        MetaSettings->GetUserSegments(record, now, segments, main);
        for (const auto& segment : segments) Analytics->SetCustomSegment(segment);
        if (main && !main->empty()) Analytics->SetPlayerClass(*main);
    } catch (const std::exception& e) {
        kestrel::debug::Log::ErrorFormat("Failed to get/send user segment (error: {})", e.what());
    }
    record.lastSegmentCheck = now;
}

// An untracked record is marked -1, one without an activity date starts at day 0, and others
// advance by whole days. Last activity 2.7 days ago on day 3 gives days = 2, hence day 5. Under
// one day nothing is written, so the old date stands and the hours keep adding up.
void AnalyticsStartup::CountRetentionDay(Harrowdel::Player& record, plat::DateTime now, bool doNotTrack) {
    if (doNotTrack) {
        record.lastActivity = now;
        record.lastRetentionDay = -1;
    } else if (record.lastActivity.ticks == 0) {
        record.lastActivity = now;
        record.lastRetentionDay = 0;
    } else {
        int days = static_cast<int>(DaysBetween(record.lastActivity, now));
        if (record.lastRetentionDay + days > record.lastRetentionDay) {
            record.lastActivity = now;
            record.lastRetentionDay += days;
        }
    }
}

plat::Routine NotificationsStartup::DoMetaStart() {
    notificationScheduler->TryRegister();
    co_return;
}

plat::Routine QuestStartup::DoMetaStart() {
    // After a start whose requirements failed there may be no player or server time, and nothing to wait for that
    // will come.
    if (!player->Data() || (startPromise && startPromise->IsFailed())) co_return;
    StartIssueTracking("quests");
    co_await questFeature.Get();
    co_await questService->Ready();
    StopIssueTracking();
    // The end of the wait alone does not prove success; the quests are touched only if the promise
    // resolved.
    if (!questService->Ready()->IsResolved()) co_return;
    try {
        questService->Refresh();
        Harrowdel::Player& record = *player->Data();
        if (record.pendingDailyLevelQuestProgress > 0) {
            // The larger value wins, so quest progress is not lowered: 3 pending against 5 stored
            // keeps 5. The pending count is zeroed only after SetProgress returns; if that throws,
            // the count remains for the next start.
            int progress = std::max(record.pendingDailyLevelQuestProgress, questService->GetProgress("dl"));
            questService->SetProgress("dl", progress, false);
            record.pendingDailyLevelQuestProgress = 0;
            player->Save(nullptr);
        }
    } catch (const std::exception& error) {
        plat::Log(plat::LogLevel::Error, "[QuestStartup] {}", error.what());
    }
}

plat::Routine JournalStartup::DoMetaStart() {
    // The claimed pages first, then the count of all, as the quest service gives them.
    std::vector<int> pages = questService->GetClaimedStoryPages();
    const int total = questService->GetTotalStoryPageCount();
    journalService->Refresh(pages, total);
    co_return;
}

}  // namespace Harrowdel
