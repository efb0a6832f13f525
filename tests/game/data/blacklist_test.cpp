#include <gtest/gtest.h>

#include "game/data/blacklist_feature.h"

namespace {

using Harrowdel::BlacklistFeature;

TEST(BlacklistTest, MasksTheLongestWord) {
    struct Case {
        std::vector<std::string> words;
        std::string name;
        std::string masked;
    } cases[] = {
        {{"bad", "badword"}, "MyBadWord", "My*******"},
        {{"bad", "dab"}, "dabbad", "dab***"},
        {{"badword"}, "bad word", "*******"},
        {{"bad"}, "bad bad", "*** ***"},
        {{"bad"}, "BAD", "***"},
        {{""}, "anything", "anything"},
        {{"bad"}, "good name", "good name"},
        {{"bad"}, "", ""},
        // Case folding beyond ASCII, and asterisks counted in UTF-16 units.
        {{"злой"}, "ЗЛОЙ кот", "**** кот"},
        {{"管理员"}, "我是管理员", "我是***"},
        {{"\U0001F600x"}, "a\U0001F600X", "a***"},
        // White space beyond ASCII is removed too.
        {{"badword"}, "bad\u3000word", "*******"},
    };
    for (auto& c : cases) EXPECT_EQ(BlacklistFeature::Censor(c.name, c.words), c.masked) << c.name;
}

// A listed word of asterisks used to be found again in its own mask for ever; the search now resumes after it.
TEST(BlacklistTest, AWordOfAsterisksEnds) {
    EXPECT_EQ(BlacklistFeature::Censor("a**b**", {"**"}), "a**b**");
    EXPECT_EQ(BlacklistFeature::Censor("aaaa", {"aa"}), "****");
}

TEST(BlacklistTest, ThisEditionReadsTheChinaList) {
    auto record = plat::New<BlacklistFeature>();
    record->blacklistedNamesGlobal = {"global"};
    record->blacklistedNamesChina = {"china"};
    EXPECT_EQ(record->CensorBlacklistedWords("global china"), "global *****");
}

}  // namespace
