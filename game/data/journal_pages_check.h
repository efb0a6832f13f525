// The journal's story pages checked against the normal map before anything is played: each page names the map
// level that carries it, numbered from 1 over the normal episodes in order, and a level past the last one carries
// nothing, so its page could never be found. The last page ends the story, so it lies on the map's last episode.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/data/map_pages_check.h"

namespace Harrowdel {

// Every story page on a level that the normal map does not have, and a last page before the map's last episode, at
// the line of its entry in the journal's record.
std::vector<BundleProblem> CheckJournalPages(const std::vector<std::string>& keys,
                                             const std::function<plat::AssetDatabase*(const std::string&)>& bundle);

}  // namespace Harrowdel
