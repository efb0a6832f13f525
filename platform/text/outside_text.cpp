#include "platform/text/outside_text.h"

#include <unicode/uchar.h>

#include "platform/text/unicode.h"

namespace plat {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool IsDirectionControl(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool IsMark(char32_t c) {
    auto type = u_charType(static_cast<UChar32>(c));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK;
}

bool IsBreaking(char32_t c) {
    return u_charType(static_cast<UChar32>(c)) == U_CONTROL_CHAR || c == 0x2028 || c == 0x2029 || c == 0x85;
}

}  // namespace

std::string PlainOutsideText(std::string_view text, const OutsideTextLimits& limits) {
    std::string out;
    out.reserve(text.size());
    bool pendingSpace = false;
    int marks = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = DecodeUtf8(text, i);
        if (IsDirectionControl(c) || c == 0xFEFF) continue;
        if (IsBreaking(c) || IsWhiteSpace(c)) {
            pendingSpace = !out.empty();
            marks = 0;
            continue;
        }
        if (IsMark(c)) {
            // A mark at the start or after a space has no base of its own: it would stack on nothing.
            if (out.empty() || pendingSpace || ++marks > limits.maxMarksPerBase) continue;
        } else {
            marks = 0;
        }
        if (pendingSpace) out.push_back(' ');
        pendingSpace = false;
        AppendUtf8(out, c);
    }
    if (limits.maxGraphemes > 0 && GraphemeCount(out) > limits.maxGraphemes) {
        out = TruncateGraphemes(out, limits.maxGraphemes > 1 ? limits.maxGraphemes - 1 : 1);
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out.append(kEllipsis);
    }
    return out;
}

std::string EscapeMarkup(std::string_view text) {
    // U+2060 is no tag name's first character, and the shaper draws it as nothing.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out.push_back(c);
        if (c == '<') out.append("\xE2\x81\xA0");
    }
    return out;
}

}  // namespace plat
