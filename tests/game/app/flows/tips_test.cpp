/*
 * Checks how a tips record picks the key to show and how the loading screen turns a tip's text
 * into what is drawn. The record cases build their data through MakeTips, then set progress
 * ranges, level settings or tutorial lists by hand before asking for keys. The short form of
 * GetTip indexes the whole key list, while the long form takes a progress, a level and a caller's
 * list of seen keys, which it updates for a level's own keys. The formatting case needs no record
 * and calls FormatTip directly.
 */
#include <gtest/gtest.h>

#include "framework/util/random.h"
#include "game/app/flows/loading_screen.h"
#include "game/data/feature_records.h"
#include "platform/core/log.h"
#include "tests/support/assert_filled.h"

namespace Harrowdel {
namespace {

// A tips record whose own translations list the keys in the order given, English first.
plat::Ref<Tips> MakeTips(const std::vector<std::string>& keys) {
    auto tips = plat::New<Tips>();
    // The category's name takes the place of {0}, so Episode1 looks for keys that begin with
    // "Episode1Tip".
    tips->categoryTipPrefix = "{0}Tip";
    for (const std::string& key : keys)
        tips->translations.texts.push_back({key, {{"en", key + " text"}, {"zh", key + " 文"}}});
    return tips;
}

TEST(TipsTest, CategoriesTakeTheirOwnKeysInAuthoredOrder) {
    // "BeginnerTip" must not take the BeginnerExtra keys, and the authored order (10 before 2) is kept.
    auto tips = MakeTips({"BeginnerTip10", "BeginnerTip2", "BeginnerExtraTip1", "EndGameTip1", "Other"});
    // An upper end of -1 leaves the range open, so progress 5 falls in Beginner.
    tips->progress = {{0, -1, Tips::Category::Beginner}};
    std::vector<std::string> seen;
    // Either Beginner key may come back from a call, so the draw is repeated to give a wrong key
    // many chances to appear.
    for (int i = 0; i < 40; ++i) {
        auto key = tips->GetTip(5, -1, seen, false, false);
        ASSERT_FILLED(key);
        EXPECT_TRUE(*key == "BeginnerTip10" || *key == "BeginnerTip2") << *key;
    }
    EXPECT_EQ(tips->KeysInSharedPool(), 4);  // three of categories, one end-game
    EXPECT_TRUE(seen.empty());               // shared-pool keys are not recorded
    EXPECT_EQ(tips->GetTip(0), "BeginnerTip10");
    // The index runs over all five keys, including the one outside the shared pool: 4 is the last
    // and 5 is past the end.
    EXPECT_EQ(tips->GetTip(4), "Other");
    EXPECT_EQ(tips->GetTip(5), std::nullopt);
}

TEST(TipsTest, SpecificKeysComeInOrderAndCycleWhenOnlyThoseAreUsed) {
    auto tips = MakeTips({"AlwaysAvailableTip1"});
    Tips::LevelSettings level(7);
    level.specific = {"A", "B", "C"};
    level.onlyUseSpecific = true;
    tips->levels = {level};
    std::vector<std::string> seen = {"Z"};
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) shown.push_back(tips->GetTip(0, 7, seen, false, false).value_or("-"));
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "B", "C", "A", "B"}));
    // When the cycle restarts, the level's own three keys leave the list and A and B are added
    // again. Z is not one of them, so it stays.
    EXPECT_EQ(seen, (std::vector<std::string>{"Z", "A", "B"}));

    tips->levels[0].specific.clear();
    // AlwaysAvailableTip1 is still in the record, but onlyUseSpecific rules out falling back to
    // it.
    EXPECT_EQ(tips->GetTip(0, 7, seen, false, false), std::nullopt);
}

TEST(TipsTest, SharedPoolFollowsProgressRangesInclusively) {
    auto tips = MakeTips({"Episode1Tip1", "Episode2Tip1"});
    tips->progress = {{0, 10, Tips::Category::Episode1}, {11, -1, Tips::Category::Episode2}};
    std::vector<std::string> seen;
    EXPECT_EQ(tips->GetTip(10, -1, seen, false, false), "Episode1Tip1");
    EXPECT_EQ(tips->GetTip(11, -1, seen, false, false), "Episode2Tip1");
    EXPECT_EQ(tips->GetTip(5000, -1, seen, false, false), "Episode2Tip1");
    tips->progress = {{3, 4, Tips::Category::Episode1}};
    // Progress 2 lies just below the range 3 to 4, and no other range catches it.
    EXPECT_EQ(tips->GetTip(2, -1, seen, false, false), std::nullopt);
}

TEST(TipsTest, NoTranslationsMeansOnlyLevelKeys) {
    auto tips = MakeTips({});
    tips->progress = {{0, -1, Tips::Category::Beginner}};
    Tips::LevelSettings level(1);
    level.specific = {"Only"};
    tips->levels = {level};
    std::vector<std::string> seen;
    EXPECT_EQ(tips->GetTip(0, 1, seen, false, false), "Only");
    EXPECT_EQ(tips->GetTip(0, 1, seen, true, true), std::nullopt);
    EXPECT_EQ(tips->KeysInSharedPool(), 0);
}

TEST(TipsTest, TutorialTipsByLevelNumber) {
    auto tips = MakeTips({});
    tips->tutorialTipsEnter = {"E1", "E2", "E3", "E4", "E5"};
    tips->tutorialTipsExit = {"X1", "X2", "X3", "X4", "X5"};
    EXPECT_EQ(tips->GetTutorialTip(1, true), "E1");
    EXPECT_EQ(tips->GetTutorialTip(5, false), "X5");
    // Level numbers start at 1, so with five entries 0 and 6 are the nearest misses on either
    // side.
    EXPECT_EQ(tips->GetTutorialTip(0, true), std::nullopt);
    EXPECT_EQ(tips->GetTutorialTip(6, false), std::nullopt);
    // Each bad number is logged.
    EXPECT_EQ(plat::LoggedErrorCount(), 2);
    plat::ResetErrorCount();
}

// The loading screen's tip text: a written "\\n" breaks the line, Japanese takes a space before each bracket, and a
// face's token shows the face.
TEST(TipsTest, TheLoadingScreenBreaksLinesAndSpacesJapaneseBrackets) {
    struct Case {
        const char* tip;
        const char* language;
        const char* shown;
    };
    // In the last row the space is added even where the text already has one, hence two before the
    // second sprite. A lone trailing backslash stays as written, and a bracketed word that is no
    // face token, such as [Die], is kept.
    const Case cases[] = {
        {R"(One\nTwo)", "en", "One\nTwo"},
        {R"(a\n\nb\)", "en", "a\n\nb\\"},
        {"[Die] rolls", "en", "[Die] rolls"},
        {"[Die]\u3068[Gold]", "ja", " [Die]\u3068 [Gold]"},
        {"[Die]", "JA", " [Die]"},
        {R"([x]\ny)", "ja", " [x]\ny"},
        {"Lock dice showing [a].", "en", "Lock dice showing <sprite name=dice/face_sword>."},
        {"[l] and [s]", "ja", " <sprite name=dice/face_lightning> and  <sprite name=dice/face_star>"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatTip(c.tip, c.language), c.shown) << c.tip << " in " << c.language;
}

}  // namespace
}  // namespace Harrowdel
