// The states a die passes through in a level and on the map, and the helpers over them.
#pragma once

#include <cstddef>

namespace Harrowdel {

enum class DiceState {
    Resting = 0,
    Ready = 1,
    Rolling = 2,
    Skilling = 3,
    Attacking = 4,
    Critical = 5,
    Examined = 6,
    Locked = 7,
    Rolled = 8,
    Cursed = 9,
};

struct DiceStateExtensions {
    // Attacking and Critical: the die is hitting.
    static constexpr bool IsAttacking(DiceState state) {
        return state == DiceState::Attacking || state == DiceState::Critical;
    }
};

// Keys maps by state: equal values, the value as hash.
struct DiceStateComparer {
    bool operator()(DiceState a, DiceState b) const { return a == b; }
    std::size_t operator()(DiceState state) const { return static_cast<std::size_t>(state); }
};

}  // namespace Harrowdel
