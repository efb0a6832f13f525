// The leaderboard client and the tournament service against the stand-in server on loopback: joining the day's and
// the week's buckets, reading their leaderboards, saving a score the saved run backs, and the next day's reward.
#include <gtest/gtest.h>

#include "game/level/board/dice/stat_counter.h"
#include "game/social/social_service_impl.h"
#include "game/tournaments/service/friends_leaderboard.h"
#include "game/tournaments/service/leaderboard_service.h"
#include "platform/core/resolved_promise.h"
#include "tests/game/player/sync/sync_fixture.h"
#include "tests/game/social/avatar_fixture.h"
#include "tests/game/tournaments/tournament_fixture.h"

namespace Harrowdel::testing {
namespace {

// Gives the services a fixed power without counting any dice. Ready() is already resolved, so
// nothing has to wait for it.
struct FixedPower : StatCounter {
    plat::Ref<plat::Promise<>> Ready() const override { return plat::ResolvedPromise(); }
    int GetMaxTotalPowerScore() override { return 10000; }
    // The service counts the team's power at login; this player's record holds no dice.
    int GetTotalPowerScore(const std::vector<Dice>&) override { return 0; }
};

// Runs the social, tournament and leaderboard services together on one player record and one
// clock, with requests going to the test server. The server keeps its own time, so tests move time
// through Advance and not by changing `clock` alone.
class LeaderboardServerTest : public SyncFixture {
  protected:
    void SetUp() override {
        SyncFixture::SetUp();
        // Wednesday of the definition's third week, at noon, on both clocks.
        clock->now = plat::DateTime{FirstMonday().ticks + 16 * kDay + 12 * kHour, plat::DateTime::Kind::Utc};
        // Day 16 lies in week 16 / 7 = 2, which is why the joins below are named Daily-16 and
        // Weekly-2. The server has to agree on the time, or the two sides could name different
        // periods.
        Faults().SetNow(clock->CurrentMillis());
        avatarsPromise->Resolve(pictures.Collection(4));
        record = NewSyncable<Player>();
        record->Initialize(std::make_shared<Player>());
        social = plat::New<SocialService>();
        // The service takes its dependencies one by one instead of through the constructor, so
        // they are all set before Init() runs.
        social->DatabaseIdProvider.Set(databaseId);
        social->PlayerRecord.Set(record);
        social->Avatars.Set(avatars);
        social->ServerTime.Set(clock);
        social->StatCounter.Set(power);
        social->Init();

        feature = MakeFeature();
        auto playerPromise = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
        auto timePromise = plat::MakePromise<plat::Ref<kestrel::network::IServerTime>>();
        auto featurePromise = plat::MakePromise<plat::Ref<ITournamentFeature>>();
        auto blacklistPromise = plat::MakePromise<plat::Ref<IBlacklistFeature>>();
        // The promise for the levels feature is never resolved, so nothing that waits for it runs
        // in these tests.
        auto inventory = plat::New<InventoryController>(
            playerPromise, plat::MakePromise<plat::Ref<PlayerLevelsFeature>>(), clock, nullptr);
        tournaments = plat::New<TournamentService>(nullptr, playerPromise, timePromise, featurePromise,
                                                   blacklistPromise, inventory);
        // The service was built on pending promises and gets its dependencies only now. The tests
        // call Tournament() right after SetUp, so these four have to be resolved here.
        playerPromise->Resolve(record);
        timePromise->Resolve(clock);
        featurePromise->Resolve(feature);
        blacklistPromise->Resolve(plat::New<BlacklistFeature>());
        leaderboards = plat::New<LeaderboardService>(plat::Ref<IGameServer>(gameServer), social, clock, power, nullptr);
    }
    // Settles a promise that is expected to succeed and returns the first value of its result. A
    // failure or a promise still pending is reported as a test error, so a refusal that a test
    // expects is settled by hand instead, as with `forged`.
    template <class P>
    auto Value(const P& promise) {
        Settle(promise);
        EXPECT_TRUE(promise->IsResolved()) << (promise->IsFailed() ? promise->Failure().What() : "pending");
        return std::get<0>(promise->Result());
    }
    // Moves both clocks by the same span. A tick is 100 nanoseconds, so 10'000 make a millisecond:
    // 11 * 10'000'000 ticks move the server by 11000 ms. The division drops any part of a
    // millisecond, so steps should be multiples of 10'000 to keep the clocks together.
    void Advance(std::int64_t ticks) {
        clock->now.ticks += ticks;
        Faults().Advance(std::chrono::milliseconds(ticks / 10'000));
    }
    // The requests the server got, in order of arrival. An answer served from the client's cache
    // leaves no line here, which is how the tests tell a cached read from a real one.
    std::vector<std::string> Seen() const { return backend->Tournaments().Seen(); }

    AvatarPictures pictures;
    // Must stay declared above `avatars`: members are initialised in declaration order, and the
    // initialiser of `avatars` uses this promise.
    AvatarFeaturePromise avatarsPromise = plat::MakePromise<plat::Ref<IAvatarFeature>>();
    plat::Ref<AvatarService> avatars =
        plat::New<AvatarService>(avatarsPromise, plat::New<OfflineFriendImageFetcher>(), nullptr);
    plat::Ref<FixedServerTime> clock = plat::New<FixedServerTime>();
    plat::Ref<FixedPower> power = plat::New<FixedPower>();
    plat::Ref<kestrel::sync::Syncable<Player>> record;
    plat::Ref<SocialService> social;
    plat::Ref<TournamentFeature> feature;
    plat::Ref<TournamentService> tournaments;
    plat::Ref<LeaderboardService> leaderboards;
};

TEST_F(LeaderboardServerTest, JoiningTheDayAndTheWeekSendsTwoJoinsAndTwoReadsOfSeven) {
    InstancePtr instance = tournaments->Tournament();
    ASSERT_TRUE(instance);
    // Join yields the id of the bucket the player was put in. Later reads, score saves and results
    // all go by this id, not by the tournament's name.
    std::string daily = Value(leaderboards->Join(*instance, *instance->Single()));
    std::string weekly = Value(leaderboards->Join(*instance, *instance->Spanning()));
    ASSERT_FALSE(daily.empty());
    ASSERT_NE(daily, weekly);
    ITournament& tournament = *instance->Tournament();
    LeaderboardPtr day = Value(leaderboards->GetLeaderboard(daily, tournament));
    LeaderboardPtr week = Value(leaderboards->GetLeaderboard(weekly, tournament));
    EXPECT_EQ(Seen(), (std::vector<std::string>{"join Daily-16", "join Weekly-2", "read " + daily + " amount=7",
                                                "read " + weekly + " amount=7"}));

    ASSERT_TRUE(day && week);
    EXPECT_EQ(day->PlayerCount(), 40);
    ASSERT_EQ(day->Entries().size(), day->Leaderboard().size());
    // Adds up the localPlayer flags, so the final 1 means that the player is listed exactly once.
    int own = 0;
    for (const RankProfilePair& entry : day->Entries()) {
        EXPECT_TRUE(entry.profile) << "every listed player has a profile, made up for the rivals";
        own += entry.localPlayer;
        // The player's own entry is the player's own profile, not one made up.
        if (entry.localPlayer) EXPECT_EQ(entry.profile.Get(), social->PlayerProfile().Data().Get());
    }
    EXPECT_EQ(own, 1);
    EXPECT_EQ(LeaderboardService::Percentiles(tournament), "5,25,100");

    // The day's board is kept for 15 minutes; a refresh asks again after 10 seconds.
    EXPECT_EQ(Value(leaderboards->GetLeaderboard(daily, tournament)), day);
    // Eleven seconds is past the 10 second limit for a refresh but well inside the 15 minutes, so
    // only GetRefreshedLeaderboard asks the server again. The requests come to two joins, two
    // reads and this refresh, five in all; the repeated GetLeaderboard added none.
    Advance(11 * 10'000'000);
    EXPECT_NE(Value(leaderboards->GetRefreshedLeaderboard(daily, tournament)), day);
    EXPECT_EQ(Seen().size(), 5u);
}

TEST_F(LeaderboardServerTest, ASavedRunsScoreCountsAndTheNextDayItsTierIsOfferedOnce) {
    InstancePtr instance = tournaments->Tournament();
    std::string daily = Value(leaderboards->Join(*instance, *instance->Single()));
    // A reference into the record's own data: the services see each change at once, but the server
    // knows only what SaveNow has sent.
    Player& player = *record->Data();
    // The id, name and period tie the run to the bucket joined above.
    player.tournamentProgress.TournamentId = daily;
    player.tournamentProgress.TournamentName = instance->Name();
    player.tournamentProgress.Period = instance->Period();
    player.tournamentProgress.SetScoresEvidences({"1/1/0/1/Ka1;Ka1/60/100/f/t"});
    player.tournamentProgress.CurrentScore = 50000;
    // Settling a leg writes these two as well, as LevelEndTest expects.
    player.spanningTournament.SingleName = instance->Name();
    player.spanningTournament.SinglePeriod = instance->Period();
    // The run has to reach the server before any SaveScore, because the server checks a score
    // against the saved run.
    auto saved = record->SaveNow(nullptr);
    Settle(saved);
    ASSERT_TRUE(saved->IsResolved());

    // 60000 is more than the 50000 in the saved run. The correct score is accepted afterwards, so
    // a refusal does not block the bucket.
    auto forged = leaderboards->SaveScore(daily, 60000);
    Settle(forged);
    EXPECT_TRUE(forged->IsFailed()) << "a score the saved run does not back is refused, and not sent again";
    auto accepted = leaderboards->SaveScore(daily, 50000);
    Settle(accepted);
    EXPECT_TRUE(accepted->IsResolved());

    // Day 17 is still in week 2, so the day has ended but the week has not. That is why the reward
    // found below is the single one.
    Advance(kDay);
    InstancePtr tomorrow = tournaments->Tournament();
    ASSERT_TRUE(tournaments->SingleRewardAvailable(*tomorrow));
    // Starts as false, so the check below passes only if GetRewardTournament sets it.
    bool single = false;
    InstancePtr past = tournaments->GetRewardTournament(*tomorrow, single);
    ASSERT_TRUE(past && single);
    std::shared_ptr<ResultResponse> result = Value(leaderboards->GetResult(daily));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Score(), 50000);
    EXPECT_EQ(result->Players(), 40);
    EXPECT_EQ(result->Position(), 1) << "above every rival's day";
    // The reward is worked out from yesterday's instance, not tomorrow's. Position 1 of 40 is the
    // top 2.5 percent, inside the first bound of 5 that Percentiles lists.
    Reward reward = tournaments->GetReward(*past->Tournament(), result->Position(), result->Players(), true);
    EXPECT_EQ(reward.Resources().Gold(), 300) << "the best tier's daily reward";
    // Claiming replaces the run with a fresh record: the same reward is not offered again.
    player.tournamentProgress = TournamentProgress();
    EXPECT_FALSE(tournaments->SingleRewardAvailable(*tomorrow));
}

}  // namespace
}  // namespace Harrowdel::testing

namespace Harrowdel::testing {
namespace {

TEST_F(LeaderboardServerTest, TheProfileKeepsTheDaysAndTheWeeksScoresOfTheCurrentTournamentsOnly) {
    // These scores go in first under other names, and the next call, for Daily and Weekly, pushes
    // them out. The same call order is needed to see that happen.
    ASSERT_TRUE(social->AddTournamentScores("OldDaily", 3, 90, 14, "OldWeekly", 0, 90, 14)->IsResolved());
    ASSERT_TRUE(social->AddTournamentScores("Daily", 15, 400, 2, "Weekly", 2, 400, 14)->IsResolved());
    ASSERT_TRUE(social->AddTournamentScores("Daily", 16, 500, 2, "Weekly", 2, 900, 14)->IsResolved());
    // The weekly figure passed in is already a running total: 400, then 400 + 500 = 900, then 900
    // + 300 = 1200. The profile therefore replaces the week's score and does not add to it.
    ASSERT_TRUE(social->AddTournamentScores("Daily", 17, 300, 2, "Weekly", 2, 1200, 14)->IsResolved());
    ProfileRef profile = social->PlayerProfile().Data();
    ASSERT_TRUE(profile);
    // -1 means that no score is kept for that period. Three days were added to a list of two, so
    // day 15, the oldest, is gone.
    EXPECT_EQ(profile->GetTournamentScore("Daily", 15), -1) << "the day's list keeps its last two";
    EXPECT_EQ(profile->GetTournamentScore("Daily", 16), 500);
    EXPECT_EQ(profile->GetTournamentScore("Daily", 17), 300);
    EXPECT_EQ(profile->GetTournamentScore("Weekly", 2), 1200);
    EXPECT_EQ(profile->GetTournamentScore("OldDaily", 3), -1);
    // A dropped tournament leaves no empty list behind: the lookup gives null.
    EXPECT_EQ(profile->GetTournamentScores("OldWeekly"), nullptr);
}

}  // namespace
}  // namespace Harrowdel::testing

namespace Harrowdel::testing {
namespace {

TEST_F(LeaderboardServerTest, WithoutFriendsThePlayerLeadsTheFriendsBoardAlone) {
    auto friends = plat::New<FriendsLeaderboardService>(social);
    InstancePtr instance = tournaments->Tournament();
    // The board is ready without settling anything. The player's score of 700 is passed in by the
    // caller, and no score was stored in the profile beforehand.
    auto board = friends->GetLeaderboard(*instance->Single(), 700, nullptr);
    ASSERT_TRUE(board->IsResolved());
    FriendsLeaderboardPtr data = std::get<0>(board->Result());
    ASSERT_EQ(data->Entries().size(), 1u);
    // The index counts from 0 and the position from 1, so the leader has 0 and 1.
    EXPECT_EQ(data->LocalPlayerIndex(), 0);
    EXPECT_EQ(data->LocalPlayer().rank->Position(), 1);
    EXPECT_EQ(data->LocalPlayer().rank->PlayerCount(), 1);
    EXPECT_EQ(data->Tournament(), "Daily");
    // Builds a second board from the first with a new score for the player. The entry must not be
    // shared between them, or the 700 checked below would turn into 900.
    FriendsLeaderboardPtr raised = friends->CreateLeaderboard(*data, 900);
    EXPECT_EQ(raised->LocalPlayer().rank->Score(), 900);
    EXPECT_EQ(data->LocalPlayer().rank->Score(), 700) << "the given board keeps its own entry";
}

}  // namespace
}  // namespace Harrowdel::testing
