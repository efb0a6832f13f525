// A daily level's run: what its win pays for a slot and a reward die, and which stored team its slot plays.
#include <gtest/gtest.h>

#include <set>

#include "framework/util/random.h"
#include "game/timed/daily/level/daily_level_run.h"

namespace Harrowdel::testing {
namespace {

plat::Ref<DailyLevelParameters> Params(DailyLevelReward kind, int min, int max, const DiceHandle* die) {
    DailyLevelSlot slot;
    slot.rewardType = kind;
    slot.minReward = min;
    slot.maxReward = max;
    slot.goldMultiplier = 1.4f;
    return plat::New<DailyLevelParameters>("Monday", 3, nullptr, nullptr, slot, die, plat::DateTime{});
}

std::set<int> Rolls(const DailyLevelParameters& parameters, float shardToGold) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(DailyLevelWinDialogMediator::RollAmount(parameters, shardToGold));
    return seen;
}

TEST(DailyLevelRunTest, TheWinPaysTheSlotsRangeAndShardsWithoutADieAsGold) {
    kestrel::util::GlobalRandom().Seed(7);
    const DiceHandle ember("dice/Ember");
    EXPECT_EQ(Rolls(*Params(DailyLevelReward::Gold, 10, 11, nullptr), 1.0f), std::set<int>{10});
    EXPECT_EQ(Rolls(*Params(DailyLevelReward::Gold, 10, 10, nullptr), 1.0f), std::set<int>{10}) << "an empty range";
    std::set<int> gold = Rolls(*Params(DailyLevelReward::Shards, 20, 31, nullptr), 2.5f);
    EXPECT_EQ(*gold.begin(), 50);
    EXPECT_EQ(*gold.rbegin(), 75) << "30 times 2.5: the upper end is never drawn";
    EXPECT_TRUE(gold.contains(52)) << "21 times 2.5, truncated";
    EXPECT_EQ(DailyLevelWinDialogMediator::RewardKind(*Params(DailyLevelReward::Shards, 1, 2, nullptr)),
              DailyLevelReward::Gold);
    auto shards = Params(DailyLevelReward::Shards, 20, 31, &ember);
    EXPECT_EQ(DailyLevelWinDialogMediator::RewardKind(*shards), DailyLevelReward::Shards);
    EXPECT_EQ(*Rolls(*shards, 2.5f).rbegin(), 30) << "shards for a die are not multiplied";

    auto params = Params(DailyLevelReward::Diamonds, 1, 2, nullptr);
    EXPECT_EQ(params->LevelIndex(), 3);
    EXPECT_EQ(params->LevelEnderType(), "DailyLevelEnder");
    EXPECT_FLOAT_EQ(params->LevelTypeRewardMultiplier(), 1.4f);
    EXPECT_FALSE(params->UseSelectedLevelMultiplier());
}

TEST(DailyLevelRunTest, EachFavouredElementKeepsItsOwnTeam) {
    Dice die("Ember", 1, 1, -1);
    const std::pair<ElementType, DicePosition> teams[] = {
        {ElementType::NoElement, DicePosition::Resource},
        {ElementType::Fire, DicePosition::Fire},
        {ElementType::Water, DicePosition::Water},
        {ElementType::Earth, DicePosition::Earth},
        {ElementType::Air, DicePosition::Air},
        {ElementType::Chaos, DicePosition::Misfortune},
    };
    int slot = 0;
    for (auto [element, team] : teams) {
        auto positioner = plat::New<DailyLevelDicePositioner>(element);
        positioner->SetPosition(die, slot);
        EXPECT_EQ(die.GetPosition(team), slot);
        EXPECT_EQ(positioner->GetPosition(die), slot);
        ++slot;
    }
    EXPECT_EQ(die.Position(), -1) << "the map's team is left alone";
    auto unknown = plat::New<DailyLevelDicePositioner>(static_cast<ElementType>(42));
    unknown->SetPosition(die, 3);
    EXPECT_EQ(unknown->GetPosition(die), -1);

    DailyLevelFortunesFavor none(ElementType::NoElement);
    DailyLevelFortunesFavor water(ElementType::Water);
    EXPECT_FALSE(none.Enabled());
    EXPECT_TRUE(water.Enabled());
    EXPECT_TRUE(water.IsActive(ElementType::Water));
    EXPECT_FALSE(water.IsActive(ElementType::Fire));
}

}  // namespace
}  // namespace Harrowdel::testing
