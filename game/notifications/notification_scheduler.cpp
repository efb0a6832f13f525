/*
 * Plans local notifications from records that arrive through promises. The constructor stores each
 * record, and once the required ones are in, OnReady connects the planning pass to suspend and
 * shutdown and the clean-up to resume. A pass goes through the kinds of reminder in a fixed order,
 * and each reaches the bridge through Schedule, which applies the cap, drops past times and moves
 * night times. schedulingBlocked_ allows one pass until the next resume, and scheduledCount_ must
 * be reset together with the bridge's list.
 */
#include "game/notifications/notification_scheduler.h"

#include <ctime>
#include <exception>

#include "framework/core/log.h"
#include "framework/core/promise_util.h"
#include "framework/util/time_values.h"
#include "game/localization/lang.h"
#include "game/player/local/local_device_data.h"
#include "game/player/player.h"
#include "game/timed/patrols/patrol_service.h"

namespace Harrowdel {

namespace notifications = kestrel::notifications;
using kestrel::promise::PromiseUtil;
using std::chrono::duration_cast;
using std::chrono::hours;
using std::chrono::minutes;

namespace {

using TimePoint = NotificationClock::time_point;

TimePoint FromDateTime(DateTime value) {
    auto since =
        std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>(value.ticks - kestrel::util::kUnixEpochTicks);
    return TimePoint(duration_cast<NotificationClock::duration>(since));
}

// The local wall-clock time as a span since 1970-01-01 00:00 local.
NotificationClock::duration LocalSinceEpoch(TimePoint at, minutes offset) {
    return at.time_since_epoch() + offset;
}

}  // namespace

// tm_gmtoff holds the seconds east of UTC in force at that moment, daylight saving included, so
// two triggers can have different offsets.
minutes SystemLocalClock::UtcOffset(TimePoint at) const {
    std::time_t seconds = NotificationClock::to_time_t(at);
    std::tm local{};
    localtime_r(&seconds, &local);
    return duration_cast<minutes>(std::chrono::seconds(local.tm_gmtoff));
}

NotificationScheduler::NotificationScheduler(NotificationSchedulerInputs inputs) : in_(std::move(inputs)) {
    if (!in_.clock) in_.clock = plat::New<SystemLocalClock>();
    if (auto android = plat::Cast<notifications::AndroidMobileNotifications>(in_.notifications))
        android->SetIconNames("icon_small", "icon_large");
    in_.player->Then(this, [this](const SyncedPlayer& player) { player_ = player; });
    in_.feature->Then(this, [this](const plat::Ref<INotificationsFeature>& record) { feature_ = record; });
    in_.energySettings->Then(this, [this](const plat::Ref<IEnergySettings>& record) { energySettings_ = record; });
    in_.playerLevels->Then(this, [this](const plat::Ref<IPlayerLevelsFeature>& record) { playerLevels_ = record; });
    in_.serverTime->Then(this, [this](const plat::Ref<kestrel::network::IServerTime>& time) { serverTime_ = time; });
    in_.metaSettings->Then(this, [this](const plat::Ref<IMetaSettings>& record) { metaSettings_ = record; });
    if (in_.enabledFeature)
        in_.enabledFeature->Then(this, [this](const plat::Ref<IEnabledFeature>& record) { enabledFeature_ = record; });
    // enabledFeature is left out, so a missing or late record does not hold up the planner; until
    // it arrives, a pass counts notifications as enabled.
    ready_ = PromiseUtil::All(std::vector<plat::Ref<plat::Promise<>>>{
        PromiseUtil::Done(in_.player), PromiseUtil::Done(in_.feature), PromiseUtil::Done(in_.energySettings),
        PromiseUtil::Done(in_.playerLevels), PromiseUtil::Done(in_.serverTime), PromiseUtil::Done(in_.metaSettings)});
    ready_->Then(this, &NotificationScheduler::OnReady);
}

void NotificationScheduler::OnReady() {
    ClearNotifications();
    in_.appState->Resume().AddListener(this, &NotificationScheduler::OnAppResumed);
    in_.appState->Suspend().AddListener(this, &NotificationScheduler::ScheduleNotifications);
    in_.appState->Shutdown().AddListener(this, &NotificationScheduler::ScheduleNotifications);
}

int NotificationScheduler::MaxProgress() const {
    return player_ && player_->Data() ? player_->Data()->progression.GetMaxProgress() : 0;
}

void NotificationScheduler::TryRegister() {
    if (!feature_ || MaxProgress() < feature_->RequiredLevel()) return;
    in_.notifications->SetSettings(notifications::MobileNotificationsSettings{false});
    in_.notifications->Register();
}

void NotificationScheduler::ClearNotifications() {
    in_.notifications->Clear();
    scheduledCount_ = 0;
}

void NotificationScheduler::OnAppResumed(kestrel::context::ResumeType) {
    ClearNotifications();
    schedulingBlocked_ = false;
}

void NotificationScheduler::ScheduleNotifications() {
    if (schedulingBlocked_) return;
    // Closed before the checks below, so a shutdown after a suspend returns at once and leaves the
    // planned reminders alone. A pass that ends early also keeps the gate shut until the next
    // resume.
    schedulingBlocked_ = true;
    ClearNotifications();
    if (enabledFeature_ && !enabledFeature_->IsEnabled(FeatureId::LocalNotifications)) return;
    if (!ready_->IsResolved()) return;
    if (in_.localDeviceData && in_.localDeviceData->SkipNotifications()) return;
    int progress = MaxProgress();
    if (progress < feature_->RequiredLevel()) return;
    // The order is a priority, because the cap fills from the front: 2 daily reward, 3 patrol, 1
    // energy and 2 titan reminders make 8, and retention then gets none.
    ScheduleDailyReward(progress);
    SchedulePatrols();
    ScheduleEnergy();
    ScheduleTitans();
    ScheduleRetention();
}

// Expects a night that spans midnight and works on whole local hours. With start 22, end 8 and an
// offset of 120 minutes, 21:30 UTC is 23:30 local and moves to 08:00 the next day, 06:00 UTC;
// 03:15 local moves to 08:00 the same day. 22:00 is already night, 08:00 no longer.
TimePoint NotificationScheduler::ApplySleepWindow(TimePoint trigger, minutes utcOffset, int start, int end) {
    auto local = LocalSinceEpoch(trigger, utcOffset);
    auto day = std::chrono::floor<std::chrono::days>(local);
    int hour = static_cast<int>(duration_cast<hours>(local - day).count());
    NotificationClock::duration moved;
    if (hour >= start) {
        moved = day + std::chrono::days(1) + hours(end);
    } else if (hour < end) {
        moved = day + hours(end);
    } else {
        return trigger;
    }
    return TimePoint(moved - utcOffset);
}

void NotificationScheduler::Schedule(NotificationDef& definition, int badge, TimePoint trigger, bool adjustForSleep) {
    // Tested before the shift, which only moves a trigger later, so a future one stays in the
    // future. Dropped triggers use up no place under the cap.
    if (scheduledCount_ >= MaxScheduleCount || trigger <= in_.clock->Now()) return;
    if (adjustForSleep)
        trigger = ApplySleepWindow(trigger, in_.clock->UtcOffset(trigger), feature_->SleepTimeStart(),
                                   feature_->SleepTimeEnd());
    notifications::LocalNotification notification;
    notification.title = in_.lang->Get(definition.Body());
    notification.body = in_.lang->Get(definition.Action());
    notification.badgeNumber = badge;
    in_.notifications->Schedule(notification, trigger);
    ++scheduledCount_;
}

// The result is later than now. With an offset of 120 minutes, 22:30 UTC on the 1st is 00:30 local
// on the 2nd, so it is the start of the 3rd local, 22:00 UTC on the 2nd.
TimePoint NotificationScheduler::NextLocalMidnight() const {
    TimePoint now = in_.clock->Now();
    minutes offset = in_.clock->UtcOffset(now);
    auto day = std::chrono::floor<std::chrono::days>(LocalSinceEpoch(now, offset));
    return TimePoint(day + std::chrono::days(1) - offset);
}

void NotificationScheduler::ScheduleDailyReward(int progress) {
    if (progress < metaSettings_->CalendarLevel().level) return;
    DateTime collected = player_->Data()->dailyReward.CollectedDate();
    DateTime serverNow = serverTime_->CurrentTime();
    bool collectedToday = kestrel::util::DateOf(collected).ticks == kestrel::util::DateOf(serverNow).ticks;
    if (collectedToday) {
        // Midnight itself falls in the night, so with an end of 8 the first reminder moves to
        // 08:00; a remainder time of 12 hours gives noon, which stays.
        TimePoint midnight = NextLocalMidnight();
        if (feature_->DailyReward().Enabled()) Schedule(feature_->DailyReward(), -1, midnight, true);
        if (feature_->DailyRewardRemainder().Enabled())
            Schedule(feature_->DailyRewardRemainder(), -1,
                     midnight + duration_cast<NotificationClock::duration>(feature_->DailyRewardRemainderTime()), true);
    } else if (feature_->DailyRewardQuickRemainder().Enabled()) {
        // Counts from now and skips the night shift, so it can come at any hour.
        Schedule(
            feature_->DailyRewardQuickRemainder(), -1,
            in_.clock->Now() + duration_cast<NotificationClock::duration>(feature_->DailyRewardQuickRemainderDelay()),
            false);
    }
}

kestrel::util::TimeSpan NotificationScheduler::TimeToRefillEnergy() const {
    const Player& player = *player_->Data();
    int missing = player.GetMaxEnergy(*playerLevels_) - player.energy;
    DateTime current = serverTime_->CurrentTime();
    DateTime lastRefill = FromUnixMilliseconds(player.lastEnergyUpdate);
    float speed = static_cast<float>(playerLevels_->GetLevel(player.playerLevel).energyRefreshSpeed);
    kestrel::util::TimeSpan total{};
    // Adds up the missing units one by one. The first step may be partly over since the last
    // update, the later ones start fresh: at 10 minutes a unit, with 4 gone and 3 units missing, 6
    // + 10 + 10 gives 26 minutes. With nothing missing the total stays zero.
    for (int i = 0; i < missing; ++i) {
        kestrel::util::TimeSpan step = energySettings_->TimeUntilNextRefill(current, lastRefill, speed, 1.0f);
        total += step;
        current = kestrel::util::Add(current, step);
        lastRefill = current;
    }
    return total;
}

void NotificationScheduler::SchedulePatrols() {
    NotificationDef& definition = feature_->PatrolNotification();
    // The patrol service is not part of ready_, so its own readiness is tested here.
    if (!definition.Enabled() || !in_.patrols || !in_.patrols->Ready()->IsResolved()) return;
    const DateTime now = serverTime_->CurrentTime();
    for (int slot = 0; slot < in_.patrols->SlotCount(); ++slot) {
        if (!in_.patrols->IsActive(slot)) continue;
        kestrel::util::TimeSpan left = in_.patrols->GetState(slot).Ends(now);
        if (left <= minutes(1)) continue;
        // Only the time left comes from the server's clock; added to the device's now, it holds
        // even when the two clocks differ. The slot number is passed as the badge.
        Schedule(definition, slot, in_.clock->Now() + duration_cast<NotificationClock::duration>(left), true);
    }
}

void NotificationScheduler::ScheduleEnergy() {
    NotificationDef& definition = feature_->EnergyFull();
    if (!definition.Enabled() || !energySettings_) return;
    const Player& player = *player_->Data();
    if (player.energy >= player.GetMaxEnergy(*playerLevels_)) return;
    kestrel::util::TimeSpan refill = TimeToRefillEnergy();
    if (refill <= minutes(1)) return;
    Schedule(definition, 0, in_.clock->Now() + duration_cast<NotificationClock::duration>(refill), true);
}

void NotificationScheduler::ScheduleTitans() {
    if (!in_.guilds || !in_.titans || !in_.guilds->CurrentGuild().Data()) return;
    ITitansService& titans = *in_.titans;
    // Waits shorter than 10 seconds are stretched to 10, so 3 seconds left triggers 10 seconds
    // from now.
    auto at = [this](int seconds) { return in_.clock->Now() + std::chrono::seconds(std::max(seconds, 10)); };
    plat::Ref<kestrel::util::ICounter> next = titans.CounterNextStart();
    if (next && next->RemainingSeconds() > 0)
        Schedule(feature_->NewTitanNotification(), 0, at(next->RemainingSeconds()), true);
    if (titans.AttemptsDoneDuringThisSession() > 0 && titans.RemainingAttempts() < titans.MaxAttempts()) {
        plat::Ref<kestrel::util::ICounter> recharge = titans.CreateAttemptRechargeCounter();
        if (recharge && recharge->RemainingSeconds() > 0)
            Schedule(feature_->TitanEnergyRegenNotification(), 0, at(recharge->RemainingSeconds()), true);
        // Only read here: the countdown is not left running.
        if (recharge) recharge->Cancel();
    }
    // A recharge reminder thus needs an attempt made since the last pass that got here.
    titans.SetAttemptsDoneDuringThisSession(0);
}

void NotificationScheduler::ScheduleRetention() {
    for (AutoNotificationDef* entry : feature_->Retention()) {
        if (!entry || !entry->Enabled()) continue;
        // The try stands inside the loop, so an entry that throws costs only itself.
        try {
            // A start at the player's creation can put the trigger in the past: 3 days after
            // creation, for a player created 10 days ago, is dropped by Schedule.
            TimePoint start = entry->StartTime() == NotificationStartTime::Now
                                  ? in_.clock->Now()
                                  : FromDateTime(player_->Data()->timeOfCreation);
            Schedule(*entry, 0, start + duration_cast<NotificationClock::duration>(entry->TimeUntilTrigger()), true);
        } catch (const std::exception& e) {
            kestrel::debug::Log::Warning(std::string("A retention notification was skipped: ") + e.what());
        }
    }
}

}  // namespace Harrowdel
