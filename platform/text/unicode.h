// Unicode helpers for game code: encoding conversion, UTF-16 counts, case mapping, white space and safe truncation.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// Converts UTF-8 to UTF-16; malformed bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// Converts UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// The length in UTF-16 code units, which is what text limits on the wire and in entry fields count.
std::size_t Utf16Length(std::string_view utf8);

// The number of code points, counting each malformed byte as one.
std::size_t CodePointCount(std::string_view utf8);

// Decodes the code point that starts at byte `offset` and moves `offset` past it; malformed bytes give U+FFFD.
char32_t DecodeUtf8(std::string_view utf8, std::size_t& offset);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

// Full Unicode case mapping in the root locale (so "ß" upper-cases to "SS" and Cyrillic maps as expected).
std::string ToUpper(std::string_view utf8);
std::string ToLower(std::string_view utf8);

// The simple (one code point to one) mappings of a single character, in the root locale.
char32_t SimpleUpper(char32_t codePoint);
char32_t SimpleLower(char32_t codePoint);
char32_t SimpleFold(char32_t codePoint);
bool IsUpperCase(char32_t codePoint);

// True for every Unicode white-space character, the ideographic space U+3000 included.
bool IsWhiteSpace(char32_t codePoint);

// True if the text is empty or only white space.
bool IsBlank(std::string_view utf8);

// Cuts the text to at most `maxUtf16Units` UTF-16 units without splitting a grapheme cluster
// (a letter with its accents, a surrogate pair, an emoji sequence).
std::string TruncateUtf16(std::string_view utf8, std::size_t maxUtf16Units);

// Cuts the text to at most `maxGraphemes` user-perceived characters.
std::string TruncateGraphemes(std::string_view utf8, std::size_t maxGraphemes);

// The number of grapheme clusters (user-perceived characters).
std::size_t GraphemeCount(std::string_view utf8);

}  // namespace plat
