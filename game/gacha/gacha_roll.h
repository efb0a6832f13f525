// A prepared roll of the dice gacha: every possible outcome with its weight, the drawn bonus and the element of the
// day. The player record keeps the last roll's result from it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/board_records.h"
#include "game/data/feature_records.h"
#include "game/data/gacha_weights.h"

namespace Harrowdel {

// One possible outcome: a new die at an evolution, or a pack of shards of one the player owns.
class GachaRewardItem : public IHasWeight {
  public:
    GachaRewardItem(std::string diceName, std::string sprite, int weight, int shards, int evolution)
        : diceName_(std::move(diceName)),
          sprite_(std::move(sprite)),
          weight_(weight),
          shards_(shards),
          evolution_(evolution) {}

    const std::string& DiceName() const { return diceName_; }
    // The die's gacha badge, a baked image name.
    const std::string& Sprite() const { return sprite_; }
    int Weight() const override { return weight_; }
    int Shards() const { return shards_; }
    int Evolution() const { return evolution_; }
    const ExperienceLevelUpInfo& LevelUpInfo() const { return levelUpInfo_; }
    void SetLevelUpInfo(const ExperienceLevelUpInfo& info) { levelUpInfo_ = info; }
    bool HasShards() const { return shards_ > 0; }
    bool NewDice() const { return shards_ == 0; }

  private:
    std::string diceName_;
    std::string sprite_;
    int weight_ = 0;
    int shards_ = 0;
    int evolution_ = 0;
    ExperienceLevelUpInfo levelUpInfo_;
};

struct GachaRollInfo {
    std::vector<std::shared_ptr<GachaRewardItem>> Choices;
    std::vector<std::shared_ptr<GachaRewardItem>> Scripted;
    std::shared_ptr<GachaRewardItem> Chosen;
    // Drawn when the roll is prepared; empty only when no bonus tier applies.
    std::shared_ptr<const IGachaBonus> Bonus;
    ElementType boostedElement = ElementType::NoElement;

    // Choices then Scripted, in one buffer that every call refills.
    const std::vector<std::shared_ptr<GachaRewardItem>>& AllChoices();
    int Count() const { return static_cast<int>(Scripted.size() + Choices.size()); }
    bool IsScripted() const { return !Scripted.empty(); }
    bool HasScripted(const std::string& diceName) const;

  private:
    std::vector<std::shared_ptr<GachaRewardItem>> allChoices_;
};

}  // namespace Harrowdel
