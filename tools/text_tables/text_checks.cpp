#include "text_checks.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace texttables {

namespace {

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Character ranges are spelled out, so the result does not depend on the locale, and any byte of a
// non-ASCII character fails. "A" is too short, "Go" passes.
void CheckKey(const TextFile& file, const Entry& entry, std::vector<Problem>& problems) {
    bool ascii = std::all_of(entry.key.begin(), entry.key.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!ascii || entry.key.size() < 2 || entry.key.size() > 41)
        problems.push_back({file.path, entry.line, "key \"" + entry.key + "\" is not 2 to 41 letters, digits or _"});
}

// Colour and bold tags, each closed in the same text, never nested.
void CheckMarkup(const TextFile& file, const Entry& entry, std::vector<Problem>& problems) {
    const std::string& t = entry.text;
    std::string open;  // "color" or "b" while a tag is open
    // Tried only at a < that starts no known tag. A letter, or a slash and a letter, must follow
    // and a > must close it, so "a < b" and "<3" pass as ordinary text, while "<i>" or
    // "<color=red>" is reported as unknown.
    static const std::regex tagLike(R"(^</?[A-Za-z][^<>]*>)");
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '<') continue;
        std::string_view rest = std::string_view(t).substr(i);
        // Records the problem but does not leave the function; each caller returns right after it,
        // so an entry gets at most one markup problem.
        auto fail = [&](const std::string& message) {
            problems.push_back({file.path, entry.line, entry.key + ": " + message});
        };
        if (rest.starts_with("<color=#")) {
            // "<color=#" takes places 0 to 7, the six digits 8 to 13 and the > place 14. The
            // length is tested first, which keeps the reads below within the text.
            bool ok = rest.size() >= 15 && rest[14] == '>';
            for (int k = 8; ok && k < 14; ++k) ok = IsHex(rest[k]);
            if (!ok) {
                fail("a colour tag is written <color=#RRGGBB>");
                return;
            }
            if (!open.empty()) {
                fail("<color> opened inside <" + open + ">; tags do not nest");
                return;
            }
            open = "color";
            // Moves to the closing >, and the loop's own ++i steps past it. The other two tags do
            // the same: 2 for "<b>", and the name's length plus 2 for a closing tag, so 3 for
            // "</b>" and 7 for "</color>".
            i += 14;
        } else if (rest.starts_with("</color>") || rest.starts_with("</b>")) {
            std::string name = rest.starts_with("</b>") ? "b" : "color";
            // One comparison covers both a closing tag with nothing open and one that closes the
            // wrong tag.
            if (open != name) {
                fail("</" + name + "> closes no open <" + name + ">");
                return;
            }
            open.clear();
            i += name.size() + 2;
        } else if (rest.starts_with("<b>")) {
            if (!open.empty()) {
                fail("<b> opened inside <" + open + ">; tags do not nest");
                return;
            }
            open = "b";
            i += 2;
        } else {
            // The match refers to the string it searched, so the copy must live until m.str() has
            // been read.
            std::string s(rest);
            std::smatch m;
            if (std::regex_search(s, m, tagLike)) {
                fail("unknown tag " + m.str() + " (only <color=#RRGGBB> and <b>)");
                return;
            }
        }
    }
    if (!open.empty()) problems.push_back({file.path, entry.line, entry.key + ": <" + open + "> is not closed"});
}

// Compiled once, on first use. For NewVersionMessage2_3_2_0_China group 1 is Message2, group 2 is
// 3_2_0 and group 3 is _China. NewVersionTitle_3_2 fails, because a version needs three numbers.
const std::regex& VersionNotice() {
    static const std::regex pattern(
        R"(^NewVersion(Title|Message[1-3]|Button[1-3]|Diamonds)_(Default|[0-9]+_[0-9]+_[0-9]+)(_China|_TELVO|_China_Android|_ChinaNS|_China_iOS)?$)");
    return pattern;
}

void CheckVersionNotice(const TextFile& file, const Entry& entry, std::vector<Problem>& problems) {
    // The prefix alone decides, so any key that begins this way must fit the whole pattern.
    if (!entry.key.starts_with("NewVersion")) return;
    std::smatch m;
    if (!std::regex_match(entry.key, m, VersionNotice())) {
        problems.push_back({file.path, entry.line,
                            entry.key + ": a version notice is NewVersion + Title, Message1-3, Button1-3 or "
                                        "Diamonds, _ + Default or a version like 3_2_0, and an edition suffix"});
        return;
    }
    // An empty amount is accepted, while "1,000" or "-5" is reported.
    if (m[1] == "Diamonds" && !entry.text.empty() &&
        !std::all_of(entry.text.begin(), entry.text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        problems.push_back({file.path, entry.line, entry.key + ": a diamond amount is a whole number"});
}

// Keeps ASCII letters, made lower case, and digits. "Not enough energy title" and
// NotEnoughEnergyTitle both become notenoughenergytitle, which is how CheckSpelledOut compares
// them. A purely Chinese text becomes empty and so equals no key that holds a letter.
std::string Letters(std::string_view s) {
    std::string out;
    for (char c : s)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// Counts runs of capitals, not single capitals: NotEnoughEnergyTitle gives 4, but HTTPError gives
// 1, since its E follows another capital. A key without capitals counts as one word.
int CamelWords(std::string_view key) {
    int words = 0;
    for (std::size_t i = 0; i < key.size(); ++i)
        if ((key[i] >= 'A' && key[i] <= 'Z') && (i == 0 || !(key[i - 1] >= 'A' && key[i - 1] <= 'Z'))) ++words;
    return std::max(words, 1);
}

// A text that only spells its key out ("Not enough energy title") is a stand-in, not a translation. Keys of one or
// two words may well be their own English ("Claim", "Go on"), so only longer ones are refused.
void CheckSpelledOut(const TextFile& file, const Entry& entry, std::vector<Problem>& problems) {
    if (CamelWords(entry.key) < 3 || entry.text.empty()) return;
    if (Letters(entry.text) == Letters(entry.key))
        problems.push_back({file.path, entry.line, entry.key + ": the text is the key spelled out, not a text"});
}

// Formats names for messages. The set is sorted, so count and name come out as "${count}, ${name}"
// whatever their order in the text.
std::string Joined(const std::set<std::string>& names) {
    std::string out;
    for (auto& n : names) out += (out.empty() ? "" : ", ") + ("${" + n + "}");
    return out.empty() ? "none" : out;
}

// Chinese is set with full-width punctuation: a half-width mark after a Chinese character stands out as a typo.
void CheckChinesePunctuation(const TextFile& file, const Entry& entry, std::vector<Problem>& problems) {
    if (file.code != "zh") return;
    // The ranges take in full-width marks as well as characters, so a half-width mark right after
    // a full-width one is caught too. A colon after a digit, as in "3:2", passes.
    auto chinese = [](char32_t c) {
        return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
    };
    static const std::map<char32_t, const char*> fullWidth{
        {U'!', "！"}, {U'?', "？"}, {U',', "，"}, {U';', "；"}, {U':', "："}};
    // Starting from 0 means a mark that opens the text has no Chinese character before it and is
    // not reported.
    char32_t previous = 0;
    for (char32_t c : DecodeUtf8(entry.text)) {
        auto mark = fullWidth.find(c);
        if (mark != fullWidth.end() && chinese(previous)) {
            // The cast to char loses nothing, as the keys of fullWidth are all ASCII. One problem
            // an entry is enough, so the check stops here.
            problems.push_back({file.path, entry.line,
                                entry.key + ": a half-width '" + std::string(1, static_cast<char>(c)) +
                                    "' in Chinese; write '" + mark->second + "'"});
            return;
        }
        previous = c;
    }
}

}  // namespace

// Returns the names in text order, repeats included: "${name} has ${count}" gives name, count.
// CheckFile puts them in sets, so a translation may reorder or repeat them. A form such as "${}"
// or "${a b}" does not count as a placeholder.
std::vector<std::string> Placeholders(const std::string& text) {
    static const std::regex pattern(R"(\$\{(\w+)\})");
    std::vector<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) out.push_back((*it)[1]);
    return out;
}

// With english null the table is taken as the reference itself, and its declared parameters are
// compared with its text. Otherwise keys and placeholders are compared with the English entry.
void CheckFile(const TextFile& file, const TextFile* english, std::vector<Problem>& problems) {
    std::map<std::string, int> seen;
    std::map<std::string, const Entry*> reference;
    if (english)
        for (auto& e : english->entries) reference.emplace(e.key, &e);
    for (auto& entry : file.entries) {
        // emplace leaves an existing key alone, so a third copy still points to the line of the
        // first. A repeated entry goes through the remaining checks as well.
        auto [it, fresh] = seen.emplace(entry.key, entry.line);
        if (!fresh)
            problems.push_back({file.path, entry.line,
                                "key " + entry.key + " is already given on line " + std::to_string(it->second)});
        CheckKey(file, entry, problems);
        CheckMarkup(file, entry, problems);
        CheckVersionNotice(file, entry, problems);
        CheckSpelledOut(file, entry, problems);
        CheckChinesePunctuation(file, entry, problems);
        auto names = Placeholders(entry.text);
        std::set<std::string> own(names.begin(), names.end());
        if (!english) {
            // An entry that declares no parameters is not compared, even if its text holds
            // placeholders.
            if (!entry.declaresParameters) continue;
            std::set<std::string> declared;
            for (auto& p : entry.parameters) declared.insert(p.name);
            if (declared != own)
                problems.push_back(
                    {file.path, entry.line,
                     entry.key + ": the parameters name " + Joined(declared) + " but the text holds " + Joined(own)});
            continue;
        }
        auto ref = reference.find(entry.key);
        if (ref == reference.end()) {
            problems.push_back(
                {file.path, entry.line, "key " + entry.key + " is not in " + english->path.filename().string()});
            continue;
        }
        if (entry.declaresParameters)
            problems.push_back(
                {file.path, entry.line,
                 entry.key + ": parameters are declared in " + english->path.filename().string() + " only"});
        auto refNames = Placeholders(ref->second->text);
        std::set<std::string> theirs(refNames.begin(), refNames.end());
        // An empty text is a way to show the Chinese one, so it may lack the placeholders.
        // Otherwise a missing name and an extra name are both reported.
        if (!entry.text.empty() && own != theirs)
            problems.push_back({file.path, entry.line,
                                entry.key + ": placeholders " + Joined(own) + " differ from the English " +
                                    Joined(theirs) + " (" + english->path.filename().string() + ":" +
                                    std::to_string(ref->second->line) + ")"});
    }
}

// Opens every face of every font, then looks up each character of the texts. A font that fails to
// open is reported and left out, so characters that it alone draws are reported too.
void CheckGlyphs(const std::vector<TextFile>& files, const std::vector<std::filesystem::path>& fonts,
                 std::vector<Problem>& problems) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        problems.push_back({{}, 0, "FreeType could not start"});
        return;
    }
    std::vector<FT_Face> faces;
    for (auto& font : fonts) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, font.c_str(), 0, &face) != 0) {
            problems.push_back({font, 0, "is not a font FreeType can open"});
            continue;
        }
        // A font collection holds several faces, and the first is already open. The count is read
        // beforehand because the loop reuses the face variable. A further face that fails to open
        // is passed over without a problem.
        long count = face->num_faces;
        faces.push_back(face);
        for (long index = 1; index < count; ++index)
            if (FT_New_Face(library, font.c_str(), index, &face) == 0) faces.push_back(face);
    }
    // Shared by all files, so a character that no font draws is reported once, at the first place
    // it occurs.
    std::set<char32_t> reported;
    for (auto& file : files)
        for (auto& entry : file.entries) {
            int lineInText = 0;
            for (char32_t c : DecodeUtf8(entry.text)) {
                if (c == U'\n') {
                    ++lineInText;
                    continue;
                }
                // Invisible joiners and marks shape text and need no glyph of their own.
                if (c == 0x200B || c == 0x200C || c == 0x200D || c == 0x2060 || c == 0xFEFF) continue;
                if (reported.contains(c)) continue;
                // Index 0 is FreeType's answer for a character the face lacks. One face that has
                // it is enough.
                bool drawn = std::any_of(faces.begin(), faces.end(),
                                         [c](FT_Face face) { return FT_Get_Char_Index(face, c) != 0; });
                if (drawn) continue;
                reported.insert(c);
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                problems.push_back({file.path, entry.line + lineInText, entry.key + ": no bundled font draws " + code});
            }
        }
    // FT_Done_FreeType also destroys the faces still open in the library, so they are released
    // before it, not after.
    for (FT_Face face : faces) FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// Looks for keys that the other languages lack, and does nothing unless both the English and the
// Chinese table are there. The find helper returns pointers into files, which is why the loop can
// tell those two tables apart by address.
void CheckCoverage(const std::vector<TextFile>& files, std::vector<Problem>& problems) {
    auto find = [&](std::string_view code) {
        auto it = std::find_if(files.begin(), files.end(), [&](auto& f) { return f.code == code; });
        return it == files.end() ? nullptr : &*it;
    };
    const TextFile* english = find("en");
    const TextFile* chinese = find("zh");
    if (!english || !chinese) return;
    std::set<std::string> inChinese;
    for (auto& e : chinese->entries) inChinese.insert(e.key);
    for (auto& file : files) {
        if (&file == english || &file == chinese) continue;
        std::set<std::string> own;
        for (auto& e : file.entries) own.insert(e.key);
        // A missing key is reported at the entry it belongs before, in English order, or at the end of the file.
        std::map<std::string, int> lineOf;
        for (auto& e : file.entries) lineOf.emplace(e.key, e.line);
        int endLine = file.entries.empty() ? 1 : file.entries.back().line + 1;
        // Gathers missing keys until an English key turns up that the file does have. With A, B,
        // C, D in English and only A and D in the file, B and C are both reported at the line of
        // D.
        std::vector<const Entry*> missing;
        for (auto& e : english->entries) {
            // A key that Chinese lacks has no text to fall back on and is not asked for here.
            // Version notices are left to CheckNoticeCoverage.
            if (!inChinese.contains(e.key) || e.key.starts_with("NewVersion")) continue;
            if (!own.contains(e.key)) {
                missing.push_back(&e);
                continue;
            }
            for (const Entry* m : missing)
                problems.push_back({file.path, lineOf[e.key],
                                    "key " + m->key + " (" + english->path.filename().string() + ":" +
                                        std::to_string(m->line) + ") is missing before " + e.key + "; write it, or \"" +
                                        m->key + " =\" to show the Chinese text"});
            missing.clear();
        }
        // What remains comes after the last key the file shares with English, so it is reported
        // one line past the file's last entry.
        for (const Entry* m : missing)
            problems.push_back({file.path, endLine,
                                "key " + m->key + " (" + english->path.filename().string() + ":" +
                                    std::to_string(m->line) + ") is missing; write it, or \"" + m->key +
                                    " =\" to show the Chinese text"});
    }
}

NoticeCoverage ReadNoticeCoverage(const std::filesystem::path& path, std::vector<Problem>& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back({path, 0, "cannot be read"});
        // The empty result names no languages, so CheckNoticeCoverage finds nothing to compare
        // with it.
        return {};
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    return ParseNoticeCoverage(path, bytes.str(), problems);
}

// Works on bytes already read. A header "# set de fr" names the columns, and a row "3_2_0 all
// T+M1!" gives one cell for each. Other lines starting with # are comments. The header must come
// before the rows, since a row is measured against the languages known so far.
NoticeCoverage ParseNoticeCoverage(const std::filesystem::path& path, const std::string& bytes,
                                   std::vector<Problem>& problems) {
    NoticeCoverage coverage;
    coverage.path = path;
    std::istringstream in(bytes);
    std::string line;
    int number = 0;
    auto words = [](const std::string& text) {
        std::istringstream split(text);
        std::vector<std::string> out;
        for (std::string word; split >> word;) out.push_back(word);
        return out;
    };
    while (std::getline(in, line)) {
        // Counted before blank lines and comments are skipped, so the numbers agree with those of
        // an editor.
        ++number;
        auto start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos) continue;
        if (line[start] == '#') {
            auto header = words(line.substr(start + 1));
            if (!header.empty() && header[0] == "set") coverage.languages.assign(header.begin() + 1, header.end());
            continue;
        }
        auto cells = words(line);
        NoticeCoverage::Row row{cells[0], number, {cells.begin() + 1, cells.end()}};
        // CheckNoticeCoverage reads a row's cells by language column, so a row of another length
        // is reported and dropped.
        if (row.cells.size() != coverage.languages.size()) {
            problems.push_back({path, number,
                                "set " + row.set + " has " + std::to_string(row.cells.size()) + " cells for " +
                                    std::to_string(coverage.languages.size()) + " languages"});
            continue;
        }
        coverage.rows.push_back(std::move(row));
    }
    if (coverage.languages.empty()) problems.push_back({path, 0, "no \"# set\" line names the languages"});
    return coverage;
}

void CheckNoticeCoverage(const std::vector<TextFile>& files, const NoticeCoverage& coverage,
                         std::vector<Problem>& problems) {
    auto english = std::find_if(files.begin(), files.end(), [](const TextFile& file) { return file.code == "en"; });
    if (english == files.end()) return;
    std::map<std::string, const Entry*> reference;
    for (const Entry& entry : english->entries) reference.emplace(entry.key, &entry);
    // Builds the key from a part code and a set: M2 and 3_2_0 give NewVersionMessage2_3_2_0. A
    // code such as "X" adds no name, and the key that results is then looked up in English like
    // any other.
    auto keyOf = [](const std::string& part, const std::string& set) {
        std::string name = part == "T" ? "Title" : part == "D" ? "Diamonds" : "";
        if (name.empty() && part.size() == 2) name = std::string(part[0] == 'M' ? "Message" : "Button") + part[1];
        return "NewVersion" + name + "_" + set;
    };
    for (std::size_t column = 0; column < coverage.languages.size(); ++column) {
        auto file = std::find_if(files.begin(), files.end(),
                                 [&](const TextFile& each) { return each.code == coverage.languages[column]; });
        if (file == files.end()) continue;
        std::map<std::string, const Entry*> held;
        for (const Entry& entry : file->entries)
            if (entry.key.starts_with("NewVersion")) held.emplace(entry.key, &entry);
        // The keys that some cell names for this language. The loop after the rows uses it for the
        // opposite question: which notices the table holds without any cell asking for them.
        std::set<std::string> named;
        const int endLine = file->entries.empty() ? 1 : file->entries.back().line + 1;
        for (const auto& row : coverage.rows) {
            std::string cell = row.cells[column];
            // The mark applies to the whole cell: "T+M1!" says that both title and first message
            // are present with empty text.
            const bool empty = cell.ends_with("!");
            if (empty) cell.pop_back();
            std::vector<std::string> parts;
            // "all" means the parts that English has for this set, so it cannot ask for a key
            // unknown there. A "-" leaves the list of parts empty.
            if (cell == "all") {
                for (const char* part : {"T", "M1", "B1", "M2", "B2", "M3", "B3", "D"})
                    if (reference.contains(keyOf(part, row.set))) parts.push_back(part);
            } else if (cell != "-") {
                std::istringstream split(cell);
                for (std::string part; std::getline(split, part, '+');) parts.push_back(part);
            }
            const std::string where = " (" + coverage.path.filename().string() + ":" + std::to_string(row.line) + ")";
            for (const std::string& part : parts) {
                const std::string key = keyOf(part, row.set);
                // Noted before the lookups, so a key that fails one of them is not reported a
                // second time by the loop at the end.
                named.insert(key);
                // This is an iterator into reference and hides the table iterator of the same name
                // outside the loop.
                auto english = reference.find(key);
                if (english == reference.end()) {
                    problems.push_back({coverage.path, row.line, key + " is no key of the English table"});
                    continue;
                }
                auto own = held.find(key);
                if (own == held.end()) {
                    problems.push_back({file->path, endLine, "version notice " + key + where + " is missing"});
                    continue;
                }
                const std::string& text = own->second->text;
                // Diamonds are compared before the ! is considered, so even in a cell marked empty
                // the amount must equal the English one.
                if (part == "D") {
                    if (text != english->second->text)
                        problems.push_back({file->path, own->second->line,
                                            key + " gives " + text + " diamonds, English " + english->second->text});
                } else if (empty && !text.empty()) {
                    problems.push_back(
                        {file->path, own->second->line, key + where + " is held empty, to show Chinese"});
                } else if (!empty && text.empty()) {
                    problems.push_back({file->path, own->second->line, key + where + " is written, not left empty"});
                }
            }
        }
        for (const auto& [key, entry] : held)
            if (!named.contains(key))
                problems.push_back(
                    {file->path, entry->line,
                     key + ": no cell of " + coverage.path.filename().string() + " gives this table that part"});
    }
}

// Collects runs of ASCII letters, digits and _ as whole words, wherever they stand, so a key that
// appears in a comment counts as used. In "GoOn.title" the words are GoOn and title.
std::set<std::string> WordsOf(const std::vector<std::filesystem::path>& folders) {
    std::set<std::string> words;
    auto wordChar = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    };
    for (auto& folder : folders) {
        std::error_code error;
        // With the error code a folder that cannot be opened adds no words instead of throwing,
        // and an error on the way ends the walk of that folder.
        for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (!it->is_regular_file()) continue;
            std::string extension = it->path().extension().string();
            if (extension != ".cpp" && extension != ".h" && extension != ".yaml" && extension != ".json") continue;
            std::ifstream in(it->path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            const std::string text = bytes.str();
            for (std::size_t i = 0; i < text.size();) {
                if (!wordChar(text[i])) {
                    ++i;
                    continue;
                }
                std::size_t k = i;
                while (k < text.size() && wordChar(text[k])) ++k;
                words.emplace(text, i, k - i);
                // Continues after the word, so its tail is not taken as another word.
                i = k;
            }
        }
    }
    return words;
}

// One pattern a line, trimmed at both ends, so a line ending in a carriage return works too. A #
// marks a comment only as the first character after any indent.
std::vector<std::string> ReadPatterns(const std::filesystem::path& path, std::vector<Problem>& problems) {
    std::vector<std::string> patterns;
    std::ifstream in(path);
    if (!in) {
        problems.push_back({path, 0, "cannot be read"});
        return patterns;
    }
    std::string line;
    while (std::getline(in, line)) {
        auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        auto stop = line.find_last_not_of(" \t\r");
        patterns.push_back(line.substr(start, stop + 1 - start));
    }
    return patterns;
}

// A * stands for any run of characters, even none, and the whole key must match. For Shop_Title
// and "Shop_*le" the head Shop_ is removed, then the rest "le" is tried at each place of "Title"
// and fits after three characters.
bool MatchesPattern(std::string_view key, std::string_view pattern) {
    auto star = pattern.find('*');
    if (star == std::string_view::npos) return key == pattern;
    std::string_view head = pattern.substr(0, star), rest = pattern.substr(star + 1);
    if (!key.starts_with(head)) return false;
    key.remove_prefix(head.size());
    // The last round leaves an empty key, which is what lets a * at the end of a pattern take
    // everything.
    for (std::size_t skip = 0; skip <= key.size(); ++skip)
        if (MatchesPattern(key.substr(skip), rest)) return true;
    return false;
}

void CheckUsed(const TextFile& english, const std::set<std::string>& used, const std::vector<std::string>& exempt,
               std::vector<Problem>& problems) {
    for (auto& e : english.entries) {
        // Words are compared whole, so a key that appears in code only with Key added, such as
        // GoOnKey for GoOn, needs the second lookup.
        if (used.contains(e.key) || used.contains(e.key + "Key")) continue;
        if (std::any_of(exempt.begin(), exempt.end(), [&](auto& p) { return MatchesPattern(e.key, p); })) continue;
        problems.push_back({english.path, e.line,
                            "key " + e.key +
                                " is used by no code or content; remove it, or list it in unused_keys.list while "
                                "its feature is still to come"});
    }
}

}  // namespace texttables
