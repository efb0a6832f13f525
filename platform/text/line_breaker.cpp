// Line and grapheme boundaries through ICU break iterators.
#include "platform/text/line_breaker.h"

#include <unicode/brkiter.h>
#include <unicode/rbbi.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>

#include "platform/text/unicode.h"

namespace plat {

namespace {

// Maps each UTF-16 index of the converted text to its UTF-8 byte offset (one past the end included).
std::vector<std::size_t> Utf16ToByteOffsets(std::string_view utf8) {
    std::vector<std::size_t> map;
    map.reserve(utf8.size() + 1);
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t start = i;
        char32_t cp = DecodeUtf8(utf8, i);
        map.push_back(start);
        if (cp >= 0x10000) map.push_back(start);
    }
    map.push_back(utf8.size());
    return map;
}

// Break iterators are costly to make, so each thread keeps one per kind and locale.
icu::BreakIterator* CachedIterator(bool line, std::string_view locale) {
    thread_local std::map<std::string, std::unique_ptr<icu::BreakIterator>> cache;
    std::string key = std::string(line ? "l:" : "g:") + std::string(locale);
    auto found = cache.find(key);
    if (found != cache.end()) return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale loc = locale.empty() ? icu::Locale::getRoot() : icu::Locale(std::string(locale).c_str());
    std::unique_ptr<icu::BreakIterator> it(line ? icu::BreakIterator::createLineInstance(loc, status)
                                                : icu::BreakIterator::createCharacterInstance(loc, status));
    if (U_FAILURE(status)) it.reset();
    return cache.emplace(key, std::move(it)).first->second.get();
}

// The iterator keeps a pointer to the string it was given, so detaching must give it one that lives on.
const icu::UnicodeString& EmptyText() {
    static const icu::UnicodeString empty;
    return empty;
}

}  // namespace

std::vector<LineBreak> FindLineBreaks(std::string_view utf8, std::string_view locale) {
    std::vector<LineBreak> breaks;
    if (utf8.empty()) return {{0, false}};
    std::u16string u16 = Utf8ToUtf16(utf8);
    std::vector<std::size_t> toByte = Utf16ToByteOffsets(utf8);
    icu::BreakIterator* it = CachedIterator(true, locale);
    if (!it) {
        breaks.push_back({utf8.size(), false});
        return breaks;
    }
    icu::UnicodeString text(false, u16.data(), static_cast<int32_t>(u16.size()));
    it->setText(text);
    for (int32_t b = it->following(0); b != icu::BreakIterator::DONE; b = it->next()) {
        bool hard = it->getRuleStatus() >= UBRK_LINE_HARD && it->getRuleStatus() < UBRK_LINE_HARD_LIMIT;
        breaks.push_back({toByte[b], hard});
    }
    it->setText(EmptyText());
    if (breaks.empty() || breaks.back().offset != utf8.size()) breaks.push_back({utf8.size(), false});
    return breaks;
}

std::vector<LineBreak> FindHardLineBreaks(std::string_view utf8) {
    std::vector<LineBreak> breaks;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = DecodeUtf8(utf8, i);
        if (cp == '\r' && i < utf8.size() && utf8[i] == '\n') ++i;
        if (cp == '\n' || cp == '\r' || cp == 0x0B || cp == 0x0C || cp == 0x85 || cp == 0x2028 || cp == 0x2029)
            breaks.push_back({i, true});
    }
    if (breaks.empty() || breaks.back().offset != utf8.size()) breaks.push_back({utf8.size(), false});
    return breaks;
}

std::vector<std::size_t> FindGraphemeBoundaries(std::string_view utf8) {
    std::vector<std::size_t> out{0};
    if (utf8.empty()) return out;
    // ASCII text, as counters and most labels are, is one cluster a byte but for CR LF, which stays together.
    bool ascii = true;
    for (char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        out.reserve(utf8.size() + 1);
        for (std::size_t i = 1; i <= utf8.size(); ++i)
            if (i == utf8.size() || utf8[i - 1] != '\r' || utf8[i] != '\n') out.push_back(i);
        return out;
    }
    std::u16string u16 = Utf8ToUtf16(utf8);
    std::vector<std::size_t> toByte = Utf16ToByteOffsets(utf8);
    icu::BreakIterator* it = CachedIterator(false, {});
    if (!it) {
        for (std::size_t i = 0; i < utf8.size();) {
            DecodeUtf8(utf8, i);
            out.push_back(i);
        }
        return out;
    }
    icu::UnicodeString text(false, u16.data(), static_cast<int32_t>(u16.size()));
    it->setText(text);
    for (int32_t b = it->following(0); b != icu::BreakIterator::DONE; b = it->next()) out.push_back(toByte[b]);
    it->setText(EmptyText());
    return out;
}

}  // namespace plat
