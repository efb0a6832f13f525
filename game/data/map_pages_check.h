// The map's pages checked against the levels they show, before anything is played: each episode on the map lists its
// pages, which its levels fill in order, each page as many as its template has level nodes; a level past its
// episode's last page is on no page, and a page past the last level, or one whose template has no level node, shows
// none. The tutorial episodes' levels fill the tutorial map's pages (the map's own list) the same way, each episode
// from a page of its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/doc.h"

namespace plat {
class AssetDatabase;
}

namespace Harrowdel {

// A problem in the bundle of the key, at its place in the bundle's folder.
struct BundleProblem {
    std::string bundle;
    plat::DocError error;
};

// Every such problem, at the line of the level or page in its episode. `bundle` gives the folder of a live-feature
// bundle by its key (null for none); `keys` are the keys of every bundle; page templates are looked up in `packaged`.
std::vector<BundleProblem> CheckMapPages(plat::AssetDatabase& packaged, const std::vector<std::string>& keys,
                                         const std::function<plat::AssetDatabase*(const std::string&)>& bundle);

}  // namespace Harrowdel
