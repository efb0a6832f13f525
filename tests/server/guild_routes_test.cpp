// The stand-in's guild server and social feed over loopback, with two players: founding, finding and joining
// guilds under the server's rules, chat and join requests, kicks and leaving, the leader's edits across a restart,
// titan battles, and the records that a player outside a guild, or in another one, cannot reach or forge.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "server/secrets.h"
#include "tests/server/server_fixture.h"

namespace server::testing {
namespace {

using Json = nlohmann::json;

class GuildRoutes : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        second = Login("player-two", "secret-two");
        ASSERT_FALSE(second.empty());
        SetPower(token, 2000);
        SetPower(second, 800);
    }

    struct Answer {
        int status = -1;
        Json body;
    };
    Answer Call(const std::string& bearer, const std::string& method, const std::string& path,
                const Json& body = Json::object()) {
        auto reply = method == "GET" ? Client().Get(path.c_str(), Bearer(bearer))
                                     : Client().Post(path.c_str(), Bearer(bearer), body.dump(), "application/json");
        if (!reply) return {};
        return {reply->status, Json::parse(reply->body, nullptr, false)};
    }
    void SetPower(const std::string& bearer, int power) {
        Json progress{{"level", 10}, {"power", power}, {"normalProgress", 5}, {"hardProgress", 0}};
        ASSERT_EQ(Call(bearer, "POST", "/v1/social/properties", {{"properties", {{"playerProgress", progress.dump()}}}})
                      .status,
                  200);
    }
    std::string PlayerId(const std::string& bearer) {
        // The own user as the feed lists it: the author of the player's own post.
        return Call(bearer, "POST", "/v1/social/profile", {{"displayName", "Someone"}}).body["id"].get<std::string>();
    }
    Json Create(const std::string& bearer, const std::string& name, bool closed = false, int power = 0) {
        Json guild{{"name", name},
                   {"description", ""},
                   {"info", {{"closed", closed}, {"requiredPower", power}}},
                   {"members", Json::array()},
                   {"shield",
                    {{"shieldId", "chevron"},
                     {"shieldPrimaryColor", "ember"},
                     {"shieldSecondaryColor", "gold"},
                     {"iconId", "tower"},
                     {"iconColor", "ink"}}}};
        auto answer = Call(bearer, "POST", "/v1/clans", guild);
        EXPECT_EQ(answer.status, 200) << answer.body.dump();
        return answer.body;
    }
    int Join(const std::string& bearer, const std::string& guild, const std::string& password = "") {
        return Call(bearer, "POST", "/v1/clans/" + guild + "/join", {{"password", password}}).status;
    }
    int Say(const std::string& bearer, const std::string& guild, const std::string& text) {
        return Call(bearer, "POST", "/v1/social/feed/" + guild, {{"text", text}}).status;
    }
    std::vector<std::string> Chat(const std::string& bearer, const std::string& topic) {
        std::vector<std::string> texts;
        Answer feed = Call(bearer, "GET", "/v1/social/feed/" + topic);
        for (const auto& item : feed.body["result"]) texts.push_back(item["text"].get<std::string>());
        return texts;
    }

    std::string second;
};

TEST_F(GuildRoutes, FoundingGivesTheLeaderThePasswordAndAFirstTitanOncePerPeriod) {
    Json guild = Create(token, "Lantern Keepers");
    const std::string id = guild["id"].get<std::string>();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(guild["members"][0]["role"], "Leader");
    EXPECT_FALSE(guild["password"].get<std::string>().empty());
    // Anyone may read the guild, but its password is the leader's.
    Json seen = Call(second, "GET", "/v1/clans/" + id).body;
    EXPECT_EQ(seen["name"], "Lantern Keepers");
    EXPECT_FALSE(seen.contains("password"));
    EXPECT_FALSE(Call(second, "GET", "/v1/clans?action=query&ids=" + id).body["result"][0].contains("password"));

    Json titan{{"periodType", "titan"}, {"period", 7}, {"hp", 50000}, {"clanScore", 1500}};
    auto first = Call(token, "POST", "/v1/clans/" + id + "/titan", titan);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.body["clanScore"], 1500);
    EXPECT_EQ(first.body["dmg"], 0);
    // A second creation of the same period, a retry or a guildmate's, gets the same battle.
    EXPECT_EQ(Call(token, "POST", "/v1/clans/" + id + "/titan", titan).body["id"], first.body["id"]);
    EXPECT_EQ(Call(token, "GET", "/v1/clans/" + id + "/titan?periodType=titan").body["id"], first.body["id"]);

    // A name is taken whatever its case, and one guild at a time.
    EXPECT_EQ(Call(second, "POST", "/v1/clans", {{"name", "lantern keepers"}}).status, 409);
    EXPECT_EQ(Call(token, "POST", "/v1/clans", {{"name", "Second Guild"}}).status, 409);
    EXPECT_EQ(Call(second, "POST", "/v1/clans", {{"name", "ab"}}).status, 400);
}

TEST_F(GuildRoutes, JoiningIsTheServersCallOnClosedGuildsAndPower) {
    const std::string open = Create(token, "Open Hearth", false, 500)["id"];
    // Offered by recommendation to a player strong enough, and joined directly.
    auto offered = Call(second, "GET", "/v1/clans?action=recommend&power=800&closed=false&count=100").body["result"];
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0]["id"], open);
    EXPECT_TRUE(
        Call(second, "GET", "/v1/clans?action=recommend&power=400&closed=false&count=100").body["result"].empty());
    // The power is the one the player's profile states, not the one a request claims.
    SetPower(second, 100);
    EXPECT_EQ(Join(second, open), 403);
    SetPower(second, 800);
    EXPECT_EQ(Join(second, open), 200);
    EXPECT_EQ(Join(second, open), 403);
    EXPECT_EQ(Call(second, "GET", "/v1/clans/" + open).body["members"].size(), 2u);
    ASSERT_EQ(Call(second, "POST", "/v1/clans/" + open + "/leave", {{"nextOwner", ""}}).status, 200);

    // A closed guild takes a player only with its password, which the leader sends to the asker's own feed.
    Call(token, "POST", "/v1/clans/" + open + "/info", {{"closed", true}, {"requiredPower", 0}});
    EXPECT_EQ(Join(second, open), 403);
    EXPECT_EQ(Join(second, open, "guessed"), 403);
    const std::string secondId = PlayerId(second);
    EXPECT_EQ(Say(second, open, "JoinRequest:" + secondId), 200);
    // The request is the asker's own, and only members read the chat.
    EXPECT_EQ(Say(second, open, "JoinRequest:someone-else"), 403);
    EXPECT_EQ(Call(second, "GET", "/v1/social/feed/" + open).status, 403);
    EXPECT_EQ(Chat(token, open).back(), "JoinRequest:" + secondId);
    const std::string password = Call(token, "GET", "/v1/clans/" + open).body["password"];
    const std::string answer = "RequestResponse:" + open + ":" + password;
    // Only the guild's leader answers, and only with the guild's password.
    EXPECT_EQ(Call(second, "POST", "/v1/social/personal/" + secondId, {{"text", answer}}).status, 403);
    EXPECT_EQ(
        Call(token, "POST", "/v1/social/personal/" + secondId, {{"text", "RequestResponse:" + open + ":wrong"}}).status,
        400);
    ASSERT_EQ(Call(token, "POST", "/v1/social/personal/" + secondId, {{"text", answer}}).status, 200);
    auto personal = Chat(second, "personal");
    ASSERT_EQ(personal.size(), 1u);
    EXPECT_EQ(personal[0], answer);
    EXPECT_EQ(Join(second, open, password), 200);
}

TEST_F(GuildRoutes, ChatKicksAndLeavingAreTheirSendersOwn) {
    const std::string guild = Create(token, "Stag Riders")["id"];
    ASSERT_EQ(Join(second, guild), 200);
    const std::string leaderId = PlayerId(token);
    const std::string secondId = PlayerId(second);
    EXPECT_EQ(Say(second, guild, "Join:"), 200);
    EXPECT_EQ(Say(second, guild, "Message:hello"), 200);
    // A member cannot tell of a kick: not of the leader, not of anyone still in the guild, not without a name.
    EXPECT_EQ(Say(second, guild, "Kick:Boss:" + leaderId), 403);
    EXPECT_EQ(Say(token, guild, "Kick:Two:" + secondId), 403);
    EXPECT_EQ(Say(token, guild, "Kick"), 400);
    // Nor kick: a member may not, the leader may not kick itself.
    EXPECT_EQ(Call(second, "POST", "/v1/clans/" + guild + "/kick", {{"playerId", leaderId}}).status, 403);
    EXPECT_EQ(Call(token, "POST", "/v1/clans/" + guild + "/kick", {{"playerId", leaderId}}).status, 400);
    EXPECT_EQ(Chat(token, guild), (std::vector<std::string>{"Join:", "Message:hello"}));

    ASSERT_EQ(Call(token, "POST", "/v1/clans/" + guild + "/kick", {{"playerId", secondId}}).status, 200);
    EXPECT_EQ(Say(token, guild, "Kick:Two:" + secondId), 200);
    // The kicked player reads of the chat only the kick, and writes to it no more; a stranger reads nothing.
    EXPECT_EQ(Chat(second, guild), (std::vector<std::string>{"Kick:Two:" + secondId}));
    EXPECT_EQ(Say(second, guild, "Message:still here?"), 403);
    EXPECT_EQ(Call(Login("player-three", "secret-three"), "GET", "/v1/social/feed/" + guild).status, 403);

    // Leaving: the one who left says so, once out; the leader's leaving hands the guild on.
    ASSERT_EQ(Join(second, guild), 200);
    EXPECT_EQ(Say(second, guild, "Leave:"), 403);
    ASSERT_EQ(Call(token, "POST", "/v1/clans/" + guild + "/leave", {{"nextOwner", secondId}}).status, 200);
    EXPECT_EQ(Say(token, guild, "Leave:"), 200);
    Json after = Call(second, "GET", "/v1/clans/" + guild).body;
    ASSERT_EQ(after["members"].size(), 1u);
    EXPECT_EQ(after["members"][0]["role"], "Leader");
    EXPECT_FALSE(after["password"].get<std::string>().empty());
    EXPECT_EQ(Chat(second, guild).back(), "Leave:");
}

TEST_F(GuildRoutes, AnotherGuildsRecordsAreOutOfReach) {
    const std::string mine = Create(token, "First Light")["id"];
    const std::string theirs = Create(second, "Other Guild")["id"];
    auto battle = Call(second, "POST", "/v1/clans/" + theirs + "/titan",
                       {{"periodType", "titan"}, {"period", 1}, {"hp", 1000}, {"clanScore", 1500}});
    ASSERT_EQ(battle.status, 200);
    const std::string battleId = battle.body["id"];
    struct Case {
        std::string method;
        std::string path;
        Json body;
    };
    const Case cases[] = {
        {"GET", "/v1/clans/" + theirs + "/titan/" + battleId, {}},
        {"POST", "/v1/clans/" + theirs + "/titan/" + battleId, {{"dmg", 500}}},
        {"GET", "/v1/clans/" + theirs + "/titan?periodType=titan", {}},
        {"GET", "/v1/social/feed/" + theirs, {}},
        {"POST", "/v1/social/feed/" + theirs, {{"text", "Message:hi"}}},
        {"POST", "/v1/clans/" + theirs + "/description", {{"description", "mine now"}}},
        {"POST", "/v1/clans/" + theirs + "/kick", {{"playerId", PlayerId(second)}}},
        {"POST", "/v1/clanleaderboard/", {{"score", 99999}, {"clanId", theirs}, {"evidence", "x"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Call(token, c.method, c.path, c.body).status, 403) << c.path;
    // A battle of one guild is not found under another's.
    EXPECT_EQ(Call(token, "GET", "/v1/clans/" + mine + "/titan/" + battleId).status, 404);
    EXPECT_EQ(Call(second, "GET", "/v1/clans/" + theirs + "/titan/" + battleId).body["dmg"], 0);
    // Nothing without a valid token.
    EXPECT_EQ(Call("forged", "GET", "/v1/clans/" + mine).status, 401);
}

TEST_F(GuildRoutes, LeaderboardScoresAreTheMembersStatedPower) {
    const std::string guild = Create(token, "Ranked Ones")["id"];
    ASSERT_EQ(Join(second, guild), 200);
    auto posted =
        Call(second, "POST", "/v1/clanleaderboard/", {{"score", 999999}, {"clanId", guild}, {"evidence", ""}});
    ASSERT_EQ(posted.status, 200);
    EXPECT_EQ(posted.body["score"], 2800);
    auto top = Call(token, "GET", "/v1/clanleaderboard?amount=10").body["result"];
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0]["clanId"], guild);
    EXPECT_EQ(top[0]["rank"], 1);
    EXPECT_EQ(Call(token, "GET", "/v1/clanleaderboard/" + guild).body["result"]["score"], 2800);
    // Damage adds up to the battle's hit points at most.
    auto battle = Call(token, "POST", "/v1/clans/" + guild + "/titan",
                       {{"periodType", "titan"}, {"period", 2}, {"hp", 1000}, {"clanScore", 1500}});
    const std::string path = "/v1/clans/" + guild + "/titan/" + battle.body["id"].get<std::string>();
    EXPECT_EQ(Call(token, "POST", path, {{"dmg", 600}}).body["dmg"], 600);
    EXPECT_EQ(Call(second, "POST", path, {{"dmg", 600}}).body["dmg"], 1000);
    EXPECT_EQ(Call(second, "POST", path, {{"dmg", -5}}).status, 400);
}

TEST(GuildRestart, TheLeadersEditsAndTheChatOutliveARestart) {
    const auto path = std::filesystem::temp_directory_path() / ("harrowdel_guild_restart_" + RandomHex(6) + ".db");
    std::string id;
    auto login = [](int port) {
        httplib::Client client("127.0.0.1", port);
        Json body{{"appId", "harrowdel-cn-android"},
                  {"appToken", "harrowdel-local-secret"},
                  {"userId", "leader"},
                  {"password", "pw"},
                  {"deviceId", "d"},
                  {"platform", "Android"},
                  {"service", nullptr}};
        auto reply = client.Post("/v1/auth/authenticate", body.dump(), "application/json");
        return Json::parse(reply->body)["accessToken"].get<std::string>();
    };
    {
        BackendServer backend(path.string(), FastSettings());
        int port = backend.Start();
        httplib::Client client("127.0.0.1", port);
        httplib::Headers bearer{{"Authorization", "Bearer " + login(port)}};
        auto made = client.Post("/v1/clans", bearer, Json{{"name", "Keepers"}}.dump(), "application/json");
        id = Json::parse(made->body)["id"];
        Json shield{{"shieldId", "pale"},
                    {"shieldPrimaryColor", "tide"},
                    {"shieldSecondaryColor", "night"},
                    {"iconId", "stag"},
                    {"iconColor", "gold"}};
        ASSERT_EQ(
            client.Post(("/v1/clans/" + id + "/shield").c_str(), bearer, shield.dump(), "application/json")->status,
            200);
        ASSERT_EQ(client
                      .Post(("/v1/clans/" + id + "/description").c_str(), bearer,
                            Json{{"description", "We keep the lights."}}.dump(), "application/json")
                      ->status,
                  200);
        ASSERT_EQ(client
                      .Post(("/v1/social/feed/" + id).c_str(), bearer, Json{{"text", "Message:hi"}}.dump(),
                            "application/json")
                      ->status,
                  200);
        backend.Stop();
    }
    BackendServer backend(path.string(), FastSettings());
    int port = backend.Start();
    httplib::Client client("127.0.0.1", port);
    httplib::Headers bearer{{"Authorization", "Bearer " + login(port)}};
    Json guild = Json::parse(client.Get(("/v1/clans/" + id).c_str(), bearer)->body);
    EXPECT_EQ(guild["description"], "We keep the lights.");
    EXPECT_EQ(guild["shield"]["iconId"], "stag");
    EXPECT_EQ(guild["shield"]["shieldPrimaryColor"], "tide");
    Json chat = Json::parse(client.Get(("/v1/social/feed/" + id).c_str(), bearer)->body);
    ASSERT_EQ(chat["result"].size(), 1u);
    EXPECT_EQ(chat["result"][0]["text"], "Message:hi");
    backend.Stop();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}

}  // namespace
}  // namespace server::testing
