// One language's text file read into entries, each remembering its line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace texttables {

struct Parameter {
    std::string type;  // "int" or "string"
    std::string name;
};

struct Entry {
    std::string key;
    std::string text;
    int line = 0;
    bool declaresParameters = false;
    std::vector<Parameter> parameters;
};

struct TextFile {
    std::filesystem::path path;
    std::string code;  // the file's stem
    std::vector<Entry> entries;
};

// A problem with its place, printed as "file:line: message" so that editors and the build log can jump to it.
struct Problem {
    std::filesystem::path path;
    int line = 0;
    std::string message;
};

// Reads a text file. Problems of form (bad UTF-8, a line that is no entry, a bad parameter list) are added to
// `problems`; the entries that could be read are returned all the same.
TextFile ReadTextFile(const std::filesystem::path& path, std::vector<Problem>& problems);

// Reads the text of a file's bytes; separate from ReadTextFile so the checks can be tried on small samples.
TextFile ParseText(const std::filesystem::path& path, const std::string& bytes, std::vector<Problem>& problems);

// The byte offset of the first invalid UTF-8 sequence, or npos. Overlong forms, surrogates and values beyond
// U+10FFFF are invalid.
std::size_t FindInvalidUtf8(const std::string& bytes);

// The code points of valid UTF-8.
std::vector<char32_t> DecodeUtf8(const std::string& text);

}  // namespace texttables
