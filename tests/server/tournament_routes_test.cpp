// The stand-in's tournament routes over loopback: joining, leaderboards around the player with moving rivals, and
// scores that count only when the saved record's run and its evidence stand behind them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/server/server_fixture.h"

namespace server::testing {
namespace {

using Json = nlohmann::json;

// Drives the tournament routes as a client does: a join yields a bucket id, a saved record names
// that bucket, and a posted score is then held against the record. The order matters, because a
// score posted before its record is saved is expected to be refused with 409. Time is the server's
// own clock, set to day 100 and moved by hand, so tournaments can end without waiting. The helpers
// turn failed replies into an empty string, null or -1, which lets a test expect a refusal as a
// plain value.
constexpr std::int64_t kDayMs = 24 * 60 * 60 * 1000;

// The helpers take the bearer as a parameter instead of using the stored token, so one test can
// mix the calls of two players.
class TournamentRoutes : public ServerFixture {
  protected:
    // The base SetUp has to run first, since it creates the backend whose clock is set here.
    void SetUp() override {
        ServerFixture::SetUp();
        backend->Faults().SetNow(100 * kDayMs);
    }
    // Counts from the fixed start at day 100, not from the moved clock: one day gives (8640000000
    // + 86400000) / 1000 = 8726400 seconds. After an advance of 25 hours, EndSeconds(2) is
    // therefore 23 hours ahead.
    std::int64_t EndSeconds(std::int64_t days = 1) const { return (100 * kDayMs + days * kDayMs) / 1000; }

    std::string Join(const std::string& bearer, const std::string& clientId, std::int64_t endSeconds, int size = 1000) {
        Json body{{"clientId", clientId}, {"endTime", endSeconds}, {"size", size}};
        auto reply = Client().Post("/v1/tournament/", Bearer(bearer), body.dump(), "application/json");
        if (!reply || reply->status != 200) return "";
        return Json::parse(reply->body)["tournamentId"].get<std::string>();
    }
    // Returns void because the ASSERT macros need it. A failed save ends this helper, while the
    // test that called it runs on with the failure recorded.
    void SaveRecord(const std::string& bearer, const Json& record) {
        auto reply = Client().Post("/v1/sync/Player", Bearer(bearer), record.dump(), "application/json");
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200);
    }
    // Gives the bare status so that a test can tell 409 from 404; -1 means that no response came.
    int PostScore(const std::string& bearer, const std::string& bucket, int score) {
        auto reply = Client().Post(("/v1/tournament/" + bucket + "/score").c_str(), Bearer(bearer),
                                   Json{{"score", score}}.dump(), "application/json");
        return reply ? reply->status : -1;
    }
    Json Board(const std::string& bearer, const std::string& bucket) {
        auto reply =
            Client().Get(("/v1/tournament/" + bucket + "?amount=7&percentiles=5,25,100").c_str(), Bearer(bearer));
        if (!reply || reply->status != 200) return nullptr;
        return Json::parse(reply->body);
    }
    // A refusal gives -1 and not 0, because 0 is a real score: that of a player who has joined and
    // posted nothing.
    int OwnScore(const std::string& bearer, const std::string& bucket) {
        auto reply = Client().Get(("/v1/tournament/" + bucket + "/score").c_str(), Bearer(bearer));
        return reply && reply->status == 200 ? Json::parse(reply->body)["score"].get<int>() : -1;
    }
    // A daily run in the saved record: its bucket, its best scores and its evidence.
    static Json Record(const std::string& daily, int currentScore, Json evidences, int highscore = 0,
                       const std::string& weekly = "", int weeklyScore = 0) {
        // The weekly part carries an id and a total but no evidence of its own. Left at its
        // defaults, it names no weekly tournament.
        return {{"tournamentProgress",
                 {{"tournamentId", daily},
                  {"tournamentName", "Daily"},
                  {"currentScore", currentScore},
                  {"highscore", highscore},
                  {"scores", std::move(evidences)}}},
                {"spanningTournament", {{"id", weekly}, {"n", "Weekly"}, {"s", weeklyScore}}}};
    }
    // Two kills, a recipe and a clear: a few thousand at the most.
    static constexpr const char* kClearedLevel = "1/1/0/1/Ka1;Ka1;Rr1/60/100/f/t";
};

TEST_F(TournamentRoutes, JoinsOnceForAClientIdAndListsThePlayerAmongRivals) {
    // Sent without a bearer, so the refusal comes from the missing login and not from the body,
    // which is the same as in the join below.
    EXPECT_EQ(
        Client()
            .Post("/v1/tournament/", Json{{"clientId", "Daily-5"}, {"endTime", EndSeconds()}, {"size", 50}}.dump(),
                  "application/json")
            ->status,
        401);
    std::string bucket = Join(token, "Daily-5", EndSeconds(), 50);
    ASSERT_FALSE(bucket.empty());
    EXPECT_EQ(Join(token, "Daily-5", EndSeconds(), 50), bucket) << "a retried join lands in the same bucket";
    std::string other = Login("player-two", "secret-two");
    EXPECT_EQ(Join(other, "Daily-5", EndSeconds(), 50), bucket) << "a bucket with room takes the next player";
    EXPECT_NE(Join(token, "Weekly-0", EndSeconds(7), 50), bucket);
    // This end lies at day 99, one day behind the server's clock.
    EXPECT_EQ(Join(token, "Daily-4", EndSeconds(-1), 50), "") << "an ended tournament takes nobody";

    // Read after the second player has joined, so that both are counted among the 41.
    Json board = Board(token, bucket);
    ASSERT_FALSE(board.is_null());
    const Json& own = board["rank"];
    EXPECT_EQ(own["players"], 41) << "39 rivals and two players";
    EXPECT_EQ(own["score"], 0);
    const Json& listed = board["leaderboard"];
    // A lower bound, since tier borders may be listed besides the seven entries asked for. It is
    // fatal because front() and the loop below need entries.
    ASSERT_GE(listed.size(), 7u);
    EXPECT_EQ(listed.front()["rank"], 1);
    bool ownListed = false;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (i > 0) {
            // Ranks must rise strictly, so no place is listed twice, but gaps are allowed. Scores
            // may tie, hence the weaker check on them.
            EXPECT_GT(listed[i]["rank"].get<int>(), listed[i - 1]["rank"].get<int>());
            EXPECT_LE(listed[i]["score"].get<int>(), listed[i - 1]["score"].get<int>()) << "best first";
        }
        ownListed = ownListed || listed[i]["rank"] == own["rank"];
    }
    EXPECT_TRUE(ownListed);
    // The last of the top 5% (position 2) and the first after it are both listed: a tier border.
    int border = 0;
    // 5% of 41 players is 2.05, which puts the border between ranks 2 and 3. Each match adds 1,
    // and as no rank repeats, a sum of 2 means that both are there.
    for (const Json& rank : listed) border += rank["rank"] == 2 || rank["rank"] == 3;
    EXPECT_EQ(border, 2);

    // The rivals' scores rise as the day goes on, and the board closes at the end.
    int leaderBefore = listed.front()["score"].get<int>();
    // 20 of the 24 hours leave the tournament open; the 5 added further down make 25, one hour
    // past its end.
    backend->Faults().Advance(std::chrono::hours(20));
    Json later = Board(token, bucket);
    ASSERT_FALSE(later.is_null());
    EXPECT_GT(later["leaderboard"].front()["score"].get<int>(), leaderBefore);
    backend->Faults().Advance(std::chrono::hours(5));
    EXPECT_TRUE(Board(token, bucket).is_null());
    // Board gives null for any failure, so the status is asked for separately to pin it to 404.
    EXPECT_EQ(Get("/v1/tournament/" + bucket)->status, 404);
    EXPECT_EQ(Get("/v1/tournament/" + bucket + "/result")->status, 200) << "the result outlasts the tournament";
}

TEST_F(TournamentRoutes, AScoreCountsOnlyWhenTheSavedRunAndItsEvidenceStandBehindIt) {
    std::string bucket = Join(token, "Daily-5", EndSeconds());
    ASSERT_FALSE(bucket.empty());
    EXPECT_EQ(PostScore(token, bucket, 500), 409) << "no run of this tournament is saved";

    SaveRecord(token, Record(bucket, 500, Json::array({kClearedLevel})));
    EXPECT_EQ(PostScore(token, bucket, 900), 409) << "forged: not the saved run's best";
    EXPECT_EQ(PostScore(token, bucket, 500), 200);
    EXPECT_EQ(PostScore(token, bucket, 500), 200) << "a retry of the same score is taken and changes nothing";
    EXPECT_EQ(OwnScore(token, bucket), 500);

    struct Case {
        const char* what;
        int score;
        Json evidences;
    };
    // Each case saves a record whose score equals the one posted, so the mismatch tested above
    // cannot be the reason for the 409. The scores also lie above the counted 500, which rules out
    // a refusal for being lower. That leaves the evidence: the second case, for example, has eight
    // parts between slashes where kClearedLevel has nine.
    for (const Case& c : {Case{"more than two kills can yield", 5000000, Json::array({kClearedLevel})},
                          Case{"a part missing", 600, Json::array({"1/1/0/1/Ka1/60/100/t"})},
                          Case{"a part that is no number", 600, Json::array({"1/x/0/1/Ka1/60/100/f/t"})},
                          Case{"levels out of order", 600, Json::array({kClearedLevel, "1/3/0/1/Ka1/60/100/f/f"})},
                          Case{"unscathed though hit", 600, Json::array({"1/1/0/1/Ka1;D5/60/100/t/t"})},
                          Case{"more health than the maximum", 600, Json::array({"1/1/0/1/Ka1/160/100/f/t"})}}) {
        SaveRecord(token, Record(bucket, c.score, c.evidences));
        EXPECT_EQ(PostScore(token, bucket, c.score), 409) << c.what;
    }
    // Six refused posts must leave the counted score untouched.
    EXPECT_EQ(OwnScore(token, bucket), 500);

    // A replay of the counted score after the record has moved on to a new run is refused; so is a lower score.
    SaveRecord(token, Record(bucket, 200, Json::array({kClearedLevel}), 0));
    // The record now says 200, so 500 no longer matches it. The 200 on the next line does match,
    // but is below the counted 500.
    EXPECT_EQ(PostScore(token, bucket, 500), 409);
    EXPECT_EQ(PostScore(token, bucket, 200), 409);

    // A run lost and reset keeps its best as the highscore and no evidence: what was seen of it stands for it.
    SaveRecord(token, Record(bucket, 0, Json::array({kClearedLevel, "1/2/0/3//0/100/f/f"})));
    // This save brings no evidence, so 2400 can only be backed by what the save before it showed.
    // Without that earlier save the test would lose its point.
    SaveRecord(token, Record(bucket, 0, Json::array(), 2400));
    EXPECT_EQ(PostScore(token, bucket, 2400), 200);
    EXPECT_EQ(OwnScore(token, bucket), 2400);
}

TEST_F(TournamentRoutes, ATokenReachesOnlyItsOwnPlayersRuns) {
    std::string bucket = Join(token, "Daily-5", EndSeconds());
    SaveRecord(token, Record(bucket, 500, Json::array({kClearedLevel})));
    ASSERT_EQ(PostScore(token, bucket, 500), 200);

    std::string other = Login("player-two", "secret-two");
    // Not a member: nothing of the bucket is shown to them, and their record cannot speak for the first player.
    SaveRecord(other, Record(bucket, 9000, Json::array({kClearedLevel})));
    // The record matches the posted 9000, so it is the missing membership that refuses the score,
    // with 404 and not 409.
    EXPECT_EQ(PostScore(other, bucket, 9000), 404);
    EXPECT_EQ(OwnScore(other, bucket), -1);
    EXPECT_TRUE(Board(other, bucket).is_null());
    // Joined, they post their own score only.
    ASSERT_EQ(Join(other, "Daily-5", EndSeconds()), bucket);
    SaveRecord(other, Record(bucket, 700, Json::array({kClearedLevel})));
    EXPECT_EQ(PostScore(other, bucket, 700), 200);
    // Both scores are read after the second player's post, to show that it did not overwrite the
    // first player's.
    EXPECT_EQ(OwnScore(token, bucket), 500);
    EXPECT_EQ(OwnScore(other, bucket), 700);
}

TEST_F(TournamentRoutes, AWeeklyScoreIsTheSumOfTheWeeksCountedDailyScores) {
    std::string day1 = Join(token, "Daily-700", EndSeconds());
    std::string week = Join(token, "Weekly-100", EndSeconds(7));
    // One record carries both the daily and the weekly score. The daily one has to be posted
    // first, because the weekly score is measured against daily scores already counted.
    SaveRecord(token, Record(day1, 500, Json::array({kClearedLevel}), 0, week, 500));
    ASSERT_EQ(PostScore(token, day1, 500), 200);
    EXPECT_EQ(PostScore(token, week, 400), 409) << "not the record's weekly score";
    EXPECT_EQ(PostScore(token, week, 500), 200);

    // 25 hours end the first daily tournament but leave the week 143 of its 168 hours.
    backend->Faults().Advance(std::chrono::hours(25));
    std::string day2 = Join(token, "Daily-701", EndSeconds(2));
    SaveRecord(token, Record(day2, 300, Json::array({kClearedLevel}), 0, week, 9000));
    // 9000 equals the record's weekly score, so the sum of the counted daily scores is what
    // refuses it.
    EXPECT_EQ(PostScore(token, week, 9000), 409) << "more than the week's daily scores";
    ASSERT_EQ(PostScore(token, day2, 300), 200);
    // 500 from the ended first day and 300 from the second make the 800 that is accepted.
    SaveRecord(token, Record(day2, 300, Json::array({kClearedLevel}), 0, week, 800));
    EXPECT_EQ(PostScore(token, week, 800), 200);
    EXPECT_EQ(OwnScore(token, week), 800);
}

TEST_F(TournamentRoutes, ARestartedServerGoesOnWithItsTournaments) {
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("tournaments_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                  "_" + std::to_string(port) + ".db");
    // Takes SQLite's side files along with the database. It runs before the test too, so that
    // leftovers of an aborted run cannot supply a join or a score; removing a file that does not
    // exist is no error.
    auto removeFiles = [&] {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    };
    removeFiles();
    int rankBefore = 0;
    std::string bucket;
    for (int run = 0; run < 2; ++run) {
        // The first pass replaces the fixture's in-memory server, the second the one that wrote
        // the file. Stop comes first because the new server is constructed before the assignment
        // destroys the old one.
        backend->Stop();
        backend = std::make_unique<BackendServer>(file.string(), FastSettings());
        port = backend->Start();
        // A new server needs its clock set again. The second run starts one hour later, well
        // within the same one-day tournament.
        backend->Faults().SetNow(100 * kDayMs + run * 60 * 60 * 1000);
        token = Login("player-one", "secret-one");
        // Only the first run joins, saves and posts, so what the checks after the loop find must
        // have come through the file.
        if (run == 0) {
            bucket = Join(token, "Daily-5", EndSeconds());
            SaveRecord(token, Record(bucket, 500, Json::array({kClearedLevel})));
            ASSERT_EQ(PostScore(token, bucket, 500), 200);
            // Holds the number of players on the board, not the player's position.
            rankBefore = Board(token, bucket)["rank"]["players"].get<int>();
        }
    }
    EXPECT_EQ(Join(token, "Daily-5", EndSeconds()), bucket) << "the join is remembered";
    EXPECT_EQ(OwnScore(token, bucket), 500);
    EXPECT_EQ(Board(token, bucket)["rank"]["players"].get<int>(), rankBefore) << "the same rivals";
    // The server is stopped before its files are removed. TearDown stops this same backend again,
    // so Stop has to bear a second call.
    backend->Stop();
    removeFiles();
}

}  // namespace
}  // namespace server::testing
