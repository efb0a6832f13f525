/*
 * Replaces three-character tokens in a text with sprite tags. ExpandIconTokens scans from left to
 * right and asks IconTokenSprite about each candidate, so a new token needs just a table entry if
 * it keeps the one-letter form.
 */
#include "game/localization/icon_tokens.h"

#include <array>
#include <utility>

namespace Harrowdel {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kTokens{{
    {"[l]", "dice/face_lightning"},
    {"[s]", "dice/face_star"},
    {"[a]", "dice/face_sword"},
    {"[d]", "dice/face_shield"},
    {"[p]", "ui/icon_power"},
}};

}  // namespace

std::string_view IconTokenSprite(std::string_view token) {
    for (auto& [name, sprite] : kTokens)
        if (name == token) return sprite;
    return {};
}

std::string ExpandIconTokens(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // The size check comes before the read of the closing bracket.
        if (text[i] == '[' && i + 2 < text.size() && text[i + 2] == ']') {
            std::string_view sprite = IconTokenSprite(text.substr(i, 3));
            if (!sprite.empty()) {
                out += "<sprite name=";
                out += sprite;
                out += '>';
                i += 3;
                continue;
            }
        }
        // Unknown forms such as "[x]" are copied one character at a time, so in "[[l]" the second
        // bracket can still open a token.
        out += text[i++];
    }
    return out;
}

}  // namespace Harrowdel
