// The tournament service's instances over the server's time, its blacklisting, rewards left from past tournaments,
// position estimates and leaderboard sections.
#include <gtest/gtest.h>

#include "game/tournaments/service/leaderboard_service.h"
#include "game/tournaments/service/offline_tournament_services.h"
#include "tests/game/tournaments/tournament_fixture.h"

namespace Harrowdel::testing {
namespace {

using State = TournamentState;

// Puts the service at chosen server times and checks which tournament instance it returns, in what
// state, under which names and with which rewards, then how boards turn into estimates and
// sections. The fixture's tests move the clock or edit the player, feature or blacklist in place
// and then ask the service again. Board makes leaderboards by hand, and Plus shifts a time by
// hours, fractions included. The last two tests cover the offline services and the percentile text
// without the fixture.
plat::DateTime Plus(plat::DateTime at, double hours) {
    return plat::DateTime{at.ticks + static_cast<std::int64_t>(hours * kHour), at.kind};
}

TEST_F(TournamentFixture, TheCurrentInstanceClosesBeforeItsEndAndPastPeriodsHaveEnded) {
    struct Case {
        double hours;
        State state, next;
        double changesIn;
    };
    // A closing period of an hour: 10 hours left is Active until 9 hours on; 30 minutes left is Closing.
    for (Case c : {Case{14.0, State::Active, State::Closing, 9.0}, Case{23.5, State::Closing, State::Ended, 0.5}}) {
        At(3, c.hours);
        InstancePtr instance = service->Tournament();
        ASSERT_TRUE(instance);
        EXPECT_EQ(instance->State(), c.state) << c.hours;
        EXPECT_EQ(instance->Single()->NextState(), c.next);
        EXPECT_EQ(instance->Single()->ChangesAt(), Plus(clock->now, c.changesIn));
        EXPECT_EQ(instance->Single()->Ends(), Plus(clock->now, 24.0 - c.hours));
        EXPECT_EQ(instance->Single()->Id(), "Daily-3");
        EXPECT_EQ(instance->SpanningIndex(), 3) << "Thursday";
        EXPECT_EQ(instance->Spanning()->Id(), "Weekly-0");
        EXPECT_EQ(instance->Spanning()->State(), State::Ended) << "the weekly info is always created ended";
        // Measured from the clock: on day 3 at 14:00 it is 4 x 24 - 14 = 82 hours to the next
        // Monday.
        EXPECT_EQ(instance->Spanning()->Ends(), Plus(clock->now, (7 - 3) * 24.0 - c.hours)) << "the week's end";
    }
    // An ended period reports the current time as its end and its next change, not the time it
    // really ended; PeriodDelta tells how far back it lies, 3 - 1 = 2.
    InstancePtr past = service->GetTournament("Daily", 1);
    ASSERT_TRUE(past);
    EXPECT_EQ(past->State(), State::Ended);
    EXPECT_EQ(past->Single()->NextState(), State::Ended);
    EXPECT_EQ(past->Single()->ChangesAt(), clock->now);
    EXPECT_EQ(past->Single()->Ends(), clock->now);
    EXPECT_TRUE(past->Single()->Past());
    EXPECT_EQ(past->Single()->PeriodDelta(), 2);
    // An unknown name and no name at all both give an empty result, not an exception, so callers
    // have to test for it.
    EXPECT_FALSE(service->GetTournament("Nobody", 1));
    EXPECT_FALSE(service->GetTournament(std::nullopt, 1));
}

TEST_F(TournamentFixture, PeriodsPickRotationEntriesWeekdaysAndWeeks) {
    auto rotation = feature->tournaments.list[0].Tournaments();
    At(20);
    for (int period : {0, 1, 2, 3, 4}) {
        InstancePtr instance = service->GetTournament("Daily", period);
        ASSERT_TRUE(instance);
        EXPECT_EQ(instance->Tournament(), rotation[static_cast<std::size_t>(period % 3)]) << period;
    }
    // In weeks of 7, period 15 falls in week 15 / 7 = 2, on day 15 % 7 = 1.
    InstancePtr fifteenth = service->GetTournament("Daily", 15);
    EXPECT_EQ(fifteenth->Spanning()->Period(), 2);
    EXPECT_EQ(fifteenth->SpanningIndex(), 1) << "Tuesday's settings and dice team";
    EXPECT_EQ(service->GetDicePositioner(1), service->GetDicePositioner(1)) << "one team per weekday";
    EXPECT_NE(service->GetDicePositioner(1), service->GetDicePositioner(2));

    // A span of 0 cannot be divided by: the spanning period stays 0 and the index is the whole
    // period number.
    feature->tournaments.list[0].span = 0;
    InstancePtr spanless = service->GetTournament("Daily", 15);
    EXPECT_EQ(spanless->Spanning()->Period(), 0);
    EXPECT_EQ(spanless->SpanningIndex(), 15);
}

TEST_F(TournamentFixture, APlayerOverACapOrOnTheBanListPlaysUnderTheOtherNames) {
    Player& player = Data();
    // These holdings sit exactly on the limits MakeFeature sets. The shard limit is strict, so 500
    // passes and 501 flags the player.
    player.resources = GameResources(100000, 5000);
    player.energy = 200;
    player.freeGachaRolls = 20;
    auto dice = std::make_shared<Dice>();
    dice->SetShards(500);
    player.dice.push_back(dice);
    EXPECT_FALSE(service->HasTooManyResources()) << "every holding at its cap is allowed";
    EXPECT_EQ(*service->Tournament()->Name(), "Daily");

    dice->SetShards(501);
    EXPECT_TRUE(service->HasTooManyResources()) << "one die a shard over";
    InstancePtr flagged = service->Tournament();
    EXPECT_EQ(*flagged->Name(), "DailyRestricted");
    EXPECT_EQ(*flagged->Spanning()->Name(), "WeeklyRestricted");
    EXPECT_FALSE(service->GetTournament("Daily", 0)) << "the normal name is hidden while flagged";
    EXPECT_TRUE(service->GetTournament("DailyRestricted", 0));

    // Lifts the resource flag first, so that the ban list alone decides the names that follow.
    dice->SetShards(0);
    player.Id = "banned-one";
    blacklist->blacklistedPlayers = {"banned-one"};
    EXPECT_EQ(*service->Tournament()->Name(), "DailyRestricted");
    blacklist->blacklistedPlayers.clear();
    EXPECT_EQ(*service->Tournament()->Name(), "Daily");
}

TEST_F(TournamentFixture, WithoutAnActiveDefinitionTheEarliestOfTheNextIsShown) {
    auto later = MakeFeature();
    // Two days after the first Monday, while the clock will stand at 01:00 on it, so neither
    // definition has begun. The second is copied after this line and shares the start.
    later->tournaments.list[0].tournamentTiming.startDate = Plus(FirstMonday(), 48).ticks;
    later->tournaments.list[0].tournamentName = "First";
    later->tournaments.list.push_back(later->tournaments.list[0]);
    later->tournaments.list[1].tournamentName = "Second";
    Build(later);
    At(0, 1.0);
    InstancePtr next = service->Tournament();
    ASSERT_TRUE(next);
    EXPECT_EQ(*next->Name(), "First") << "among equal starts the earlier definition";
}

TEST_F(TournamentFixture, ARewardWaitsForAPastRunWithAScoreAndTheWeeklyOnePaysItsOwnWeeksTiers) {
    // With four entries the week's first day, period 7, picks entry 7 % 4 = 3, while the week
    // number 1 would pick entry 1. With the default three both would pick entry 1, and confusing
    // them would go unseen.
    Build(MakeFeature(4));
    At(8, 12.0);  // Tuesday of week 1
    Player& player = Data();
    player.tournamentProgress.TournamentId = "bucket-8";
    player.tournamentProgress.TournamentName = "Daily";
    player.tournamentProgress.Period = 8;
    player.tournamentProgress.CurrentScore = 500;
    player.spanningTournament.Id = "week-1";
    player.spanningTournament.Name = "Weekly";
    player.spanningTournament.Period = 1;
    player.spanningTournament.Score = 500;
    player.spanningTournament.SingleName = "Daily";
    player.spanningTournament.SinglePeriod = 8;
    EXPECT_FALSE(service->SingleRewardAvailable(*service->Tournament())) << "the run of today's own period";

    At(9, 1.0);
    InstancePtr today = service->Tournament();
    EXPECT_TRUE(service->SingleRewardAvailable(*today));
    bool single = false;
    // The last argument is an output: true when the daily reward is the one found, false for the
    // weekly one.
    InstancePtr daily = service->GetRewardTournament(*today, single);
    ASSERT_TRUE(daily);
    EXPECT_TRUE(single);
    EXPECT_EQ(daily->Period(), 8);
    EXPECT_EQ(daily->State(), State::Ended);
    player.tournamentProgress.CurrentScore = 0;
    EXPECT_FALSE(service->SingleRewardAvailable(*today)) << "nothing scored, nothing to pay";
    // Claimed: the record is replaced by a fresh one, and the same reward is not offered again.
    player.tournamentProgress = TournamentProgress();
    EXPECT_FALSE(service->SingleRewardAvailable(*today));

    // Day 15 is in week 2, so the weekly record of week 1 is over. The daily record was replaced
    // above, which leaves the weekly reward as the one to find.
    At(15, 1.0);
    InstancePtr nextWeek = service->Tournament();
    EXPECT_TRUE(service->SpanningRewardAvailable(*nextWeek));
    InstancePtr weekly = service->GetRewardTournament(*nextWeek, single);
    ASSERT_TRUE(weekly);
    EXPECT_FALSE(single);
    EXPECT_EQ(weekly->Spanning()->Period(), 1);
    EXPECT_EQ(weekly->Period(), 7) << "the week's first day, not the week's index taken for a day";
    EXPECT_EQ(weekly->Tournament(), feature->tournaments.list[0].Tournaments()[3]);
    // Position 1 of 40 falls in the first tier. False asks for the weekly reward, whose diamonds
    // are 300 / 10 = 30, and true for the daily one.
    Reward reward = service->GetReward(*weekly->Tournament(), 1, 40, false);
    EXPECT_EQ(reward.Resources().Diamonds(), 30);
    EXPECT_EQ(reward.GachaRolls(), 3);
    EXPECT_EQ(service->GetReward(*weekly->Tournament(), 1, 40, true).GachaRolls(), 0) << "no rolls for a day";
}

// Lists the given score and position pairs and flags the one at ownPosition as the player's. The
// player's rank is an object of its own, not one of those listed, and the player count may exceed
// the list.
std::shared_ptr<LeaderboardData> Board(std::vector<std::pair<int, int>> listed, int ownScore, int ownPosition,
                                       int players) {
    std::vector<RankPtr> ranks;
    for (auto [score, position] : listed) {
        auto rank = std::make_shared<Rank>("p" + std::to_string(position), score, position);
        rank->SetPlayerCount(players);
        ranks.push_back(rank);
    }
    auto own = std::make_shared<Rank>("me", ownScore, ownPosition);
    own->SetPlayerCount(players);
    auto data = std::make_shared<LeaderboardData>(ranks, own);
    for (const RankPtr& rank : ranks)
        data->MutableEntries().emplace_back(rank, nullptr, rank->Position() == ownPosition);
    return data;
}

TEST_F(TournamentFixture, EstimatesAreOneAboveTheBestBeatenRank) {
    auto board = Board({{900, 1}, {800, 5}, {300, 6}, {200, 7}}, 250, 7, 40);
    struct Case {
        int score, position;
    };
    // 350 beats the 300 at position 6 and gets 5; 850 beats the 800 at 5 and gets 4. 5000 beats
    // position 1, where the result is held at 1 instead of 0, and 100 beats nobody listed and
    // lands behind all 40 players, at 41.
    for (Case c : {Case{350, 5}, Case{850, 4}, Case{5000, 1}, Case{100, 41}})
        EXPECT_EQ(service->EstimatePosition(c.score, *board)->Position(), c.position) << c.score;
    // The player's own score is a case apart: by the rule, 250 beats the 200 at position 7 and
    // would give 6, but the known rank is returned instead.
    EXPECT_EQ(service->EstimatePosition(250, *board), board->PlayerRank()) << "the server's own rank object";
    EXPECT_EQ(board->ScoreToBeat(), 300);
    // At the top nobody is left to beat, which is reported as the largest int.
    EXPECT_EQ(Board({{900, 1}}, 900, 1, 40)->ScoreToBeat(), 2147483647);
    EXPECT_EQ(LeaderboardData().PlayerCount(), 0);
    EXPECT_FALSE(board->Find("nobody"));
}

TEST_F(TournamentFixture, SectionsFollowTheTiersAndKeepTheirRangesAfterLaterLookups) {
    // 40 players: tiers 1-2, 3-10 and 11-40. Nobody listed falls into the second tier.
    auto board = Board({{900, 1}, {800, 2}, {300, 20}, {200, 21}}, 200, 21, 40);
    plat::Ref<Tournament> tournament = feature->tournaments.list[0].Tournaments()[0];
    std::vector<LeaderboardSection> sections = service->ToSections(*board, *tournament, true);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].Entries().size(), 2u);
    EXPECT_EQ(sections[0].LocalPlayerIndex(), -1);
    EXPECT_TRUE(sections[1].Entries().empty());
    EXPECT_EQ(sections[1].LocalPlayerIndex(), -1);
    EXPECT_EQ(sections[1].BestPosition(), 3);
    EXPECT_EQ(sections[1].WorstPosition(), 10);
    // The index counts within the section, from zero: the player is entry 3 of the board but entry
    // 1 of this tier.
    EXPECT_EQ(sections[2].LocalPlayerIndex(), 1);
    EXPECT_EQ(sections[0].RewardInfo().Resources().Gold(), 300);
    std::vector<ITier*> scored = GetTiersWithScores(*tournament, *board);
    EXPECT_EQ(scored[0]->BestScore(), 900);
    EXPECT_EQ(scored[0]->WorstScore(), 800);
    EXPECT_EQ(scored[1]->BestScore(), 0) << "no listed rank in the range";
    EXPECT_EQ(scored[2]->WorstScore(), 200);
    // Works the tournament's own tiers out again for a board of 5. Sections that merely pointed at
    // those tiers would see their ranges change here.
    tournament->GetTiersWithPositions(5);
    EXPECT_EQ(sections[1].TierInfo().Best(), 3) << "a section keeps the range it was made with";
    EXPECT_EQ(sections[2].TierInfo().Worst(), 40);
}

}  // namespace
}  // namespace Harrowdel::testing

namespace Harrowdel::testing {
namespace {

TEST(TournamentsOffline, NoTournamentIsEverAvailableAndTheRestIsRefused) {
    auto tournaments = plat::New<OfflineTournamentService>();
    EXPECT_FALSE(tournaments->Available());
    // The wait fails at once instead of staying pending, so a caller is not left waiting for a
    // tournament that cannot come.
    EXPECT_TRUE(tournaments->WaitUntilAvailable()->IsFailed());
    EXPECT_THROW(tournaments->Tournament(), std::logic_error);
    EXPECT_THROW(tournaments->GetTournament("Daily", 0), std::logic_error);
    auto leaderboards = plat::New<OfflineLeaderboardService>();
    EXPECT_THROW(leaderboards->GetResult("bucket"), std::logic_error);
    EXPECT_THROW(leaderboards->Resource(), std::logic_error);
}

TEST(LeaderboardPercentiles, TheTiersMaximaAreSentInTheirShortestForm) {
    // Maxima in thousandths become percentages: 125 is 12.5, 333 is 33.3, and 1000 is 100 without
    // a trailing .0.
    EXPECT_EQ(LeaderboardService::Percentiles(*MakeTournament(0, {125, 333, 1000})), "12.5,33.3,100");
}

}  // namespace
}  // namespace Harrowdel::testing
