// The local notifications' settings record: which events notify the player, the text variants of each, the
// progress needed before any is scheduled and the night hours during which none may fire.
#pragma once

#include <string>
#include <vector>

#include "framework/util/time_values.h"
#include "game/data/runeward_live_feature.h"

namespace Harrowdel {

using kestrel::util::TimeSpan;
using kestrel::util::TimeSpanVar;

// One kind of notification; its texts are handed out at random first and then in turn.
struct NotificationDef {
    std::vector<std::string> body;
    std::vector<std::string> action;
    int bodyInd = -1;
    int actionInd = -1;

    virtual ~NotificationDef() = default;
    // Both texts have at least one variant.
    bool Enabled() const { return !body.empty() && !action.empty(); }
    // The next body text key, moving the shared cycle on; throws std::out_of_range without variants.
    const std::string& Body() { return Next(body, bodyInd); }
    const std::string& Action() { return Next(action, actionInd); }

  private:
    static const std::string& Next(const std::vector<std::string>& texts, int& index);
};

enum class NotificationStartTime { PlayerCreation = 0, Now = 1 };

// A retention reminder, fired some days after the player's creation or after scheduling.
struct AutoNotificationDef : NotificationDef {
    NotificationStartTime startTime = NotificationStartTime::PlayerCreation;
    int afterDays = 1;

    NotificationStartTime StartTime() const { return startTime; }
    TimeSpan TimeUntilTrigger() const { return std::chrono::hours(24) * afterDays; }
};

class INotificationsFeature {
  public:
    virtual ~INotificationsFeature() = default;
    virtual int RequiredLevel() const = 0;
    virtual int SleepTimeStart() const = 0;
    virtual int SleepTimeEnd() const = 0;
    virtual NotificationDef& EnergyFull() = 0;
    virtual NotificationDef& DailyReward() = 0;
    virtual NotificationDef& DailyRewardRemainder() = 0;
    virtual NotificationDef& DailyRewardQuickRemainder() = 0;
    virtual NotificationDef& PatrolNotification() = 0;
    virtual NotificationDef& NewTitanNotification() = 0;
    virtual NotificationDef& TitanEnergyRegenNotification() = 0;
    virtual TimeSpan DailyRewardRemainderTime() const = 0;
    virtual TimeSpan DailyRewardQuickRemainderDelay() const = 0;
    // A new list of pointers to the record's own entries.
    virtual std::vector<AutoNotificationDef*> Retention() = 0;
};

class NotificationsFeature : public RunewardLiveFeature, public INotificationsFeature {
  public:
    int RequiredLevel() const override { return requiredLevel; }
    int SleepTimeStart() const override { return sleepTimeStart; }
    int SleepTimeEnd() const override { return sleepTimeEnd; }
    NotificationDef& EnergyFull() override { return energyFull; }
    NotificationDef& DailyReward() override { return dailyReward; }
    NotificationDef& DailyRewardRemainder() override { return dailyRewardRemainder; }
    NotificationDef& DailyRewardQuickRemainder() override { return dailyRewardQuickRemainder; }
    NotificationDef& PatrolNotification() override { return patrol; }
    NotificationDef& NewTitanNotification() override { return newTitan; }
    NotificationDef& TitanEnergyRegenNotification() override { return titanEnergyRegen; }
    TimeSpan DailyRewardRemainderTime() const override { return dailyRewardRemainderTime; }
    TimeSpan DailyRewardQuickRemainderDelay() const override { return dailyRewardQuickRemainderDelay; }
    std::vector<AutoNotificationDef*> Retention() override;

    int requiredLevel = 0;
    int sleepTimeStart = 0;
    int sleepTimeEnd = 0;
    NotificationDef energyFull;
    NotificationDef dailyReward;
    NotificationDef dailyRewardRemainder;
    NotificationDef dailyRewardQuickRemainder;
    NotificationDef patrol;
    NotificationDef newTitan;
    NotificationDef titanEnergyRegen;
    TimeSpanVar dailyRewardRemainderTime{};
    TimeSpanVar dailyRewardQuickRemainderDelay{};
    std::vector<AutoNotificationDef> retention;
};

}  // namespace Harrowdel
