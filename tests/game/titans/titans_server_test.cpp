// The titans service of two guildmates against the stand-in's guild server on loopback: the guild's first titan is
// built on the score 1500, a fight's damage reaches the server and the other member, attempts recharge, and the
// chest reward of a battle is due once it has ended, and never again once collected.
#include <gtest/gtest.h>

#include "game/guilds/dummy_guild_service.h"
#include "game/guilds/guild_network_service.h"
#include "game/player/sync/player_modifications.h"
#include "game/social/social_profile.h"
#include "game/titans/screens/titan_level_run.h"
#include "game/titans/screens/titan_tab.h"
#include "game/titans/titan_chests.h"
#include "game/titans/titan_level.h"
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

// Pays gold and diamonds into the record, as the game's controller does without the bars.
struct Wallet : plat::Object, IPlayerModificationController {
    plat::Ref<kestrel::sync::Syncable<Player>> record;
    int payments = 0;
    Player& P() { return *record->Data(); }
    void Add(int gold, int diamonds, ResourceSource) override {
        ++payments;
        P().resources.SetGold(P().resources.Gold() + gold);
        P().resources.SetDiamonds(P().resources.Diamonds() + diamonds);
    }
    bool Consume(int, int, ResourceSink) override { return false; }
    ExperienceLevelUpInfo AddExperience(int) override { return {}; }
    std::shared_ptr<IPlayerModification> AddDice(const std::string&, int, int) override { return nullptr; }
    void AddShards(const std::string&, int, ResourceSource) override {}
    void RollGacha(bool) override {}
    void AddFreeHunts(int) override {}
    void CollectDailyReward(kestrel::util::DateTime, int) override {}
    void AddEnergy(int, ResourceSource) override {}
    void ConsumeEnergy(int, ResourceSink) override {}
    plat::Ref<plat::Promise<>> SaveNow() override { return plat::ResolvedPromise(); }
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
    // Gold and diamonds only: the shard chests need the dice catalogue.
    for (int stars = 1; stars <= 3; ++stars) {
        TitanRewardCollection won;
        won.rewards = {{RewardType::Gold, 100 * stars, 100 * stars}, {RewardType::Diamond, stars, stars}};
        TitanRewardCollection lost;
        lost.rewards = {{RewardType::Gold, 10 * stars, 10 * stars}};
        feature->victoryElementalRewards.list.push_back(won);
        feature->victoryNonElementalRewards.list.push_back(won);
        feature->defeatElementalRewards.list.push_back(lost);
        feature->defeatNonElementalRewards.list.push_back(lost);
    }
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
    plat::Ref<Wallet> wallet = plat::New<Wallet>();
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
        member.wallet->record = member.record;
        auto featurePromise = plat::MakePromise<plat::Ref<ITitansFeature>>();
        auto playerPromise = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
        member.titans = plat::New<TitansService>(featurePromise, member.guilds, member.social, member.network, clock,
                                                 nullptr, countdown, playerPromise, nullptr, member.wallet, quests);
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

TEST_F(TitansServerTest, TheTitanTabOffersTheFightWhileTheTitanStandsAndShowsTheNextTitanOtherwise) {
    TitanInstancePtr titan = Enter(first);
    ASSERT_TRUE(titan);
    TitanTabState fighting = TitanTabState::Of(*first.titans, titan);
    EXPECT_TRUE(fighting.active);
    EXPECT_FALSE(fighting.dead);
    EXPECT_EQ(fighting.titan->TitanName(), "TitanFire");
    EXPECT_EQ(fighting.tier->Stars(), 2);
    EXPECT_EQ(fighting.totalHitPoints, 2000);
    EXPECT_TRUE(fighting.timerToCurrentEnd);
    EXPECT_STREQ(fighting.timerTitleKey, "TitanTimerTitleCurrent");
    EXPECT_TRUE(fighting.showTries);
    EXPECT_TRUE(fighting.battleShown);

    // All attempts spent: the tries stay, the fight does not.
    for (int i = 0; i < 3; ++i) first.titans->StartBattle();
    EXPECT_FALSE(TitanTabState::Of(*first.titans, titan).battleShown);

    // The guild kills it: its dead face, the next titan's countdown, no tries and no fight.
    Enter(second);
    second.titans->StartBattle();
    Settle(second.titans->AddDamage(2500));
    TitanInstancePtr killed = second.titans->CurrentTitan().Data();
    ASSERT_LT(killed->RemainingHitPoints(), 1);
    TitanTabState dead = TitanTabState::Of(*second.titans, killed);
    EXPECT_TRUE(dead.active);
    EXPECT_TRUE(dead.dead);
    EXPECT_FALSE(dead.timerToCurrentEnd);
    EXPECT_STREQ(dead.timerTitleKey, "TitanTimerTitleNext");
    EXPECT_FALSE(dead.showTries);
    EXPECT_FALSE(dead.battleShown);

    // Between the two titans: the next one's silhouette at the full hit points of its tier.
    SetNow(start + kDay + 2 * kHour);
    TitanTabState between = TitanTabState::Of(*first.titans, first.titans->CurrentTitan().Data());
    EXPECT_FALSE(between.active);
    ASSERT_TRUE(between.titan);
    EXPECT_EQ(between.titan->TitanName(), "TitanWater");
    EXPECT_EQ(between.remainingHitPoints, between.totalHitPoints);
    EXPECT_EQ(between.totalHitPoints, between.tier->HitPoints() * between.titan->HitPointsMultiplier());
    EXPECT_STREQ(between.timerTitleKey, "TitanTimerTitleNext");
    EXPECT_FALSE(between.showTries);
    EXPECT_FALSE(between.battleShown);
}

TEST_F(TitansServerTest, AFightsEndPostsItsDamageWhichTheGuildmateSeesInTheBattleAndTheRanking) {
    TitanInstancePtr titan = Enter(first);
    first.titans->StartBattle();
    // A shield hit deals nothing and still counts as a sword hit; the fight's total is what the end posts.
    auto recorder = plat::New<TitanRecorder>();
    recorder->AddDamage(0, false, false);
    recorder->AddDamage(240, false, false);
    recorder->AddDamage(101, true, true);
    EXPECT_EQ(recorder->SwordHits(), 2);
    auto posted = first.titans->AddDamage(recorder->TotalDamage());
    Settle(posted);
    ASSERT_TRUE(posted->IsResolved()) << posted->Failure().What();

    // The end shows the titan in the level while the battle goes on.
    TitanFightEnd end =
        TitanFightEnd::Of(first.titans->CurrentTitan().Data().Get(), 1659, recorder->TotalDamage(), *first.titans);
    EXPECT_EQ(end.remainingHealth, 1659);
    EXPECT_EQ(end.totalHitPoints, 2000);
    EXPECT_EQ(end.stars, 2);
    EXPECT_EQ(end.damage, 341);
    EXPECT_EQ(end.attempts, 2);
    EXPECT_EQ(end.maxAttempts, 3);

    // The guildmate's battle holds the damage, and the ranking puts the fighter first.
    TitanInstancePtr seen = Enter(second);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->BattleId(), titan->BattleId());
    EXPECT_EQ(seen->RemainingHitPoints(), 2000 - 341);
    ASSERT_EQ(first.social->scores.size(), 1u);
    auto fighter = plat::New<SocialProfile>("p1", "Ada", "");
    fighter->UpdateTitanScore(first.social->scores[0].first, first.social->scores[0].second, nullptr);
    auto idle = plat::New<SocialProfile>("p2", "Bo", "");
    auto earlier = plat::New<SocialProfile>("p3", "Cy", "");
    earlier->UpdateTitanScore(900, "an earlier battle", nullptr);
    std::vector<TitanTabContributor> ranked = RankTitanContributors({idle, earlier, fighter}, seen->BattleId());
    ASSERT_EQ(ranked.size(), 3u);
    EXPECT_EQ(ranked[0].playerId, "p1");
    EXPECT_EQ(ranked[0].damage, 341);
    EXPECT_EQ(ranked[1].playerId, "p2") << "equal damage keeps the guild's order";
    EXPECT_EQ(ranked[2].damage, 0) << "an earlier battle's damage counts none";

    // A titan the guild has killed shows health 0, whatever the level's titan kept.
    second.titans->StartBattle();
    Settle(second.titans->AddDamage(5000));
    TitanFightEnd killed = TitanFightEnd::Of(second.titans->CurrentTitan().Data().Get(), 800, 5000, *second.titans);
    EXPECT_EQ(killed.remainingHealth, 0);
}

TEST_F(TitansServerTest, TheEndedBattlesChestsPayOnceAndTheBattleIsThenRewarded) {
    Enter(first);
    first.titans->StartBattle();
    Settle(first.titans->AddDamage(100));
    SetNow(start + kDay + 2 * kHour);
    auto check = first.titans->CheckRewards();
    Settle(check);
    ASSERT_TRUE(check->IsResolved());
    std::optional<TitanBattleStatus> status = std::get<0>(check->Result());
    ASSERT_TRUE(status);

    // A survived two-star battle pays its defeat chest.
    const bool victory = status->dmg >= status->hp;
    EXPECT_FALSE(victory);
    std::vector<TitanReward> rewards;
    feature->GetRewards(feature->GetTier(status->clanScore)->Stars(), true, victory, rewards);
    auto pay = [&](const TitanReward& reward) { return first.titans->GiveTitanChestReward(reward, ElementType::Fire); };
    TitanChestPayout payout = PayTitanChests(rewards, 10.0f, pay);
    MarkTitanRewarded(Record(first));
    ASSERT_EQ(payout.chests.size(), 1u);
    EXPECT_EQ(Record(first).resources.Gold(), 20);
    EXPECT_EQ(first.wallet->payments, 1);

    // The battle is rewarded: looking again finds nothing due, so nothing pays twice.
    auto again = first.titans->CheckRewards();
    Settle(again);
    ASSERT_TRUE(again->IsResolved());
    EXPECT_FALSE(std::get<0>(again->Result()));
    EXPECT_EQ(first.wallet->payments, 1);
}

}  // namespace
}  // namespace Harrowdel::testing
