/*
 * Parses, trims, splits, paginates and compares UTF-8 text. Decoding goes one code point at a
 * time, while work that counts, cuts or reorders characters converts to UTF-16 first and back
 * afterwards, so page positions and chunk lengths are UTF-16 units, not bytes. The strict number
 * parsers serve the type tests, the readers of delimited value and maximum pairs, and the natural
 * ordering. That ordering fills a table of split texts as it compares, so a repeated text is split
 * once.
 */
#include "framework/util/text.h"

#include "framework/util/guards.h"

#include <charconv>
#include <climits>
#include <stdexcept>

#include "platform/text/collation.h"
#include "platform/text/unicode.h"

namespace kestrel::util {

namespace {

// Decodes one code point at i, advancing i; encoded surrogates are accepted, broken bytes give U+FFFD.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // The lead byte's high bits give the number of continuation bytes; a stray continuation byte
    // or a lead of 0xF8 and above gives -1.
    int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead's payload bits: 5, 4 or 3 of them for 1, 2 or 3 extra bytes. E2 82 AC starts
    // with 2, grows to 0x82 and ends as 0x20AC.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
            // Only the lead is skipped after a broken or cut-off sequence, so the bytes behind it
            // are decoded afresh. Every path advances i, which the callers' loops need to finish.
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return c;
}

// Surrogates are not filtered: a lone one becomes three bytes that DecodeUtf8 reads back, so it
// survives a round trip through UTF-16.
void EncodeUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDFFF;
}

// The whole trimmed text must be a number that fits an int. A false result may still have written
// value, as "12x" leaves 12, so read it only on success.
bool ParseInt(std::string_view text, int& value) {
    text = TrimWhiteSpace(text);
    // std::from_chars accepts a minus sign but no plus sign.
    if (text.starts_with('+')) text.remove_prefix(1);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Sign, digits, an optional fraction and an optional exponent, with at least one digit.
bool ParseFloat(std::string_view text, float& value) {
    text = TrimWhiteSpace(text);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Counts digits on both sides of the point, so "5." and ".5" pass and "." fails.
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exponent;
        if (exponent == 0) return false;
    }
    // Checking the syntax by hand keeps out "inf" and "nan", which std::from_chars would take.
    if (i != text.size()) return false;
    std::string_view body = text.starts_with('+') ? text.substr(1) : text;
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    // A number outside float's range, such as "1e99", still counts as a float; value then keeps
    // what the caller put there.
    return error == std::errc() || error == std::errc::result_out_of_range;
}

}  // namespace

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: a code point never needs more UTF-16 units than it had bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = DecodeUtf8(text, i);
        if (c >= 0x10000) {
            // Splits the 20 bits above 0x10000 into two halves: U+1F600 leaves 0xF600, which gives
            // D83D and DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        // Only a high surrogate directly followed by a low one is joined; any other unit is
        // encoded by itself.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            EncodeUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            EncodeUtf8(out, u);
        }
    }
    return out;
}

// Gives the size ToUtf16 would produce, without building the string.
std::size_t Utf16Length(std::string_view text) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();) length += DecodeUtf8(text, i) >= 0x10000 ? 2 : 1;
    return length;
}

// A fixed list, independent of the locale. It includes the no-break space U+00A0 but not the
// zero-width space U+200B, and every entry fits one UTF-16 unit, so callers may test single units.
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

char32_t FoldCase(char32_t c) {
    return plat::SimpleFold(c);
}

// The result is a view into the caller's text and must not outlive it.
std::string_view TrimWhiteSpace(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t next = start;
        if (!IsWhiteSpace(DecodeUtf8(text, next))) break;
        start = next;
    }
    std::size_t end = start;
    for (std::size_t i = start; i < text.size();) {
        bool white = IsWhiteSpace(DecodeUtf8(text, i));
        // Decoding has already moved i past this character, so end lands just behind the last one
        // that is not white.
        if (!white) end = i;
    }
    return text.substr(start, end - start);
}

namespace Is {
bool Blank(std::string_view text) {
    return TrimWhiteSpace(text).empty();
}
bool Integer(std::string_view value) {
    int parsed = 0;
    return ParseInt(value, parsed);
}
bool Float(std::string_view value) {
    float parsed = 0;
    return ParseFloat(value, parsed);
}
}  // namespace Is

namespace Strings {

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) return text;
    // The search resumes behind the inserted text; otherwise replacing "a" with "aa" would never
    // end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Reads the part before the first delimiter, or the whole text when there is none: "3/10" with '/'
// gives 3. INT_MIN marks a part that is not an integer.
int Value(std::string_view outOfMax, char delim) {
    int value = 0;
    return ParseInt(outOfMax.substr(0, outOfMax.find(delim)), value) ? value : INT_MIN;
}

// Reads between the first and second delimiter, so "3/10" and "3/10/20" both give 10. INT_MAX
// marks a part that is not an integer.
int Max(std::string_view outOfMax, char delim) {
    std::size_t at = outOfMax.find(delim);
    if (at == std::string_view::npos) throw std::out_of_range("the text has no delimiter");
    std::string_view rest = outOfMax.substr(at + 1);
    int value = 0;
    return ParseInt(rest.substr(0, rest.find(delim)), value) ? value : INT_MAX;
}

// Integer is tried first because integer text also parses as a float. "3000000000" does not fit an
// int and so is a Float.
ValueKind GetType(std::string_view value) {
    int i = 0;
    float f = 0;
    if (ParseInt(value, i)) return ValueKind::Integer;
    if (ParseFloat(value, f)) return ValueKind::Float;
    return ValueKind::Text;
}

// Uses the order of GetType, so the two agree on the kind. Text comes back untrimmed, although
// numbers may have white space around them.
std::variant<int, float, std::string> Convert(std::string_view value) {
    int i = 0;
    float f = 0;
    if (ParseInt(value, i)) return i;
    if (ParseFloat(value, f)) return f;
    return std::string(value);
}

namespace {
// Changes one code point and copies the remaining bytes untouched.
std::string ChangeFirst(std::string_view src, bool upper) {
    if (src.empty()) return {};
    std::size_t next = 0;
    char32_t first = DecodeUtf8(src, next);
    std::string out;
    EncodeUtf8(out, upper ? plat::SimpleUpper(first) : plat::SimpleLower(first));
    out += src.substr(next);
    return out;
}
}  // namespace

std::string UppercaseFirst(std::string_view src) {
    return ChangeFirst(src, true);
}
std::string LowerCaseFirst(std::string_view src) {
    return ChangeFirst(src, false);
}

int CountInstances(std::string_view haystack, std::string_view needle) {
    // An empty needle matches without moving the search forward, so the loop below would not end.
    if (needle.empty()) throw std::invalid_argument("the needle is empty");
    int count = 0;
    // Matches do not overlap: "aa" is found once in "aaa".
    for (std::size_t at = haystack.find(needle); at != std::string_view::npos;
         at = haystack.find(needle, at + needle.size()))
        ++count;
    return count;
}

std::string Reverse(std::string_view s) {
    std::u16string units = ToUtf16(s);
    std::ranges::reverse(units);
    return ToUtf8(units);
}

// Both halves of a pair go, so every character above U+FFFF disappears, emoji among them.
std::string RemoveAllSurrogates(std::string_view s) {
    std::u16string units = ToUtf16(s);
    std::erase_if(units, IsSurrogate);
    return ToUtf8(units);
}

// Each upper-case letter after the first character opens a piece: "PlayerHP" gives "Player", "H"
// and "P". An empty name gives one empty piece.
std::vector<std::string> SeparateCamelCase(std::string_view name) {
    std::vector<std::string> pieces(1);
    bool first = true;
    for (std::size_t i = 0; i < name.size();) {
        std::size_t start = i;
        char32_t c = DecodeUtf8(name, i);
        if (!first && plat::IsUpperCase(c)) pieces.emplace_back();
        first = false;
        pieces.back() += name.substr(start, i - start);
    }
    return pieces;
}

}  // namespace Strings

namespace Url {

// Takes what follows the first '?', else what follows "://", else the whole text. Names and values
// are stored as written, without percent-decoding, and a repeated name keeps its last value.
std::unordered_map<std::string, std::string> ParseArguments(std::string_view url) {
    if (auto q = url.find('?'); q != std::string_view::npos) {
        url = url.substr(q + 1);
    } else if (auto s = url.find("://"); s != std::string_view::npos) {
        url = url.substr(s + 3);
    }
    std::unordered_map<std::string, std::string> arguments;
    for (auto piece : url | std::views::split('&')) {
        std::string_view text(piece.begin(), piece.end());
        std::vector<std::string_view> parts;
        for (auto part : text | std::views::split('=')) parts.emplace_back(part.begin(), part.end());
        // An empty piece, as between the two '&' of "a=1&&b=2", splits into no parts, and parts[0]
        // must exist below.
        if (parts.empty()) parts.emplace_back();
        arguments[std::string(parts[0])] = parts.size() == 2 ? std::string(parts[1]) : std::string();
    }
    return arguments;
}

}  // namespace Url

namespace TextPagination {

namespace {

// Opening and closing tags alternate, because the caller derives the counter from index / 2 and
// the direction from index % 2. A new pair also needs a fifth counter and a higher loop bound.
constexpr std::u16string_view kTags[] = {u"<b>",     u"</b>",     u"<i>",    u"</i>",
                                         u"<color=", u"</color>", u"<size=", u"</size>"};

bool IsWhite(char16_t u) {
    return IsWhiteSpace(u);
}

// Moves past the tag at position, counting it open or closed; a tag that does not match stays put.
int SkipTag(std::u16string_view text, int position, std::u16string_view tag, int& counter, bool opening) {
    if (text.substr(static_cast<std::size_t>(position)).starts_with(tag)) {
        // Starts at the tag's last character, which is the '>' itself for "<b>", while "<color="
        // searches on past its value. The returned position is that of the '>'.
        auto close = text.find(u'>', static_cast<std::size_t>(position) + tag.size() - 1);
        if (close != std::u16string_view::npos) {
            counter += opening ? 1 : -1;
            return static_cast<int>(close);
        }
    }
    return position;
}

// Tells whether more than maxVisible characters follow startIndex. count and lastWordEnd describe
// the furthest point within the limit at which no tag is open, so a page does not end inside a tag
// pair.
bool CountCharactersForPagination(std::u16string_view text, int startIndex, bool skipTags, int maxVisible, int& count,
                                  int& lastWordEnd) {
    count = 0;
    lastWordEnd = -1;
    if (maxVisible == 0) return true;
    int counters[4] = {0, 0, 0, 0};
    int running = 0, lastNonWhite = -1, wordEnd = -1;
    int length = static_cast<int>(text.size());
    for (int i = startIndex; i < length && running <= maxVisible + 1;) {
        int j = i;
        if (skipTags && text[static_cast<std::size_t>(i)] == u'<') {
            for (int t = 0; t < 8; ++t) {
                int moved = SkipTag(text, j, kTags[t], counters[t / 2], t % 2 == 0);
                if (moved != j) {
                    j = moved;
                    break;
                }
            }
        }
        bool white = IsWhite(text[static_cast<std::size_t>(j)]);
        // After a skipped tag j is at its '>', so a closing tag right behind a word stays with
        // that word.
        if (!white) lastNonWhite = j;
        // The word end moves only at white space or at the end of the text, which keeps cuts
        // between words.
        if (white || j == length - 1) wordEnd = lastNonWhite;
        // A skipped tag has moved j, so it does not use up any of the limit.
        if (j == i) ++running;
        if (running <= maxVisible && counters[0] == 0 && counters[1] == 0 && counters[2] == 0 && counters[3] == 0) {
            count = running;
            lastWordEnd = wordEnd;
        }
        i = j + 1;
    }
    return running > maxVisible;
}

}  // namespace

// Returns true when another page follows. With a limit of 8, "one two three" gives a pageLength of
// 7 and a nextPageStart of 8, the space between being dropped. On the last page nextPageStart is
// left untouched.
bool CheckPagination(std::string_view text, int pageStart, bool skipTags, int maxVisibleCharacters, int& pageLength,
                     int& nextPageStart) {
    std::u16string units = ToUtf16(text);
    int count = 0, lastWordEnd = -1;
    int length = static_cast<int>(units.size());
    if (CountCharactersForPagination(units, pageStart, skipTags, maxVisibleCharacters, count, lastWordEnd)) {
        pageLength = lastWordEnd - pageStart + 1;
        nextPageStart = lastWordEnd + 1;
        while (nextPageStart < length && IsWhite(units[static_cast<std::size_t>(nextPageStart)])) ++nextPageStart;
        return true;
    }
    pageLength = length - pageStart;
    return false;
}

int CountNonTagCharacters(std::string_view text) {
    std::u16string units = ToUtf16(text);
    int count = 0, lastWordEnd = -1;
    // The limit is the full length, which the running count cannot exceed, so the scan reaches the
    // end: "<b>ab</b>c" gives 3.
    CountCharactersForPagination(units, 0, true, static_cast<int>(units.size()), count, lastWordEnd);
    return count;
}

}  // namespace TextPagination

struct NaturalComparer::Collator : plat::WordCollator {};

NaturalComparer::NaturalComparer() : collator_(std::make_unique<Collator>()) {}
// Defined here because destroying the collator needs the complete Collator type.
NaturalComparer::~NaturalComparer() = default;

// Splits the text once and keeps the result under the original spelling, spaces included. Compare
// holds two returned references at a time, so table_ must be a container whose inserts leave
// earlier entries in place.
const std::vector<std::string>& NaturalComparer::Parts(std::string_view text) {
    auto found = table_.find(std::string(text));
    if (found != table_.end()) return found->second;
    std::string compact;
    for (char c : text)
        if (c != ' ') compact += c;
    // Alternating non-digit and digit runs, starting with a non-digit run that may be empty.
    std::vector<std::string> parts(1);
    bool inDigits = false;
    for (char c : compact) {
        bool digit = c >= '0' && c <= '9';
        if (digit != inDigits) {
            parts.emplace_back();
            inDigits = digit;
        }
        parts.back() += c;
    }
    // Closes with an empty non-digit run, so "Level 12" becomes "Level", "12" and "". Digit runs
    // thus sit at odd positions in every list, and Compare meets like with like.
    if (inDigits) parts.emplace_back();
    return table_.emplace(std::string(text), std::move(parts)).first->second;
}

int Strings::CompareAsWords(std::string_view a, std::string_view b) {
    // Built on the first call and shared by all later ones.
    static const plat::WordCollator collator;
    return collator.Compare(a, b);
}

int NaturalComparer::Compare(std::string_view a, std::string_view b) {
    if (a == b) return 0;
    const std::vector<std::string>& partsA = Parts(a);
    const std::vector<std::string>& partsB = Parts(b);
    for (std::size_t i = 0; i < partsA.size() && i < partsB.size(); ++i) {
        if (partsA[i] == partsB[i]) continue;
        int numberA = 0, numberB = 0;
        // Digit runs compare by value, so "a2" comes before "a10". Runs too long for an int fall
        // through to the collator.
        if (ParseInt(partsA[i], numberA) && ParseInt(partsB[i], numberB))
            return numberA < numberB ? -1 : numberA > numberB ? 1 : 0;
        return collator_->Compare(partsA[i], partsB[i]);
    }
    if (partsA.size() == partsB.size()) return 0;
    // When one list is the beginning of the other, the shorter one sorts last: "Item" comes after
    // "Item 2".
    return partsA.size() < partsB.size() ? 1 : -1;
}

}  // namespace kestrel::util

std::string RemoveWhitespace(std::string_view str) {
    std::u16string units = kestrel::util::ToUtf16(str);
    std::erase_if(units, [](char16_t u) { return kestrel::util::IsWhiteSpace(u); });
    return kestrel::util::ToUtf8(units);
}

std::vector<std::string> SplitBy(std::string_view str, int chunkLength) {
    std::vector<std::string> chunks;
    SplitBy(str, chunkLength, chunks);
    return chunks;
}

// The last chunk may be shorter: "abcde" by 2 gives "ab", "cd" and "e". The arguments are checked
// before the clear, so a throw leaves chunks unchanged. str must not view an element of chunks, as
// it is read after the clear.
void SplitBy(std::string_view str, int chunkLength, std::vector<std::string>& chunks) {
    if (str.empty()) throw std::invalid_argument("String is empty. (str)");
    if (chunkLength < 1) throw std::invalid_argument("Chunk length must be at least 1. (chunkLength)");
    chunks.clear();
    std::u16string units = kestrel::util::ToUtf16(str);
    for (std::size_t at = 0; at < units.size(); at += static_cast<std::size_t>(chunkLength))
        chunks.push_back(kestrel::util::ToUtf8(std::u16string_view(units).substr(at, chunkLength)));
}

// Reads the bytes in pairs, low byte first: 0x41 0x00 appends 'A'. With an odd count the complete
// pairs are already in sb when the exception is thrown.
std::u16string& AppendBytes(std::u16string& sb, std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        if (i + 1 >= bytes.size()) throw std::invalid_argument("an odd number of bytes");
        sb += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    }
    return sb;
}
