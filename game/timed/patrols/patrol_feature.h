// The patrols' settings: the slots and what unlocks each, the patrol types and durations to draw from, the chest
// rewards and the groups of patrol names.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "framework/core/range.h"
#include "framework/util/random.h"
#include "game/data/board_records.h"
#include "game/data/rewards.h"
#include "game/data/runeward_live_feature.h"
#include "game/timed/patrol_state.h"

namespace Harrowdel {

// A slot's price in diamonds (0 for none) and whether it is usable only while a booster runs.
struct PatrolUnlockCondition {
    int diamonds = 0;
    bool activeBooster = false;
};

struct PatrolType {
    PatrolCategory category = PatrolCategory::Short;
    int dice = 1;
    int chests = 1;
    // How many of the chests ask for an element.
    int elements = 0;
    int energy = 0;
};

// A reward of one chest: its base amount scaled by a random multiplier from the range.
struct PatrolReward {
    RewardType type = RewardType::Gold;
    int amount = 0;
    kestrel::util::Range amountMultiplier{1.0f, 1.0f, 2};

    float Multiplier(kestrel::util::IRandomizer& random) const;
};

struct PatrolChestReward {
    RewardType rewardType = RewardType::None;
    int amount = 0;
    // The die of a shard reward; empty otherwise.
    std::optional<std::string> dice;
};

// Weighted entries of the draws; an excluded one weighs nothing.
struct WeightedPatrol : kestrel::util::IWeightedValue {
    float weight = 0;
    PatrolType value{};

    float Weight() const override { return excluded_ ? 0.0f : weight; }
    bool Excluded() const override { return excluded_; }
    void SetExcluded(bool excluded) override { excluded_ = excluded; }

  private:
    bool excluded_ = false;
};

struct WeightedReward : kestrel::util::IWeightedValue {
    float weight = 0;
    PatrolReward value{};

    float Weight() const override { return excluded_ ? 0.0f : weight; }
    bool Excluded() const override { return excluded_; }
    void SetExcluded(bool excluded) override { excluded_ = excluded; }

  private:
    bool excluded_ = false;
};

// A group of name keys prefix + "0" ... prefix + (count - 1), for one category and a range of Normal-mode progress.
struct LocalizationKeyGroup {
    std::string prefix;
    int minLevel = 0;
    int maxLevel = 0;
    float weight = 1;
    PatrolCategory category = PatrolCategory::Short;
    int count = 1;

    bool Available(PatrolCategory of, int level) const {
        return category == of && minLevel <= level && level <= maxLevel;
    }
    float Weight() const { return weight * static_cast<float>(count); }
    std::string RandomKey(kestrel::util::IRandomizer& random) const;
};

class IPatrolFeature {
  public:
    virtual ~IPatrolFeature() = default;
    virtual int PatrolSlotCount() const = 0;
    virtual float EnergyToXpMultiplier() const = 0;
    virtual float PowerRequirementMultiplier() const = 0;
    virtual int MinEnergyCost() const = 0;
    virtual int SlotDiamondCost(int index) const = 0;
    virtual bool SlotRequiresBooster(int index) const = 0;
    virtual void InitTutorialPatrol(IPatrolState& state) const = 0;
    // Draws a patrol into result; with the exclusion, one of another category than result's.
    virtual void Randomize(kestrel::util::IRandomWeighted& weighted, kestrel::util::IRandomizer& random, int progress,
                           IPatrolState& result, const std::vector<PatrolState>& currentPatrols,
                           bool excludePreviousCategory) = 0;
    virtual const PatrolReward& RandomizeReward(kestrel::util::IRandomWeighted& weighted, bool excludeShards) = 0;
    virtual kestrel::util::TimeSpan Duration(PatrolCategory category) const = 0;
};

class PatrolFeature : public RunewardLiveFeature, public IPatrolFeature {
  public:
    float powerRequirementMultiplier = 1;
    float energyToXpMultiplier = 1;
    std::vector<PatrolUnlockCondition> slots;
    PatrolType tutorialPatrol{};
    std::vector<ElementType> tutorialElements;
    std::string tutorialName;
    std::vector<WeightedPatrol> patrolTypes;
    // Minutes, by category.
    std::vector<int> patrolDurations;
    std::vector<WeightedReward> rewards;
    std::vector<LocalizationKeyGroup> localizationKeyGroups;

    int PatrolSlotCount() const override { return static_cast<int>(slots.size()); }
    float EnergyToXpMultiplier() const override { return energyToXpMultiplier; }
    float PowerRequirementMultiplier() const override { return powerRequirementMultiplier; }
    int MinEnergyCost() const override;
    int SlotDiamondCost(int index) const override;
    bool SlotRequiresBooster(int index) const override;
    void InitTutorialPatrol(IPatrolState& state) const override;
    void Randomize(kestrel::util::IRandomWeighted& weighted, kestrel::util::IRandomizer& random, int progress,
                   IPatrolState& result, const std::vector<PatrolState>& currentPatrols,
                   bool excludePreviousCategory) override;
    const PatrolReward& RandomizeReward(kestrel::util::IRandomWeighted& weighted, bool excludeShards) override;
    kestrel::util::TimeSpan Duration(PatrolCategory category) const override;

    // The name of a patrol of the category for that progress, avoiding the names the current patrols hold where six
    // draws allow.
    std::string RandomizeName(kestrel::util::IRandomizer& random, int progress, PatrolCategory category,
                              const std::vector<PatrolState>& currentPatrols) const;
};

}  // namespace Harrowdel
