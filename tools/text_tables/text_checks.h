// The checks every text file passes before tables are generated from it.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "text_file.h"

namespace texttables {

// The `${name}` placeholders of a text, in text order, repeats included.
std::vector<std::string> Placeholders(const std::string& text);

// Keys twice, key grammar, markup, version-notice grammar, spelled-out keys; for a table other than English, keys
// English lacks, parameter lists, and placeholders that differ from English's. `english` is null for English itself.
void CheckFile(const TextFile& file, const TextFile* english, std::vector<Problem>& problems);

// Every character of every file that none of the fonts has a glyph for, once per character, at its first place.
void CheckGlyphs(const std::vector<TextFile>& files, const std::vector<std::filesystem::path>& fonts,
                 std::vector<Problem>& problems);

}  // namespace texttables
