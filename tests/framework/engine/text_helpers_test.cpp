#include "framework/engine/text_helpers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Harrowdel {
namespace {

TEST(TextHelpers, RomanNumeralsCoverOneToTenOnly) {
    EXPECT_EQ(RomanNumeral::GetRomanNumeralOneToTen(4), "IV");
    EXPECT_EQ(RomanNumeral::GetRomanNumeralOneToTen(9), "IX");
    EXPECT_EQ(RomanNumeral::GetRomanNumeralOneToTen(10), "X");
    EXPECT_EQ(RomanNumeral::GetRomanNumeralOneToTen(0), "");
    EXPECT_EQ(RomanNumeral::GetRomanNumeralOneToTen(11), "");
}

TEST(TextHelpers, GlyphsAreFoundByTheirLanguageCode) {
    auto glyphs = plat::New<LanguageGlyphs>();
    glyphs->languages = {"en", "zh"};
    glyphs->glyphs = {"abc", "骰子"};
    EXPECT_EQ(glyphs->GetGlyphs("zh"), "骰子");
    EXPECT_EQ(glyphs->GetGlyphs("ko"), std::nullopt);
    EXPECT_THROW(glyphs->GetGlyphs(""), std::invalid_argument);
}

}  // namespace
}  // namespace Harrowdel
