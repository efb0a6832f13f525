/*
 * Does the arithmetic on gold and diamond amounts. Sums and differences are stored through the
 * setters, so neither part falls below 0. Scaled amounts are computed in single precision and pass
 * through RoundHalfToEven, which keeps GetAmount and ApplyRewardModifiers in agreement for the
 * same factor.
 */
#include "game/data/resources.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(GameResources, PLAT_PROPERTY(gold, Gold, SetGold), PLAT_PROPERTY(diamonds, Diamonds, SetDiamonds));
PLAT_RECORD(ResourceReward, diamonds, gold);

int RoundHalfToEven(float value) {
    // nearbyint follows the default rounding mode, which rounds halves to even.
    return static_cast<int>(std::nearbyint(value));
}

// Resource types other than these two change nothing. A negative amount takes away and stops at 0.
void GameResources::Add(ResourceType type, int amount) {
    if (type == ResourceType::Diamond) {
        SetDiamonds(diamonds_ + amount);
    } else if (type == ResourceType::Gold) {
        SetGold(gold_ + amount);
    }
}

void GameResources::Add(const GameResources& amount) {
    SetGold(gold_ + amount.gold_);
    SetDiamonds(diamonds_ + amount.diamonds_);
}

// 5 gold at 0.5 is 2.5 and gives 2, while 7 gold at 0.5 is 3.5 and gives 4.
int GameResources::GetAmount(ResourceType resource, float multiplier) const {
    int part = resource == ResourceType::Gold ? gold_ : resource == ResourceType::Diamond ? diamonds_ : 0;
    float product = static_cast<float>(part) * multiplier;
    return RoundHalfToEven(product);
}

GameResources GameResources::ApplyRewardModifiers(const RewardModifiers& modifiers) const {
    float gold = static_cast<float>(gold_) * modifiers.Gold();
    float diamonds = static_cast<float>(diamonds_) * modifiers.Diamonds();
    return GameResources(RoundHalfToEven(gold), RoundHalfToEven(diamonds));
}

GameResources GameResources::operator+(const GameResources& other) const {
    GameResources sum;
    sum.SetGold(gold_ + other.gold_);
    sum.SetDiamonds(diamonds_ + other.diamonds_);
    return sum;
}

// A shortfall shows as 0, not as a negative part: 3 gold minus 5 is 0. Has must be asked first
// where being able to pay matters.
GameResources GameResources::operator-(const GameResources& other) const {
    GameResources difference;
    difference.SetGold(gold_ - other.gold_);
    difference.SetDiamonds(diamonds_ - other.diamonds_);
    return difference;
}

std::string GameResources::ToString() const {
    return fmt::format("[GameResources: gold = {0}, diamonds = {1}]", gold_, diamonds_);
}

}  // namespace Harrowdel
