/*
 * Reads a language's text file into entries and collects problems of form instead of stopping at
 * the first. ReadTextFile loads the bytes and hands them to ParseText, which goes line by line: it
 * checks the UTF-8, then takes the line as blank, comment, continuation or new entry. A faulty
 * line is reported and skipped, so one run shows the problems of the whole file. DecodeUtf8 stands
 * apart and expects bytes that FindInvalidUtf8 has passed.
 */
#include "text_file.h"

#include <fstream>
#include <sstream>

namespace texttables {

namespace {

// Explicit ASCII ranges keep the result independent of the locale, and bytes of multi-byte
// characters are refused.
bool IsKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string Trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return std::string(s.substr(a, b - a));
}

// Parses "int amount, string name"; false on anything else.
bool ParseParameters(std::string_view list, std::vector<Parameter>& out, std::string& error) {
    std::string all(list);
    // An empty list, as in "Key()", is valid and adds nothing.
    if (Trim(all).empty()) return true;
    std::stringstream items(all);
    std::string item;
    while (std::getline(items, item, ',')) {
        std::stringstream words(Trim(item));
        Parameter p;
        std::string rest;
        // Reading a third word must fail, so "int a b" is refused just as "int" alone is.
        if (!(words >> p.type >> p.name) || (words >> rest)) {
            error = "a parameter is written \"int name\" or \"string name\", not \"" + Trim(item) + "\"";
            return false;
        }
        if (p.type != "int" && p.type != "string") {
            error = "parameter type \"" + p.type + "\" is neither int nor string";
            return false;
        }
        for (char c : p.name)
            if (!IsKeyChar(c)) {
                error = "parameter name \"" + p.name + "\" is not letters, digits and underscores";
                return false;
            }
        // The names become parameters of one C++ function, where a repeat would not compile.
        for (auto& earlier : out)
            if (earlier.name == p.name) {
                error = "parameter \"" + p.name + "\" is listed twice";
                return false;
            }
        out.push_back(p);
    }
    return true;
}

}  // namespace

std::size_t FindInvalidUtf8(const std::string& bytes) {
    std::size_t i = 0;
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    while (i < bytes.size()) {
        unsigned c = at(i);
        int extra = 0;
        char32_t value = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            value = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            value = c & 0x07;
        } else {
            // Stray continuation bytes, 0xC0 and 0xC1, which could only start overlong forms, and
            // leads above 0xF4 end here.
            return i;
        }
        // The last continuation byte must lie inside the string: a three-byte lead at offset 1 of
        // 3 bytes needs offset 3 and is refused.
        if (i + extra >= bytes.size()) return i;
        for (int k = 1; k <= extra; ++k) {
            unsigned next = at(i + k);
            if ((next & 0xC0) != 0x80) return i;
            value = (value << 6) | (next & 0x3F);
        }
        // Catches what the lead byte alone cannot show: E0 80 80 decodes to 0 and is overlong, ED
        // A0 80 gives the surrogate 0xD800, and F4 90 80 80 gives 0x110000.
        if ((extra == 2 && value < 0x800) || (extra == 3 && value < 0x10000) || value > 0x10FFFF ||
            (value >= 0xD800 && value <= 0xDFFF))
            return i;
        i += extra + 1;
    }
    return std::string::npos;
}

std::vector<char32_t> DecodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // These thresholds suffice for valid input only, as a stray continuation byte would count
        // as a two-byte lead. C3 A9 gives 3 << 6 | 0x29 = 0xE9.
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t value = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(value);
        i += extra + 1;
    }
    return out;
}

TextFile ParseText(const std::filesystem::path& path, const std::string& bytes, std::vector<Problem>& problems) {
    TextFile file;
    file.path = path;
    file.code = path.stem().string();
    std::istringstream lines(bytes);
    std::string line;
    int number = 0;
    // Points into file.entries, which may move its elements when it grows; it is therefore cleared
    // before an entry is added and set again afterwards.
    Entry* open = nullptr;  // the entry that "|" lines continue
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t bad = FindInvalidUtf8(line);
        if (bad != std::string::npos) {
            // The column counts bytes, not characters.
            problems.push_back({path, number, "bytes that are not UTF-8 at column " + std::to_string(bad + 1)});
            open = nullptr;
            continue;
        }
        std::size_t first = line.find_first_not_of(" \t");
        // Blank and comment lines leave open as it is, so a text may go on after them; an empty
        // line within a text is written as a bare "|".
        if (first == std::string::npos) continue;
        if (line[first] == '#') continue;
        if (line[first] == '|') {
            if (!open) {
                problems.push_back({path, number, "a \"|\" line continues no text"});
                continue;
            }
            std::string more = line.substr(first + 1);
            // One space after the bar is dropped and further ones stay, so "|   x" keeps two
            // leading spaces.
            if (!more.empty() && more.front() == ' ') more.erase(0, 1);
            open->text += "\n" + more;
            continue;
        }
        // Cleared before the line is checked, so that "|" lines after a faulty entry are reported
        // rather than joined to the entry before it.
        open = nullptr;
        if (first != 0) {
            problems.push_back(
                {path, number, "an entry starts at the line's beginning; indented lines are \"|\" lines"});
            continue;
        }
        std::size_t k = 0;
        while (k < line.size() && IsKeyChar(line[k])) ++k;
        Entry entry;
        entry.key = line.substr(0, k);
        entry.line = number;
        if (entry.key.empty()) {
            problems.push_back({path, number, "expected \"Key = text\""});
            continue;
        }
        if (k < line.size() && line[k] == '(') {
            std::size_t close = line.find(')', k);
            if (close == std::string::npos) {
                problems.push_back({path, number, "the parameter list of " + entry.key + " is not closed"});
                continue;
            }
            std::string error;
            // Set even for "Key()", which has no parameters to tell it from a plain key.
            entry.declaresParameters = true;
            if (!ParseParameters(std::string_view(line).substr(k + 1, close - k - 1), entry.parameters, error)) {
                problems.push_back({path, number, entry.key + ": " + error});
                continue;
            }
            k = close + 1;
        }
        std::string_view rest = std::string_view(line).substr(k);
        if (rest == " =" || rest == "=") {
            // With "| a" and "| b" below it, this entry collects "\na\nb", and the loop at the end
            // removes the first newline.
            entry.text.clear();
        } else if (rest.starts_with(" = ")) {
            // Kept untrimmed, so extra leading and trailing spaces belong to the text; "Key=text"
            // without the spaces is refused below.
            entry.text = std::string(rest.substr(3));
        } else {
            problems.push_back({path, number, "expected \" = \" after the key " + entry.key});
            continue;
        }
        file.entries.push_back(std::move(entry));
        open = &file.entries.back();
    }
    // A text that starts on a "|" line has no first line of its own.
    for (auto& entry : file.entries)
        if (entry.text.starts_with("\n")) entry.text.erase(0, 1);
    return file;
}

TextFile ReadTextFile(const std::filesystem::path& path, std::vector<Problem>& problems) {
    // Binary mode leaves line ends as stored; ParseText strips the carriage return itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back({path, 0, "cannot be read"});
        return {};
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return ParseText(path, buffer.str(), problems);
}

}  // namespace texttables
