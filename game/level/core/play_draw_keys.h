// What each keyed play draw of the level decides, one key a kind, so that no two kinds of choice share draws.
#pragma once

#include <cstdint>

namespace Harrowdel::PlayDrawKeys {

// An emptied cell's follower, and an occupant's delay before it sets off (the cascade).
constexpr std::int64_t kCascadeFollower = 1;
constexpr std::int64_t kCascadeDelay = 2;
// The faces the dice land on: one stream of rolls from each start of play.
constexpr std::int64_t kDiceRolls = 3;
// Auto play's choices in one of its turns: skills fired, their aims and the dice locked.
constexpr std::int64_t kAutoPlayTurn = 4;
// An occupant's drop when it dies or is collected: the entry, the variant and the amount, one stream a drop.
constexpr std::int64_t kLoot = 5;

}  // namespace Harrowdel::PlayDrawKeys
