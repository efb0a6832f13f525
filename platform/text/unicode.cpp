// Unicode helpers on top of ICU.
#include "platform/text/unicode.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <memory>

namespace plat {

namespace {

// Stands in for input that has no valid code point: a malformed UTF-8 byte, an unpaired surrogate,
// or a value beyond U+10FFFF.
constexpr char32_t kReplacement = 0xFFFD;

// A grapheme iterator over a UTF-16 string; null if ICU cannot make one, which callers treat as code points.
std::unique_ptr<icu::BreakIterator> GraphemeIterator(const icu::UnicodeString& text) {
    // ICU reports failure through status, so it is checked before the iterator is used.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) return nullptr;
    // The iterator keeps a reference to the string, so the caller's text must outlive it and stay
    // unchanged. It starts at offset 0, so the first next() gives the end of the first cluster.
    it->setText(text);
    return it;
}

icu::UnicodeString ToIcu(std::string_view utf8) {
    std::u16string u16 = Utf8ToUtf16(utf8);
    return icu::UnicodeString(u16.data(), static_cast<int32_t>(u16.size()));
}

std::string FromIcu(const icu::UnicodeString& s) {
    // The buffer need not end in a zero, so the length is passed along with it.
    return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(s.getBuffer()), s.length()));
}

}  // namespace

// The offset must be below s.size() on entry. Every path moves it forward by at least one byte,
// which is what lets the loops over whole strings end. A malformed sequence moves it by exactly
// one, so the bytes after a bad lead byte are decoded afresh.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes, used below to reject overlong forms.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // The last continuation byte sits at i + extra and must lie inside the text. With E4 B8 at the
    // end, extra is 2 and 0 + 2 >= 2, so E4 gives U+FFFD, and B8 then gives another.
    if (i + extra >= s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Well-formed bits can still spell an illegal value: C0 80 gives 0, below its minimum of 0x80,
    // and F4 90 80 80 gives 0x110000. Surrogates are refused because they belong to UTF-16.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += extra + 1;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes: four
    // bytes give two units and a malformed byte gives one.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = DecodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // Splits the remaining 20 bits into two halves: U+1F600 leaves 0xF600, which gives
            // D83D and DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Joins both halves and steps over the low one, so that it is not read again as an
            // unpaired surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t n = 0;
    // Counts what Utf8ToUtf16 would produce, without building the string.
    for (std::size_t i = 0; i < utf8.size();) n += DecodeUtf8(utf8, i) >= 0x10000 ? 2 : 1;
    return n;
}

std::size_t CodePointCount(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++n) DecodeUtf8(utf8, i);
    return n;
}

std::string ToUpper(std::string_view utf8) {
    return FromIcu(ToIcu(utf8).toUpper(icu::Locale::getRoot()));
}

std::string ToLower(std::string_view utf8) {
    return FromIcu(ToIcu(utf8).toLower(icu::Locale::getRoot()));
}

char32_t SimpleUpper(char32_t cp) {
    // A character whose full mapping is longer than one code point stays as it is here, so "ß" is
    // unchanged, unlike in ToUpper.
    return static_cast<char32_t>(u_toupper(static_cast<UChar32>(cp)));
}

char32_t SimpleLower(char32_t cp) {
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(cp)));
}

char32_t SimpleFold(char32_t cp) {
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT));
}

bool IsUpperCase(char32_t cp) {
    return u_isupper(static_cast<UChar32>(cp));
}

bool IsWhiteSpace(char32_t cp) {
    return u_isUWhiteSpace(static_cast<UChar32>(cp));
}

bool IsBlank(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();)
        if (!IsWhiteSpace(DecodeUtf8(utf8, i))) return false;
    return true;
}

std::string TruncateUtf16(std::string_view utf8, std::size_t maxUnits) {
    icu::UnicodeString text = ToIcu(utf8);
    // Text that fits is returned byte for byte; text that is cut goes through UTF-16, which turns
    // malformed bytes into U+FFFD.
    if (static_cast<std::size_t>(text.length()) <= maxUnits) return std::string(utf8);
    int32_t cut = 0;
    if (auto it = GraphemeIterator(text)) {
        // Boundaries are UTF-16 offsets, so they compare directly with the limit. For "a" and an
        // emoji of two units, they are 1 and 3; a limit of 2 keeps "a". If the first cluster is
        // already too long, cut stays 0 and the result is empty.
        for (int32_t b = it->next(); b != icu::BreakIterator::DONE && static_cast<std::size_t>(b) <= maxUnits;
             b = it->next())
            cut = b;
    } else {
        // Without an iterator the cut may fall inside a cluster, but stepping back from a lead
        // surrogate keeps pairs whole.
        cut = static_cast<int32_t>(maxUnits);
        if (cut > 0 && U16_IS_LEAD(text[cut - 1])) --cut;
    }
    return FromIcu(text.tempSubString(0, cut));
}

std::string TruncateGraphemes(std::string_view utf8, std::size_t maxGraphemes) {
    icu::UnicodeString text = ToIcu(utf8);
    auto it = GraphemeIterator(text);
    if (!it) return std::string(utf8);
    int32_t cut = 0;
    std::size_t count = 0;
    // The count is tested before the cut moves, so a limit of 0 gives an empty string, and a limit
    // of 2 stops at the second boundary.
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE && count < maxGraphemes; b = it->next(), ++count)
        cut = b;
    if (cut >= text.length()) return std::string(utf8);
    return FromIcu(text.tempSubString(0, cut));
}

std::size_t GraphemeCount(std::string_view utf8) {
    icu::UnicodeString text = ToIcu(utf8);
    auto it = GraphemeIterator(text);
    if (!it) return CodePointCount(utf8);
    std::size_t count = 0;
    while (it->next() != icu::BreakIterator::DONE) ++count;
    return count;
}

}  // namespace plat
