// Pricing a level from its evidence under the tournament's rules over the defaults, the score text, and the friends
// leaderboard's order.
#include <gtest/gtest.h>

#include "game/tournaments/service/friends_leaderboard.h"
#include "game/tournaments/tournament_score_counter.h"
#include "game/tournaments/widgets/tournament_widgets.h"

namespace Harrowdel {
namespace {

// Prices kills, overkill, health and whole levels from hand-made evidence, then checks score
// formatting and the order of a friends board. The fixture keeps two rule sets, the feature's
// defaults and the tournament's own; the counter holds the feature, while the tournament is passed
// in with each pricing call. Tests change either set between calls and expect the next call to see
// it, so prices must not be cached. The last two tests stand alone, without the fixture.
class ScoringTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An entry ties an asset path to an id and a score. Kills are priced by the file's bare
        // name, "bat", while evidence carries the id, "b1", which FindOccupant turns into that
        // name.
        feature->defaultScoring.monsterScores.list.push_back(MonsterScore("monsters/goblin.asset", "g1", 40));
        tournament->scoring.monsterScores.list.push_back(MonsterScore("monsters/bat.asset", "b1", 100));
        tournament->scoring.recipesScores.list.push_back(RecipeScore("recipes/stew.asset", "r1", 70));
        tournament->scoring.ofAKinds.list.push_back(CountScore(4, 30));
    }
    ScoreEvidence Evidence(int level, const std::vector<std::pair<ScoreEventType, std::string>>& events) {
        ScoreEvidence evidence(level);
        for (const auto& [type, id] : events) evidence.Add(type, id);
        return evidence;
    }

    plat::Ref<TournamentFeature> feature = plat::New<TournamentFeature>();
    plat::Ref<Tournament> tournament = plat::New<Tournament>();
    // Must stay below feature: members are initialised in the order they are declared, and the
    // counter is built from that reference.
    plat::Ref<TournamentScoreCounter> counter =
        plat::New<TournamentScoreCounter>(plat::Ref<ITournamentFeature>(feature));
};

TEST_F(ScoringTest, KillsAreScaledByDifficultyAndProgressAndFallBackToTheDefaults) {
    ScoreEvidence third = Evidence(3, {});
    EXPECT_EQ(counter->GetKillScore("bat", third, *tournament), 100) << "no progress flag: a multiplier of 1";
    tournament->scoring.progressMultiplier = OverridingFloat(true, 0.5f);
    counter->SetMultiplier(1.5f);
    // Level 3 with a setting of 0.5 gives a factor of 1.5. The counter's own multiplier, also 1.5
    // here, is applied separately in the kill score.
    EXPECT_FLOAT_EQ(counter->GetProgressMultiplier(third, *tournament), 1.5f);
    EXPECT_EQ(counter->GetKillScore("bat", third, *tournament), 225) << "ceil(1.5 x (1.5 x 100))";

    // Both factors go back to 1, so the checks below compare plain listed or default scores.
    counter->SetMultiplier(1.0f);
    tournament->scoring.progressMultiplier = OverridingFloat();
    EXPECT_EQ(counter->GetKillScore("troll", third, *tournament), 0) << "unlisted, no default kill score";
    feature->defaultScoring.defaultKillScore = OverridingInt(true, 15);
    EXPECT_EQ(counter->GetKillScore("troll", third, *tournament), 15);
    tournament->scoring.defaultKillScore = OverridingInt(true, 25);
    EXPECT_EQ(counter->GetKillScore("troll", third, *tournament), 25) << "the tournament's own first";
    EXPECT_EQ(counter->GetKillScore("goblin", third, *tournament), 40) << "listed in the defaults only";
    EXPECT_EQ(counter->FindOccupant("b1", *tournament), "bat");
    EXPECT_EQ(counter->FindOccupant("zz", *tournament), TournamentScoring::DefaultOccupant);
}

TEST_F(ScoringTest, TheMultiplierEarnsOverkillUntilDamageBreaksIt) {
    tournament->scoring.maxMultiplier = OverridingInt(true, 3);
    tournament->scoring.monsterScores.list.push_back(MonsterScore("monsters/rat.asset", "k", 10));
    using T = ScoreEventType;
    // With a cap of 3, the first kill counts at x1 and raises the multiplier to 2, the second at
    // x2 earns 10 extra, the damage drops it to 1, and the last kill earns nothing extra but
    // leaves it at 2.
    ScoreEvidence evidence = Evidence(1, {{T::Kill, "k"}, {T::Kill, "k"}, {T::Damage, "5"}, {T::Kill, "k"}});
    EXPECT_EQ(counter->GetOverkillScore(evidence, *tournament), 10);
    EXPECT_EQ(counter->GetKillMultiplier(evidence, *tournament), 2);
    tournament->scoring.maxMultiplier = OverridingInt(true, 0);
    EXPECT_EQ(counter->GetOverkillScore(evidence, *tournament), 0) << "a maximum of 0 acts as 1";
}

TEST_F(ScoringTest, ALevelsScoreAddsItsPartsAndBonuses) {
    using T = ScoreEventType;
    tournament->scoring.healthScoreMax = OverridingInt(true, 1000);
    feature->defaultScoring.levelClearScore.number = 500;  // the defaults lend their value whatever their flag
    tournament->scoring.unscathedScore = OverridingInt(true, 200);
    tournament->scoring.maxMultiplier = OverridingInt(true, 3);
    // The item g1 is priced like a kill of the goblin in the defaults, 40, and the combo "4"
    // matches the count of 4 worth 30. The combo "x" is not a number and adds nothing.
    ScoreEvidence evidence =
        Evidence(1, {{T::Kill, "b1"}, {T::Item, "g1"}, {T::Recipe, "r1"}, {T::Combo, "4"}, {T::Combo, "x"}});
    evidence.SetHealth(40);
    evidence.SetMaxHealth(100);
    evidence.SetLevelCleared(true);
    // 40 of 100 health earns that share of the 1000 maximum.
    EXPECT_EQ(counter->GetHealthScore(evidence, *tournament), 400);
    EXPECT_EQ(counter->GetLevelClearScore(evidence, *tournament), 500);
    EXPECT_EQ(counter->GetUnscathedScore(evidence, *tournament), 0);
    // 100 + 40 kills, 70 recipe, 30 combo, overkill 40 (the second kill at x2), 400 health, 500 clear.
    EXPECT_EQ(counter->Count(&evidence, *tournament), 1180);
    EXPECT_EQ(counter->Count(nullptr, *tournament), 0);
    evidence.SetMaxHealth(0);
    EXPECT_EQ(counter->GetHealthScore(evidence, *tournament), 0) << "no maximum health, no share of it";
}

TEST(TournamentUtil, ScoresAreWrittenInGroupsOfThree) {
    struct Case {
        int score;
        const char* text;
    };
    for (Case c : {Case{0, "0"}, Case{-5, "0"}, Case{999, "999"}, Case{1000, "1 000"}, Case{5000, "5 000"},
                   Case{1001000, "1 001 000"}, Case{1000000000, "1 000 000 000"}, Case{2147483647, "2 147 483 647"}}) {
        EXPECT_EQ(TournamentUtil::FormatScore(c.score), c.text);
        // Negative scores are written as 0, so reading the text back cannot return -5; the round
        // trip is checked for scores above zero.
        if (c.score > 0) EXPECT_EQ(TournamentUtil::ParseScoreString(c.text), c.score);
    }
    EXPECT_EQ(TournamentUtil::ParseScoreString(""), 0);
    EXPECT_EQ(TournamentUtil::ParseScoreString("abc"), 0);
}

TEST(FriendsLeaderboard, SortingOrdersByScoreAndNumbersThePositions) {
    FriendsLeaderboardData board("Weekly", 2, plat::DateTime{});
    // Positions start at 0 and the entries go in unsorted with the player's own last. Its index of
    // 2 before sorting and 1 after shows that the index follows the entry.
    for (auto [score, own] : {std::pair{100, false}, {300, false}, {200, true}})
        board.AddEntry(RankProfilePair(std::make_shared<Rank>("p" + std::to_string(score), score, 0), nullptr, own));
    EXPECT_EQ(board.LocalPlayerIndex(), 2);
    board.Sort();
    std::vector<int> scores, positions;
    for (const RankProfilePair& entry : board.Entries()) {
        scores.push_back(entry.rank->Score());
        positions.push_back(entry.rank->Position());
    }
    EXPECT_EQ(scores, (std::vector<int>{300, 200, 100}));
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(board.LocalPlayerIndex(), 1);
    FriendsLeaderboardData copy(board);
    copy.RemoveLocalPlayer();
    EXPECT_EQ(copy.Entries().size(), 2u);
    EXPECT_EQ(board.Entries().size(), 3u) << "the copy has entries of its own";
    EXPECT_EQ(copy.Entries()[0].rank, board.Entries()[0].rank) << "and shares their ranks";
}

}  // namespace
}  // namespace Harrowdel
