// Text helpers. Texts are UTF-8; lengths, positions and reversal count UTF-16 code units, the unit in which
// player names and stored texts are measured. A lone surrogate is carried through UTF-8 as its own three-byte
// sequence, so conversions never lose a unit.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include <fmt/format.h>

namespace kestrel::util {

std::u16string ToUtf16(std::string_view text);
std::string ToUtf8(std::u16string_view text);
std::size_t Utf16Length(std::string_view text);
// Unicode white space, U+3000 included.
bool IsWhiteSpace(char32_t c);
// The text without white space at either end.
std::string_view TrimWhiteSpace(std::string_view text);
// Simple Unicode case folding: one code point for one, so that places in a folded text are places in the original.
char32_t FoldCase(char32_t c);

namespace detail {
template <class T>
std::string TextOf(const T& value) {
    if constexpr (requires { value.ToString(); }) {
        return std::string(value.ToString());
    } else if constexpr (requires { value->ToString(); }) {
        return value ? std::string(value->ToString()) : std::string();
    } else {
        return fmt::format("{}", value);
    }
}
}  // namespace detail

namespace Strings {

// The elements in order with the delimiter between neighbours; a stack kept in a vector joins bottom first.
template <std::ranges::range R>
std::string Join(const R& strings, std::string_view delimeter = {}) {
    std::string text;
    bool first = true;
    for (const auto& s : strings) {
        if (!first) text += delimeter;
        first = false;
        text += std::string_view(s);
    }
    return text;
}
template <class... S>
std::string JoinWith(std::string_view delimeter, const S&... strings) {
    std::vector<std::string_view> all{std::string_view(strings)...};
    return Join(all, delimeter);
}
template <std::ranges::range R>
std::string JoinObjects(const R& objects, std::string_view delimeter = {}) {
    std::string text;
    bool first = true;
    for (const auto& o : objects) {
        if (!first) text += delimeter;
        first = false;
        text += detail::TextOf(o);
    }
    return text;
}
template <std::ranges::range R>
std::vector<std::string> ToStrings(const R& objects) {
    std::vector<std::string> texts;
    for (const auto& o : objects) texts.push_back(detail::TextOf(o));
    return texts;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);
// Every key replaced by its value, entry by entry in the table's order.
template <std::ranges::range R>
std::string Replace(std::string text, const R& with) {
    for (const auto& [key, value] : with) text = ReplaceAll(std::move(text), key, value);
    return text;
}

// The value of "value / max"; INT_MIN when it does not parse.
int Value(std::string_view outOfMax, char delim = '/');
// The max of "value / max"; INT_MAX when it does not parse. Throws std::out_of_range without a delimiter.
int Max(std::string_view outOfMax, char delim = '/');

enum class ValueKind { Integer, Float, Text };
ValueKind GetType(std::string_view value);
std::variant<int, float, std::string> Convert(std::string_view value);

std::string UppercaseFirst(std::string_view src);
std::string LowerCaseFirst(std::string_view src);
// Non-overlapping occurrences; throws std::invalid_argument for an empty needle.
int CountInstances(std::string_view haystack, std::string_view needle);
std::string Reverse(std::string_view s);
// Drops every code point above U+FFFF (and any lone surrogate).
std::string RemoveAllSurrogates(std::string_view s);
// The null-safe tests: a missing text equals nothing (not even another missing one) and starts or ends with
// nothing.
inline bool Equals(std::optional<std::string_view> a, std::optional<std::string_view> b) {
    return a && b && *a == *b;
}
inline bool StartsWith(std::optional<std::string_view> source, std::string_view start) {
    return source && source->starts_with(start);
}
inline bool EndsWith(std::optional<std::string_view> source, std::string_view end) {
    return source && source->ends_with(end);
}
// Cut before every upper-case letter but the first character.
std::vector<std::string> SeparateCamelCase(std::string_view name);
// Orders texts as the reader's language orders words: letters first, then accents, letter case last ("Redbird"
// before "RedDragon"). Negative, 0 or positive, like a comparison of character codes.
int CompareAsWords(std::string_view a, std::string_view b);

}  // namespace Strings

namespace Url {
// The query arguments of a link, without percent-decoding; a later equal key wins.
std::unordered_map<std::string, std::string> ParseArguments(std::string_view url);
}  // namespace Url

// Splits rich text into pages by visible characters. Positions count UTF-16 units.
namespace TextPagination {
bool CheckPagination(std::string_view text, int pageStart, bool skipTags, int maxVisibleCharacters, int& pageLength,
                     int& nextPageStart);
int CountNonTagCharacters(std::string_view text);
}  // namespace TextPagination

// Orders texts with embedded numbers by their numbers ("item2" before "item10"). Caches the split of every text.
class NaturalComparer {
  public:
    NaturalComparer();
    ~NaturalComparer();
    NaturalComparer(const NaturalComparer&) = delete;
    NaturalComparer& operator=(const NaturalComparer&) = delete;

    int Compare(std::string_view a, std::string_view b);
    bool operator()(std::string_view a, std::string_view b) { return Compare(a, b) < 0; }

  private:
    const std::vector<std::string>& Parts(std::string_view text);
    std::unordered_map<std::string, std::vector<std::string>> table_;
    struct Collator;
    std::unique_ptr<Collator> collator_;
};

}  // namespace kestrel::util

// Extension helpers on texts, kept without a namespace like their callers expect.
inline bool Equals_Fast(std::string_view str, std::string_view other) {
    return str == other;
}
inline bool StartsWith_Fast(std::string_view str, std::string_view search) {
    return str.starts_with(search);
}
inline bool EndsWith_Fast(std::string_view str, std::string_view search) {
    return str.ends_with(search);
}
std::string RemoveWhitespace(std::string_view str);
// Pieces of chunkLength UTF-16 units, the last one shorter. Throws std::invalid_argument for an empty text or a
// length below 1.
std::vector<std::string> SplitBy(std::string_view str, int chunkLength);
void SplitBy(std::string_view str, int chunkLength, std::vector<std::string>& chunks);
// Appends one UTF-16 unit per little-endian byte pair; throws std::invalid_argument on a last odd byte, after the
// earlier units were appended.
std::u16string& AppendBytes(std::u16string& sb, std::span<const std::uint8_t> bytes);
