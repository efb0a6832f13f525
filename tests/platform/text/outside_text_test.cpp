/*
 * Checks how text from outside becomes one plain line, and then how that text behaves in its two
 * uses. Early tests compare the output of PlainOutsideText with exact strings and count its
 * graphemes. Another passes text through EscapeMarkup and back through ParseRichText, to show that
 * tags in it are drawn and not obeyed. The last feeds PlainOutsideText into LayoutText with markup
 * off and measures the character boxes.
 */
#include <gtest/gtest.h>

#include <string>

#include "font_fixture.h"
#include "platform/text/outside_text.h"
#include "platform/text/rich_text.h"
#include "platform/text/text_layout.h"
#include "platform/text/unicode.h"

namespace plat {
namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(OutsideText, BecomesOnePlainLineOfWhatAPersonCouldType) {
    const std::string acute = "\xCC\x81";
    struct Case {
        std::string text;
        std::string shown;
    };
    // Some literals are split in two because a hex escape takes in every hex digit that follows
    // it: "\x7Fb" would be one oversized escape instead of the byte 7F and the letter b.
    const Case cases[] = {
        {"Ayla", "Ayla"},
        // Markup is kept as it stands: turning it off is the label's part.
        {"<b>bold</b><color=red>red</color>", "<b>bold</b><color=red>red</color>"},
        {"one\ntwo\r\nthree\tfour", "one two three four"},
        {"  far   apart \xE2\x80\xA8 ", "far apart"},
        {"a\x01\x7F"
         "b",
         "a b"},
        {"\xE2\x80\xAE"
         "evil\xE2\x80\xAC"
         "\xE2\x81\xA6x\xE2\x81\xA9",
         "evilx"},  // direction overrides and isolates
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},  // a stray byte
        {"e" + acute, "e" + acute},
        {"e" + Repeat(acute, 200), "e" + Repeat(acute, 4)},  // a tower of marks keeps a real cluster's few
        {acute + "x", "x"},                                  // a mark with nothing under it
        {"مرحبا بالعالم", "مرحبا بالعالم"},
        {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x9A\x80 ok", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x9A\x80 ok"},  // ZWJ
    };
    for (const Case& c : cases) EXPECT_EQ(PlainOutsideText(c.text), c.shown) << c.text;
}

TEST(OutsideText, ALongTextEndsInAnEllipsisAtTheLimitWithoutSplittingACharacter) {
    // The ellipsis counts towards the limit, so 300 letters become 63 plus the ellipsis, 64
    // graphemes in all. It is three bytes long in UTF-8, hence the substr below.
    std::string shown = PlainOutsideText(Repeat("x", 300));
    EXPECT_EQ(GraphemeCount(shown), 64u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6");

    // Three emoji held together by two joiners: 18 bytes but one grapheme. With a limit of 4,
    // three whole families fit before the ellipsis.
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    shown = PlainOutsideText(Repeat(family, 10), {.maxGraphemes = 4});
    EXPECT_EQ(shown, Repeat(family, 3) + "\xE2\x80\xA6");
    // Trimmed, the input is "ab ab", five graphemes, so it is cut. The three kept before the
    // ellipsis are "ab ", and the space at the cut goes too.
    EXPECT_EQ(PlainOutsideText(Repeat("ab ", 2), {.maxGraphemes = 4}), "ab\xE2\x80\xA6");
}

TEST(OutsideText, EscapedItDrawsAsItStandsInsideMarkup) {
    TextRunStyle base;
    base.size = 20;
    for (std::string id : {"<b>bold</b><color=red>red</color><size=200>big</size>", "<sprite name=x>", "a<b"}) {
        RichText parsed = ParseRichText("Your id: <color=#ffcc00>" + EscapeMarkup(id) + "</color>.", base);
        std::string shown;
        for (std::size_t i = 0; i < parsed.text.size();) {
            std::size_t start = i;
            // DecodeUtf8 moves i past the character it reads, so start to i is that character's
            // bytes. U+2060, the invisible word joiner, is left out of the comparison since it
            // draws nothing.
            if (DecodeUtf8(parsed.text, i) != 0x2060) shown += parsed.text.substr(start, i - start);
        }
        EXPECT_EQ(shown, "Your id: " + id + ".");
        // One run before the coloured id, one for it and one after. A tag inside the id that took
        // effect would change the style part way and so add runs.
        ASSERT_EQ(parsed.runs.size(), 3u) << id;
        EXPECT_FALSE(parsed.runs[1].style.bold) << id;
        EXPECT_EQ(parsed.runs[1].style.size, 20) << id;
    }
}

using OutsideTextLayout = test::FontTest;

// A name pasted from anywhere, laid out as a label shows it, fits its one-line box.
TEST_F(OutsideTextLayout, AHostileNameStaysInItsBox) {
    const std::string names[] = {
        Repeat("W", 300),
        "line one\nline two\nthree\nfour\nfive\nsix",
        "Z" + Repeat("\xCD\x8A", 200),
    };
    for (const std::string& name : names) {
        TextStyle style = Style(30, 400, 60);
        style.richText = false;
        style.overflow = TextOverflow::Ellipsis;
        TextLayout layout = LayoutText(Library(), PlainOutsideText(name), style);
        EXPECT_EQ(layout.lines.size(), 1u) << name;
        // The style is 400 wide; the extra unit leaves room for rounding in the glyph positions.
        for (const CharacterBox& box : layout.characters) EXPECT_LE(box.rect.x + box.rect.width, 401.0f) << name;
    }
}

}  // namespace
}  // namespace plat
