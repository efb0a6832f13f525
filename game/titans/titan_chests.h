// The chests of a finished titan battle: every chest is paid before any is shown, in the collection's order, and the
// player's record then notes the battle as rewarded, so that a second look at the same battle pays nothing.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/data/titans_feature.h"

namespace Harrowdel {

class IQuestService;
class Player;

struct TitanChestPayout {
    // The paid chests in the collection's order, one per reward of the list.
    std::vector<TitanReward> chests;
    // The shards each dice got, to be shown one chest after the other.
    std::map<std::string, int> pendingShards;
};

// Pays rewards one by one through pay, which answers a shard reward with no dice when no dice could take the shards.
// Such a reward is replaced by gold worth the shards when the list holds no gold; otherwise it is skipped and the
// walk wraps round to the list's start, so a later reward is paid again in its place. Empty when nothing can be
// paid.
TitanChestPayout PayTitanChests(const std::vector<TitanReward>& rewards, float shardToGoldMultiplier,
                                const std::function<TitanReward(const TitanReward&)>& pay);

// Marks the battle last fought as rewarded.
void MarkTitanRewarded(Player& player);

// A won battle's stars raise the titan tier quest ("titi") to them, never lower it.
void RaiseTitanTierQuest(IQuestService& quests, bool victory, int stars);

}  // namespace Harrowdel
