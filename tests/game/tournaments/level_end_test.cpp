// Settling a tournament run at a leg's end: the leg's price from its outcome, what the next leg carries over, the
// last leg's time and quest, a loss that ends the run, and the weekly score a new best of the day moves.
#include <gtest/gtest.h>

#include "game/player/player.h"
#include "game/tournaments/screens/tournament_level_end.h"
#include "tests/game/tournaments/tournament_fixture.h"

namespace Harrowdel {
namespace {

constexpr int kStartHealth = 100;
constexpr std::int64_t kNow = 1799236800000;

class LevelEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        feature->defaultScoring.levelClearScore.number = 500;
        tournament->scoring.unscathedScore = OverridingInt(true, 200);
        tournament->scoring.healthScoreMax = OverridingInt(true, 1000);
    }
    // A run with `cleared` legs behind it and the next one open.
    void Run(int cleared, int currentScore, int highscore) {
        TournamentProgress& run = player.tournamentProgress;
        run.TournamentName = "Daily";
        run.TournamentId = "run-1";
        run.Period = 4;
        run.Start(3, 0);
        for (int leg = 0; leg < cleared; ++leg) {
            run.StartLevel(true, 5, kStartHealth);
            run.CurrentEvidence().SetLevelCleared(true);
        }
        run.StartLevel(true, 5, kStartHealth);
        run.CurrentScore = currentScore;
        run.Highscore = highscore;
    }
    TournamentLegEnd Settle(bool win, int endHealth) {
        return SettleTournamentLeg(player, win, endHealth, kStartHealth, 2, {4, 0, 1}, *counter, *tournament, kNow);
    }

    plat::Ref<TournamentFeature> feature = plat::New<TournamentFeature>();
    plat::Ref<Tournament> tournament = testing::MakeTournament(3600);
    plat::Ref<TournamentScoreCounter> counter =
        plat::New<TournamentScoreCounter>(plat::Ref<ITournamentFeature>(feature));
    Player player;
};

TEST_F(LevelEndTest, AWinPricesTheLegAndCarriesTheRunOver) {
    ASSERT_EQ(tournament->Size(), 3);
    struct Case {
        int cleared;
        int endHealth;
        bool unscathed;
        bool lastLeg;
    };
    const Case cases[] = {
        {0, kStartHealth, true, false},
        {0, kStartHealth - 1, false, false},
        {2, 40, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cleared " << c.cleared << ", health " << c.endHealth);
        player = Player();
        Run(c.cleared, 300, 0);
        const TournamentLegEnd leg = Settle(true, c.endHealth);
        const TournamentProgress& run = player.tournamentProgress;
        EXPECT_TRUE(leg.evidence.LevelCleared());
        EXPECT_EQ(leg.evidence.Unscathed(), c.unscathed);
        EXPECT_EQ(leg.legScore, counter->Count(&leg.evidence, *tournament));
        EXPECT_GE(leg.legScore, 500 + (c.unscathed ? 200 : 0));
        EXPECT_EQ(leg.newTotal, 300 + leg.legScore);
        EXPECT_EQ(run.CurrentScore, leg.newTotal);
        EXPECT_EQ(leg.progress, c.cleared + 1);
        EXPECT_EQ(run.Progress(), c.cleared + 1) << "the run goes on";
        EXPECT_EQ(run.Damage, kStartHealth - c.endHealth);
        EXPECT_EQ(run.Locks, 2);
        EXPECT_EQ(run.Charges, (std::vector<int>{4, 0, 1}));
        EXPECT_EQ(leg.runQuest, c.lastLeg) << "only the last leg finishes the run";
        EXPECT_EQ(run.LastPlayed, c.lastLeg ? kNow : 0);
        EXPECT_TRUE(leg.highscore) << "any total beats a stored best of 0";
        EXPECT_FALSE(leg.newHighscore) << "a first best is no new personal best";
        EXPECT_EQ(player.spanningTournament.SingleName, std::optional<std::string>("Daily"));
        EXPECT_EQ(player.spanningTournament.SinglePeriod, 4);
    }
}

TEST_F(LevelEndTest, ALossEndsTheRunAndKeepsABetterTotalAsItsBest) {
    struct Case {
        int currentScore;
        int highscore;
        bool highscoreExpected;
        int bestAfter;
    };
    // A loss prices no clear and no health: the kills of this leg are all it adds, here none.
    const Case cases[] = {
        {0, 0, false, 0},
        {800, 500, true, 800},
        {300, 900, false, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "total " << c.currentScore << " over best " << c.highscore);
        player = Player();
        Run(1, c.currentScore, c.highscore);
        const int attempts = player.tournamentProgress.Attempts;
        const TournamentLegEnd leg = Settle(false, 0);
        EXPECT_EQ(leg.legScore, 0);
        EXPECT_EQ(leg.highscore, c.highscoreExpected);
        EXPECT_EQ(leg.newHighscore, c.highscoreExpected);
        EXPECT_TRUE(leg.runQuest);
        const TournamentProgress& run = player.tournamentProgress;
        EXPECT_FALSE(run.Started()) << "the run is over";
        EXPECT_EQ(run.Attempts, attempts + 1);
        EXPECT_EQ(run.Highscore, c.bestAfter);
        EXPECT_EQ(run.TournamentId, std::optional<std::string>("run-1")) << "the next run keeps the board";
    }
}

TEST_F(LevelEndTest, ANewBestMovesTheWeekByWhatTheDayGained) {
    // The week had 1000 with the day's best of 300 in it: the day's new total replaces those 300.
    Run(1, 0, 300);
    player.spanningTournament.Score = 1000;
    TournamentLegEnd leg = Settle(true, 40);
    ASSERT_TRUE(leg.highscore);
    EXPECT_EQ(leg.bestBefore, 300);
    EXPECT_EQ(leg.weeklyScore, 1000 + leg.newTotal - 300);
    EXPECT_EQ(player.spanningTournament.Score, leg.weeklyScore);

    // A week that holds less than the day's old best (a new week) takes the day's new total.
    player = Player();
    Run(0, 0, 300);
    player.spanningTournament.Score = 0;
    leg = Settle(true, 40);
    EXPECT_EQ(leg.weeklyScore, leg.newTotal);

    // No new best leaves the week alone.
    player = Player();
    Run(0, 0, 100000);
    player.spanningTournament.Score = 1234;
    leg = Settle(true, 40);
    EXPECT_FALSE(leg.highscore);
    EXPECT_EQ(leg.weeklyScore, 1234);
}

}  // namespace
}  // namespace Harrowdel
