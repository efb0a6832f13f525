// Authored content: YAML text to documents, with the file, line and column of every value kept for error messages.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/doc.h"

namespace plat {

// Plain scalars become null, booleans, integers or numbers by their look ("~", "true", "12", "1.5"); quoted ones
// stay text. Syntax errors, repeated keys and nesting deeper than 64 levels are DocErrors with their place.
Doc ParseYaml(std::string_view text, std::shared_ptr<const std::string> file = nullptr);

// Reads a file; displayName is what error messages call it (a path relative to the data folder, say).
Doc ReadYamlFile(const std::filesystem::path& path, const std::string& displayName);

}  // namespace plat
