// Writes the generated header and source of the text tables: ILang, Lang with its key constants, the accessors and
// the tables.
#pragma once

#include <string>
#include <vector>

#include "text_file.h"

namespace texttables {

struct Generated {
    std::string header;  // game/localization/lang.h
    std::string source;  // lang_tables.cpp
};

// Names an accessor may not take: the lookup's own members and C++ keywords.
bool IsReservedName(const std::string& key);

// `files` are in the order the tables are built, English among them; its entries give the keys and accessors.
Generated Generate(const TextFile& english, const std::vector<TextFile>& files);

}  // namespace texttables
