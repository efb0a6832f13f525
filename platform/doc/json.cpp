#include "platform/doc/json.h"

#include <unordered_set>

#include <nlohmann/json.hpp>

namespace plat {
namespace {

using Json = nlohmann::ordered_json;

SourcePlace PlaceAt(std::string_view text, std::size_t offset, const JsonReadOptions& options) {
    SourcePlace place{options.file, 1, 1};
    offset = std::min(offset, text.size());
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++place.line;
            place.column = 1;
        } else {
            ++place.column;
        }
    }
    return place;
}

bool IsKeyStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}
bool IsKeyChar(char c) {
    return IsKeyStart(c) || std::isdigit(static_cast<unsigned char>(c));
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// One pass before parsing: refuses nesting beyond the limit (so that nothing deep is ever built) and, when asked,
// quotes bare object keys. Returns the text to parse and where each inserted quote went.
struct Prepared {
    std::string text;
    std::vector<std::size_t> insertions;  // offsets in the prepared text of inserted characters, ascending

    std::size_t OriginalOffset(std::size_t offset) const {
        auto before = std::lower_bound(insertions.begin(), insertions.end(), offset) - insertions.begin();
        return offset - static_cast<std::size_t>(before);
    }
};

Prepared Prepare(std::string_view text, const JsonReadOptions& options) {
    Prepared out;
    if (options.unquotedKeys) out.text.reserve(text.size() + 16);
    std::vector<bool> inObject;  // per open bracket: true for a map
    bool expectKey = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            // Copy the whole string, escapes included.
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
            end = std::min(end, text.size() - 1);
            if (options.unquotedKeys) out.text.append(text.substr(i, end - i + 1));
            i = end;
            expectKey = false;
            continue;
        }
        if (c == '{' || c == '[') {
            inObject.push_back(c == '{');
            if (static_cast<int>(inObject.size()) > options.maxDepth)
                throw DocError(PlaceAt(text, i, options),
                               fmt::format("nesting deeper than {} levels", options.maxDepth));
            expectKey = c == '{';
        } else if (c == '}' || c == ']') {
            if (!inObject.empty()) inObject.pop_back();
            expectKey = false;
        } else if (c == ',') {
            expectKey = !inObject.empty() && inObject.back();
        } else if (expectKey && options.unquotedKeys && IsKeyStart(c)) {
            std::size_t end = i;
            while (end < text.size() && IsKeyChar(text[end])) ++end;
            std::size_t after = end;
            while (after < text.size() && IsBlank(text[after])) ++after;
            if (after < text.size() && text[after] == ':') {
                out.insertions.push_back(out.text.size());
                out.text += '"';
                out.text.append(text.substr(i, end - i));
                out.insertions.push_back(out.text.size());
                out.text += '"';
                i = end - 1;
                expectKey = false;
                continue;
            }
            expectKey = false;
        } else if (!IsBlank(c)) {
            expectKey = false;
        }
        if (options.unquotedKeys) out.text += c;
    }
    return out;
}

// Builds the document on an explicit stack, so that the parser never recurses on our side either.
class DocBuilder : public nlohmann::json_sax<Json> {
  public:
    DocBuilder(std::string_view original, const Prepared& prepared, const JsonReadOptions& options)
        : original_(original), prepared_(prepared), options_(options) {}

    Doc Take() { return std::move(root_); }

    bool null() override { return Add(Doc()); }
    bool boolean(bool value) override { return Add(Doc(value)); }
    bool number_integer(number_integer_t value) override { return Add(Doc(static_cast<std::int64_t>(value))); }
    bool number_unsigned(number_unsigned_t value) override {
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Add(Doc(static_cast<double>(value)));
        return Add(Doc(static_cast<std::int64_t>(value)));
    }
    bool number_float(number_float_t value, const string_t&) override { return Add(Doc(value)); }
    bool string(string_t& value) override { return Add(Doc(std::move(value))); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override {
        stack_.push_back(Frame{Doc::MakeMap(), {}});
        return true;
    }
    bool key(string_t& value) override {
        // A key given twice leaves the reader to pick one of two values, so a record could say one thing to us and
        // another to any other reader: such text is refused rather than read either way.
        Frame& top = stack_.back();
        if (!top.keys.insert(value).second)
            throw DocError(SourcePlace{options_.file},
                           fmt::format("malformed JSON: the key \"{}\" is repeated", value));
        top.key = std::move(value);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        stack_.push_back(Frame{Doc::MakeList(), {}});
        return true;
    }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        std::size_t offset = position > 0 ? position - 1 : 0;
        if (!prepared_.insertions.empty()) offset = prepared_.OriginalOffset(offset);
        std::string message = error.what();
        // The library's message repeats the position; keep only what it says about the text.
        if (auto colon = message.rfind(": "); colon != std::string::npos) message = message.substr(colon + 2);
        throw DocError(PlaceAt(original_, offset, options_), "malformed JSON: " + message);
    }

  private:
    struct Frame {
        Doc container;
        std::string key;
        std::unordered_set<std::string> keys;  // a map's keys so far
    };

    bool Add(Doc value) {
        value.SetPlace(SourcePlace{options_.file});
        if (stack_.empty()) {
            root_ = std::move(value);
        } else if (Frame& top = stack_.back(); top.container.IsMap()) {
            top.container.Set(std::move(top.key), std::move(value));
        } else {
            top.container.AsList().push_back(std::move(value));
        }
        return true;
    }
    bool Close() {
        Doc done = std::move(stack_.back().container);
        stack_.pop_back();
        return Add(std::move(done));
    }

    std::string_view original_;
    const Prepared& prepared_;
    const JsonReadOptions& options_;
    std::vector<Frame> stack_;
    Doc root_;
};

Json ToJsonValue(const Doc& doc, int depth, const JsonWriteOptions& options) {
    switch (doc.GetKind()) {
        case Doc::Kind::Null:
            return nullptr;
        case Doc::Kind::Bool:
            return doc.AsBool();
        case Doc::Kind::Int:
            return doc.AsInt();
        case Doc::Kind::Float:
            return doc.AsFloat();
        case Doc::Kind::String:
            return doc.AsString();
        case Doc::Kind::List:
        case Doc::Kind::Map:
            break;
    }
    if (depth >= options.maxDepth)
        throw DocError(doc.Place(), fmt::format("nesting deeper than {} levels cannot be written", options.maxDepth));
    if (doc.IsList()) {
        Json list = Json::array();
        for (const Doc& item : doc.AsList()) list.push_back(ToJsonValue(item, depth + 1, options));
        return list;
    }
    Json map = Json::object();
    for (auto& [key, value] : doc.AsMap()) map[key] = ToJsonValue(value, depth + 1, options);
    return map;
}

}  // namespace

JsonReadOptions RecordJsonReadOptions() {
    JsonReadOptions options;
    options.maxDepth = 25;
    options.unquotedKeys = true;
    return options;
}

JsonWriteOptions RecordJsonWriteOptions() {
    JsonWriteOptions options;
    options.maxDepth = 25;
    return options;
}

ReadContext RecordReadContext() {
    ReadContext context;
    context.strict = false;
    context.nullKeepsValue = true;
    return context;
}

Doc ParseJson(std::string_view text, const JsonReadOptions& options) {
    Prepared prepared = Prepare(text, options);
    std::string_view parsed = options.unquotedKeys ? std::string_view(prepared.text) : text;
    DocBuilder builder(text, prepared, options);
    Json::sax_parse(parsed.begin(), parsed.end(), &builder, nlohmann::detail::input_format_t::json, true);
    return builder.Take();
}

std::string WriteJson(const Doc& doc, const JsonWriteOptions& options) {
    return ToJsonValue(doc, 0, options).dump(options.indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace plat
