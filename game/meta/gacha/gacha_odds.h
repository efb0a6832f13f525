// The arithmetic of the odds the Wyrdlot shows: a roll's outcomes summed by evolution, by pack size and by die, and
// the percentage text of one share. Every copy of an outcome counts, so repeated outcomes keep their chances.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/gacha/gacha_roll.h"

namespace Harrowdel {

using GachaItems = std::vector<std::shared_ptr<GachaRewardItem>>;

struct GachaOdds {
    // The sum of every weight of the roll, over 100, so that a weight over it is a percentage.
    float totalWeight = 0.0f;
    std::map<int, int> evoWeights;
    std::map<int, int> shardWeights;
    // Each die's outcomes, in the order met (Choices, then Scripted).
    std::map<std::string, GachaItems> choices;
};

GachaOdds CollectOdds(GachaRollInfo& roll);
// The summed weight of a die's new-die outcomes per evolution.
std::map<int, int> WeightsByEvolution(const GachaItems& items);
// The summed weight of a die's shard outcomes per pack size.
std::map<int, int> WeightsByPack(const GachaItems& items);
// 4 less the number of distinct evolutions a die is offered at: its lowest evolution for a die offered from there
// up to 3.
int MinEvoOf(const GachaItems& items);
// A percentage "12.34%" of weight over a total already divided by 100; 0 for a zero total.
float Chance(int weight, float totalWeight);
std::string PercentText(float chance);

}  // namespace Harrowdel
