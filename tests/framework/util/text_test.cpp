/*
 * Checks the text helpers by feeding them short literals and comparing whole results, with no
 * shared fixture. Text travels as UTF-8 in std::string, while lengths and chunk sizes count UTF-16
 * units, so byte counts and expected numbers differ for the escaped literals. Unusable arguments
 * throw, whereas numbers that cannot be read give a fallback value. The URL, pagination and
 * natural-order tests fix parsing and ordering rules through their edge cases.
 */
#include <gtest/gtest.h>

#include "framework/util/text.h"

namespace kestrel::util {
namespace {

TEST(Text, LengthsAndReversalCountUtf16Units) {
    // The three characters take 1, 2 and 3 bytes in UTF-8, six in all, but one UTF-16 unit each.
    EXPECT_EQ(Utf16Length("a\u00e9\u4e2d"), 3u);
    // A code point above U+FFFF needs a surrogate pair, hence two units for one visible character.
    EXPECT_EQ(Utf16Length("\U0001F600"), 2u);
    EXPECT_EQ(Strings::Reverse("abc"), "cba");
    EXPECT_EQ(Strings::Reverse("\u4e2d\u6587"), "\u6587\u4e2d");
    // A reversed pair is two lone surrogates that survive the round trip.
    EXPECT_EQ(Strings::Reverse(Strings::Reverse("x\U0001F600y")), "x\U0001F600y");
    EXPECT_EQ(Strings::RemoveAllSurrogates("a\U0001F600b\u4e2d"), "ab\u4e2d");
    EXPECT_EQ(ToUtf8(ToUtf16("\u00e9\U0001F600")), "\u00e9\U0001F600");
}

TEST(Text, WhiteSpaceAndChunks) {
    // The ideographic space U+3000 and the no-break space U+00A0 count as white space too, so a
    // bytewise ASCII test would not be enough.
    EXPECT_EQ(RemoveWhitespace(" a\tb\u3000c\u00a0"), "abc");
    EXPECT_EQ(SplitBy("abcdefg", 3), (std::vector<std::string>{"abc", "def", "g"}));
    // The chunk size is in UTF-16 units: two of these characters fill a chunk although they are
    // six bytes long.
    EXPECT_EQ(SplitBy("\u4e2d\u6587\u5b57", 2), (std::vector<std::string>{"\u4e2d\u6587", "\u5b57"}));
    EXPECT_THROW(SplitBy("", 3), std::invalid_argument);
    EXPECT_THROW(SplitBy("abc", 0), std::invalid_argument);
    std::u16string sb;
    // Pairs are read low byte first: 0x41 0x00 gives U+0041 and 0x2d 0x4e gives U+4E2D. The fifth
    // byte has no partner and causes the throw, but the two units already appended stay in the
    // output.
    const std::uint8_t bytes[] = {0x41, 0x00, 0x2d, 0x4e, 0x42};
    EXPECT_THROW(AppendBytes(sb, bytes), std::invalid_argument);
    EXPECT_EQ(sb, u"A\u4e2d");
    EXPECT_TRUE(StartsWith_Fast("abc", ""));
    EXPECT_FALSE(StartsWith_Fast("ab", "abc"));
    EXPECT_TRUE(EndsWith_Fast("abc", "bc"));
}

// Folding maps each code point to one, beyond ASCII too, and leaves caseless ones alone.
TEST(Text, FoldsCasePerCodePoint) {
    EXPECT_EQ(FoldCase(U'A'), U'a');
    EXPECT_EQ(FoldCase(U'\u0416'), U'\u0436');          // Cyrillic Zhe
    EXPECT_EQ(FoldCase(U'\u03a3'), U'\u03c3');          // Greek Sigma
    EXPECT_EQ(FoldCase(U'\U00010400'), U'\U00010428');  // Deseret, outside the first plane
    EXPECT_EQ(FoldCase(U'\u4e2d'), U'\u4e2d');
    EXPECT_EQ(FoldCase(U'*'), U'*');
}

TEST(Strings, JoinsAndParts) {
    EXPECT_EQ(Strings::Join(std::vector<std::string>{}), "");
    EXPECT_EQ(Strings::Join(std::vector<std::string>{"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(Strings::JoinWith("-", "a", std::string("b")), "a-b");
    EXPECT_EQ(Strings::JoinObjects(std::vector{1, 2}, "+"), "1+2");
    // Pairs are applied in order, each to the result of the one before: "a-b" becomes "b-b", then
    // "c-c".
    EXPECT_EQ(Strings::Replace("a-b", std::vector<std::pair<std::string, std::string>>{{"a", "b"}, {"b", "c"}}), "c-c");
    // Two missing strings are unequal here, unlike two empty std::optional values under ==.
    EXPECT_FALSE(Strings::Equals(std::nullopt, std::nullopt));
    EXPECT_FALSE(Strings::Equals(std::nullopt, "a"));
    EXPECT_FALSE(Strings::Equals("a", std::nullopt));
    EXPECT_TRUE(Strings::Equals("a", "a"));
    EXPECT_FALSE(Strings::StartsWith(std::nullopt, ""));
    EXPECT_TRUE(Strings::EndsWith("abc", "bc"));
    EXPECT_EQ(Strings::Value(" 3 / 10 "), 3);
    EXPECT_EQ(Strings::Max(" 3 / 10 "), 10);
    EXPECT_EQ(Strings::Value("x/10"), INT_MIN);
    EXPECT_EQ(Strings::Max("3/x"), INT_MAX);
    // An unreadable maximum falls back to INT_MAX, but a text with no slash has no second part to
    // read and throws.
    EXPECT_THROW(Strings::Max("3"), std::out_of_range);
    EXPECT_EQ(Strings::GetType("12"), Strings::ValueKind::Integer);
    EXPECT_EQ(Strings::GetType("1.5"), Strings::ValueKind::Float);
    EXPECT_EQ(Strings::GetType("abc"), Strings::ValueKind::Text);
    EXPECT_EQ(std::get<float>(Strings::Convert("1.5")), 1.5f);
    // Matches do not overlap: they are found at 0 and 2, where counting overlaps would give 3.
    EXPECT_EQ(Strings::CountInstances("aaaa", "aa"), 2);
    EXPECT_THROW(Strings::CountInstances("a", ""), std::invalid_argument);
    EXPECT_EQ(Strings::UppercaseFirst("\u00e9t\u00e9"), "\u00c9t\u00e9");
    EXPECT_EQ(Strings::LowerCaseFirst("Hello"), "hello");
    EXPECT_EQ(Strings::UppercaseFirst(""), "");
    EXPECT_EQ(Strings::SeparateCamelCase("HelloWorld"), (std::vector<std::string>{"Hello", "World"}));
    EXPECT_EQ(Strings::SeparateCamelCase(""), std::vector<std::string>{""});
}

TEST(Url, QueryArguments) {
    using Args = std::unordered_map<std::string, std::string>;
    EXPECT_EQ(Url::ParseArguments("app://open?x=1&y=&z"), (Args{{"x", "1"}, {"y", ""}, {"z", ""}}));
    // With no question mark, what follows "://" is read as the query.
    EXPECT_EQ(Url::ParseArguments("app://x=1"), (Args{{"x", "1"}}));
    // A pair with a second equals sign keeps its key and gets an empty value.
    EXPECT_EQ(Url::ParseArguments("a=b=c"), (Args{{"a", ""}}));
    EXPECT_EQ(Url::ParseArguments("?k=1&k=2"), (Args{{"k", "2"}}));
}

TEST(TextPagination, BreaksAtWordsOutsideTags) {
    // The -5 is a marker that shows whether a call wrote the next start.
    int pageLength = 0, nextPageStart = -5;
    // Five characters would end inside "bbb", so the page goes back to the space at index 3; the
    // next page starts at 4, past that space.
    EXPECT_TRUE(TextPagination::CheckPagination("aaa bbb ccc", 0, true, 5, pageLength, nextPageStart));
    EXPECT_EQ(pageLength, 3);
    EXPECT_EQ(nextPageStart, 4);
    nextPageStart = -5;
    EXPECT_FALSE(TextPagination::CheckPagination("aaa", 0, true, 5, pageLength, nextPageStart));
    EXPECT_EQ(pageLength, 3);
    EXPECT_EQ(nextPageStart, -5);
    EXPECT_EQ(TextPagination::CountNonTagCharacters("<b>ab</b>c"), 3);
    // An opening tag that is not closed counts as plain text, so all five characters are counted.
    EXPECT_EQ(TextPagination::CountNonTagCharacters("<u>ab"), 5);
}

TEST(NaturalComparer, OrdersEmbeddedNumbers) {
    NaturalComparer compare;
    // Digit runs compare as numbers, 2 before 10; character by character, '1' would put "item10"
    // first.
    EXPECT_LT(compare.Compare("item2", "item10"), 0);
    EXPECT_GT(compare.Compare("item10", "item2"), 0);
    EXPECT_EQ(compare.Compare("a 1", "a1"), 0);
    // A text that runs out first sorts after the longer one, the reverse of std::string order.
    EXPECT_GT(compare.Compare("a", "a1"), 0);
    std::vector<std::string> names{"b", "item10", "item2"};
    std::ranges::sort(names, [&](const auto& x, const auto& y) { return compare.Compare(x, y) < 0; });
    EXPECT_EQ(names, (std::vector<std::string>{"b", "item2", "item10"}));
}

}  // namespace
}  // namespace kestrel::util
