#include "game/app/meta/reward_startup_events.h"

#include <algorithm>

#include "game/app/app_resume_controller.h"
#include "game/app/meta/unlock_startup_events.h"
#include "game/data/game_settings.h"

namespace Harrowdel {

plat::Routine RatingStartup::DoMetaStart() {
    if constexpr (GameSettings::IsAndroid && GameSettings::IsChina) co_return;
    if (!player || !player->Data() || !metaSettings) co_return;
    const Player& record = *player->Data();
    const std::vector<int>& asked = record.rateReminderLevels;
    if (static_cast<int>(asked.size()) >= metaSettings->RateDismissLimit()) co_return;
    int progress = record.progression.GetMaxProgress();
    if (!asked.empty() && asked.back() >= progress) co_return;
    const std::vector<int>& levels = metaSettings->RatingLevels();
    if (std::find(levels.begin(), levels.end(), progress) == levels.end()) co_return;
    co_await plat::WaitSeconds(metaSettings->RatingDialogDelay());
    // The dialog notes the progress when it opens.
    co_await rateDialog->DirectOpen();
}

bool CalendarBoosterOfferDue(kestrel::util::DateTime lastPopup, kestrel::util::DateTime now, int cooldownDays) {
    // Whole days, the fraction cut off; an unset popup time lies far enough back.
    return (now.ticks - lastPopup.ticks) / kestrel::util::DateTime::TicksPerDay >= cooldownDays;
}

plat::Routine CalendarRewardStartup::DoMetaStart() {
    // After a start whose requirements failed the services may wait for settings that will not come.
    if (startPromise && startPromise->IsFailed()) co_return;
    co_await calendarService->Ready();
    co_await boosterService->Ready();
    if (!metaSettings || !player || !player->Data()) co_return;
    const ProgressRequirement& requirement = metaSettings->CalendarLevel();
    // Strictly above the level: the player who just reached it sees the entry unlock first.
    if (player->Data()->progression.GetTotalProgress(requirement.mode) <= requirement.level) co_return;
    if (!calendarService->Ready()->IsResolved() || !calendarService->CanCollect()) co_return;
    co_await calendarDialog->LoadDialog(false);
    if (!boosterService->IsActive() && boosterService->Feature()) {
        const kestrel::util::DateTime now = DeviceLocalNow();
        if (CalendarBoosterOfferDue(player->Data()->boosterLastPopupTime, now,
                                    boosterService->Feature()->AutoOpenCooldownInDays())) {
            calendarDialog->RequestBoosterOffer();
            player->Data()->boosterLastPopupTime = now;
        }
    }
    co_await calendarDialog->DirectOpen(false);
}

plat::Routine TournamentRewardStartup::DoMetaStart() {
    // After a start whose requirements failed the service may lack what it waits for, which will not come.
    if (startPromise && startPromise->IsFailed()) {
        startupSignal->Dispatch();
        co_return;
    }
    StartIssueTracking();
    co_await tournamentService->WaitUntilAvailable();
    StopIssueTracking();
    // Offline, or without the tournaments' settings, there is no tournament and no prize: only the signal goes.
    if (InstancePtr current = tournamentService->Available() ? tournamentService->Tournament() : nullptr) {
        bool single = false;
        if (InstancePtr waiting = tournamentService->GetRewardTournament(*current, single))
            co_await rewardDialog->DirectOpen(waiting, single, nullptr);
    }
    startupSignal->Dispatch();
}

plat::Routine TitanFightStartup::DoMetaStart() {
    co_await plat::NextFrame();
}

plat::Routine VersionNoticeStartup::DoMetaStart() {
    // After a start whose requirements failed the record in hand is not the player's own: it has no update to greet.
    if (startPromise && startPromise->IsFailed()) co_return;
    if (!player || !player->Data() || !lang) co_return;
    const AppVersion& running = GameSettings::Version();
    if (!VersionNotice::IsDue(*player->Data(), running)) co_return;
    VersionNotice notice = VersionNotice::For(*lang.Get(), running);
    if (notice.pages.empty()) co_return;
    co_await noticeDialog->DirectOpen(std::move(notice));
}

}  // namespace Harrowdel
