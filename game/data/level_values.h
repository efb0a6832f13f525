// Small records shared by the episode, level and occupant data and the reward code: the kind of play a level is
// started for (defined with the framework's level kinds), loot entries and reward multipliers.
#pragma once

#include <functional>
#include <vector>

#include "framework/engine/level_kinds.h"
#include "framework/util/rlist_wrapper.h"
#include "game/data/board_records.h"

namespace Harrowdel {

// Equality and hash of level types by their values, for maps keyed by the type.
struct LevelTypeEqualityComparer {
    bool operator()(LevelType a, LevelType b) const { return static_cast<int>(a) == static_cast<int>(b); }
    std::size_t operator()(LevelType type) const { return std::hash<int>()(static_cast<int>(type)); }
};

enum class ResourceType { Gold = 0, Diamond = 1 };

// Reward multipliers of an episode or a level; every one is 1 unless designer data says otherwise.
struct RewardModifiers {
    float gold = 1.0f;
    float diamonds = 1.0f;
    float wyrdlots = 1.0f;
    float energy = 1.0f;
    float shards = 1.0f;
    float experience = 1.0f;
    float questExperience = 1.0f;

    float Gold() const { return gold; }
    float Diamonds() const { return diamonds; }
    float Wyrdlots() const { return wyrdlots; }
    float Energy() const { return energy; }
    float Shards() const { return shards; }
    float Experience() const { return experience; }
    float QuestExperience() const { return questExperience; }
    // The multiplier of gold or diamonds; 1 for any other resource.
    float GetMultiplierFor(ResourceType type) const;
};

class IHasLoot {
  public:
    virtual ~IHasLoot() = default;
    virtual int MaxAmount() const = 0;
    virtual void SetMaxAmount(int amount) = 0;
    virtual plat::Ref<ILoot> GetLoot() const = 0;
    virtual float Probability() const = 0;
    virtual void SetProbability(float probability) = 0;
    // The loot when one uniform draw in [0, 1] is at most the probability, else none.
    virtual plat::Ref<ILoot> TryLoot() const = 0;
};

// One loot entry of an occupant.
struct HasLoot : IHasLoot {
    plat::Ref<Loot> loot;
    float probability = 1.0f;
    int maxAmount = 1;

    HasLoot() = default;
    HasLoot(float probability, int maxAmount) : probability(probability), maxAmount(maxAmount) {}
    HasLoot(plat::Ref<Loot> loot, float probability, int maxAmount)
        : loot(std::move(loot)), probability(probability), maxAmount(maxAmount) {}

    int MaxAmount() const override { return maxAmount; }
    void SetMaxAmount(int amount) override { maxAmount = amount; }
    plat::Ref<ILoot> GetLoot() const override { return loot ? plat::Ref<ILoot>(loot) : plat::Ref<ILoot>(); }
    float Probability() const override { return probability; }
    void SetProbability(float value) override { probability = value; }
    plat::Ref<ILoot> TryLoot() const override;
    const plat::Ref<Loot>& LootConcrete() const { return loot; }
    void SetLootConcrete(plat::Ref<Loot> value) { loot = std::move(value); }
};

using HasLootWrapper = kestrel::util::RListWrapper<HasLoot>;

// The loot entries an occupant or a placement drops from.
class OccupantLoot : public plat::Object {
  public:
    const std::vector<HasLoot>& Loots() const { return loots.list; }
    HasLootWrapper loots;
};

using LootHandle = kestrel::io::ResourceHandle<Loot>;

}  // namespace Harrowdel
