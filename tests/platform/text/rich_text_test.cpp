/*
 * Checks the parser that turns markup into plain text plus a list of styled runs. Each test parses
 * a short string over the same base style, then compares the remaining text and looks up the style
 * at chosen byte offsets. Malformed tags must come through as ordinary text, and sprites as
 * placeholder characters whose run carries the name and size.
 */
#include <gtest/gtest.h>

#include "platform/text/rich_text.h"

namespace plat {
namespace {

TextRunStyle Base() {
    TextRunStyle base;
    base.colour = {0, 0, 0, 1};
    base.size = 40;
    return base;
}

// The style at a byte of the parsed text.
const TextRunStyle& StyleAt(const RichText& rich, std::size_t offset) {
    // A run holds its start but not its end, so an offset on a boundary belongs to the later run.
    for (const StyledRun& run : rich.runs)
        if (offset >= run.start && offset < run.end) return run.style;
    // A byte that no run covers fails the calling test through the exception, as there is no style
    // to return a reference to.
    throw std::out_of_range("no run there");
}

TEST(RichText, TagsSetColourSizeAndBold) {
    // The 50% is taken from the size in force, 40, and gives 20 for "c". Closing it brings 40 back
    // for "d", while the colour opened outside it still holds.
    RichText rich = ParseRichText("a<color=#FF0000>b<size=50%>c</size><b>d</b></color><size=20>e", Base());
    EXPECT_EQ(rich.text, "abcde");
    EXPECT_EQ(StyleAt(rich, 0), Base());
    EXPECT_EQ(StyleAt(rich, 1).colour, glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(StyleAt(rich, 2).size, 20.0f);
    EXPECT_EQ(StyleAt(rich, 2).colour, glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(StyleAt(rich, 3).bold);
    EXPECT_FLOAT_EQ(StyleAt(rich, 3).size, 40.0f);
    EXPECT_FLOAT_EQ(StyleAt(rich, 4).size, 20.0f);  // left open: runs to the end
    EXPECT_EQ(StyleAt(rich, 4).colour, glm::vec4(0, 0, 0, 1));

    // The runs cover the text end to end.
    std::size_t at = 0;
    // Each run must begin where the one before ended, which rules out gaps and overlaps; ending at
    // the text's size rules out a missing tail.
    for (const StyledRun& run : rich.runs) {
        EXPECT_EQ(run.start, at);
        at = run.end;
    }
    EXPECT_EQ(at, rich.text.size());
}

TEST(RichText, ColourForms) {
    glm::vec4 c;
    // With eight digits the last pair is alpha: 80 hex is 128, so about 0.502.
    ASSERT_TRUE(ParseColour("#E3AD0080", c));
    EXPECT_NEAR(c.x, 0xE3 / 255.0f, 1e-6f);
    EXPECT_NEAR(c.w, 0x80 / 255.0f, 1e-6f);
    ASSERT_TRUE(ParseColour("Red", c));
    EXPECT_EQ(c, glm::vec4(1, 0, 0, 1));
    ASSERT_TRUE(ParseColour("#0f0", c));
    EXPECT_EQ(c, glm::vec4(0, 1, 0, 1));
    // These cover a wrong digit count, digits that are not hex, nothing at all, a lone hash, and a
    // word that merely begins with a colour name.
    for (const char* bad : {"#12345", "#GG0000", "", "#", "reddish"}) EXPECT_FALSE(ParseColour(bad, c)) << bad;
}

TEST(RichText, NestedSameTagsUnwindInOrder) {
    // Closing a colour returns to the one around it, not to the base: the second "r" is red again,
    // and "k" is black once both are closed.
    RichText rich = ParseRichText("<color=red>r<color=blue>b</color>r</color>k", Base());
    EXPECT_EQ(rich.text, "rbrk");
    EXPECT_EQ(StyleAt(rich, 0).colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(StyleAt(rich, 1).colour, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(StyleAt(rich, 2).colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(StyleAt(rich, 3).colour, glm::vec4(0, 0, 0, 1));
}

TEST(RichText, BrokenMarkupStaysAsWritten) {
    const char* cases[] = {
        "<unknown>x</unknown>",
        "</color>stray close",
        "<color=#ZZZZZZ>bad colour",
        "<color>no value",
        "<size=big>bad size",
        "<size=-5>negative",
        "<size=0%>zero",
        "<b=1>bold with a value",
        "a < b and c > d",
        "open <color=red",
        "<",
        ">",
        "<>",
        "<<b>",
        "<sprite>",
        "<sprite name=coin colour=red>",
        "</>",
    };
    for (const char* source : cases) {
        RichText rich = ParseRichText(source, Base());
        std::string expected = source;
        // "<<b>" shows its first '<' and opens bold; every other case is text as written.
        if (expected == "<<b>") expected = "<";
        EXPECT_EQ(rich.text, expected) << source;
        // The "<<b>" case is left out because its tag is valid. In the others a rejected tag must
        // leave no trace in the style either.
        if (expected != "<") {
            for (const StyledRun& run : rich.runs) EXPECT_EQ(run.style, Base()) << source;
        }
    }
}

TEST(RichText, SpritesAreOneReplacementCharacterEach) {
    // Offsets are in bytes. "Gold " takes 5 and each U+FFFC takes 3, so coin is at 5, gem at 8 and
    // the exclamation mark at 11.
    RichText rich = ParseRichText("Gold <sprite name=coin><sprite=\"gem\" width=30 height=20>!", Base());
    EXPECT_EQ(rich.text, "Gold \xEF\xBF\xBC\xEF\xBF\xBC!");
    const TextRunStyle& coin = StyleAt(rich, 5);
    EXPECT_EQ(coin.sprite, "coin");
    EXPECT_EQ(coin.spriteSize, glm::vec2(40, 40));  // a square of the current size by default
    const TextRunStyle& gem = StyleAt(rich, 8);
    EXPECT_EQ(gem.sprite, "gem");
    EXPECT_EQ(gem.spriteSize, glm::vec2(30, 20));
    EXPECT_TRUE(StyleAt(rich, 11).sprite.empty());
}

TEST(RichText, MarkupOffShowsTagsAsTyped) {
    // The false argument turns markup off, so even valid tags stay in the text and a single base
    // run covers it.
    RichText rich = ParseRichText("<b>not bold</b> <sprite name=x>", Base(), false);
    EXPECT_EQ(rich.text, "<b>not bold</b> <sprite name=x>");
    ASSERT_EQ(rich.runs.size(), 1u);
    EXPECT_EQ(rich.runs[0].style, Base());
}

}  // namespace
}  // namespace plat
