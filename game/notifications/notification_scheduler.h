// The planner of local notifications: each time the app goes to the background it cancels what it planned before
// and plans at most 8 reminders from the player record and the feature records (daily reward, energy, retention),
// moving any that would fire in the night to the morning; when the app comes back it cancels them all again.
#pragma once

#include <chrono>
#include <memory>

#include "framework/backend/identity/server_time.h"
#include "framework/backend/platform/mobile_notifications.h"
#include "framework/core/app_state.h"
#include "game/data/feature_records.h"
#include "game/data/meta_settings.h"
#include "game/data/notifications_feature.h"
#include "game/guilds/guild_service.h"
#include "game/player/inventory.h"
#include "game/titans/titans_service.h"

namespace Harrowdel {

class IPatrolService;

class ILang;
class ILocalDeviceData;

using NotificationClock = kestrel::notifications::Clock;

// The device's wall clock: now, and the offset of local time from UTC at a moment.
class ILocalClock {
  public:
    virtual ~ILocalClock() = default;
    virtual NotificationClock::time_point Now() const = 0;
    virtual std::chrono::minutes UtcOffset(NotificationClock::time_point at) const = 0;
};

// The system clock in the device's own time zone.
class SystemLocalClock : public plat::Object, public ILocalClock {
  public:
    NotificationClock::time_point Now() const override { return NotificationClock::now(); }
    std::chrono::minutes UtcOffset(NotificationClock::time_point at) const override;
};

class INotificationScheduler {
  public:
    virtual ~INotificationScheduler() = default;
    // Registers the notification bridge once the player has reached the feature's required level.
    virtual void TryRegister() = 0;
};

template <class T>
using RecordPromise = plat::Ref<plat::Promise<plat::Ref<T>>>;

// What the planner is made with; the root binds each of these.
struct NotificationSchedulerInputs {
    plat::Ref<kestrel::notifications::IMobileNotifications> notifications;
    plat::Ref<ILang> lang;
    plat::Ref<ILocalDeviceData> localDeviceData;
    plat::Ref<kestrel::context::IAppState> appState;
    plat::Ref<plat::Promise<SyncedPlayer>> player;
    RecordPromise<INotificationsFeature> feature;
    RecordPromise<IEnergySettings> energySettings;
    RecordPromise<IPlayerLevelsFeature> playerLevels;
    plat::Ref<plat::Promise<plat::Ref<kestrel::network::IServerTime>>> serverTime;
    RecordPromise<IMetaSettings> metaSettings;
    RecordPromise<IEnabledFeature> enabledFeature;
    plat::Ref<ILocalClock> clock;  // the system's when empty
    // The patrol slots, each of whose running patrols notifies when it ends; none schedules no such notification.
    plat::Ref<IPatrolService> patrols;
    // Titan notifications go only to a player in a guild; none schedules no such notification.
    plat::Ref<IGuildService> guilds;
    // The next titan's start and the attempts' recharge.
    plat::Ref<ITitansService> titans;
};

class NotificationScheduler : public plat::Object, public INotificationScheduler {
  public:
    static constexpr int MaxScheduleCount = 8;

    explicit NotificationScheduler(NotificationSchedulerInputs inputs);

    void TryRegister() override;

    // One planning pass, as a suspend or a shutdown runs it; the gate opens again at the next resume.
    void ScheduleNotifications();
    void OnAppResumed(kestrel::context::ResumeType type);
    int ScheduledCount() const { return scheduledCount_; }
    const plat::Ref<plat::Promise<>>& Ready() const { return ready_; }

    // The trigger moved out of the night: at or after `start` o'clock to the next day at `end`, before `end` to
    // the same day at `end`.
    static NotificationClock::time_point ApplySleepWindow(NotificationClock::time_point trigger,
                                                          std::chrono::minutes utcOffset, int start, int end);

  private:
    void ClearNotifications();
    void OnReady();
    int MaxProgress() const;
    void Schedule(NotificationDef& definition, int badge, NotificationClock::time_point trigger, bool adjustForSleep);
    void ScheduleDailyReward(int progress);
    void SchedulePatrols();
    void ScheduleEnergy();
    void ScheduleTitans();
    void ScheduleRetention();
    NotificationClock::time_point NextLocalMidnight() const;
    kestrel::util::TimeSpan TimeToRefillEnergy() const;

    NotificationSchedulerInputs in_;
    SyncedPlayer player_;
    plat::Ref<INotificationsFeature> feature_;
    plat::Ref<IEnergySettings> energySettings_;
    plat::Ref<IPlayerLevelsFeature> playerLevels_;
    plat::Ref<kestrel::network::IServerTime> serverTime_;
    plat::Ref<IMetaSettings> metaSettings_;
    plat::Ref<IEnabledFeature> enabledFeature_;
    plat::Ref<plat::Promise<>> ready_;
    int scheduledCount_ = 0;
    bool schedulingBlocked_ = false;
};

}  // namespace Harrowdel
