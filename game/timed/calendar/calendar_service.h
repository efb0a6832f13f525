// The reward calendar: one reward a day. The month calendar pays the days of the current month, each on its own day;
// the progress calendar, which the game uses, pays collections in a row, one a day, and moves on to the next
// calendar of the feature once a calendar's slots are all collected. Days are UTC days of the server clock.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/backend/identity/server_time.h"
#include "framework/util/countdown.h"
#include "game/data/calendar_feature.h"
#include "game/data/feature_records.h"
#include "game/data/rewards.h"
#include "game/player/player.h"
#include "game/player/sync/player_modifications.h"
#include "game/player/syncable_interfaces.h"
#include "game/shop/boosters/boosters.h"
#include "platform/core/callback.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class ICalendarService {
  public:
    virtual ~ICalendarService() = default;
    // Raised after each paid collection.
    virtual plat::Event<>& Collected() = 0;
    virtual plat::Ref<ICalendar> CurrentCalendar() = 0;
    virtual int CurrentCalendarIndex() const = 0;
    virtual bool IsToday(int day) const = 0;
    virtual plat::Ref<plat::Promise<>> Ready() const = 0;
    // Counts down to the next UTC midnight.
    virtual plat::Ref<kestrel::util::ICounter> GetTimeToNextReward() = 0;
    // What a reward of that base pays now: the episode's multiplier for all but gold, doubled by the booster.
    virtual int GetAmount(RewardType type, int baseAmount) const = 0;
    // The slots of the current calendar, from slot 1.
    virtual std::vector<DailyReward> GetRewards() = 0;
    virtual bool HasCollected(int day) const = 0;
    virtual bool HasPassed(int day) const = 0;
    virtual bool CanCollect(int day) const = 0;
    virtual bool CanCollect() const = 0;
    // Grants the reward and records the collection together, then saves. A slot that cannot be collected pays
    // nothing and fails the promise, so a retry after a failed save never pays twice.
    virtual plat::Ref<plat::Promise<>> Collect(int day, const IDailyReward& reward,
                                               const std::optional<std::string>& diceName,
                                               int* rewardedAmount = nullptr) = 0;
    virtual plat::Ref<plat::Promise<ExperienceLevelUpInfo>> CollectXp(int day) = 0;
    // The die a shard reward pays: the handle's, else a die that can still take shards; none when there is none.
    virtual std::optional<std::string> GetRewardDice(const IDiceHandle* handle) const = 0;
};

class CalendarService : public plat::Object, public ICalendarService {
  public:
    using SyncablePlayer = kestrel::sync::ISyncable<Player>;

    CalendarService(plat::Ref<plat::Promise<plat::Ref<ICalendarFeature>>> feature,
                    plat::Ref<plat::Promise<plat::Ref<kestrel::network::IServerTime>>> serverTime,
                    plat::Ref<plat::Promise<plat::Ref<SyncablePlayer>>> player, plat::Ref<IRewardService> rewards,
                    plat::Ref<IBoosterService> booster, plat::Ref<IPlayerModificationController> modifications,
                    plat::Ref<kestrel::util::ICountdownService> countdowns);

    plat::Event<>& Collected() override { return collected_; }
    plat::Ref<ICalendar> CurrentCalendar() override;
    int CurrentCalendarIndex() const override { return 0; }
    bool IsToday(int) const override { return false; }
    plat::Ref<plat::Promise<>> Ready() const override { return ready_; }
    plat::Ref<kestrel::util::ICounter> GetTimeToNextReward() override;
    int GetAmount(RewardType type, int baseAmount) const override;
    std::vector<DailyReward> GetRewards() override;
    bool HasCollected(int day) const override;
    bool HasPassed(int day) const override;
    bool CanCollect(int day) const override;
    bool CanCollect() const override;
    plat::Ref<plat::Promise<>> Collect(int day, const IDailyReward& reward, const std::optional<std::string>& diceName,
                                       int* rewardedAmount = nullptr) override;
    plat::Ref<plat::Promise<ExperienceLevelUpInfo>> CollectXp(int day) override;
    std::optional<std::string> GetRewardDice(const IDiceHandle* handle) const override;

    // The slot list of a calendar: its rewards cut or repeated (with their loop additions) to the count, with the
    // dice that earlier shard slots paid, and the special rewards in their days' places.
    std::vector<DailyReward> GetRewards(ICalendar& calendar, int rewardCount);

  protected:
    virtual void ModifyCollected(kestrel::util::DateTime collectTime, int day);
    kestrel::util::DateTime Now() const;
    Player& Record() const;

    plat::Ref<ICalendarFeature> feature_;
    plat::Ref<kestrel::network::IServerTime> serverTime_;
    plat::Ref<SyncablePlayer> player_;

  private:
    plat::Ref<plat::Promise<>> SaveStep(int day);

    plat::Ref<IRewardService> rewards_;
    plat::Ref<IBoosterService> booster_;
    plat::Ref<IPlayerModificationController> modifications_;
    plat::Ref<kestrel::util::ICountdownService> countdowns_;
    plat::Ref<plat::Promise<>> ready_;
    plat::Event<> collected_;
};

// The calendar the game shows: slots are collections in a row, CalendarSize to a calendar.
class ProgressCalendarService : public CalendarService {
  public:
    using CalendarService::CalendarService;

    plat::Ref<ICalendar> CurrentCalendar() override;
    int CurrentCalendarIndex() const override;
    bool IsToday(int day) const override { return day == CurrentSlot(); }
    std::vector<DailyReward> GetRewards() override;
    bool HasCollected(int day) const override;
    bool HasPassed(int day) const override;
    bool CanCollect(int day) const override;
    bool CanCollect() const override { return !CollectedToday(); }

    bool CollectedToday() const;
    bool Full() const;
    int CalendarsCompleted() const;
    int CurrentSlot() const;

  protected:
    void ModifyCollected(kestrel::util::DateTime collectTime, int day) override;

  private:
    int Size() const;
};

}  // namespace Harrowdel
