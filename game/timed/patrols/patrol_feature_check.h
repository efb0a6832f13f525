// The patrol settings checked before anything is played, against what the patrol screens can show: durations of a
// minute or more, patrols whose dice and chests fit a panel and the reward dialog's rows, chest rewards of the
// kinds a chest can pay, and a name for every length a patrol can be drawn with.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/data/map_pages_check.h"

namespace Harrowdel {

// The most dice slots and chests a patrol panel shows, and the slots the main menu holds.
inline constexpr int kPatrolMaxDice = 5;
inline constexpr int kPatrolMaxChests = 6;
inline constexpr int kPatrolMaxSlots = 3;

// Every such problem, at the line of the field in the patrol record.
std::vector<BundleProblem> CheckPatrols(const std::vector<std::string>& keys,
                                        const std::function<plat::AssetDatabase*(const std::string&)>& bundle);

}  // namespace Harrowdel
