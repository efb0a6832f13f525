// The titans service of two guildmates against the stand-in's guild server on loopback: the guild's first titan is
// built on the score 1500, a fight's damage reaches the server and the other member, attempts recharge, and the
// chest reward of a battle is due once it has ended, and never again once collected.
#include <gtest/gtest.h>

#include "game/guilds/dummy_guild_service.h"
#include "game/guilds/guild_network_service.h"
#include "game/social/social_profile.h"
#include "game/titans/titans_service_impl.h"
#include "platform/core/resolved_promise.h"
#include "tests/game/fixed_server_time.h"
#include "tests/game/player/sync/sync_fixture.h"
#include "tests/game/quests/stub_quest_service.h"

namespace Harrowdel::testing {
namespace {

constexpr std::int64_t kHour = kestrel::util::kTicksPerSecond * 3600;
constexpr std::int64_t kDay = kHour * 24;

// The player's guild as the test sets it; joining and refreshing need nothing more.
struct KnownGuild : DummyGuildService {
    plat::Ref<kestrel::util::DataProvider<GuildRef>> guild = plat::New<kestrel::util::DataProvider<GuildRef>>();
    plat::Event<> joined;
    kestrel::util::IDataProvider<GuildRef>& CurrentGuild() override { return *guild; }
    DonePromise RefreshGuildMembers() override { return plat::ResolvedPromise(); }
    plat::Event<>& OnGuildJoin() override { return joined; }
};

// Records the titan score and the reports the service hands over; nothing else is asked of it.
struct TitanFeed : plat::Object, ISocialService {
    plat::Ref<kestrel::util::DataProvider<ProfileRef>> profile = plat::New<kestrel::util::DataProvider<ProfileRef>>();
    plat::Ref<kestrel::util::DataStream<ProfileRef>> friends = plat::New<kestrel::util::DataStream<ProfileRef>>();
    plat::Ref<kestrel::util::DataProvider<int>> none = plat::New<kestrel::util::DataProvider<int>>();
    plat::Ref<kestrel::util::DataStream<ChatItemRef>> chat = plat::New<kestrel::util::DataStream<ChatItemRef>>();
    plat::Ref<kestrel::util::DataStream<BulletinItemRef>> bulletin =
        plat::New<kestrel::util::DataStream<BulletinItemRef>>();
    std::vector<std::pair<int, std::string>> scores;
    std::vector<std::string> reports;

    void Init() override {}
    bool IsReady() const override { return true; }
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
    DonePromise UpdateTitanScore(int damage, const std::string& battle) override {
        scores.emplace_back(damage, battle);
        return plat::ResolvedPromise();
    }
    DonePromise UpdateActivity() override { return plat::ResolvedPromise(); }
    void PostTitanReport(const plat::Ref<ITitanInstance>& titan, const std::vector<ProfileRef>&) override {
        reports.push_back(titan ? titan->BattleId() : "");
    }
    ChatStream& Chat() override { return *chat; }
    kestrel::util::IDataProvider<int>& UnreadChatMessages() override { return *none; }
    BulletinStream& Bulletin() override { return *bulletin; }
    kestrel::util::IDataProvider<int>& UnreadBulletinMessages() override { return *none; }
    DonePromise Like(const BulletinItemRef&) override { return plat::ResolvedPromise(); }
    void RefreshChat() override {}
    void MarkChatMessagesRead() override {}
    void RefreshBulletin() override {}
    DateTime LastBulletinMessageReadTime() const override { return {}; }
    void MarkBulletinMessagesRead() override {}
    DonePromise SendMessage(const std::string&, bool) override { return plat::ResolvedPromise(); }
    void SendInvite() override {}
    void Claim(const BulletinItemRef&) override {}
    kestrel::util::IDataStream<ProfileRef>& Friends() override { return *friends; }
    void RefreshFriends() override {}
    bool IsFriend(const ProfileRef&) override { return false; }
    void ReportProfile(const ProfileRef&) override {}
    void ReportMessage(const std::string&) override {}
    int InvitedFriendsCount() const override { return 0; }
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

// Two titans that take turns of a day, each followed by a day off; three attempts, one back every two hours.
plat::Ref<TitansFeature> Rotation(std::int64_t start) {
    auto feature = plat::New<TitansFeature>();
    for (int i = 0; i < 2; ++i) {
        TitanData titan;
        titan.titanName = i == 0 ? "TitanFire" : "TitanWater";
        titan.timing = EventTiming(DateTime{start + i * 2 * kDay, kestrel::util::DateTimeKind::Utc}, TimeSpan(kDay), 0,
                                   TimeSpan(4 * kDay));
        feature->titans.list.push_back(titan);
    }
    for (int i = 0; i < 3; ++i) {
        TitanTier tier;
        tier.requiredScore = i * 1000;
        tier.hitPoints = 1000 * (i + 1);
        tier.stars = i + 1;
        feature->tiers.list.push_back(tier);
    }
    feature->winScores = {{1, 500}, {24, 100}};
    feature->loseScores = {{0, 0}, {100, -400}};
    feature->maxAttempts = 3;
    feature->attemptRechargeTime = TimeSpan(2 * kHour);
    feature->rewardDelay = TimeSpan(kHour);
    return feature;
}

// One guild member's side: the guild server's client under the member's own token, and the titans service.
struct Member {
    plat::Ref<kestrel::network::AccessTokenProvider> tokens;
    plat::Ref<GuildNetworkService> network;
    plat::Ref<KnownGuild> guilds = plat::New<KnownGuild>();
    plat::Ref<TitanFeed> social = plat::New<TitanFeed>();
    plat::Ref<kestrel::sync::Syncable<Player>> record;
    plat::Ref<TitansService> titans;
};

class TitansServerTest : public SyncFixture {
  protected:
    void SetUp() override {
        // The tests move the server's clock years ahead of the logins.
        serverSettings.tokenLifetime = std::chrono::hours(24 * 365 * 20);
        SyncFixture::SetUp();
        countdown = plat::New<kestrel::util::CountdownService>();
        // Noon of the first titan's first day.
        start = kestrel::util::TimeUtil::UnixTimestampToDateTime(1'900'000'000'000).ticks / kDay * kDay;
        SetNow(start + 12 * kHour);
        feature = Rotation(start);
        first = NewMember(tokens);
        second = NewMember(LoginAgain());
        ASSERT_NE(backend->PlayerOfToken(first.tokens->Data().value_or("")),
                  backend->PlayerOfToken(second.tokens->Data().value_or("")));
        auto made = first.network->CreateGuild(GuildRecord{
            "", "Lanterns", "", std::nullopt, {false, 0}, {}, {"chevron", "ember", "gold", "tower", "ink"}});
        Settle(made);
        ASSERT_TRUE(made->IsResolved()) << made->Failure().What();
        guildId = std::get<0>(made->Result()).id;
        auto joined = second.network->JoinGuild(guildId, "");
        Settle(joined);
        ASSERT_TRUE(joined->IsResolved()) << joined->Failure().What();
    }
    void SetNow(std::int64_t ticks) {
        clock->now = {ticks, kestrel::util::DateTimeKind::Utc};
        Faults().SetNow(clock->CurrentMillis());
    }
    // A second account, logged in from a folder of its own.
    plat::Ref<kestrel::network::AccessTokenProvider> LoginAgain() {
        auto keep = tokens;
        fs::create_directories(folder / "second");
        plat::SetDataDirectory(folder / "second");
        Connect();
        auto second = tokens;
        tokens = keep;
        plat::SetDataDirectory(folder);
        return second;
    }
    Member NewMember(plat::Ref<kestrel::network::AccessTokenProvider> token) {
        Member member;
        member.tokens = token;
        auto settings = plat::New<GuildServerSettings>(fmt::format("http://127.0.0.1:{}/", port), "evidence");
        member.network = plat::New<GuildNetworkService>(settings, NewClient(), token);
        member.record = NewSyncable<Player>();
        member.record->Initialize(std::make_shared<Player>());
        auto featurePromise = plat::MakePromise<plat::Ref<ITitansFeature>>();
        auto playerPromise = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
        member.titans = plat::New<TitansService>(featurePromise, member.guilds, member.social, member.network, clock,
                                                 nullptr, countdown, playerPromise, nullptr, nullptr, quests);
        featurePromise->Resolve(plat::Ref<ITitansFeature>(feature));
        playerPromise->Resolve(plat::Ref<kestrel::sync::ISyncable<Player>>(member.record));
        return member;
    }
    // The member's guild, read from the server, becomes current; the service then finds or makes the battle.
    TitanInstancePtr Enter(Member& member) {
        auto read = member.network->GetGuild(guildId);
        Settle(read);
        EXPECT_TRUE(read->IsResolved());
        member.guilds->guild->Dispatch(GuildRef(plat::New<Guild>(std::get<0>(read->Result()))));
        Until([&] { return member.titans->CurrentTitan().HasDispatched(); });
        return member.titans->CurrentTitan().Data();
    }
    Player& Record(Member& member) { return *member.record->Data(); }

    std::int64_t start = 0;
    plat::Ref<FixedServerTime> clock = plat::New<FixedServerTime>();
    plat::Ref<kestrel::util::CountdownService> countdown;
    plat::Ref<StubQuestService> quests = plat::New<StubQuestService>();
    plat::Ref<TitansFeature> feature;
    Member first;
    Member second;
    std::string guildId;
};

TEST_F(TitansServerTest, TheFirstTitanIsBuiltOnTheScore1500AndBothMembersFightTheSameBattle) {
    TitanInstancePtr titan = Enter(first);
    ASSERT_TRUE(titan);
    EXPECT_EQ(first.titans->ClanScore(), 1500);
    EXPECT_EQ(titan->Tier()->RequiredScore(), 1000);
    EXPECT_EQ(titan->TotalHitPoints(), 2000);
    EXPECT_EQ(titan->Titan()->TitanName(), "TitanFire");
    EXPECT_TRUE(first.titans->TitanActive());
    EXPECT_EQ(first.titans->RemainingAttempts(), 3);

    first.titans->StartBattle();
    EXPECT_EQ(first.titans->RemainingAttempts(), 2);
    EXPECT_EQ(Record(first).lastAttemptedTitan, "TitanFire0");
    auto posted = first.titans->AddDamage(700);
    Settle(posted);
    ASSERT_TRUE(posted->IsResolved()) << posted->Failure().What();
    EXPECT_EQ(first.titans->CurrentTitan().Data()->RemainingHitPoints(), 1300);
    EXPECT_EQ(first.social->scores, (std::vector<std::pair<int, std::string>>{{700, titan->BattleId()}}));

    // The guildmate finds the same battle, with the damage in it.
    TitanInstancePtr seen = Enter(second);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->BattleId(), titan->BattleId());
    EXPECT_EQ(seen->RemainingHitPoints(), 1300);
}

TEST_F(TitansServerTest, AttemptsRechargeOneByOneAndRefillWithTheNextTitan) {
    Enter(first);
    for (int i = 0; i < 3; ++i) first.titans->StartBattle();
    EXPECT_EQ(first.titans->RemainingAttempts(), 0);
    first.titans->StartBattle();
    EXPECT_EQ(first.titans->RemainingAttempts(), 0) << "never below none";
    EXPECT_EQ(first.titans->AttemptsDoneDuringThisSession(), 4);
    // Five hours later the next fight finds two attempts back, counted from the first fight of the three.
    SetNow(clock->now.ticks + 5 * kHour);
    first.titans->StartBattle();
    EXPECT_EQ(first.titans->RemainingAttempts(), 2);
    EXPECT_EQ(Record(first).lastTitanAttemptUpdate.ticks, start + 16 * kHour);
    // The next titan's period refills them.
    SetNow(start + 2 * kDay + kHour);
    first.guilds->guild->Dispatch(first.guilds->guild->Data());
    Until([&] { return first.titans->CurrentTitan().Data()->Titan()->TitanName() == "TitanWater"; });
    EXPECT_EQ(first.titans->RemainingAttempts(), 3);
}

TEST_F(TitansServerTest, ABattlesChestsAreDueOnceItHasEndedAndNotAfterTheyAreCollected) {
    TitanInstancePtr titan = Enter(first);
    first.titans->StartBattle();
    Settle(first.titans->AddDamage(100));
    auto due = [&] {
        auto check = first.titans->CheckRewards();
        Settle(check);
        EXPECT_TRUE(check->IsResolved());
        return std::get<0>(check->Result());
    };
    EXPECT_FALSE(due()) << "the battle is still going on";

    // After the titan's day and the reward delay the survived battle pays, once.
    SetNow(start + kDay + 2 * kHour);
    std::optional<TitanBattleStatus> status = due();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->id, titan->BattleId());
    EXPECT_EQ(status->dmg, 100);
    Record(first).lastRewardTitan = Record(first).lastAttemptedTitan;
    EXPECT_FALSE(due());

    // The next titan's battle is built on the score the survived one left: 1500 less a share of 400 for the 95 %
    // of hit points it kept, and the guild is told of the battle that ended.
    SetNow(start + 2 * kDay + kHour);
    first.guilds->guild->Dispatch(first.guilds->guild->Data());
    Until([&] { return first.titans->CurrentTitan().Data()->BattleId() != titan->BattleId(); });
    EXPECT_EQ(first.titans->ClanScore(), 1120);
    EXPECT_EQ(first.social->reports, std::vector<std::string>{titan->BattleId()});

    // A fight begun in the old battle and ended after the change adds to the old battle alone.
    auto late = first.titans->AddDamage(50);
    Settle(late);
    ASSERT_TRUE(late->IsResolved());
    EXPECT_EQ(first.titans->CurrentTitan().Data()->RemainingHitPoints(),
              first.titans->CurrentTitan().Data()->TotalHitPoints());
    auto old = first.network->GetBattleStatus(guildId, titan->BattleId());
    Settle(old);
    ASSERT_TRUE(old->IsResolved());
    EXPECT_EQ(std::get<0>(old->Result()).dmg, 150);
}

}  // namespace
}  // namespace Harrowdel::testing
