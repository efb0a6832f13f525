/*
 * Pays out a titan battle's reward list and settles the records that go with it. The payout walk
 * hands one reward at a time to the callback, swaps or skips shards that found no dice, and
 * gathers chests and shard sums for the caller. The other two functions write only to the player
 * and quest service they are given.
 */
#include "game/titans/titan_chests.h"

#include <algorithm>

#include "game/player/player.h"
#include "game/quests/quest_service.h"

namespace Harrowdel {

TitanChestPayout PayTitanChests(const std::vector<TitanReward>& rewards, float shardToGoldMultiplier,
                                const std::function<TitanReward(const TitanReward&)>& pay) {
    TitanChestPayout payout;
    if (rewards.empty()) return payout;
    const bool listHasGold = std::any_of(rewards.begin(), rewards.end(), [](const TitanReward& reward) {
        return reward.rewardType == RewardType::Gold;
    });
    std::size_t index = 0;
    // A list with gold pays its gold within every round, so the walk ends; the bound only guards against a payer
    // that pays nothing at all.
    std::size_t steps = 0;
    const std::size_t maxSteps = rewards.size() * (rewards.size() + 1);
    // Take a shard reward no dice can hold, followed by 5 gold: skip, pay 5, wrap, skip, pay 5,
    // which gives two chests in four of the six steps allowed.
    while (payout.chests.size() < rewards.size() && steps++ < maxSteps) {
        const TitanReward& reward = rewards[index];
        index = (index + 1) % rewards.size();
        TitanReward paid = pay(reward);
        if (reward.rewardType != RewardType::Shard || !paid.dice.empty()) {
            // Shards of 3 and 4 for the same dice add up to 7 here but remain two chests.
            if (reward.rewardType == RewardType::Shard) payout.pendingShards[paid.dice] += paid.amount;
            payout.chests.push_back(paid);
            continue;
        }
        if (listHasGold) continue;
        // The cast drops the fraction: 3 shards at a multiplier of 2.5 become 7 gold.
        TitanReward gold(RewardType::Gold, static_cast<int>(shardToGoldMultiplier * static_cast<float>(reward.amount)));
        payout.chests.push_back(pay(gold));
    }
    return payout;
}

void MarkTitanRewarded(Player& player) {
    player.lastRewardTitan = player.lastAttemptedTitan;
}

void RaiseTitanTierQuest(IQuestService& quests, bool victory, int stars) {
    constexpr const char* kTitanTierQuest = "titi";
    if (victory && quests.GetProgress(kTitanTierQuest) < stars) quests.SetProgress(kTitanTierQuest, stars, false);
}

}  // namespace Harrowdel
