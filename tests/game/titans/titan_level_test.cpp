// The titan fight's recorder, which splits critical skill hits in halves and counts every sword hit, and the
// titan's attack taken from the team's, the skill uses that the fight's end reports, and the chests of a battle paid in
// the collection's order.
#include "game/titans/titan_level.h"
#include "game/level/board/game_recorder.h"
#include "game/titans/screens/titan_level_run.h"
#include "game/titans/titan_chests.h"

#include <gtest/gtest.h>

namespace {

using namespace Harrowdel;

TEST(TitanRecorderTest, CriticalSkillHitsSplitInHalvesAndEverySwordHitCounts) {
    auto recorder = plat::New<TitanRecorder>();
    recorder->AddDamage(101, true, true);
    EXPECT_EQ(recorder->TotalDamage(), 101);
    EXPECT_EQ(recorder->CritDamage(), 50);
    EXPECT_EQ(recorder->SkillDamage(), 50);
    EXPECT_EQ(recorder->SkillTotalDamage(), 100);
    recorder->AddDamage(30, true, false);
    EXPECT_EQ(recorder->SkillDamage(), 80);
    recorder->AddDamage(0, false, false);  // a shield hit is still a sword hit
    recorder->AddDamage(12, false, true);
    EXPECT_EQ(recorder->SwordHits(), 2);
    EXPECT_EQ(recorder->SwordDamage(), 12);
    EXPECT_EQ(recorder->TotalDamage(), 143);
}

TEST(TitanLevelEndTest, TheFightsSkillUsesAreEveryDiesSkillCountsTogether) {
    auto counter = plat::New<GameCounter>();
    EXPECT_EQ(TitanSkillUses(*counter), 0);
    counter->DiceSkillUsed("Corrode");
    counter->DiceSkillUsed("Polymorph");
    counter->DiceSkillUsed("Corrode");
    counter->TargetingUsed();  // a target chosen is no skill used
    EXPECT_EQ(TitanSkillUses(*counter), 3);
}

TEST(TitanLevelBalancerTest, TheTitansAttackIsATenthOfTheTeamsRoundedHalfToEvenPlusAHundred) {
    const std::pair<int, int> cases[] = {{485, 148}, {475, 148}, {1234, 223}, {0, 100}};
    for (auto [attack, titan] : cases) EXPECT_EQ(TitanLevelBalancer::TitanAttack(attack), titan) << attack;
}

// A payer for which no dice takes shards; it records what it paid.
struct NoShardDice {
    std::vector<TitanReward> paid;
    TitanReward operator()(const TitanReward& reward) {
        TitanReward result = reward;
        if (reward.rewardType != RewardType::Shard) paid.push_back(result);
        return result;
    }
};

TEST(TitanChestsTest, AShardChestThatNoDiceTakesBecomesGoldOrGivesWayToTheNextReward) {
    struct Case {
        std::vector<TitanReward> rewards;
        std::vector<std::pair<RewardType, int>> chests;
    };
    const Case cases[] = {
        // With gold in the list the walk wraps round and pays the gold again in the shard's place.
        {{{RewardType::Gold, 100}, {RewardType::Shard, 5}}, {{RewardType::Gold, 100}, {RewardType::Gold, 100}}},
        // Without gold the shards are paid as gold worth them.
        {{{RewardType::Shard, 5}, {RewardType::Diamond, 10}}, {{RewardType::Gold, 12}, {RewardType::Diamond, 10}}},
        {{{RewardType::Shard, 3}}, {{RewardType::Gold, 7}}},
        {{}, {}},
    };
    for (const Case& test : cases) {
        NoShardDice payer;
        TitanChestPayout payout =
            PayTitanChests(test.rewards, 2.5f, [&](const TitanReward& reward) { return payer(reward); });
        std::vector<std::pair<RewardType, int>> chests;
        for (const TitanReward& chest : payout.chests) chests.emplace_back(chest.rewardType, chest.amount);
        EXPECT_EQ(chests, test.chests) << test.rewards.size();
        EXPECT_EQ(payer.paid.size(), test.chests.size()) << "every chest is paid, and only once";
        EXPECT_TRUE(payout.pendingShards.empty());
    }
}

TEST(TitanChestsTest, ShardsThatFoundADiceWaitToBeShownPerDice) {
    auto payer = [](const TitanReward& reward) {
        TitanReward paid = reward;
        if (reward.rewardType == RewardType::Shard) paid.dice = "Ember";
        return paid;
    };
    TitanChestPayout payout =
        PayTitanChests({{RewardType::Shard, 2}, {RewardType::Gold, 50}, {RewardType::Shard, 3}}, 1.0f, payer);
    ASSERT_EQ(payout.chests.size(), 3u);
    EXPECT_EQ(payout.pendingShards, (std::map<std::string, int>{{"Ember", 5}}));
}

}  // namespace
