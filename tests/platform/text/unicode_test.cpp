#include <gtest/gtest.h>

#include "platform/text/unicode.h"

namespace plat {
namespace {

TEST(Unicode, Utf16LengthCountsSurrogatePairsAsTwo) {
    struct Case {
        std::string text;
        std::size_t units;
    };
    const Case cases[] = {
        {"", 0},
        {"Harrowdel", 9},
        {"骰子游戏", 4},
        {"Привет", 6},
        {"\xF0\x9F\x8E\xB2", 2},  // a die emoji, outside the basic plane
        {"e\xCC\x81", 2},         // e and a combining acute accent
        {"a\xFF"
         "b",
         3},              // a stray byte counts as one replacement character
        {"\xE4\xBD", 2},  // a cut-off sequence: each byte is replaced
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16Length(c.text), c.units) << c.text;
}

TEST(Unicode, ConversionRoundTripsAndReplacesDamage) {
    const std::string text = "Dice 骰子 \xF0\x9F\x8E\xB2 Кости";
    std::u16string u16 = Utf8ToUtf16(text);
    EXPECT_EQ(u16.size(), Utf16Length(text));
    EXPECT_EQ(Utf16ToUtf8(u16), text);
    EXPECT_EQ(Utf8ToUtf16("a\xC0\xAF"), u"a\uFFFD\uFFFD");  // an overlong '/' is not accepted
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

TEST(Unicode, CaseMappingKnowsCyrillicAndAccents) {
    EXPECT_EQ(ToUpper("привет, путник"), "ПРИВЕТ, ПУТНИК");
    EXPECT_EQ(ToLower("ÉCOLE ÄRGER ЁЖ"), "école ärger ёж");
    EXPECT_EQ(ToUpper("straße"), "STRASSE");
    EXPECT_EQ(ToUpper("骰子 dice"), "骰子 DICE");
}

TEST(Unicode, WhiteSpaceIncludesIdeographicSpace) {
    for (char32_t c : {U' ', U'\t', U'\n', U'\u00A0', U'\u2003', U'\u3000'}) EXPECT_TRUE(IsWhiteSpace(c)) << int(c);
    for (char32_t c : {U'a', U'骰', U'\u200B', U'_'}) EXPECT_FALSE(IsWhiteSpace(c)) << int(c);
    EXPECT_TRUE(IsBlank(" \u3000\t"));
    EXPECT_FALSE(IsBlank(" \u3000x"));
}

TEST(Unicode, TruncationNeverSplitsAGrapheme) {
    const std::string die = "\xF0\x9F\x8E\xB2";
    const std::string accented = "e\xCC\x81";
    EXPECT_EQ(TruncateUtf16("ab" + die, 3), "ab");  // the pair would be cut in half
    EXPECT_EQ(TruncateUtf16("ab" + die, 4), "ab" + die);
    EXPECT_EQ(TruncateUtf16(accented + "x", 1), "");  // the accent stays with its letter
    EXPECT_EQ(TruncateUtf16("骰子游戏", 2), "骰子");
    EXPECT_EQ(TruncateUtf16("short", 50), "short");

    EXPECT_EQ(GraphemeCount(accented + die + "骰"), 3u);
    EXPECT_EQ(TruncateGraphemes(accented + die + "骰", 2), accented + die);
    EXPECT_EQ(TruncateGraphemes("abc", 0), "");
}

}  // namespace
}  // namespace plat
