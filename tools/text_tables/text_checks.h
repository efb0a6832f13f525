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

// For each table but English and Chinese, every key the English and Chinese tables both hold that it lacks. A key
// it means to show in Chinese is written empty ("Key ="), so that a key forgotten is told from one left to Chinese.
// Version notices are left to CheckNoticeCoverage: a table holds the parts of the notices its players met, and a part
// it lacks shows in Chinese.
void CheckCoverage(const std::vector<TextFile>& files, std::vector<Problem>& problems);

// Which parts of each version notice each table holds: the languages of the header line ("# set de fr ..."), then
// one row a set with a cell a language ("all", "-", parts joined by "+", and "!" at the end for texts held empty).
struct NoticeCoverage {
    struct Row {
        std::string set;
        int line = 0;
        std::vector<std::string> cells;
    };
    std::filesystem::path path;
    std::vector<std::string> languages;
    std::vector<Row> rows;
};
NoticeCoverage ReadNoticeCoverage(const std::filesystem::path& path, std::vector<Problem>& problems);
NoticeCoverage ParseNoticeCoverage(const std::filesystem::path& path, const std::string& bytes,
                                   std::vector<Problem>& problems);

// For each table the coverage names: every part its cells name, written (or empty where the cell says so), the
// diamonds as English has them, and no version-notice key its cells leave out.
void CheckNoticeCoverage(const std::vector<TextFile>& files, const NoticeCoverage& coverage,
                         std::vector<Problem>& problems);

// The words of source and content files: every run of letters, digits and underscores.
std::set<std::string> WordsOf(const std::vector<std::filesystem::path>& folders);

// Glob patterns (`*` for any run) read from a file, one a line, "#" comments; problems for an unreadable file.
std::vector<std::string> ReadPatterns(const std::filesystem::path& path, std::vector<Problem>& problems);
bool MatchesPattern(std::string_view key, std::string_view pattern);

// Every English key that no word of `used` names (the key, or its constant `KeyKey`) and no pattern exempts.
void CheckUsed(const TextFile& english, const std::set<std::string>& used, const std::vector<std::string>& exempt,
               std::vector<Problem>& problems);

}  // namespace texttables
