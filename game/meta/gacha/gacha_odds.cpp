/*
 * Sums a roll's weights by evolution, by pack size and by die name. CollectOdds divides the total
 * by 100 once, for the whole roll. Chance then needs a single division: weight 30 in a sum of 200
 * gives 30 / 2.0, shown as 15.00%.
 */
#include "game/meta/gacha/gacha_odds.h"

#include <fmt/format.h>

#include <set>

namespace Harrowdel {

GachaOdds CollectOdds(GachaRollInfo& roll) {
    GachaOdds odds;
    int sum = 0;
    for (const auto& item : roll.AllChoices()) {
        sum += item->Weight();
        if (item->Evolution() >= 1) odds.evoWeights[item->Evolution()] += item->Weight();
        if (item->Shards() >= 1) odds.shardWeights[item->Shards()] += item->Weight();
        odds.choices[item->DiceName()].push_back(item);
    }
    odds.totalWeight = static_cast<float>(sum) / 100.0f;
    return odds;
}

std::map<int, int> WeightsByEvolution(const GachaItems& items) {
    // Evolutions 1 to 3 are present from the start, so one with no outcome reads 0 instead of
    // being absent.
    std::map<int, int> weights{{1, 0}, {2, 0}, {3, 0}};
    for (const auto& item : items)
        if (item->NewDice()) weights[item->Evolution()] += item->Weight();
    return weights;
}

std::map<int, int> WeightsByPack(const GachaItems& items) {
    std::map<int, int> weights;
    for (const auto& item : items)
        if (item->HasShards()) weights[item->Shards()] += item->Weight();
    return weights;
}

int MinEvoOf(const GachaItems& items) {
    std::set<int> evolutions;
    for (const auto& item : items)
        if (item->NewDice()) evolutions.insert(item->Evolution());
    // A list without new-die outcomes gives 4.
    return 4 - static_cast<int>(evolutions.size());
}

float Chance(int weight, float totalWeight) {
    if (totalWeight <= 0.0f) return 0.0f;
    return static_cast<float>(weight) / totalWeight;
}

std::string PercentText(float chance) {
    return fmt::format("{:.2f}%", chance);
}

}  // namespace Harrowdel
