// The daily level: one entry per weekday naming the favoured element, the element of the shards it pays and that
// day's level configuration. The record is also the challenge a daily level is played under.
#pragma once

#include <optional>
#include <vector>

#include "framework/io/resource_manager.h"
#include "framework/util/rlist_wrapper.h"
#include "framework/util/time_values.h"
#include "game/data/board_records.h"
#include "game/data/feature_records.h"
#include "game/data/level_meta.h"
#include "game/data/level_values.h"

namespace Harrowdel {

using kestrel::util::DayOfWeek;

// What a daily slot pays on a win.
enum class DailyLevelReward { Shards = 0, Gold = 1, Diamonds = 2 };

// One difficulty of a daily level's ladder; its index in the list is the difficulty.
class IDailyLevelSlot {
  public:
    virtual ~IDailyLevelSlot() = default;
    virtual int EnergyCost() const = 0;
    virtual DailyLevelReward RewardType() const = 0;
    // The reward amount is drawn from MinReward inclusive to MaxReward exclusive.
    virtual int MinReward() const = 0;
    virtual int MaxReward() const = 0;
    // The level's reward multiplier, and the factor of the gold range a badge shows.
    virtual float GoldMultiplier() const = 0;
    // The strength multiplier the level balancer is given.
    virtual float ForceMultiplier() const = 0;
    // The team-relative difficulty of the pre-level dialog; at 0 or below the day's favoured element applies.
    virtual float TeamRelativeForce() const = 0;
};

struct DailyLevelSlot : IDailyLevelSlot {
    int energyCost = 0;
    DailyLevelReward rewardType = DailyLevelReward::Gold;
    int minReward = 0;
    int maxReward = 0;
    float goldMultiplier = 1.0f;
    float forceMultiplier = 1.0f;
    float teamRelativeForce = 0.0f;

    int EnergyCost() const override { return energyCost; }
    DailyLevelReward RewardType() const override { return rewardType; }
    int MinReward() const override { return minReward; }
    int MaxReward() const override { return maxReward; }
    float GoldMultiplier() const override { return goldMultiplier; }
    float ForceMultiplier() const override { return forceMultiplier; }
    float TeamRelativeForce() const override { return teamRelativeForce; }
};

using DailyLevelSlotWrapper = kestrel::util::RListWrapper<DailyLevelSlot>;
using OccupantLootHandle = kestrel::io::ResourceHandle<OccupantLoot>;

// The ladder of a daily level (or of a side mission's levels) and the gold loot a daily slot's range is read from.
class IDailyLevelConfiguration {
  public:
    virtual ~IDailyLevelConfiguration() = default;
    // Loads the gold loot, unless the handle is empty.
    virtual void Load(kestrel::io::IResourceManager& resources) = 0;
    virtual const std::vector<DailyLevelSlot>& Slots() const = 0;
    // The loaded gold loot; null while it is not loaded.
    virtual plat::Ref<OccupantLoot> GoldLoot() const = 0;
};

class DailyLevelConfiguration : public plat::Object, public IDailyLevelConfiguration {
  public:
    void Load(kestrel::io::IResourceManager& resources) override;
    const std::vector<DailyLevelSlot>& Slots() const override { return dailyLevelSlots.list; }
    plat::Ref<OccupantLoot> GoldLoot() const override;

    OccupantLootHandle defaultGoldLoot;
    DailyLevelSlotWrapper dailyLevelSlots;

  private:
    plat::Ref<OccupantLoot> loaded_;
};

enum class DailyLevelPlayable { No = 0, NotPlayedToday = 1, OnCooldown = 2, Yes = 3 };

class IDailyLevel {
  public:
    virtual ~IDailyLevel() = default;
    virtual ElementType FortunesFavor() const = 0;
    virtual ElementType Shards() const = 0;
    virtual plat::Ref<IDailyLevelConfiguration> Config() const = 0;
    virtual DayOfWeek GetDayOfWeek() const = 0;
    // Throws std::out_of_range outside the slot list.
    virtual const DailyLevelSlot& GetSlot(int progress) const = 0;
    virtual const std::vector<DailyLevelSlot>& Slots() const = 0;
    virtual DailyLevelPlayable Playable() const = 0;
    virtual void SetPlayable(DailyLevelPlayable playable) = 0;
};

struct DailyLevel : IDailyLevel {
    ElementType FortunesFavor() const override { return fortunesFavors; }
    ElementType Shards() const override { return shards; }
    plat::Ref<IDailyLevelConfiguration> Config() const override { return config; }
    DayOfWeek GetDayOfWeek() const override { return dayOfWeek; }
    const DailyLevelSlot& GetSlot(int progress) const override;
    const std::vector<DailyLevelSlot>& Slots() const override;
    DailyLevelPlayable Playable() const override { return playable; }
    void SetPlayable(DailyLevelPlayable value) override { playable = value; }
    void Load(kestrel::io::IResourceManager& resources) {
        if (config) config->Load(resources);
    }
    DailyLevel& SetDayOfWeek(DayOfWeek day) {
        dayOfWeek = day;
        return *this;
    }

    ElementType fortunesFavors = ElementType::NoElement;
    ElementType shards = ElementType::NoElement;
    plat::Ref<DailyLevelConfiguration> config;
    DayOfWeek dayOfWeek = DayOfWeek::Sunday;
    DailyLevelPlayable playable = DailyLevelPlayable::No;
};

// Stored lists of the weekday entries and of elements, as the special and recurring events hold their slots.
using DailyLevelWrapper = kestrel::util::RListWrapper<DailyLevel>;
using ElementTypeWrapper = kestrel::util::RListWrapper<ElementType>;

class IDailyLevelFeature {
  public:
    virtual ~IDailyLevelFeature() = default;
    virtual void Load(kestrel::io::IResourceManager& resources) = 0;
    // The weekday's entry with its day written; null for a value outside Sunday to Saturday.
    virtual IDailyLevel* GetLevel(DayOfWeek day) = 0;
    // Monday first, Sunday last; built once.
    virtual const std::vector<IDailyLevel*>& All() = 0;
    virtual float LevelPool() const = 0;
    virtual TimeSpan RefreshTime() const = 0;
};

class DailyLevelFeature : public RunewardLiveFeature, public IDailyLevelFeature, public ILevelChallenge {
  public:
    void Load(kestrel::io::IResourceManager& resources) override;
    IDailyLevel* GetLevel(DayOfWeek day) override;
    const std::vector<IDailyLevel*>& All() override;
    float LevelPool() const override { return levelPool; }
    TimeSpan RefreshTime() const override { return refreshTime; }
    // No in-level tutorials in a daily level.
    bool TutorialsEnabled() const override { return false; }
    // Nor a challenge piece on the HUD.
    kestrel::io::PrefabHandle<> InGameView() const override { return {}; }

    float levelPool = 0.0f;
    DailyLevel monday;
    DailyLevel tuesday;
    DailyLevel wednesday;
    DailyLevel thursday;
    DailyLevel friday;
    DailyLevel saturday;
    DailyLevel sunday;
    TimeSpanVar refreshTime{};

  private:
    std::optional<std::vector<IDailyLevel*>> all_;
};

}  // namespace Harrowdel
