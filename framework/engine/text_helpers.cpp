/*
 * Registers the text helper types for reflection and implements two lookups, a numeral by number
 * and a glyph list by language code; neither changes any state.
 */
#include "framework/engine/text_helpers.h"

#include <array>
#include <stdexcept>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(LanguageGlyphs, plat::Object, languages, glyphs);
PLAT_RECORD(TextImage, text, image);
PLAT_REGISTER(PlayerNicknameField, kestrel::engine::EngineComponent, inputField, removeButton, saveOnEdit);

std::string RomanNumeral::GetRomanNumeralOneToTen(int number) {
    static constexpr std::array<const char*, 10> kNumerals{"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    return number >= 1 && number <= 10 ? kNumerals[std::size_t(number - 1)] : "";
}

std::optional<std::string> LanguageGlyphs::GetGlyphs(std::string_view language) const {
    if (language.empty()) throw std::invalid_argument("language");
    // The first match decides: a code listed twice uses its first entry, and one whose index lies
    // past the end of glyphs gives none.
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i] == language) return i < glyphs.size() ? std::optional(glyphs[i]) : std::nullopt;
    return std::nullopt;
}

}  // namespace Harrowdel

namespace kestrel::engine {

PLAT_RECORD(TextEffect, enabled, distance, color, useGraphicAlpha);
PLAT_RECORD(TextColor, color, shadow, outline);

}  // namespace kestrel::engine
