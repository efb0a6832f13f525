// The guild server's client and the full guild service against the stand-in on loopback, with two players: founding
// a guild and its first titan, finding it by recommendation, joining it or being refused by the server, the leader's
// edits, leaving and a kick that only the leader can make.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "game/guilds/guild_service_impl.h"
#include "game/level/board/dice/stat_counter.h"
#include "game/social/profile/other_player_profile_dialog.h"
#include "game/social/social_service_impl.h"
#include "platform/core/resolved_promise.h"
#include "tests/game/fixed_server_time.h"
#include "tests/game/player/sync/sync_fixture.h"
#include "tests/game/social/avatar_fixture.h"

namespace Harrowdel::testing {
namespace {

using Json = nlohmann::json;

// The team's power that a side's social service counts and states in its public profile.
struct FixedPower : StatCounter {
    explicit FixedPower(int power) : power(power) {}
    plat::Ref<plat::Promise<>> Ready() const override { return plat::ResolvedPromise(); }
    int GetMaxTotalPowerScore() override { return 10000; }
    int GetTotalPowerScore(const std::vector<Dice>&) override { return power; }
    int power;
};

// One player's side: a token, a social service logged in under the player's id, the guild client and service.
struct Side {
    plat::Ref<network::AccessTokenProvider> tokens = plat::New<network::AccessTokenProvider>();
    plat::Ref<network::DatabaseIdProvider> id = plat::New<network::DatabaseIdProvider>();
    plat::Ref<kestrel::sync::Syncable<Player>> record = plat::New<kestrel::sync::Syncable<Player>>();
    plat::Ref<SocialService> social;
    plat::Ref<SocialFeedClient> feed;
    plat::Ref<GuildNetworkService> client;
    plat::Ref<GuildService> guilds;
    std::string token;
};

class GuildServerTest : public SyncFixture {
  protected:
    void SetUp() override {
        SyncFixture::SetUp();
        avatarsPromise->Resolve(pictures.Collection(4));
        banners->patterns.list = {{"guilds/pattern_chevron", "chevron"}, {"guilds/pattern_pale", "pale"}};
        banners->primaryColors.list = {{plat::Color{}, "ember"}, {plat::Color{}, "tide"}};
        banners->secondaryColors.list = banners->primaryColors.list;
        banners->iconColors.list = banners->primaryColors.list;
        banners->icons.list = {{"guilds/icon_tower", "", "tower"}, {"guilds/icon_stag", "", "stag"}};
        settings->maxGuildPlayers = 30;
        Make(one, "leader-one", 2000);
        Make(two, "member-two", 800);
    }
    void Make(Side& side, const std::string& user, int power) {
        httplib::Client http("127.0.0.1", port);
        Json body{{"appId", "harrowdel-cn-android"},
                  {"appToken", "harrowdel-local-secret"},
                  {"userId", user},
                  {"password", "pw"},
                  {"deviceId", "d"},
                  {"platform", "Android"},
                  {"service", nullptr}};
        Json reply = Json::parse(http.Post("/v1/auth/authenticate", body.dump(), "application/json")->body);
        side.token = reply["accessToken"];
        side.tokens->Dispatch(side.token);
        side.record->Initialize(std::make_shared<Player>());
        side.social = plat::New<SocialService>();
        side.social->DatabaseIdProvider.Set(side.id);
        side.social->PlayerRecord.Set(side.record);
        side.social->Avatars.Set(avatars);
        side.social->ServerTime.Set(clock);
        side.social->StatCounter.Set(plat::New<FixedPower>(power));
        std::string url = fmt::format("http://127.0.0.1:{}", port);
        side.feed =
            plat::New<SocialFeedClient>(plat::New<GuildServerSettings>(url, "evidence"), NewClient(), side.tokens);
        side.social->Feed.Set(side.feed);
        side.social->Init();
        side.id->Dispatch(reply["player"]["id"].get<std::string>());
        side.client =
            plat::New<GuildNetworkService>(plat::New<GuildServerSettings>(url, "evidence"), NewClient(), side.tokens);
        auto bannerPromise = plat::MakePromise<plat::Ref<IBannerFeature>>();
        auto featurePromise = plat::MakePromise<plat::Ref<IGuildFeature>>();
        side.guilds = plat::New<GuildService>(side.client, side.social, bannerPromise, side.record, nullptr, clock,
                                              nullptr, featurePromise);
        side.guilds->Init();
        bannerPromise->Resolve(plat::Ref<IBannerFeature>(banners));
        featurePromise->Resolve(plat::Ref<IGuildFeature>(settings));
    }
    template <class P>
    auto Value(const P& promise) {
        Settle(promise);
        EXPECT_TRUE(promise->IsResolved()) << (promise->IsFailed() ? promise->Failure().What() : "pending");
        return std::get<0>(promise->Result());
    }
    template <class P>
    std::string Failure(const P& promise) {
        Settle(promise);
        EXPECT_TRUE(promise->IsFailed());
        return promise->IsFailed() ? promise->Failure().What() : "";
    }
    // The HTTP status of a failed request.
    template <class P>
    int Status(const P& promise) {
        Settle(promise);
        auto* error = promise->IsFailed() ? promise->Failure().template As<network::NetworkException>() : nullptr;
        return error ? error->StatusCode() : -1;
    }
    template <class P>
    bool Done(const P& promise) {
        Settle(promise);
        return promise->IsResolved();
    }

    AvatarPictures pictures;
    AvatarFeaturePromise avatarsPromise = plat::MakePromise<plat::Ref<IAvatarFeature>>();
    plat::Ref<AvatarService> avatars =
        plat::New<AvatarService>(avatarsPromise, plat::New<OfflineFriendImageFetcher>(), nullptr);
    plat::Ref<FixedServerTime> clock =
        plat::New<FixedServerTime>(plat::DateTime{638000000000000000, plat::DateTime::Kind::Utc});
    plat::Ref<BannerFeature> banners = plat::New<BannerFeature>();
    plat::Ref<GuildFeature> settings = plat::New<GuildFeature>();
    Side one;
    Side two;
};

TEST_F(GuildServerTest, TheClientsRequestsReachTheirRoutes) {
    GuildRecord made = Value(one.client->CreateGuild(GuildRecord{.name = "Lantern Keepers"}));
    ASSERT_FALSE(made.id.empty());
    EXPECT_FALSE(made.password.value_or("").empty()) << "the leader receives the password";
    EXPECT_EQ(made.members.at(0).role, GuildRole::Leader);
    // The founders' first titan.
    TitanBattleStatus titan = Value(one.client->CreateTitan(made.id, "titan", 4, 30000, 1500));
    EXPECT_EQ(titan.clanScore, 1500);
    // Two latest-battle reads before the reply share one request.
    auto first = one.client->GetLatestBattleStatus(made.id, "titan");
    auto second = one.client->GetLatestBattleStatus(made.id, "other");
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(Value(first).id, titan.id);
    EXPECT_EQ(Value(one.client->AddTitanDamage(made.id, titan.id, 1200)).dmg, 1200);

    GuildsResponse listed = Value(two.client->GetGuilds({made.id, "missing"}));
    ASSERT_EQ(listed.result.size(), 1u);
    EXPECT_FALSE(listed.result[0].password) << "only the leader receives the password";
    RecommendedGuilds offered = Value(two.client->GetRecommendedGuilds(800, false, 100));
    ASSERT_EQ(offered.result.size(), 1u);
    EXPECT_EQ(offered.result[0].id, made.id);

    // A taken name fails at once: the creation's policy does not try a 409 again.
    EXPECT_EQ(Status(two.client->CreateGuild(GuildRecord{.name = "lantern keepers"})), 409);
    EXPECT_TRUE(Done(one.client->UpdateGuildPowerToLeaderboard(made.id, 5)));
    GuildLeaderboardRankings top = Value(two.client->GetGuildLeaderboard(10, ""));
    ASSERT_EQ(top.result.size(), 1u);
    EXPECT_EQ(top.result[0].score, 2000) << "the server counts the stated power, not the posted score";
    // Another guild's battle is out of reach.
    EXPECT_EQ(Status(two.client->GetBattleStatus(made.id, titan.id)), 403);
}

TEST_F(GuildServerTest, FoundJoinedRefusedAndLeft) {
    ASSERT_TRUE(Until([&] { return one.guilds->CurrentGuild().HasDispatched(); }));
    EXPECT_FALSE(one.guilds->CurrentGuild().Data()) << "a player whose profile names no guild is guildless";
    GuildRef guild = Value(one.guilds->CreateGuild("Stag Riders"));
    ASSERT_TRUE(guild);
    EXPECT_EQ(one.guilds->CurrentGuild().Data().Get(), guild.Get());
    EXPECT_EQ(Failure(one.guilds->CreateGuild("Another")), "Already joined to a guild");
    EXPECT_EQ(guild->GetRole(*one.social->PlayerProfile().Data()), GuildRole::Leader);
    EXPECT_FALSE(static_cast<Guild&>(*guild).Password().empty());

    // The leader's edits reach the server.
    EXPECT_TRUE(Done(one.guilds->UpdateGuildDescription("We ride at dawn.")));
    EXPECT_TRUE(Done(one.guilds->UpdateGuildShield("pale", "tide", "ember", "stag", "tide")));
    EXPECT_TRUE(Done(one.guilds->UpdateGuildInfo(false, 1000)));
    GuildRecord stored = Value(two.client->GetGuild(guild->Id()));
    EXPECT_EQ(stored.description, "We ride at dawn.");
    EXPECT_EQ(stored.shield.iconId, "stag");
    EXPECT_EQ(stored.info.requiredPower, 1000);

    // Too little power: the server refuses, the player is told and stays guildless.
    ASSERT_TRUE(Until([&] { return two.guilds->CurrentGuild().HasDispatched(); }));
    int told = 0;
    struct Teller : plat::Object {
        int* count;
        void Tell(const GuildRef&) { ++*count; }
    };
    auto teller = plat::New<Teller>();
    teller->count = &told;
    EXPECT_EQ(Failure(two.guilds->JoinGuild(guild->Id(), "", OpenJoinFail(teller.Get(), &Teller::Tell))),
              "Tried to openly join a guild with insufficient power");
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(two.guilds->CurrentGuild().Data());
    EXPECT_EQ(Failure(two.guilds->UpdateGuildDescription("ours")),
              "Only guild Leader is allowed to update guild details");

    // Within its power the second player joins, and is then refused the leader's edits.
    EXPECT_TRUE(Done(one.guilds->UpdateGuildInfo(false, 500)));
    ASSERT_TRUE(Done(two.guilds->JoinGuild(guild->Id(), "", std::nullopt)));
    ASSERT_TRUE(two.guilds->CurrentGuild().Data());
    EXPECT_EQ(two.guilds->CurrentGuild().Data()->Id(), guild->Id());
    EXPECT_EQ(Failure(two.guilds->UpdateGuildDescription("ours")),
              "Only guild Leader is allowed to update guild details");
    EXPECT_EQ(static_cast<Guild&>(*two.guilds->CurrentGuild().Data()).Password(), "");
    // A member's kick of the leader is the server's to refuse.
    EXPECT_EQ(Status(two.guilds->KickPlayer("Boss", one.social->PlayerProfile().Data()->PlayerId())), 403);
    EXPECT_EQ(Value(two.client->GetGuild(guild->Id())).members.size(), 2u);

    // A closed guild refuses a direct join.
    ASSERT_TRUE(Done(two.guilds->LeaveGuild()));
    EXPECT_FALSE(two.guilds->CurrentGuild().Data());
    EXPECT_EQ(Value(one.client->GetGuild(guild->Id())).members.size(), 1u);
    EXPECT_TRUE(Done(one.guilds->UpdateGuildInfo(true, 0)));
    Failure(two.guilds->JoinGuild(guild->Id(), "", std::nullopt));
    EXPECT_FALSE(two.guilds->CurrentGuild().Data());
    // With the leader's password it takes the player.
    ASSERT_TRUE(Done(two.guilds->JoinGuild(guild->Id(), static_cast<Guild&>(*guild).Password(), std::nullopt)));
    EXPECT_TRUE(two.guilds->CurrentGuild().Data());

    // The leader kicks; the kicked player is out on the server.
    ASSERT_TRUE(Done(one.guilds->KickPlayer("Two", two.social->PlayerProfile().Data()->PlayerId())));
    EXPECT_EQ(Value(one.client->GetGuild(guild->Id())).members.size(), 1u);
    EXPECT_TRUE(Done(two.guilds->RefreshGuildMembers()));
    EXPECT_FALSE(two.guilds->CurrentGuild().Data()) << "a guild that no longer lists the player leaves it guildless";
}

TEST_F(GuildServerTest, TheFeedKeepsTheGuildAfterARestartAndCarriesChatAndTheKick) {
    ASSERT_TRUE(Until([&] { return one.guilds->CurrentGuild().HasDispatched(); }));
    ASSERT_TRUE(Until([&] { return two.guilds->CurrentGuild().HasDispatched(); }));
    GuildRef guild = Value(one.guilds->CreateGuild("Stag Riders"));
    ASSERT_TRUE(guild);
    ASSERT_TRUE(Done(two.guilds->JoinGuild(guild->Id(), "", std::nullopt)));

    // A message of the leader reaches the member's chat, with its sender and not as the member's own.
    ASSERT_TRUE(Done(one.social->SendMessage(ChatPostItem::MessageString("Well met"), true)));
    auto said = [](Side& side, const std::string& text) {
        for (const ChatItemRef& item : side.social->Chat().Data())
            if (item && item->ItemType() == ChatItemType::Message && item->Text() == text) return item;
        return ChatItemRef();
    };
    two.social->RefreshChat();
    ASSERT_TRUE(Until([&] { return bool(said(two, "Well met")); }));
    EXPECT_FALSE(said(two, "Well met")->OwnMessage());
    EXPECT_EQ(said(two, "Well met")->SenderProfile()->PlayerId(), one.social->PlayerProfile().Data()->PlayerId());
    EXPECT_TRUE(said(one, "Well met")->OwnMessage());
    ASSERT_TRUE(Done(two.social->SendMessage(ChatPostItem::MessageString("Hail"), false)));
    one.social->RefreshChat();
    ASSERT_TRUE(Until([&] { return bool(said(one, "Hail")); }));
    // Read again, nothing shows twice.
    one.social->RefreshChat();
    Settle(one.social->SendMessage(ChatPostItem::MessageString("Once"), false));
    one.social->RefreshChat();
    ASSERT_TRUE(Until([&] { return bool(said(one, "Once")); }));
    int hails = 0;
    for (const ChatItemRef& item : one.social->Chat().Data()) hails += item && item->Text() == "Hail";
    EXPECT_EQ(hails, 1);

    // The member starts the game again: the feed tells the guild, and the member is in it.
    Side again;
    Make(again, "member-two", 800);
    ASSERT_TRUE(Until([&] { return again.guilds->CurrentGuild().HasDispatched(); }));
    ASSERT_TRUE(Until([&] { return bool(again.guilds->CurrentGuild().Data()); }));
    EXPECT_EQ(again.guilds->CurrentGuild().Data()->Id(), guild->Id());

    // The leader kicks; the kicked player's next chat read tells of it, the prompt is called and the guild is gone.
    int prompts = 0;
    struct Prompt : plat::Object {
        int* count;
        void Show() { ++*count; }
    };
    auto prompt = plat::New<Prompt>();
    prompt->count = &prompts;
    EXPECT_FALSE(
        again.guilds->IsKicked(again.social->Chat().Data(), true, plat::Callback<>(prompt.Get(), &Prompt::Show)));
    const std::string kicked = again.social->PlayerProfile().Data()->PlayerId();
    ASSERT_TRUE(Done(one.guilds->KickPlayer("Two", kicked)));
    // The leader's chat shows the kick once it is told, and the leader was not kicked by it.
    ASSERT_TRUE(Until([&] {
        for (const ChatItemRef& item : one.social->Chat().Data())
            if (item && item->ItemType() == ChatItemType::Kick && item->TargetProfileId() == kicked) return true;
        return false;
    }));
    EXPECT_TRUE(one.guilds->CurrentGuild().Data());
    again.social->RefreshChat();
    ASSERT_TRUE(Until([&] { return prompts > 0; }));
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(again.guilds->CurrentGuild().Data());
    EXPECT_FALSE(again.social->PlayerProfile().Data()->Guild());

    // And after another restart the kicked player stays guildless.
    Side later;
    Make(later, "member-two", 800);
    ASSERT_TRUE(Until([&] { return later.guilds->CurrentGuild().HasDispatched(); }));
    EXPECT_FALSE(later.guilds->CurrentGuild().Data());
}

TEST(GuildNextOwner, TheStrongestOtherMemberTakesOverFromALeavingLeader) {
    GuildRecord record;
    record.members = {{"lead", GuildRole::Leader}, {"a", GuildRole::Member}, {"b", GuildRole::Member}};
    auto guild = plat::New<Guild>(record);
    EXPECT_EQ(GuildService::NextOwner(*guild, "a"), "lead");
    EXPECT_EQ(GuildService::NextOwner(*guild, "lead"), "a") << "without loaded profiles, the first other member";
    auto weak = plat::New<SocialProfile>("a", "a", "");
    weak->UpdatePlayerPower(500, nullptr);
    auto strong = plat::New<SocialProfile>("b", "b", "");
    strong->UpdatePlayerPower(900, nullptr);
    guild->AddProfiles({weak, strong});
    EXPECT_EQ(GuildService::NextOwner(*guild, "lead"), "b");
    auto alone = plat::New<Guild>(GuildRecord{.members = {{"lead", GuildRole::Leader}}});
    EXPECT_EQ(GuildService::NextOwner(*alone, "lead"), "");
}

TEST(GuildKicks, AKickCountsUntilThePlayersOwnJoin) {
    const ChatFacts kick{"Kick", false, "me", {}};
    const ChatFacts ownJoin{"Join", true, "", {}};
    const ChatFacts otherJoin{"Join", false, "", {}};
    EXPECT_FALSE(GuildService::ShowsKick({kick, ownJoin}, "me"));
    EXPECT_TRUE(GuildService::ShowsKick({ownJoin, kick}, "me"));
    EXPECT_TRUE(GuildService::ShowsKick({kick, otherJoin}, "me"));
    EXPECT_FALSE(GuildService::ShowsKick({ChatFacts{"Kick", false, "someone", {}}}, "me"));
}

// Friends through the feed: an invitation answered by the other's own makes both friends; the list comes in pages of
// ten and fifty at most; a removal ends the friendship on both sides.
TEST_F(GuildServerTest, FriendsArePagedAndRemovedOnBothSides) {
    httplib::Client http("127.0.0.1", port);
    // Another player, with a public user on the feed, who asks `to` to be friends.
    auto login = [&](const std::string& user) {
        Json body{{"appId", "harrowdel-cn-android"},
                  {"appToken", "harrowdel-local-secret"},
                  {"userId", user},
                  {"password", "pw"},
                  {"deviceId", "d"},
                  {"platform", "Android"},
                  {"service", nullptr}};
        Json reply = Json::parse(http.Post("/v1/auth/authenticate", body.dump(), "application/json")->body);
        const std::string token = reply["accessToken"];
        const std::string id = reply["player"]["id"];
        httplib::Headers bearer{{"Authorization", "Bearer " + token}};
        http.Post("/v1/social/profile", bearer, Json{{"displayName", user}, {"avatarUrl", ""}}.dump(),
                  "application/json");
        return std::pair{id, bearer};
    };
    auto ask = [&](const httplib::Headers& bearer, const std::string& to) {
        auto reply = http.Post("/v1/social/friends/" + to, bearer, "{}", "application/json");
        return reply ? reply->status : -1;
    };
    ASSERT_TRUE(Until([&] { return one.social->PlayerProfile().Data() && two.social->PlayerProfile().Data(); }));
    const std::string oneId = one.social->PlayerProfile().Data()->PlayerId();
    const std::string twoId = two.social->PlayerProfile().Data()->PlayerId();

    // One invitation is no friendship; the answer is.
    ProfileRef twoSeen = Value(one.social->GetProfiles({twoId}, AvatarLoadingMode::None)).at(0);
    ASSERT_TRUE(Done(one.social->AddFriend(twoSeen)));
    EXPECT_FALSE(one.social->IsFriend(twoSeen));
    ProfileRef oneSeen = Value(two.social->GetProfiles({oneId}, AvatarLoadingMode::None)).at(0);
    ASSERT_TRUE(Done(two.social->AddFriend(oneSeen)));
    EXPECT_TRUE(two.social->IsFriend(oneSeen));

    // Eleven more, each asked by the first and asking back: thirteen friends in two pages of ten.
    std::vector<std::string> others;
    for (int i = 0; i < 11; ++i) {
        auto [id, bearer] = login(fmt::format("friend-{:02}", i));
        ASSERT_EQ(ask(httplib::Headers{{"Authorization", "Bearer " + one.token}}, id), 200);
        ASSERT_EQ(ask(bearer, oneId), 200);
        others.push_back(id);
    }
    EXPECT_EQ(ask(httplib::Headers{{"Authorization", "Bearer " + one.token}}, "nobody"), 404);
    one.social->RefreshFriends();
    ASSERT_TRUE(Until([&] { return one.social->Friends().Count() == 12; })) << one.social->Friends().Count();
    for (const ProfileRef& friendProfile : one.social->Friends().Data())
        EXPECT_TRUE(friendProfile->Avatar()) << friendProfile->Name() << " came before its avatar";
    EXPECT_TRUE(one.social->IsFriend(twoSeen));

    // Removed by the first: gone from its list at once and from the second's at its next refresh, and no longer
    // asked either, so the second's asking again is only an invitation.
    ASSERT_TRUE(Done(one.social->RemoveFriend(twoSeen)));
    EXPECT_FALSE(one.social->IsFriend(twoSeen));
    EXPECT_EQ(one.social->Friends().Count(), 11);
    two.social->RefreshFriends();
    ASSERT_TRUE(Until([&] { return two.social->Friends().HasDispatched() && two.social->Friends().Count() == 0; }));
    ASSERT_TRUE(Done(two.social->AddFriend(oneSeen)));
    EXPECT_FALSE(two.social->IsFriend(oneSeen));

    // Within five minutes a refresh pages nothing; after them it pages again, and stops at fifty.
    for (int i = 11; i < 52; ++i) {
        auto [id, bearer] = login(fmt::format("friend-{:02}", i));
        ask(httplib::Headers{{"Authorization", "Bearer " + one.token}}, id);
        ask(bearer, oneId);
    }
    one.social->RefreshFriends();
    EXPECT_FALSE(Until([&] { return one.social->Friends().Count() != 11; }, 0.5));
    clock->now.ticks += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::minutes(6)).count() / 100;
    one.social->RefreshFriends();
    ASSERT_TRUE(Until([&] { return one.social->Friends().Count() == SocialService::kMaxFriends; }))
        << one.social->Friends().Count();
}

TEST(GuildKicks, OnlyTheLeaderSeesAKickForAnotherMemberOfTheLeadersGuild) {
    GuildRecord record;
    record.members = {{"lead", GuildRole::Leader}, {"a", GuildRole::Member}};
    auto guild = plat::New<Guild>(record);
    ProfileRef lead = plat::New<SocialProfile>("lead", "Lead", "");
    ProfileRef member = plat::New<SocialProfile>("a", "A", "");
    ProfileRef stranger = plat::New<SocialProfile>("s", "S", "");
    // Another object under the member's id is not the member's profile.
    ProfileRef lookalike = plat::New<SocialProfile>("a", "A", "");
    guild->AddProfiles({lead, member});
    using Dialog = OtherPlayerProfileDialogMediator;
    EXPECT_TRUE(Dialog::Kickable(guild, lead, member));
    EXPECT_FALSE(Dialog::Kickable(guild, member, lead)) << "a member kicks nobody";
    EXPECT_FALSE(Dialog::Kickable(guild, lead, lead)) << "the leader does not kick itself";
    EXPECT_FALSE(Dialog::Kickable(guild, lead, stranger));
    EXPECT_FALSE(Dialog::Kickable(guild, lead, lookalike));
    EXPECT_FALSE(Dialog::Kickable(nullptr, lead, member)) << "without a guild nobody is kickable";
}

}  // namespace
}  // namespace Harrowdel::testing
