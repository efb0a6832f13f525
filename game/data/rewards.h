// Rewards: the fortune teller's table and the global multipliers, the fortune teller's draw, and the scaling of
// reward amounts by the episode the player's progress lies in.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/range.h"
#include "framework/util/random.h"
#include "game/data/available_dice.h"
#include "game/data/board_records.h"
#include "game/data/episode_list.h"
#include "game/data/level_values.h"
#include "game/data/player_facts.h"
#include "game/data/resources.h"
#include "platform/core/promise.h"

namespace Harrowdel {

// What a reward holds, read-only: resources, energy and gacha rolls may stand side by side, and a
// part that is not granted is 0.
class IReward {
  public:
    virtual ~IReward() = default;
    virtual int GachaRolls() const = 0;
    virtual const GameResources& Resources() const = 0;
    virtual int Energy() const = 0;
};

// A plain value that owns its parts. The default one grants nothing and is what the fortune teller
// returns when its table yields no row.
struct Reward : IReward {
    Reward() = default;
    Reward(GameResources resources, int energy, int gachaRolls = 0)
        : resources(resources), energy(energy), gachaRolls(gachaRolls) {}
    int GachaRolls() const override { return gachaRolls; }
    const GameResources& Resources() const override { return resources; }
    int Energy() const override { return energy; }

    GameResources resources;
    int energy = 0;
    // Stays 0 in the rewards RewardRandomizer makes.
    int gachaRolls = 0;
};

// One weighted row of the fortune teller's gold and diamond table.
struct Resource {
    ResourceType type = ResourceType::Gold;
    // A weight relative to the other rows, not a percentage: rows of 3 and 1 come up three times
    // in four and once in four.
    int probability = 0;
    int baseAmount = 0;
    // The bounds of the factor drawn for baseAmount at each reward; the product is truncated after
    // the modifiers are applied.
    kestrel::util::Range amountMultiplier{};
};

class IRewardSettings {
  public:
    virtual ~IRewardSettings() = default;
    virtual TimeSpan FortuneTellerInterval() const = 0;
    virtual bool AlwaysShowFortuneTeller() const = 0;
    // The chance of energy for a player who has none left. It falls evenly to 0 at full energy, so
    // 0.6 means 0.3 for a player at half.
    virtual float MaxEnergyProbability() const = 0;
    // A new draw on every read: the base amount times a draw from the multiplier range, truncated.
    virtual int EnergyAmount() const = 0;
    virtual const std::vector<Resource>& ResourceRewards() const = 0;
    virtual float BonusChestMultiplier() const = 0;
    virtual float TreasureMultiplier() const = 0;
    virtual float LootMultiplier() const = 0;
    virtual float FortuneTellerMultiplier() const = 0;
    virtual float TimeMachineMultiplier() const = 0;
    virtual float ShardToGoldMultiplier() const = 0;
};

// The public fields are the authored values, registered by name in rewards.cpp, so a field renamed
// or added here must be changed in that list too. The getters hand them on as they are, except for
// the interval, which becomes a duration, and the energy, which is drawn.
class RewardSettings : public RunewardLiveFeature, public IRewardSettings {
  public:
    TimeSpan FortuneTellerInterval() const override { return std::chrono::seconds(fortuneTellerInterval); }
    bool AlwaysShowFortuneTeller() const override { return alwaysShowFortuneTeller; }
    float MaxEnergyProbability() const override { return maxEnergyProbability; }
    int EnergyAmount() const override;
    const std::vector<Resource>& ResourceRewards() const override { return resourceRewards; }
    float BonusChestMultiplier() const override { return bonusChestMultiplier; }
    float TreasureMultiplier() const override { return treasureMultiplier; }
    float LootMultiplier() const override { return lootMultiplier; }
    float FortuneTellerMultiplier() const override { return fortuneTellerMultiplier; }
    float TimeMachineMultiplier() const override { return timeMachineMultiplier; }
    float ShardToGoldMultiplier() const override { return shardToGoldMultiplier; }

    // In whole seconds: 90 is a minute and a half.
    int fortuneTellerInterval = 0;
    bool alwaysShowFortuneTeller = true;
    float maxEnergyProbability = 0.0f;
    int energyAmount = 0;
    kestrel::util::Range energyMultiplier{1, 1, 0};
    std::vector<Resource> resourceRewards{};
    // Starts at 0, unlike the multipliers below, whose 1 leaves an amount unchanged.
    float bonusChestMultiplier = 0.0f;
    float treasureMultiplier = 1;
    float lootMultiplier = 1;
    float fortuneTellerMultiplier = 1;
    float timeMachineMultiplier = 1;
    float shardToGoldMultiplier = 1;
};

// Energy, gold, diamonds, shards and experience can be scaled by the episode; the remaining values
// keep a factor of 1. The names are listed again for reflection in rewards.cpp, and the two lists
// must be kept in step.
enum class RewardType {
    Energy = 0,
    Gold = 1,
    Diamond = 2,
    Shard = 3,
    Wyrdlot = 4,
    Experience = 5,
    StoryPage = 6,
    None = 7
};

class IRewardRandomizer {
  public:
    virtual ~IRewardRandomizer() = default;
    // Energy, or gold or diamonds from the weighted table, scaled by the modifiers when given.
    virtual Reward GetReward(const RewardModifiers* modifiers) = 0;
};

// The fortune teller's draw; every draw in [0, 1] may give either end.
class RewardRandomizer : public plat::Object, public IRewardRandomizer {
  public:
    RewardRandomizer(std::shared_ptr<const IPlayerFacts> player,
                     plat::Ref<plat::Promise<plat::Ref<RewardSettings>>> settings,
                     plat::Ref<plat::Promise<plat::Ref<PlayerLevelsFeature>>> levels,
                     plat::Ref<kestrel::util::IRandomizer> random = {});
    Reward GetReward(const RewardModifiers* modifiers) override;

  private:
    // Inside this class the name means this method and hides the struct ResourceReward of
    // resources.h.
    Reward ResourceReward(const RewardModifiers* modifiers);

    std::shared_ptr<const IPlayerFacts> player_;
    // Null until its promise resolves, as is levels_.
    plat::Ref<RewardSettings> settings_;
    plat::Ref<PlayerLevelsFeature> levels_;
    plat::Ref<kestrel::util::IRandomizer> random_;
};

class IRewardService {
  public:
    virtual ~IRewardService() = default;
    // Without progressMultiplier the base amount comes back unchanged and no player is needed;
    // with it the service must be ready.
    virtual int GetAmount(RewardType type, int baseAmount, bool progressMultiplier) const = 0;
    // As GetAmount, but experience is scaled by the episode's factor for quests.
    virtual int GetQuestAmount(RewardType type, int baseAmount, bool progressMultiplier) const = 0;
    virtual plat::Ref<plat::Promise<>> Ready() const = 0;
    // The handle's die when one is given, else a random die the player still lacks or can grow.
    virtual std::optional<std::string> GetRewardDice(const IDiceHandle* handle, bool fallbackToAnyDice) const = 0;
};

// Its promise callbacks capture this and write the members below, and the const methods then only
// read them.
class RewardService : public plat::Object, public IRewardService {
  public:
    RewardService(plat::Ref<IEpisodeList> episodes,
                  plat::Ref<plat::Promise<std::shared_ptr<const IPlayerFacts>>> player,
                  plat::Ref<plat::Promise<std::shared_ptr<const IAvailableDice>>> dice,
                  plat::Ref<kestrel::util::IRandomizer> random = {});
    int GetAmount(RewardType type, int baseAmount, bool progressMultiplier) const override;
    int GetQuestAmount(RewardType type, int baseAmount, bool progressMultiplier) const override;
    plat::Ref<plat::Promise<>> Ready() const override { return ready_; }
    // Empty when no die can grow and no fallback is asked for, or when the catalogue has nothing
    // but the excluded die. A call without a named die needs the player and the catalogue loaded.
    std::optional<std::string> GetRewardDice(const IDiceHandle* handle, bool fallbackToAnyDice) const override;

  private:
    float EpisodeMultiplier(RewardType type) const;
    void CheckReady();

    plat::Ref<IEpisodeList> episodes_;
    // Null until loaded, as is dice_; CheckReady takes a non-null pointer as the sign of arrival.
    std::shared_ptr<const IPlayerFacts> player_;
    std::shared_ptr<const IAvailableDice> dice_;
    plat::Ref<kestrel::util::IRandomizer> random_;
    // Made before the constructor's body runs, so Ready can be handed out at once and a callback
    // that fires during construction finds a promise to resolve.
    plat::Ref<plat::Promise<>> ready_ = plat::MakePromise<>();
    // A flag of its own, because episodes_ is set from the start and so cannot tell whether the
    // list has loaded.
    bool episodesReady_ = false;
};

}  // namespace Harrowdel
