// The Wyrdlot's designer data: the roll's price, which dice it gives at which evolution and how often, the shard
// packs of owned dice, the bonus tiers, the element of each weekday with its multipliers, and the scripted opening.
// Lists are handed out as fresh lists of pointers into the settings asset, which lives as long as its feature.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/util/rlist_wrapper.h"
#include "game/data/board_records.h"
#include "game/data/gacha_weights.h"

namespace Harrowdel {

class IGachaShardSetting : public IHasWeight {
  public:
    virtual int Shards() const = 0;
};

// A pack of shards for a die the player owns.
struct GachaShardSetting : IGachaShardSetting {
    int shards = 0;
    int weight = 0;

    int Shards() const override { return shards; }
    int Weight() const override { return weight; }
};

struct GachaBonus : IGachaBonus {
    int gold = 0;
    int xp = 0;
    int weight = 0;

    int Gold() const override { return gold; }
    int Xp() const override { return xp; }
    int Weight() const override { return weight; }
};

class IGachaBonusSettings {
  public:
    virtual ~IGachaBonusSettings() = default;
    // The lowest player level at which the tier applies.
    virtual int PlayerLevel() const = 0;
    virtual std::vector<const IGachaBonus*> Bonus() const = 0;
};

using GachaShardSettingWrapper = kestrel::util::RListWrapper<GachaShardSetting>;
using GachaBonusWrapper = kestrel::util::RListWrapper<GachaBonus>;

struct GachaBonusSettings : IGachaBonusSettings {
    int playerLevel = 1;
    GachaBonusWrapper bonus;

    int PlayerLevel() const override { return playerLevel; }
    std::vector<const IGachaBonus*> Bonus() const override;
};

using GachaBonusSettingsWrapper = kestrel::util::RListWrapper<GachaBonusSettings>;

class IGachaDiceSetting;

// One evolution of a die that the gacha gives, with its weight.
class WeightedGachaDice : public IHasWeight {
  public:
    WeightedGachaDice(const IGachaDiceSetting* settings, int weight, int evo)
        : diceSettings_(settings), weight_(weight), evo_(evo) {}

    const IGachaDiceSetting* DiceSettings() const { return diceSettings_; }
    void SetDiceSettings(const IGachaDiceSetting* settings) { diceSettings_ = settings; }
    int Weight() const override { return weight_; }
    void SetWeight(int weight) { weight_ = weight; }
    int Evo() const { return evo_; }
    void SetEvo(int evo) { evo_ = evo; }

  private:
    const IGachaDiceSetting* diceSettings_ = nullptr;
    int weight_ = 0;
    int evo_ = 0;
};

class IGachaDiceSetting {
  public:
    virtual ~IGachaDiceSetting() = default;
    virtual std::string DiceName() const = 0;
    virtual const DiceHandle& Dice() const = 0;
    virtual bool OverrideDefaultShards() const = 0;
    virtual std::vector<const IGachaShardSetting*> Shards() const = 0;
    virtual int Weight1() const = 0;
    virtual int Weight2() const = 0;
    virtual int Weight3() const = 0;
    // Evolutions 1, 2 and 3 in that order, each only when its weight is above 0.
    virtual std::vector<WeightedGachaDice> GetWeighted() const = 0;
};

struct GachaDiceSetting : IGachaDiceSetting {
    DiceHandle dice;
    int weight1 = 0;
    int weight2 = 0;
    int weight3 = 0;
    bool overrideDefaultShards = false;
    GachaShardSettingWrapper shards;

    std::string DiceName() const override { return dice.DiceName(); }
    const DiceHandle& Dice() const override { return dice; }
    bool OverrideDefaultShards() const override { return overrideDefaultShards; }
    std::vector<const IGachaShardSetting*> Shards() const override;
    int Weight1() const override { return weight1; }
    int Weight2() const override { return weight2; }
    int Weight3() const override { return weight3; }
    std::vector<WeightedGachaDice> GetWeighted() const override;

  private:
    void AddWeighted(std::vector<WeightedGachaDice>& list, int weight, int evo) const;
};

using GachaDiceSettingsWrapper = kestrel::util::RListWrapper<GachaDiceSetting>;

class IGachaSettings {
  public:
    virtual ~IGachaSettings() = default;
    virtual int Price() const = 0;
    virtual std::vector<const IGachaDiceSetting*> Dice() const = 0;
    virtual std::vector<const IGachaShardSetting*> Shards() const = 0;
    virtual std::vector<const IGachaBonusSettings*> Bonus() const = 0;
    // The bonuses of every tier the player's level has reached, tier by tier.
    virtual std::vector<const IGachaBonus*> GetActiveBonus(int playerLevel) const = 0;
    virtual const IDiceHandle& FirstDice() const = 0;
    // The first entry of that die, or null.
    virtual const IGachaDiceSetting* Find(const std::string& diceName) const = 0;
    // The element of each weekday, Sunday first; NoElement marks a rare day.
    virtual const std::vector<ElementType>& ElementBoosts() const = 0;
    virtual float ElementBoostMultiplier() const = 0;
    // On a rare day, by evolution 1, 2, 3.
    virtual const std::vector<float>& RareBoostedDiceMultipliers() const = 0;
    // On a rare day, by the pack's position in its list.
    virtual const std::vector<float>& RareBoostedShardMultipliers() const = 0;
    virtual std::vector<const IDiceHandle*> BlackListedAtStart() const = 0;
    // The black list holds while the player owns fewer dice than this.
    virtual int BlackListedRollCount() const = 0;
};

// A data asset; the gacha feature holds one per market.
class GachaSettings : public plat::Object, public IGachaSettings {
  public:
    int price = 0;
    DiceHandle firstDice;
    std::vector<GachaDiceSetting> dice;
    GachaShardSettingWrapper shards;
    GachaBonusSettingsWrapper bonus;
    std::vector<ElementType> elementBoosts;
    float elementBoostMultiplier = 1.0f;
    std::vector<float> rareBoostedDiceMultipliers;
    std::vector<float> rareBoostedShardMultipliers;
    std::vector<DiceHandle> blackListedAtStart;
    int blackListedRollCount = 0;

    int Price() const override { return price; }
    std::vector<const IGachaDiceSetting*> Dice() const override;
    std::vector<const IGachaShardSetting*> Shards() const override;
    std::vector<const IGachaBonusSettings*> Bonus() const override;
    std::vector<const IGachaBonus*> GetActiveBonus(int playerLevel) const override;
    const IDiceHandle& FirstDice() const override { return firstDice; }
    const IGachaDiceSetting* Find(const std::string& diceName) const override;
    const std::vector<ElementType>& ElementBoosts() const override { return elementBoosts; }
    float ElementBoostMultiplier() const override { return elementBoostMultiplier; }
    const std::vector<float>& RareBoostedDiceMultipliers() const override { return rareBoostedDiceMultipliers; }
    const std::vector<float>& RareBoostedShardMultipliers() const override { return rareBoostedShardMultipliers; }
    std::vector<const IDiceHandle*> BlackListedAtStart() const override;
    int BlackListedRollCount() const override { return blackListedRollCount; }
};

}  // namespace Harrowdel
