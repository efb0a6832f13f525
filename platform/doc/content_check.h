// Checking a whole data folder: every data asset is loaded and every template resolved, and every problem is kept,
// not just the first, each with its file and line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/doc.h"

namespace plat {

class AssetDatabase;

// Where the resource handles of the checked folder point: a handle without a bundle key at the packaged content, one
// with a key at that bundle's folder.
struct HandleRoots {
    // The packaged content; the checked folder itself when null.
    AssetDatabase* packaged = nullptr;
    // The folder of a bundle key; null when there is no such bundle. Without it no bundle is known.
    std::function<AssetDatabase*(const std::string& key)> bundle;
};

// A rule that the documents of a type keep beyond what their fields' own forms check, such as a text field that names
// a baked image: it throws DocError at the place that breaks it. The check runs it on every data asset and every
// template component of the type or a type derived from it, with the packaged content. Registered by the area that
// knows the rule, once, before the check.
using ContentRule = std::function<void(const Doc& doc, AssetDatabase& packaged)>;
void AddContentRule(const std::string& typeName, ContentRule rule);

// All problems of the folder, ordered by file and line. Empty when the content is sound.
std::vector<DocError> CheckContent(AssetDatabase& assets);
// The same over the paths that the filter keeps, with every resource handle looked up where it points.
std::vector<DocError> CheckContent(AssetDatabase& assets, const std::function<bool(const std::string&)>& include,
                                   const HandleRoots& roots = {});

}  // namespace plat
