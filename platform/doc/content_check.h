// Checking a whole data folder: every data asset is loaded and every template resolved, and every problem is kept,
// not just the first, each with its file and line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/doc.h"

namespace plat {

class AssetDatabase;

// All problems of the folder, ordered by file and line. Empty when the content is sound.
std::vector<DocError> CheckContent(AssetDatabase& assets);
// The same over the paths that the filter keeps.
std::vector<DocError> CheckContent(AssetDatabase& assets, const std::function<bool(const std::string&)>& include);

}  // namespace plat
