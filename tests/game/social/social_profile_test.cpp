/*
 * Checks the social profile by itself: reading its fields from a map of public properties, writing
 * changes back, and keeping tournament scores, avatar choice and activity time. Stored data enters
 * through the constructor that takes properties, while a change goes through a method that can
 * also note what to send in a PropertyUpdate. A missing or broken value gives a default, and the
 * log guards check which of these cases leave a line. Inside a test the calls build on each other,
 * so their order matters.
 */
#include "game/social/social_profile.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace Harrowdel {
namespace {

plat::Ref<SocialProfile> FromProperties(const PublicProperties& properties) {
    return plat::New<SocialProfile>("p1", "p1", "Ann", "fox", properties);
}

TEST(SocialProfileTest, OldFlatProgressReadsAndIsReplacedOnTheFirstWrite) {
    // Each old key is read by itself: 12 is taken as the level, while x is no number and leaves
    // the power at 0.
    auto profile = FromProperties({{"level", "12"}, {"power", "x"}});
    EXPECT_EQ(profile->PlayerLevel(), 12);
    EXPECT_EQ(profile->TotalPower(), 0);
    // The flat keys given here hold no progress for a mode, and -1 tells that apart from a real 0.
    EXPECT_EQ(profile->GetProgress(ProgressionMode::Normal), -1);
    EXPECT_EQ(profile->GetProgress(ProgressionMode::Hard), -1);
    EXPECT_TRUE(profile->IsUsingOldProgressFormat());

    PropertyUpdate update;
    profile->UpdateProgress(7, 2, &update);
    // All four old keys are removed, even progress and hardProgress, which this profile was not
    // given, so no leftover can survive beside the new record.
    EXPECT_EQ(update.Removed(), (std::vector<std::string>{"level", "power", "progress", "hardProgress"}));
    ASSERT_EQ(update.Added().size(), 1u);
    EXPECT_EQ(update.Added()[0].first, "playerProgress");
    EXPECT_EQ(update.Added()[0].second, R"({"level":12,"power":0,"normalProgress":7,"hardProgress":2})");

    // The first write has moved the profile to the new format, so a later one has nothing left to
    // remove.
    PropertyUpdate second;
    profile->UpdatePlayerLevel(13, &second);
    EXPECT_TRUE(second.Removed().empty());
}

// Warnings whose text holds needle, counted while the guard lives.
class WarningCount {
  public:
    explicit WarningCount(std::string needle)
        : id_(plat::AddLogSink([this, needle = std::move(needle)](const plat::LogRecord& record) {
              if (record.level == plat::LogLevel::Warning && record.message.find(needle) != std::string::npos) ++seen_;
          })) {}
    ~WarningCount() { plat::RemoveLogSink(id_); }
    int Seen() const { return seen_; }

  private:
    // Declared ahead of id_ because members are set up in this order: the count is 0 before the
    // sink that raises it is registered.
    int seen_ = 0;
    int id_;
};

TEST(SocialProfileTest, MissingOrBrokenProgressGivesANewRecordAndALogLine) {
    {
        // The local profile of every login starts with no properties: a new record, and no line at each start.
        WarningCount missing("[PlayerProgressProperties] Key did not exist");
        auto profile = FromProperties({});
        EXPECT_EQ(profile->PlayerLevel(), 0);
        EXPECT_EQ(profile->TitanDamage(), -1);
        EXPECT_FALSE(profile->IsUsingOldProgressFormat());
        EXPECT_EQ(missing.Seen(), 0);
        // Properties without the progress among them are another player's record that lacks it.
        auto other = FromProperties({{"patron", "1"}});
        EXPECT_EQ(other->PlayerLevel(), 0);
        EXPECT_EQ(missing.Seen(), 1);
    }
    {
        plat::ExpectLoggedError expected("[PlayerProgressProperties] Deserialization failed (error: ");
        auto profile = FromProperties({{"playerProgress", "{not json"}});
        EXPECT_EQ(expected.Seen(), 1);
        EXPECT_EQ(profile->PlayerLevel(), 0);
    }
    auto read = FromProperties({{"playerProgress", R"({"level":4,"power":90,"normalProgress":30,"hardProgress":3})"},
                                {"patron", "1"},
                                {"guild", "g7"},
                                {"titanDamage", "55"},
                                {"lastTitanBattle", "b2"},
                                {"lastActivity", "03/05/2026 17:08:09"}});
    EXPECT_EQ(read->PlayerLevel(), 4);
    EXPECT_EQ(read->TotalPower(), 90);
    EXPECT_EQ(read->GetProgress(ProgressionMode::Normal), 30);
    // Tutorial has no value of its own in the record and reads the hard one, 3.
    EXPECT_EQ(read->GetProgress(ProgressionMode::Tutorial), 3);
    EXPECT_TRUE(read->Patron());
    EXPECT_EQ(read->Guild(), "g7");
    EXPECT_EQ(read->TitanDamage(), 55);
    EXPECT_EQ(read->LastTitanBattle(), "b2");
    EXPECT_EQ(read->LastActivity(), plat::DateTime::FromCivil(2026, 3, 5, 17, 8, 9));
}

TEST(SocialProfileTest, TournamentScoresKeepTheBestAndDropLaterPeriods) {
    auto profile = plat::New<SocialProfile>("p1", "Ann", "fox");
    profile->AddTournamentScores("daily", 5, 100);
    profile->AddTournamentScores("daily", 5, 80);
    EXPECT_EQ(profile->GetTournamentScore("daily", 5), 100);
    // Period 3 comes before the stored 5, so 5 counts as later and is dropped; the daily record
    // then holds 3 alone.
    profile->AddTournamentScores("daily", 3, 50);
    EXPECT_EQ(profile->GetTournamentScore("daily", 5), -1);
    EXPECT_EQ(profile->GetTournamentScore("daily", 3), 50);
    EXPECT_EQ(profile->GetTournamentScore("weekly", 3), -1);

    // The last argument caps the periods kept: adding 3 to {1, 2} pushes out the oldest, 1.
    for (int period : {1, 2, 3}) profile->AddTournamentScores("weekly", period, period * 10, 2);
    EXPECT_EQ(profile->GetTournamentScores("weekly")->Periods(), (std::vector<int>{2, 3}));
    EXPECT_EQ(profile->TournamentScoreSum(), 50 + 20 + 30);

    profile->AddTournamentScores("old", 1, 5);
    profile->RemoveOldTournamentScores("daily", "weekly");
    EXPECT_EQ(profile->GetTournamentScores("old"), nullptr);
    EXPECT_EQ(profile->SerializeTournamentScores(),
              R"([{"id":"daily","periods":[3],"scores":[50]},{"id":"weekly","periods":[2,3],"scores":[20,30]}])");
}

TEST(SocialProfileTest, ScoreRecordsWithUnequalListsAreEmptiedWhenRead) {
    // Three periods against two scores cannot be paired, so both lists are emptied while the
    // record itself stays.
    auto profile = FromProperties({{"tournament", R"([{"id":"daily","periods":[1,2,3],"scores":[5,6]}])"}});
    ASSERT_NE(profile->GetTournamentScores("daily"), nullptr);
    EXPECT_TRUE(profile->GetTournamentScores("daily")->Periods().empty());
    EXPECT_TRUE(profile->GetTournamentScores("daily")->Scores().empty());
}

TEST(SocialProfileTest, FacebookAvatarBecomesAPictureAddressOnlyWithAnId) {
    auto profile = plat::New<SocialProfile>("p1", "Ann", "fox");
    profile->SetAvatarUrl("fb", std::string("1234"));
    EXPECT_TRUE(profile->UseAvatarFromUrl());
    EXPECT_EQ(profile->AvatarId(), "fb");
    EXPECT_TRUE(profile->AvatarUrl().ends_with("/1234/picture?redirect=true&width=128&height=128"));
    // Without an id the avatar name is kept as it stands and no longer counts as an address.
    profile->SetAvatarUrl("fb", std::nullopt);
    EXPECT_EQ(profile->AvatarUrl(), "fb");
    EXPECT_FALSE(profile->UseAvatarFromUrl());
}

TEST(SocialProfileTest, ActivityTimeRoundTripsAndRejectsGarbage) {
    auto time = plat::DateTime::FromCivil(2026, 12, 1, 3, 4, 5);
    EXPECT_EQ(SocialProfile::FormatActivityTime(time), "12/01/2026 03:04:05");
    EXPECT_EQ(SocialProfile::ParseActivityTime("12/01/2026 03:04:05"), time);
    // A month of 13 is refused, and so is a valid time with one character after it: the whole text
    // must match.
    for (const char* bad : {"", "yesterday", "13/01/2026 00:00:00", "12/01/2026 03:04:05x"})
        EXPECT_EQ(SocialProfile::ParseActivityTime(bad), std::nullopt) << bad;
}

TEST(SocialProfileTest, ContentsCompareShownValues) {
    auto a = plat::New<SocialProfile>("p1", "Ann", "fox");
    auto b = plat::New<SocialProfile>("p1", "Other name", "fox");
    EXPECT_TRUE(SocialProfile::CompareContents(a, b));
    b->UpdatePlayerPower(10, nullptr);
    EXPECT_FALSE(SocialProfile::CompareContents(a, b));
    // The comparer passes over the power that CompareContents has just told apart; both profiles
    // carry the id p1.
    EXPECT_TRUE(SocialProfileComparer::Instance()->Equals(a, b));
}

}  // namespace
}  // namespace Harrowdel
