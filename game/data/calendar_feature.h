// The reward calendar's records: the feature with its calendars in the order they follow each other, and each
// calendar's daily rewards.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/data/board_records.h"
#include "game/data/rewards.h"
#include "game/data/runeward_live_feature.h"
#include "platform/core/object.h"

namespace Harrowdel {

// One slot's reward of the reward calendar. Amounts below 1 read as 1.
class IDailyReward {
  public:
    virtual ~IDailyReward() = default;
    virtual RewardType Type() const = 0;
    virtual int Amount() const = 0;
    virtual void SetAmount(int amount) = 0;
    // The die whose shards a shard reward pays; null or empty for a random one.
    virtual const IDiceHandle* Dice() const = 0;
    virtual std::optional<std::string> DiceName() const = 0;
    virtual int LoopAddition() const = 0;
    // The slot number (from 1) that a special reward replaces; -1 for a plain reward.
    virtual int Day() const = 0;
    // The die that this slot's shard reward paid, once collected; empty otherwise.
    virtual const std::string& CollectedDiceName() const = 0;
    virtual void SetCollectedDiceName(std::string name) = 0;
};

struct DailyReward : IDailyReward {
    RewardType rewardType = RewardType::Gold;
    int amount = 0;
    DiceHandle dice{};
    int loopAddition = 0;
    std::optional<DiceHandle> diceCopy;
    std::string collectedDiceName;

    DailyReward() = default;
    // A copy of the type, the amount and the die, without loop addition or collected die.
    static DailyReward CopyOf(const IDailyReward& other);
    // The source's die and loop addition with another type and raw amount.
    static DailyReward ReplaceTypeAndAmount(const IDailyReward& source, RewardType type, int amount);

    RewardType Type() const override { return rewardType; }
    int Amount() const override { return amount < 1 ? 1 : amount; }
    void SetAmount(int value) override { amount = value; }
    const IDiceHandle* Dice() const override { return diceCopy ? &*diceCopy : &dice; }
    std::optional<std::string> DiceName() const override;
    int LoopAddition() const override { return loopAddition; }
    int Day() const override { return -1; }
    const std::string& CollectedDiceName() const override { return collectedDiceName; }
    void SetCollectedDiceName(std::string name) override { collectedDiceName = std::move(name); }
};

struct SpecialDailyReward : DailyReward {
    int day = 0;
    int Day() const override { return day; }
};

class ICalendar {
  public:
    virtual ~ICalendar() = default;
    virtual int GoldPerShard() const = 0;
    // Clears the list and adds the calendar's own rewards, not copies.
    virtual void GetRewards(std::vector<IDailyReward*>& result) = 0;
    virtual void GetSpecialRewards(std::vector<IDailyReward*>& result) = 0;
};

// A data asset: the rewards of slots 1, 2, ... and the special rewards that replace a given day's.
class Calendar : public plat::Object, public ICalendar {
  public:
    int goldPerShard = 0;
    std::vector<DailyReward> rewards;
    std::vector<SpecialDailyReward> specialRewards;

    int GoldPerShard() const override { return goldPerShard; }
    void GetRewards(std::vector<IDailyReward*>& result) override;
    void GetSpecialRewards(std::vector<IDailyReward*>& result) override;
};

class ICalendarFeature {
  public:
    virtual ~ICalendarFeature() = default;
    // The calendar after n completed ones: entry n mod count of the list, or the default one when the list is empty
    // or that entry is unset.
    virtual plat::Ref<ICalendar> GetCalendar(int completedCalendars) const = 0;
    virtual plat::Ref<ICalendar> DefaultCalendar() const = 0;
    virtual int CalendarSize() const = 0;
};

class CalendarFeature : public RunewardLiveFeature, public ICalendarFeature {
  public:
    plat::Ref<ICalendar> GetCalendar(int completedCalendars) const override;
    plat::Ref<ICalendar> DefaultCalendar() const override { return defaultCalendar; }
    int CalendarSize() const override { return calendarSize; }

    int calendarSize = 7;
    plat::Ref<Calendar> defaultCalendar;
    std::vector<plat::Ref<Calendar>> calendars;
};

}  // namespace Harrowdel
