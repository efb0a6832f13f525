// The friends leaderboards of ended weekly tournaments: published once a friend scored, latest end first, at most
// five, with the unread ones counted against the bulletin board's last reading.
#include <gtest/gtest.h>

#include "framework/core/data_stream.h"
#include "game/social/social_profile.h"
#include "game/tournaments/service/friends_leaderboard.h"
#include "platform/core/resolved_promise.h"
#include "tests/game/tournaments/tournament_fixture.h"

namespace Harrowdel::testing {
namespace {

// The player's profile and a friends list the test sets; nothing else is asked of it.
struct FriendsOnly : plat::Object, ISocialService {
    // Holds no profile until Start dispatches one.
    plat::Ref<kestrel::util::DataProvider<ProfileRef>> profile = plat::New<kestrel::util::DataProvider<ProfileRef>>();
    plat::Ref<kestrel::util::DataStream<ProfileRef>> friends = plat::New<kestrel::util::DataStream<ProfileRef>>();
    // Shared by both unread counters. Nothing is ever dispatched to it.
    plat::Ref<kestrel::util::DataProvider<int>> none = plat::New<kestrel::util::DataProvider<int>>();
    // Backs both Chat() and PersonalFeed(), so an item added here would show up in both.
    plat::Ref<kestrel::util::DataStream<ChatItemRef>> chat = plat::New<kestrel::util::DataStream<ChatItemRef>>();
    plat::Ref<kestrel::util::DataStream<BulletinItemRef>> bulletin =
        plat::New<kestrel::util::DataStream<BulletinItemRef>>();
    // Read afresh on each LastBulletinMessageReadTime() call, so a test can move it after the
    // boards are published.
    DateTime lastRead{};

    void Init() override {}
    bool IsReady() const override { return true; }
    // Already resolved, so code that waits for the service can go on without a pump.
    DonePromise Ready() override { return plat::ResolvedPromise(); }
    kestrel::util::IDataProvider<ProfileRef>& PlayerProfile() override { return *profile; }
    DonePromise SetUserInfo(const std::string&, const std::string&) override { return plat::ResolvedPromise(); }
    DonePromise UpdateProgress() override { return plat::ResolvedPromise(); }
    DonePromise UpdatePlayerLevel() override { return plat::ResolvedPromise(); }
    DonePromise UpdateTotalPower() override { return plat::ResolvedPromise(); }
    DonePromise UpdatePatronStatus() override { return plat::ResolvedPromise(); }
    DonePromise UpdateGuild(const std::string&) override { return plat::ResolvedPromise(); }
    DonePromise AddTournamentScores(const std::string&, int, int, int, const std::string&, int, int, int) override {
        return plat::ResolvedPromise();
    }
    DonePromise UpdateTitanScore(int, const std::string&) override { return plat::ResolvedPromise(); }
    DonePromise UpdateActivity() override { return plat::ResolvedPromise(); }
    void PostTitanReport(const plat::Ref<ITitanInstance>&, const std::vector<ProfileRef>&) override {}
    ChatStream& Chat() override { return *chat; }
    kestrel::util::IDataProvider<int>& UnreadChatMessages() override { return *none; }
    BulletinStream& Bulletin() override { return *bulletin; }
    kestrel::util::IDataProvider<int>& UnreadBulletinMessages() override { return *none; }
    DonePromise Like(const BulletinItemRef&) override { return plat::ResolvedPromise(); }
    void RefreshChat() override {}
    void MarkChatMessagesRead() override {}
    void RefreshBulletin() override {}
    DateTime LastBulletinMessageReadTime() const override { return lastRead; }
    void MarkBulletinMessagesRead() override {}
    DonePromise SendMessage(const std::string&, bool) override { return plat::ResolvedPromise(); }
    void SendInvite() override {}
    void Claim(const BulletinItemRef&) override {}
    kestrel::util::IDataStream<ProfileRef>& Friends() override { return *friends; }
    void RefreshFriends() override {}
    bool IsFriend(const ProfileRef&) override { return true; }
    void ReportProfile(const ProfileRef&) override {}
    void ReportMessage(const std::string&) override {}
    int InvitedFriendsCount() const override { return 0; }
    // Resolves at once with an empty list whatever ids are asked for, so a board built here can
    // take its profiles only from `profile` and `friends`.
    ProfilesPromise GetProfiles(const std::vector<std::string>&, AvatarLoadingMode) override {
        auto promise = plat::MakePromise<std::vector<ProfileRef>>();
        promise->Resolve(std::vector<ProfileRef>{});
        return promise;
    }
    ProfileRef GenerateFakeProfile(const std::string& id, int, int) override {
        return plat::New<SocialProfile>(id, id, "");
    }
    DonePromise AddFriend(const ProfileRef&) override { return plat::ResolvedPromise(); }
    DonePromise RemoveFriend(const ProfileRef&) override { return plat::ResolvedPromise(); }
    ChatStream& PersonalFeed() override { return *chat; }
    void RefreshPersonalFeed() override {}
    DonePromise JoinGuildRequest(const std::string&) override { return plat::ResolvedPromise(); }
    DonePromise RespondToJoinGuildRequest(const std::string&, const std::string&) override {
        return plat::ResolvedPromise();
    }
};

// Each pair is a week's period and the score reached in it, all stored under the tournament name
// "Weekly". A week left out of the list has no score at all, which differs from a score of 0.
plat::Ref<SocialProfile> Profile(const std::string& id, std::vector<std::pair<int, int>> weeks) {
    auto profile = plat::New<SocialProfile>(id, id, "");
    for (auto [week, score] : weeks) profile->AddTournamentScores("Weekly", week, score);
    return profile;
}

// `results` stays null until Start runs. A test sets the clock with At first, because which weeks
// have ended is judged against that clock.
class FriendResults : public TournamentFixture {
  protected:
    // The profile and the friends are in place before the results object exists, and the feature
    // arrives last, after PostConstruct. The test reads Published() straight after this with no
    // waiting, so whatever resolving the feature sets off has to be finished when Resolve returns.
    void Start(plat::Ref<SocialProfile> player, std::vector<ProfileRef> friendList) {
        social->profile->Dispatch(ProfileRef(player));
        social->friends->AddData(friendList);
        auto featurePromise = plat::MakePromise<plat::Ref<ITournamentFeature>>();
        results = plat::New<FriendTournamentResults>(social, featurePromise, clock);
        results->PostConstruct();
        featurePromise->Resolve(feature);
    }
    // Keeps the order of the published stream, so comparing the list checks the sorting as well as
    // the choice of weeks.
    std::vector<int> Published() const {
        std::vector<int> weeks;
        for (const FriendsLeaderboardPtr& board : results->Data()) weeks.push_back(board->Period());
        return weeks;
    }

    plat::Ref<FriendsOnly> social = plat::New<FriendsOnly>();
    plat::Ref<FriendTournamentResults> results;
};

TEST_F(FriendResults, EndedWeeksWithAFriendsScoreArePublishedLatestFirstFiveAtMost) {
    // Weeks count from 0, so day 60 falls in week 60 / 7 = 8, which runs from day 56 to day 62.
    At(60);  // in week 8
    // The friend scored in the ended weeks 0, 1, 2, 3, 4 and 6. That is six boards for five
    // places, so the oldest, week 0, drops out. The friend's 500 in week 8 shows that even a high
    // score does not publish a running week.
    Start(Profile("me", {{0, 10}, {1, 20}, {2, 30}, {3, 40}, {4, 50}, {5, 60}, {6, 70}, {8, 80}}),
          {Profile("friend", {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {6, 5}, {8, 500}})});
    // Week 5 had no friend's score and week 8 has not ended.
    EXPECT_EQ(Published(), (std::vector<int>{6, 4, 3, 2, 1}));
    // The front board is week 6, where the player's 70 stands against the friend's 5. Positions
    // count from 1.
    const IFriendsLeaderboardData& latest = *results->Data().front();
    EXPECT_EQ(latest.Entries().size(), 2u);
    EXPECT_EQ(latest.LocalPlayer().rank->Score(), 70);
    EXPECT_EQ(latest.LocalPlayer().rank->Position(), 1);

    // Read after week 3 had ended: weeks 4 and 6 are unread.
    social->lastRead = plat::DateTime{FirstMonday().ticks + 28 * kDay + kHour, plat::DateTime::Kind::Utc};
    // The reading lies on day 28 plus one hour, just past the end of week 3. Weeks 1 to 3 ended
    // before it, week 4 ends on day 35 and week 6 on day 49. The reading time changed after
    // publication, so the count has to use the current one.
    EXPECT_EQ(results->CountUnreadTournamentResults(), 2);
}

}  // namespace
}  // namespace Harrowdel::testing
