// Gold and diamonds: the player's wallet and any cost or reward amount (GameResources), and the authored reward of
// settings records (ResourceReward).
#pragma once

#include <string>

#include "game/data/level_values.h"

namespace Harrowdel {

class GameResources {
  public:
    GameResources() = default;
    // Stores both as given; only the setters and the operators clamp.
    GameResources(int gold, int diamonds) : gold_(gold), diamonds_(diamonds) {}
    GameResources(const GameResources& other) {
        SetGold(other.gold_);
        SetDiamonds(other.diamonds_);
    }
    GameResources& operator=(const GameResources& other) = default;

    int Gold() const { return gold_; }
    void SetGold(int gold) { gold_ = gold < 0 ? 0 : gold; }
    int Diamonds() const { return diamonds_; }
    void SetDiamonds(int diamonds) { diamonds_ = diamonds < 0 ? 0 : diamonds; }
    bool Empty() const { return gold_ == 0 && diamonds_ == 0; }

    // Both parts cover the amount's.
    bool Has(const GameResources& amount) const { return diamonds_ >= amount.diamonds_ && gold_ >= amount.gold_; }
    void Add(ResourceType type, int amount);
    void Add(const GameResources& amount);
    void Clear() { gold_ = diamonds_ = 0; }

    // The part times the multiplier, in single precision, rounded half to even; 0 for other resources.
    int GetAmount(ResourceType resource, float multiplier) const;
    // Gold and diamonds times the modifiers' factors, rounded half to even, not clamped.
    GameResources ApplyRewardModifiers(const RewardModifiers& modifiers) const;

    GameResources operator+(const GameResources& other) const;
    GameResources operator-(const GameResources& other) const;
    bool operator==(const GameResources& other) const { return gold_ == other.gold_ && diamonds_ == other.diamonds_; }

    std::string ToString() const;

  private:
    int gold_ = 0;
    int diamonds_ = 0;
};

// Rounds a single-precision product to the nearest integer, halves to even.
int RoundHalfToEven(float value);

// Gold and diamonds as designers write them; negative parts count as 0.
struct ResourceReward {
    int diamonds = 0;
    int gold = 0;

    ResourceReward() = default;
    ResourceReward(int diamonds, int gold) : diamonds(diamonds), gold(gold) {}

    int Gold() const { return gold < 0 ? 0 : gold; }
    int Diamonds() const { return diamonds < 0 ? 0 : diamonds; }
    bool Empty() const { return diamonds < 1 && gold < 1; }
    GameResources AsResources() const { return GameResources(Gold(), Diamonds()); }
};

}  // namespace Harrowdel
