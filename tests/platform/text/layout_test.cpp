/*
 * Tests text layout from the shaped runs and line breaks up to the finished lines, quads,
 * character boxes and sprites. Most tests lay a text out with LayoutText on the library shared by
 * the fixture and check properties of the result, such as widths, order and joined text, instead
 * of fixed coordinates, so they do not depend on exact font metrics. Glyphs and shaped runs stay
 * in that shared library from one test to the next; a test that counts glyphs or needs a cold
 * start makes a library of its own. Offsets in the results are bytes into the text left after
 * markup is taken out.
 */
#include <gtest/gtest.h>

#include "platform/text/line_breaker.h"
#include "platform/text/text_shaper.h"
#include "platform/text/unicode.h"
#include "tests/platform/text/font_fixture.h"

namespace plat::test {
namespace {

// Cuts the laid-out text by the lines' byte ranges. The space or newline that ends a line is part
// of that line, so joining the pieces gives the whole text back.
std::vector<std::string> LineTexts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const TextLine& line : layout.lines) out.push_back(layout.text.substr(line.start, line.end - line.start));
    return out;
}

// Removes spaces only: a newline at the end stops the loop and stays.
std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

const std::string kEnglish =
    "The lantern swung above the table as Maren rolled the bone dice. Three fires, one water: enough to scorch "
    "the goblin's hat, not quite enough to end the quarrel.";
const std::string kChinese =
    "灯笼在桌子上方摇晃，玛伦掷出了骨骰。三团火、一滴水——足以烧焦哥布林的帽子，却还不够结束这场争吵。“再来一次！”她说"
    "。";

using TextLayoutTest = FontTest;

TEST_F(TextLayoutTest, EnglishWrapsAtSpacesWithinTheBox) {
    for (float width : {300.0f, 420.0f, 611.0f}) {
        TextLayout layout = LayoutText(Library(), kEnglish, Style(40, width));
        // Wrapping must really have happened, or the checks on line ends below would have nothing
        // to look at.
        ASSERT_GT(layout.lines.size(), 2u);
        std::string joined;
        for (const TextLine& line : layout.lines) EXPECT_LE(line.rect.width, width) << width;
        std::vector<std::string> texts = LineTexts(layout);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Every line but the last ends after a space: no word was cut.
            if (i + 1 < texts.size()) EXPECT_EQ(texts[i].back(), ' ') << texts[i];
            EXPECT_NE(texts[i].front(), ' ') << texts[i];
            joined += texts[i];
        }
        // The line ranges must cover the text without gap or overlap; a space dropped at a break
        // would show here.
        EXPECT_EQ(joined, kEnglish);
        // Lines go down the box without overlapping (baselines sit on whole pixels, so neighbours may share a row).
        for (std::size_t i = 1; i < layout.lines.size(); ++i)
            EXPECT_GE(layout.lines[i].rect.y, layout.lines[i - 1].rect.y + layout.lines[i - 1].rect.height - 1.0f);
    }
}

// Lays the same paragraph out at 26 widths and looks at the first and last character of each line.
// The room left at the end of a line may be up to three characters, 120 pixels at size 40, because
// a forbidden break carries characters down to the next line.
TEST_F(TextLayoutTest, ChineseBreaksBetweenCharactersButNotBeforeClosingPunctuation) {
    const std::string closing = "，。、！？）》”：；";
    const std::string opening = "（《“";
    int linesSeen = 0;
    // Many widths, so that the rules are met wherever a line happens to end.
    for (float width = 200; width <= 640; width += 17) {
        TextStyle style = Style(40, width);
        style.language = "zh-Hans";
        TextLayout layout = LayoutText(Library(), kChinese, style);
        std::vector<std::string> texts = LineTexts(layout);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_LE(layout.lines[i].rect.width, width + 0.01f) << texts[i];
            std::size_t at = 0;
            std::string first;
            // Decoding moves the offset past one code point, and encoding it again gives the first
            // character as a string that can be searched for.
            AppendUtf8(first, DecodeUtf8(texts[i], at));
            // Every character of this paragraph, punctuation included, takes three bytes in UTF-8,
            // so the last three bytes are the last character. A text with ASCII in it would break
            // this.
            std::string last = texts[i].substr(texts[i].size() - 3);
            EXPECT_EQ(closing.find(first), std::string::npos) << "line starts with " << first << " at width " << width;
            if (i + 1 < texts.size()) EXPECT_EQ(opening.find(last), std::string::npos) << "line ends with " << last;
        }
        linesSeen += static_cast<int>(texts.size());
        // There are no spaces: a line full of characters has less than one character of room left.
        for (std::size_t i = 0; i + 1 < texts.size(); ++i) EXPECT_GT(layout.lines[i].rect.width, width - 3 * 40.0f);
    }
    // Guards against a loop that checked next to nothing: 26 widths have to give about two lines
    // each.
    EXPECT_GT(linesSeen, 50);
}

// A paragraph never ends on a line of one character and its punctuation (as "么！" or "物。" did), wherever the
// greedy break would have left it; English keeps its greedy lines.
TEST_F(TextLayoutTest, ChineseParagraphNeverEndsOnALoneCharacter) {
    const std::string closing = "，。、！？）》”：；";
    // The last paragraph holds a newline, so a paragraph's end is also met in the middle of a
    // text.
    const std::vector<std::string> paragraphs{kChinese, "剑用来攻击，盾用来防守。缺什么就掷什么！",
                                              "巡逻队回来了，看看他们找到了什么！\n打开宝箱，领取你的战利品。"};
    // Counts short last lines that passed, as a sign that the widths come close to the case under
    // test.
    int mended = 0;
    for (const std::string& text : paragraphs) {
        for (float width = 120; width <= 640; width += 13) {
            TextStyle style = Style(40, width);
            style.language = "zh-Hans";
            TextLayout layout = LayoutText(Library(), text, style);
            std::vector<std::string> texts = LineTexts(layout);
            std::string joined;
            for (std::size_t i = 0; i < texts.size(); ++i) {
                joined += texts[i];
                EXPECT_LE(layout.lines[i].rect.width, width + 0.01f) << texts[i];
                bool endsParagraph = i + 1 == texts.size() || texts[i].back() == '\n';
                // Only the last line of a wrapped paragraph matters. A line that is a paragraph by
                // itself has no line before it to take a character from, so it may be as short as
                // it likes.
                if (i == 0 || !endsParagraph || texts[i - 1].back() == '\n') continue;
                std::string line = texts[i];
                // The newline belongs to the line but is not seen; left in, it would hide a lone
                // character from the test below.
                if (line.back() == '\n') line.pop_back();
                std::size_t at = 0;
                // Skips the first character and looks at what remains: for "物。" the offset becomes
                // 3 and the rest is "。", which is in the closing set, so the line counts as lone.
                DecodeUtf8(line, at);
                std::string rest = line.substr(at);
                bool lone = rest.empty() || closing.find(rest) != std::string::npos;
                EXPECT_FALSE(lone) << "last line \"" << texts[i] << "\" after \"" << texts[i - 1] << "\" at width "
                                   << width;
                // Two or three characters are the shortest endings still allowed, such as "利品。".
                if (CodePointCount(line) == 2 || CodePointCount(line) == 3) ++mended;
            }
            EXPECT_EQ(joined, text);
        }
    }
    EXPECT_GT(mended, 0);
}

TEST_F(TextLayoutTest, ChineseInLatinTextFallsBackPerCharacter) {
    const std::string text = "Dice 骰子, Кости, 주사위 \u318D!";
    // One span over the whole text at size 40, not bold, so differences between runs come from the
    // characters alone.
    ShapeSpan span{0, text.size(), 40, false};
    std::vector<ShapedRun> runs = ShapeText(Library(), Family(), text, {&span, 1});
    // Gives the face of the run that holds the first byte of the piece. A piece that is not in the
    // text gives npos, which lies in no run, and so kNoFace.
    auto faceAt = [&](std::string_view piece) {
        std::size_t offset = text.find(piece);
        for (const ShapedRun& run : runs)
            if (offset >= run.start && offset < run.end) return run.face;
        return kNoFace;
    };
    // Members keep the order the fixture listed its files in: Latin, Chinese, fallback. The first
    // one that has a character draws it, which is why the Cyrillic word stays with the Latin face
    // and the Korean one goes to the Chinese face.
    const FaceId latin = Family().members[0].regular;
    const FaceId chinese = Family().members[1].regular;
    const FaceId fallback = Family().members[2].regular;
    EXPECT_EQ(faceAt("Dice"), latin);
    EXPECT_EQ(faceAt("骰"), chinese);
    EXPECT_EQ(faceAt("Кости"), latin);
    EXPECT_EQ(faceAt("주사위"), chinese);
    EXPECT_EQ(faceAt("\u318D"), fallback);  // a Hangul letter the Chinese face lacks
    EXPECT_EQ(faceAt("!"), fallback);       // punctuation stays with the text before it
    // Glyph 0 is the font's own sign for a missing character, so finding it would mean the
    // fallback had failed.
    for (const ShapedRun& run : runs)
        for (const ShapedGlyph& g : run.glyphs) EXPECT_NE(g.glyph, 0u) << "missing glyph at " << g.cluster;
}

TEST_F(TextLayoutTest, BoldUsesTheBoldFaceOrEmboldens) {
    const std::string text = "<b>Bold 粗体</b>";
    TextLayout plain = LayoutText(Library(), "Bold 粗体", Style(40));
    TextLayout bold = LayoutText(Library(), text, Style(40));
    EXPECT_GT(bold.bounds.width, plain.bounds.width);
    // ShapeText is called directly here, with the tags already gone and bold given by the span's
    // last field.
    const std::string shown = "Bold 粗体";
    ShapeSpan span{0, shown.size(), 40, true};
    std::vector<ShapedRun> runs = ShapeText(Library(), Family(), shown, {&span, 1});
    // One run for "Bold " and one for the two Chinese characters; the checks below index both.
    ASSERT_EQ(runs.size(), 2u);
    // The bold list has a single entry, which pairs with the first regular face. The other members
    // have no bold file.
    EXPECT_EQ(runs[0].face, Family().members[0].bold);
    EXPECT_FALSE(runs[0].embolden);
    EXPECT_EQ(runs[1].face, Family().members[1].regular);  // no bold file given: synthetic
    EXPECT_TRUE(runs[1].embolden);
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
    // With best fit on, the 40 is no upper limit: the range from minSize to maxSize decides, as
    // the short text below shows by reaching 80.
    TextStyle style = Style(40, 400, 160);
    style.bestFit = true;
    style.minSize = 10;
    style.maxSize = 80;
    TextLayout layout = LayoutText(Library(), kEnglish, style);
    EXPECT_LT(layout.fontSize, 40.0f);
    EXPECT_GE(layout.fontSize, 10.0f);
    EXPECT_LE(layout.bounds.height, 160.0f);
    // One size up no longer fits.
    TextStyle larger = Style(layout.fontSize + 1, 400);
    // This style has best fit off and no height, so the text is laid out at just this size and its
    // full height can be measured.
    EXPECT_GT(LayoutText(Library(), kEnglish, larger).bounds.height, 160.0f);

    // A short text grows to the largest allowed size; one that cannot fit stays at the smallest.
    EXPECT_FLOAT_EQ(LayoutText(Library(), "Go", style).fontSize, 80.0f);
    // A height of 10 cannot hold the wrapped text even at the smallest size; the layout then
    // overflows and does not shrink further.
    style.box = {400, 10};
    EXPECT_FLOAT_EQ(LayoutText(Library(), kEnglish, style).fontSize, 10.0f);
}

TEST_F(TextLayoutTest, PreferredSizeIsTheUnwrappedWidthAndTheWrappedHeight) {
    const std::string text = "Roll the dice again";
    // A width of 0 means no limit, so nothing wraps.
    glm::vec2 preferred = PreferredTextSize(Library(), text, Style(40));
    TextLayout single = LayoutText(Library(), text, Style(40));
    EXPECT_EQ(single.lines.size(), 1u);
    EXPECT_FLOAT_EQ(preferred.x, single.bounds.width);
    EXPECT_FLOAT_EQ(preferred.y, single.bounds.height);

    // At its preferred width the text stays on one line; a pixel less and it wraps.
    EXPECT_EQ(LayoutText(Library(), text, Style(40, preferred.x)).lines.size(), 1u);
    // Together with the line above this pins the width from both sides: it is wide enough, and not
    // a pixel too wide.
    EXPECT_EQ(LayoutText(Library(), text, Style(40, preferred.x - 1)).lines.size(), 2u);

    glm::vec2 narrow = PreferredTextSize(Library(), text, Style(40, 150));
    TextLayout wrapped = LayoutText(Library(), text, Style(40, 150));
    // The box's width does not change the preferred width; it is used only to find the height.
    EXPECT_FLOAT_EQ(narrow.x, preferred.x);
    EXPECT_FLOAT_EQ(narrow.y, wrapped.bounds.height);
    EXPECT_GT(narrow.y, preferred.y * 2);

    // Markup sizes count.
    EXPECT_GT(PreferredTextSize(Library(), "<size=80>Roll</size>", Style(40)).y,
              PreferredTextSize(Library(), "Roll", Style(40)).y * 1.5f);
}

TEST_F(TextLayoutTest, OverflowModes) {
    TextStyle style = Style(40, 400, 120);
    // The default mode lets lines run on below the box and does not call the text truncated. It
    // serves as the reference for the other two modes.
    TextLayout overflow = LayoutText(Library(), kEnglish, style);
    EXPECT_FALSE(overflow.truncated);
    EXPECT_GT(overflow.bounds.height, 120.0f);

    style.overflow = TextOverflow::Truncate;
    TextLayout truncated = LayoutText(Library(), kEnglish, style);
    EXPECT_TRUE(truncated.truncated);
    ASSERT_FALSE(truncated.lines.empty());
    EXPECT_LT(truncated.lines.size(), overflow.lines.size());
    EXPECT_LE(truncated.bounds.height, 120.0f);
    // Truncating drops lines from the end and does not wrap the remaining ones anew.
    EXPECT_EQ(LineTexts(truncated)[0], LineTexts(overflow)[0]);

    style.overflow = TextOverflow::Ellipsis;
    TextLayout ellipsis = LayoutText(Library(), kEnglish, style);
    // The ellipsis must fit into the last line that truncating keeps, without costing a line or
    // widening it past the box.
    ASSERT_EQ(ellipsis.lines.size(), truncated.lines.size());
    EXPECT_LE(ellipsis.lines.back().rect.width, 400.0f);
    EXPECT_GT(ellipsis.quadPages.size(), 0u);
    // The ellipsis is drawn after the last shown character.
    const TextVertex& lastQuad = ellipsis.vertices[ellipsis.vertices.size() - 6];
    // A quad has six vertices and begins at its left edge, so the vertex six from the end gives
    // the left side of the last quad drawn.
    const CharacterBox& lastChar = ellipsis.characters.back();
    EXPECT_GE(lastQuad.position.x, lastChar.rect.x);

    // Without wrapping, a long line is cut at the box's edge.
    TextStyle line = Style(40, 300, 0);
    // With wrap off the width no longer breaks lines but still says where to cut. The height of 0
    // sets no limit.
    line.wrap = false;
    line.overflow = TextOverflow::Ellipsis;
    TextLayout cut = LayoutText(Library(), kEnglish, line);
    ASSERT_EQ(cut.lines.size(), 1u);
    EXPECT_TRUE(cut.truncated);
    EXPECT_LE(cut.lines[0].rect.width, 300.0f);
    // The lower bound shows that the cut comes near the edge and does not throw away most of the
    // line.
    EXPECT_GT(cut.lines[0].rect.width, 200.0f);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    TextStyle style = Style(40, 600, 300);
    TextLayout left = LayoutText(Library(), "Hit", style);
    style.horizontal = HorizontalAlign::Centre;
    style.vertical = VerticalAlign::Middle;
    TextLayout centre = LayoutText(Library(), "Hit", style);
    style.horizontal = HorizontalAlign::Right;
    style.vertical = VerticalAlign::Bottom;
    TextLayout right = LayoutText(Library(), "Hit", style);
    float w = left.lines[0].rect.width;
    EXPECT_FLOAT_EQ(left.lines[0].rect.x, 0.0f);
    EXPECT_NEAR(centre.lines[0].rect.x, (600 - w) / 2, 0.5f);
    EXPECT_NEAR(right.lines[0].rect.x + w, 600.0f, 0.01f);
    EXPECT_FLOAT_EQ(left.bounds.y, 0.0f);
    // The block of lines is placed as a whole: its middle falls on 300 / 2 = 150, and with bottom
    // alignment its lower edge on 300.
    EXPECT_NEAR(centre.bounds.y + centre.bounds.height / 2, 150.0f, 0.5f);
    EXPECT_NEAR(right.bounds.y + right.bounds.height, 300.0f, 0.01f);

    style.horizontal = HorizontalAlign::Justified;
    style.vertical = VerticalAlign::Top;
    TextLayout justified = LayoutText(Library(), kEnglish, style);
    ASSERT_GT(justified.lines.size(), 2u);
    // Full lines reach the right edge; the paragraph's last line does not stretch.
    const CharacterBox* lastOnFirstLine = nullptr;
    // Keeps overwriting the pointer, so it ends at the last visible character of the first line.
    // The space after it is skipped, as it takes no part in reaching the edge.
    for (const CharacterBox& c : justified.characters)
        if (c.line == 0 && justified.text[c.start] != ' ') lastOnFirstLine = &c;
    ASSERT_NE(lastOnFirstLine, nullptr);
    EXPECT_NEAR(lastOnFirstLine->rect.x + lastOnFirstLine->rect.width, 600.0f, 0.1f);
}

TEST_F(TextLayoutTest, NewlinesMakeLinesAndEmptyLinesKeepTheirHeight) {
    TextLayout layout = LayoutText(Library(), "one\n\nthree\n", Style(40));
    // Three newlines make four lines, because the one at the end of the text opens an empty line
    // after it.
    ASSERT_EQ(layout.lines.size(), 4u);
    std::vector<std::string> texts = LineTexts(layout);
    EXPECT_EQ(Trimmed(texts[0]), "one\n");
    EXPECT_EQ(texts[1], "\n");
    EXPECT_EQ(texts[2], "three\n");
    EXPECT_EQ(texts[3], "");
    // The pitch is measured from baseline to baseline, and the empty lines have to keep it. A
    // pixel of tolerance below allows for baselines rounded to whole pixels.
    float pitch = layout.lines[1].baseline - layout.lines[0].baseline;
    EXPECT_GT(pitch, 40.0f);
    EXPECT_NEAR(layout.lines[2].baseline - layout.lines[1].baseline, pitch, 1.0f);
    EXPECT_NEAR(layout.lines[3].baseline - layout.lines[2].baseline, pitch, 1.0f);

    TextStyle spaced = Style(40);
    spaced.lineSpacing = 1.5f;
    TextLayout wide = LayoutText(Library(), "one\ntwo", spaced);
    // Line spacing multiplies the natural pitch, so 1.5 gives one and a half times the distance
    // measured above.
    EXPECT_NEAR(wide.lines[1].baseline - wide.lines[0].baseline, pitch * 1.5f, 1.0f);
}

TEST_F(TextLayoutTest, QuadsAreSixVerticesAndBlanksMakeNone) {
    TextLayout layout = LayoutText(Library(), "a b\u3000c", Style(40));
    // Five characters, of which the space and the ideographic space U+3000 draw nothing: 3 quads,
    // 3 * 6 = 18 vertices.
    EXPECT_EQ(layout.quadPages.size(), 3u);
    EXPECT_EQ(layout.vertices.size(), 18u);
    EXPECT_EQ(layout.characters.size(), 5u);  // blanks still have a box, for carets and hit tests

    TextStyle effects = Style(40);
    effects.colour = {1, 1, 1, 1};
    effects.outlineWidth = 3;
    effects.outlineColour = {0, 0, 0, 1};
    effects.shadow = true;
    effects.shadowColour = {0, 0, 1, 0.5f};
    TextLayout styled = LayoutText(Library(), "a b", effects);
    // Two visible letters in three layers, shadow, outline and glyph, make six quads.
    ASSERT_EQ(styled.quadPages.size(), 6u);
    // Shadows first, then outlines, then the glyphs on top.
    EXPECT_EQ(styled.vertices[0].colour, glm::vec4(0, 0, 1, 0.5f));
    // A layer has 2 quads * 6 = 12 vertices, so the layers begin at 0, 12 and 24. Drawn in this
    // order, later layers cover earlier ones.
    EXPECT_EQ(styled.vertices[12].colour, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(styled.vertices[24].colour, glm::vec4(1, 1, 1, 1));
    // The outline is larger than the glyph it surrounds.
    float outlineWidth = styled.vertices[14].position.x - styled.vertices[12].position.x;
    // Vertices 0 and 2 of a quad are opposite corners, so the difference of their x is its width.
    float glyphWidth = styled.vertices[26].position.x - styled.vertices[24].position.x;
    // An outline of 3 adds 3 on each side, 6 in all; the tolerance allows for rounding to whole
    // pixels.
    EXPECT_NEAR(outlineWidth, glyphWidth + 6, 2.0f);

    for (std::size_t q = 0; q < layout.quadPages.size(); ++q) {
        // A quad is two triangles, 0-1-2 and 3-4-5, that share the diagonal: vertex 3 repeats 0,
        // and 4 repeats 2. The texture coordinates must grow along it, or the glyph would be
        // mirrored.
        const TextVertex* v = &layout.vertices[q * 6];
        EXPECT_EQ(v[0].position, v[3].position);
        EXPECT_EQ(v[2].position, v[4].position);
        EXPECT_LT(v[0].uv.x, v[2].uv.x);
        EXPECT_LT(v[0].uv.y, v[2].uv.y);
    }
}

TEST_F(TextLayoutTest, SpritesReserveTheirBoxInLine) {
    TextLayout layout = LayoutText(Library(), "Gold <sprite name=coin size=30> 250", Style(40));
    ASSERT_EQ(layout.sprites.size(), 1u);
    const InlineSprite& coin = layout.sprites[0];
    EXPECT_EQ(coin.name, "coin");
    EXPECT_FLOAT_EQ(coin.rect.width, 30.0f);
    EXPECT_FLOAT_EQ(coin.rect.height, 30.0f);
    const TextLine& line = layout.lines[0];
    // y grows downwards, so the sprite must begin above the baseline, and its lower edge must not
    // float more than the font size of 40 above it.
    EXPECT_LT(coin.rect.y, line.baseline);
    EXPECT_GT(coin.rect.y + coin.rect.height, line.baseline - 40);
    // The text after the sprite starts past it.
    std::size_t digits = layout.text.find("250");
    // A box's start is an offset into the text without markup, so the position has to be looked up
    // there and not in the source string.
    for (const CharacterBox& c : layout.characters)
        if (c.start == digits) EXPECT_GE(c.rect.x, coin.rect.x + coin.rect.width);
}

TEST_F(TextLayoutTest, PlayerTextIgnoresMarkup) {
    TextStyle style = Style(40);
    // With rich text off the tags are ordinary characters: they are shown as typed and make no
    // sprite.
    style.richText = false;
    TextLayout layout = LayoutText(Library(), "<b>x</b><sprite name=a>", style);
    EXPECT_EQ(layout.text, "<b>x</b><sprite name=a>");
    EXPECT_TRUE(layout.sprites.empty());
}

TEST_F(TextLayoutTest, PrecachedTextRasterisesNothingMore) {
    // A library of its own, because the shared one may already hold these glyphs and the count
    // would prove nothing.
    FontLibrary library(256);
    std::vector<std::string> regular{kLatinFont, kChineseFont};
    FontFamily family = library.MakeFamily("f", regular);
    const std::string text = "骰子在桌上滚动，the dice roll on.";
    // The size of 32 and the outline of 2 have to match the style used below: glyphs are cached by
    // size and outline, so other values would be rasterised again.
    library.Precache(family, text, 32, false, 2);
    std::size_t cached = library.CachedGlyphCount();
    EXPECT_GT(cached, 20u);
    // Precaching has drawn on the page, so its dirty mark is cleared first. Whatever is dirty
    // after the layout was then drawn by the layout.
    library.Atlas().Page(0).ClearDirty();
    TextStyle style;
    style.font = family;
    style.size = 32;
    style.outlineWidth = 2;
    LayoutText(library, text, style);
    EXPECT_EQ(library.CachedGlyphCount(), cached);
    EXPECT_TRUE(library.Atlas().Pages()[0].dirty.Empty());

    // New glyphs mark the page dirty, and a full page makes another.
    LayoutText(library, "新的字形！", style);
    // The newest page is the one looked at, since new glyphs may have gone to a page that was just
    // added.
    EXPECT_FALSE(library.Atlas().Pages().back().dirty.Empty());
    library.Precache(family, kChinese, 64);
    EXPECT_GT(library.Atlas().Pages().size(), 1u);
}

// What a layout shows, without the atlas coordinates, which depend on the order glyphs were first drawn in.
std::string Described(const TextLayout& layout) {
    // fmt prints a float with as many digits as are needed to read the same value back, so equal
    // strings mean equal positions, without any tolerance. Colours and pages are left out too.
    std::string out =
        fmt::format("{} size {} cut {} bounds {} {} {} {}\n", layout.text, layout.fontSize, layout.truncated,
                    layout.bounds.x, layout.bounds.y, layout.bounds.width, layout.bounds.height);
    for (const TextVertex& v : layout.vertices) out += fmt::format("{},{} ", v.position.x, v.position.y);
    out += "\n";
    for (const CharacterBox& c : layout.characters)
        out += fmt::format("{}-{}@{} {},{} {} ", c.start, c.end, c.line, c.rect.x, c.rect.y, c.rect.width);
    out += "\n";
    for (const TextLine& l : layout.lines)
        out += fmt::format("{}-{} {} {},{} {} ", l.start, l.end, l.baseline, l.rect.x, l.rect.y, l.rect.width);
    for (const InlineSprite& s : layout.sprites) out += fmt::format("{} {},{} ", s.name, s.rect.x, s.rect.y);
    return out;
}

// Shaped runs are kept between layouts and short texts skip the full break rules: a text laid out again, in a
// library that has laid out much else, must come out exactly as from a library that has never seen it.
TEST_F(TextLayoutTest, RepeatedLayoutMatchesAFreshLibrary) {
    struct Case {
        std::string text;
        TextStyle style;
    };
    TextStyle chinese = Style(40, 300);
    chinese.language = "zh-Hans";
    TextStyle fit = Style(40, 260, 90);
    // Best fit tries several sizes, so this case also mixes runs of one text shaped at different
    // sizes.
    fit.bestFit = true;
    TextStyle ellipsis = Style(30, 150, 40);
    ellipsis.overflow = TextOverflow::Ellipsis;
    TextStyle effects = Style(36, 200);
    effects.outlineWidth = 2;
    effects.shadow = true;
    effects.horizontal = HorizontalAlign::Centre;
    // The cases differ in what could be mixed up in the kept runs: the same digits at two sizes,
    // the same text with and without Chinese rules or best fit, markup, sprites and several kinds
    // of line break.
    std::vector<Case> cases{
        {"1234", Style(36)},
        {"1234", Style(60, 200, 80)},
        {"<b>-17</b>", Style(48, 120)},
        {"Gold <sprite name=coin size=30> <color=#ffd700>1250</color>", Style(40, 400)},
        {"<sprite name=lock> x3\nnext line\r\nand\u2028more", Style(32, 300)},
        {kEnglish, Style(40, 420)},
        {kChinese, chinese},
        {"Gold 金币 250 骰子! Roll <size=150%>big</size>", Style(32, 180)},
        {kEnglish, fit},
        {"Supercalifragilisticexpialidocious", ellipsis},
        {"1234 gold", effects},
    };
    std::vector<std::string> regular{kLatinFont, kChineseFont, kFallbackFont};
    std::vector<std::string> bold{kLatinBoldFont};
    for (const Case& c : cases) {
        // A new library for each case, so the expected layout comes from one that has shaped
        // nothing before.
        FontLibrary fresh(512);
        TextStyle style = c.style;
        // A family's face ids count only in the library that made them, so the style needs the new
        // library's family. Files and order are the same as in the fixture.
        style.font = fresh.MakeFamily("body", regular, bold);
        std::string expected = Described(LayoutText(fresh, c.text, style));
        glm::vec2 preferred = PreferredTextSize(fresh, c.text, style);
        // Warm the shared library with every case, then this one twice over.
        for (const Case& other : cases) LayoutText(Library(), other.text, other.style);
        // The second pass lays out a text that the first has just laid out, so a result altered by
        // its own reuse would show.
        for (int again = 0; again < 2; ++again) {
            EXPECT_EQ(Described(LayoutText(Library(), c.text, c.style)), expected) << c.text;
            EXPECT_EQ(PreferredTextSize(Library(), c.text, c.style), preferred) << c.text;
        }
    }
}

// Text on one line needs only the breaks a newline forces; they must be the ones the full rules find.
TEST_F(TextLayoutTest, HardBreaksAreThoseOfTheFullRules) {
    // Besides \n and \r\n the texts use the other characters that force a break in Unicode: a lone
    // \r, U+2028, U+2029, vertical tab, form feed and U+0085. The empty text is included.
    for (std::string text :
         {"", "1234", "a\nb", "a\r\nb\r", "\n\n", "x\u2028y\u2029z\x0Bw\x0C\u0085end", "骰子\n", "two words\n\tthen"}) {
        std::vector<LineBreak> expected;
        // The reference is the full result with its optional breaks removed. The break at the end
        // of the text is kept even if it is not hard, because it closes the last line.
        for (const LineBreak& b : FindLineBreaks(text))
            if (b.hard || b.offset == text.size()) expected.push_back(b);
        std::vector<LineBreak> hard = FindHardLineBreaks(text);
        ASSERT_EQ(hard.size(), expected.size()) << text;
        for (std::size_t i = 0; i < hard.size(); ++i) {
            EXPECT_EQ(hard[i].offset, expected[i].offset) << text;
            EXPECT_EQ(hard[i].hard, expected[i].hard) << text;
        }
    }
    // \r\n is one grapheme, so there is no boundary at 2: a is 0 to 1, \r\n is 1 to 3, b is 3 to 4
    // and the last \r is 4 to 5.
    EXPECT_EQ(FindGraphemeBoundaries("a\r\nb\r"), (std::vector<std::size_t>{0, 1, 3, 4, 5}));
}

TEST_F(TextLayoutTest, MissingFontFileIsAnError) {
    FontLibrary library;
    EXPECT_THROW(library.LoadFace("/nonexistent/font.ttf"), std::runtime_error);
    // Bytes that are not a font must be refused as a missing file is, with an exception and not
    // with an id that cannot be used.
    EXPECT_THROW(library.LoadFace(std::vector<std::uint8_t>{1, 2, 3}, "junk"), std::runtime_error);
    // Loading a path again gives the face already open, so callers may ask for it repeatedly.
    EXPECT_EQ(library.LoadFace(kLatinFont), library.LoadFace(kLatinFont));
}

}  // namespace
}  // namespace plat::test

namespace plat::test {
namespace {

// Tag soup and damaged bytes in every mode: layout must neither throw nor lose track of the text.
TEST_F(TextLayoutTest, AnyInputLaysOut) {
    // Tags may come unclosed, closed twice or cut apart. Among the rest are a byte that UTF-8
    // never uses, a three-byte character without its last byte, a combining accent, a zero-width
    // space and U+FFFC.
    const std::vector<std::string> pieces = {"<b>",         "</b>",     "<color=red>", "</color>",
                                             "<size=200%>", "<size=5>", "</size>",     "<sprite name=x>",
                                             "<",           ">",        "=",           " ",
                                             "\n",          "\r\n",     "\t",          "骰",
                                             "。",          "（",       "e\xCC\x81",   "\xF0\x9F\x8E\xB2",
                                             "\xFF",        "\xE4\xBD", "word",        "\u3000",
                                             "\u200B",      "ㆍ",       "…",           "\xEF\xBF\xBC"};
    // A fixed seed gives the same texts on the next run, so a failing round can be repeated. The
    // multiplication wraps at 32 bits, which is well defined for unsigned numbers.
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after a few steps, so they are dropped before
        // the remainders are taken.
        return seed >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        std::string text;
        // From 0 to 39 pieces: now and then the text is empty, which must lay out as well.
        int count = static_cast<int>(next() % 40);
        for (int i = 0; i < count; ++i) text += pieces[next() % pieces.size()];
        // Sizes run from 8 to 67, widths from 0 to 399 and heights from 0 to 199, so boxes too
        // small for a single character occur, and also boxes without a limit.
        TextStyle style = Style(static_cast<float>(8 + next() % 60), static_cast<float>(next() % 400),
                                static_cast<float>(next() % 200));
        // The casts rely on three overflow modes and four alignments numbered from 0. A new mode
        // is not tried until the divisor grows with it.
        style.overflow = static_cast<TextOverflow>(next() % 3);
        style.horizontal = static_cast<HorizontalAlign>(next() % 4);
        style.wrap = next() % 4 != 0;
        style.bestFit = next() % 4 == 0;
        style.richText = next() % 5 != 0;
        style.outlineWidth = next() % 3 == 0 ? 2.0f : 0.0f;
        TextLayout layout;
        ASSERT_NO_THROW(layout = LayoutText(Library(), text, style)) << text;
        // Whatever the input, there is one page entry for each six vertices, so the two lists can
        // be walked together.
        EXPECT_EQ(layout.vertices.size(), layout.quadPages.size() * 6);
        // Boxes are byte ranges of the shown text. An offset past its end would make a caret or a
        // hit test read outside it.
        for (const CharacterBox& c : layout.characters) {
            EXPECT_LE(c.start, c.end);
            EXPECT_LE(c.end, layout.text.size());
        }
        // The number of pages is read after the layout, since the layout itself may have added
        // one.
        for (int page : layout.quadPages) EXPECT_LT(page, static_cast<int>(Library().Atlas().Pages().size()));
        ASSERT_NO_THROW(PreferredTextSize(Library(), text, style));
    }
}

}  // namespace
}  // namespace plat::test
