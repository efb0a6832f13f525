// The live settings' own texts checked before anything is played: a language that the game counts as written whole
// holds every one of them, with the placeholders, tags and face tokens of the English text. A text it lacks would show
// in Chinese, the default, in the middle of that language's screens.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/data/map_pages_check.h"

namespace Harrowdel {

// The languages whose live texts are all written, in the order they were finished.
const std::vector<std::string>& WholeLiveLanguages();

// Every text of the text records in the bundles that a whole language lacks, leaves empty, or writes with other
// placeholders, tags or tokens than English, at the line of its key.
std::vector<BundleProblem> CheckLiveTexts(const std::vector<std::string>& keys,
                                          const std::function<plat::AssetDatabase*(const std::string&)>& bundle,
                                          const std::vector<std::string>& whole = WholeLiveLanguages());

}  // namespace Harrowdel
