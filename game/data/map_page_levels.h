// How many levels a map page shows: one for each level node of its template's path. An episode's levels fill its
// pages in order, each page taking as many as its template has level nodes, the last page what is left; the map and
// the content check count them the same way.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/core/doc.h"

namespace plat {
class AssetDatabase;
}

namespace Harrowdel {

// The level nodes of a resolved page template's path, or nothing when the template holds no path.
std::optional<std::size_t> PageLevelNodes(const plat::Doc& resolved);

// The same for the page template at that path; throws the template's DocError when it cannot be read.
std::optional<std::size_t> PageLevelNodes(plat::AssetDatabase& assets, const std::string& path);

}  // namespace Harrowdel
