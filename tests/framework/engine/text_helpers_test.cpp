/*
 * Checks three text helpers: Roman numerals, glyph sets looked up by language, and a text that
 * scales its own object to fit its box. The first two are plain calls. The third needs an engine,
 * an interface and a font, because the scale comes from the measured size of the laid-out text.
 */
#include "framework/engine/text_helpers.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/engine/auto_scale_text.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/text/font_library.h"
#include "platform/ui/ui_system.h"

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
    // An unknown language is an ordinary answer without a value, while an empty code counts as a
    // caller's mistake and throws.
    EXPECT_EQ(glyphs->GetGlyphs("ko"), std::nullopt);
    EXPECT_THROW(glyphs->GetGlyphs(""), std::invalid_argument);
}

TEST(TextHelpers, AutoScaleTextFitsItsBoxWithinItsBounds) {
    plat::FontLibrary fonts(1024);
    std::vector<std::string> regular{"/usr/share/fonts/truetype/vollkorn/Vollkorn-Regular.ttf"};
    fonts.AddFamily(fonts.MakeFamily("body", regular, {}));
    // The engine's clock reads this variable by reference, so it is declared before the engine and
    // outlives it.
    double now = 0.0;
    plat::Engine engine(plat::EngineOptions{[&] { return now; }});
    plat::Input input;
    auto ui = plat::New<plat::UiSystem>(engine, input);
    auto object = plat::GameObject::CreateUi("Caption");
    dynamic_cast<plat::RectTransform&>(object->Transform()).SetSizeDelta({200, 60});
    auto text = object->AddComponent<kestrel::ui::AutoScaleText>();
    text->SetFontSize(40);
    text->SetWrap(false);
    text->SetText("A caption far too long for its box");
    text->Rescale();  // no fonts yet: left alone
    EXPECT_EQ(object->Transform().LocalScale(), glm::vec3(1.0f));

    ui->SetFonts(&fonts);
    float wide = text->PreferredWidth();
    // Beyond 400 wide, a box of 200 asks for less than 0.5, so the next check really meets the
    // lower bound: a width of 500 would ask for 0.4.
    ASSERT_GT(wide, 400.0f);
    text->Rescale();
    EXPECT_EQ(object->Transform().LocalScale(), glm::vec3(0.5f)) << "held at minScale";
    // With the bound lowered the ratio itself shows: the smaller of width and height, so that both
    // fit.
    text->minScale = 0.1f;
    EXPECT_FLOAT_EQ(text->FittingScale(), std::min(200.0f / wide, 60.0f / text->PreferredHeight()));
    text->SetText("Hi");
    EXPECT_EQ(text->FittingScale(), 1.0f) << "held at maxScale";
    // Wrapped and free to grow downwards, only the height counts; truncated, only the width.
    text->SetText("A caption far too long for its box");
    text->SetWrap(true);
    // A wrapped text 120 high in the box of 60 would give 0.5, however wide its lines are.
    EXPECT_FLOAT_EQ(text->FittingScale(), std::clamp(60.0f / text->PreferredHeight(), 0.1f, 1.0f));
    text->SetOverflow(plat::TextOverflow::Truncate);
    EXPECT_FLOAT_EQ(text->FittingScale(), std::clamp(200.0f / text->PreferredWidth(), 0.1f, 1.0f));
}

}  // namespace
}  // namespace Harrowdel
