#include "platform/doc/yaml.h"

#include <yaml-cpp/yaml.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace plat {
namespace {

constexpr int maxDepth = 64;

SourcePlace PlaceOf(const YAML::Mark& mark, const SourcePlace& fallback) {
    if (mark.line < 0) return fallback;
    return SourcePlace{fallback.file, mark.line + 1, mark.column + 1};
}

// YAML 1.2 core schema, which is how designers expect plain words and numbers to read.
Doc PlainScalar(const std::string& text) {
    if (text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL") return Doc();
    if (text == "true" || text == "True" || text == "TRUE") return Doc(true);
    if (text == "false" || text == "False" || text == "FALSE") return Doc(false);
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* digits = begin + (*begin == '+' ? 1 : 0);
    std::int64_t integer = 0;
    if (digits + 2 < end && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        auto [last, error] = std::from_chars(digits + 2, end, integer, 16);
        if (error == std::errc() && last == end) return Doc(integer);
    }
    if (auto [last, error] = std::from_chars(digits, end, integer); error == std::errc() && last == end)
        return Doc(integer);
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == ".inf" || lower == "+.inf") return Doc(std::numeric_limits<double>::infinity());
    if (lower == "-.inf") return Doc(-std::numeric_limits<double>::infinity());
    if (lower == ".nan") return Doc(std::numeric_limits<double>::quiet_NaN());
    double number = 0;
    if (auto [last, error] = std::from_chars(digits, end, number); error == std::errc() && last == end) {
        // A leading sign or digit is what makes a number; "e5" or "inf" stay words.
        char first = *digits;
        if (std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '.') return Doc(number);
    }
    return Doc(text);
}

Doc Convert(const YAML::Node& node, const SourcePlace& fallback, int depth) {
    SourcePlace place = PlaceOf(node.Mark(), fallback);
    Doc result;
    switch (node.Type()) {
        case YAML::NodeType::Undefined:
        case YAML::NodeType::Null:
            break;
        case YAML::NodeType::Scalar: {
            const std::string& tag = node.Tag();
            if (tag == "!" || tag == "tag:yaml.org,2002:str") {
                result = Doc(node.Scalar());
            } else {
                result = PlainScalar(node.Scalar());
            }
            break;
        }
        case YAML::NodeType::Sequence:
        case YAML::NodeType::Map: {
            if (depth >= maxDepth) throw DocError(place, fmt::format("nesting deeper than {} levels", maxDepth));
            if (node.IsSequence()) {
                result = Doc::MakeList();
                for (const YAML::Node& item : node) result.Push(Convert(item, place, depth + 1));
                break;
            }
            result = Doc::MakeMap();
            for (auto entry : node) {
                SourcePlace keyPlace = PlaceOf(entry.first.Mark(), place);
                if (!entry.first.IsScalar()) throw DocError(keyPlace, "a key must be a plain word or text");
                const std::string& key = entry.first.Scalar();
                if (result.Find(key)) throw DocError(keyPlace, fmt::format("the key \"{}\" is given twice", key));
                result.AsMap().emplace_back(key, Convert(entry.second, keyPlace, depth + 1));
            }
            break;
        }
    }
    result.SetPlace(place);
    return result;
}

}  // namespace

Doc ParseYaml(std::string_view text, std::shared_ptr<const std::string> file) {
    SourcePlace top{file, 1, 1};
    YAML::Node root;
    try {
        root = YAML::Load(std::string(text));
    } catch (const YAML::Exception& e) {
        throw DocError(PlaceOf(e.mark, top), e.msg);
    }
    return Convert(root, top, 0);
}

Doc ReadYamlFile(const std::filesystem::path& path, const std::string& displayName) {
    auto file = std::make_shared<const std::string>(displayName);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DocError(SourcePlace{file}, "the file cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return ParseYaml(text.str(), file);
}

}  // namespace plat
