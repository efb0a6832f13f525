// Reads the text files of every language, refuses them with file and line when a check fails, and writes the
// generated header and source of the text tables.
//
//   text_tables --texts content/texts --out build/generated/game/localization --font a.ttf --font b.ttc
//               --sources game --sources content --unused content/texts/unused_keys.list
//               --notices content/texts/version_notices.list
//
// With --sources, an English key that no word of those folders names is refused, unless a pattern of --unused
// lists it. With --notices, each table holds the parts of the version notices that the list gives it.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "text_checks.h"
#include "text_codegen.h"
#include "text_file.h"

namespace {

// The codes that can have a table, in the order the tables are built.
const std::vector<std::string> kLanguageOrder{"en", "de", "fr", "it", "es", "pt",   "ptBR",
                                              "fi", "ko", "ru", "ja", "zh", "zhTW", "ms"};

// Writes only when the content changed, so that an unchanged table rebuilds nothing.
void WriteIfChanged(const std::filesystem::path& path, const std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream old;
        old << in.rdbuf();
        if (old.str() == content) return;
    }
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
}

int Usage() {
    std::cerr << "usage: text_tables --texts DIR --out DIR [--font FILE]... [--sources DIR]... [--unused FILE] "
                 "[--notices FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path textsDir, outDir;
    std::vector<std::filesystem::path> fonts, sources;
    std::filesystem::path unused, notices;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        if (arg == "--texts")
            textsDir = argv[++i];
        else if (arg == "--out")
            outDir = argv[++i];
        else if (arg == "--font")
            fonts.emplace_back(argv[++i]);
        else if (arg == "--sources")
            sources.emplace_back(argv[++i]);
        else if (arg == "--unused")
            unused = argv[++i];
        else if (arg == "--notices")
            notices = argv[++i];
        else
            return Usage();
    }
    if (textsDir.empty() || outDir.empty()) return Usage();

    std::vector<texttables::Problem> problems;
    std::vector<texttables::TextFile> files;
    for (auto& code : kLanguageOrder) {
        auto path = textsDir / (code + ".txt");
        if (std::filesystem::exists(path)) files.push_back(texttables::ReadTextFile(path, problems));
    }
    for (auto& item : std::filesystem::directory_iterator(textsDir)) {
        if (item.path().extension() != ".txt") continue;
        std::string stem = item.path().stem().string();
        if (std::find(kLanguageOrder.begin(), kLanguageOrder.end(), stem) == kLanguageOrder.end())
            problems.push_back({item.path(), 0, "\"" + stem + "\" is not a language code of the game"});
    }
    auto english = std::find_if(files.begin(), files.end(), [](auto& f) { return f.code == "en"; });
    if (english == files.end()) {
        std::cerr << (textsDir / "en.txt").string() << ": error: the English table is missing\n";
        return 1;
    }
    for (auto& file : files) texttables::CheckFile(file, file.code == "en" ? nullptr : &*english, problems);
    for (auto& entry : english->entries)
        if (texttables::IsReservedName(entry.key))
            problems.push_back({english->path, entry.line, "key " + entry.key + " cannot name an accessor"});
    texttables::CheckCoverage(files, problems);
    if (!notices.empty())
        texttables::CheckNoticeCoverage(files, texttables::ReadNoticeCoverage(notices, problems), problems);
    texttables::CheckGlyphs(files, fonts, problems);
    if (!sources.empty()) {
        std::vector<std::string> exempt;
        if (!unused.empty()) exempt = texttables::ReadPatterns(unused, problems);
        texttables::CheckUsed(*english, texttables::WordsOf(sources), exempt, problems);
    }

    if (!problems.empty()) {
        std::sort(problems.begin(), problems.end(), [](auto& a, auto& b) {
            return a.path != b.path ? a.path < b.path : a.line != b.line ? a.line < b.line : a.message < b.message;
        });
        for (auto& p : problems) std::cerr << p.path.string() << ":" << p.line << ": error: " << p.message << "\n";
        std::cerr << problems.size() << " problem(s) in the text tables\n";
        return 1;
    }
    auto generated = texttables::Generate(*english, files);
    WriteIfChanged(outDir / "lang.h", generated.header);
    WriteIfChanged(outDir / "lang_tables.cpp", generated.source);
    return 0;
}
