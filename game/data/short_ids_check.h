// The occupants' short ids checked across the bundles, before anything is played: the game's records and its end of
// level reports count the occupants of a board by short id, so two occupants that share one are counted as one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/data/map_pages_check.h"

namespace Harrowdel {

// Each short id taken a second time, at the line of the later occupant's, in the bundles of `keys` in that order and
// their files in path order. `bundle` gives the folder of a live-feature bundle by its key (null for none).
std::vector<BundleProblem> CheckShortIds(const std::vector<std::string>& keys,
                                         const std::function<plat::AssetDatabase*(const std::string&)>& bundle);

}  // namespace Harrowdel
