// The rules of the quest record that loading alone does not catch, told at the quest's file and line: ids unique
// and without "/", sub ids that are no numbers, steps that the title keys cover, tier quests that count down within
// their steps, episode steps that a player can reach, titles that differ (a row of an equal title is hidden), story
// pages only on quests of one step, and rewards that pay something.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/data/map_pages_check.h"

namespace plat {
class AssetDatabase;
}

namespace Harrowdel {

// Every such problem of the quest records in the bundles of the keys; `hasText` says whether the texts hold a key.
std::vector<BundleProblem> CheckQuests(const std::vector<std::string>& keys,
                                       const std::function<plat::AssetDatabase*(const std::string&)>& bundle,
                                       const std::function<bool(const std::string&)>& hasText);

}  // namespace Harrowdel
