// Every route of the stand-in server meets broken JSON and hostile strings with a real player's token: each request
// is answered with a clear refusal or taken as text, never with a fault of the server's own, and the player's record
// and login outlast the whole run.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/server/server_fixture.h"
#include "tests/support/bad_input.h"

namespace server::testing {
namespace {

using harrowdel::testing::BadInput;
using harrowdel::testing::BadInputCorpus;
using Json = nlohmann::json;

class BadInputRoutes : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        ASSERT_EQ(Post("/v1/sync/Player", kRecord)->status, 200);
        Json progress{{"level", 10}, {"power", 2000}, {"normalProgress", 5}, {"hardProgress", 0}};
        ASSERT_EQ(
            Post("/v1/social/properties", Json{{"properties", {{"playerProgress", progress.dump()}}}}.dump())->status,
            200);
        auto founded = Post("/v1/clans", Guild("Lantern Keepers").dump());
        ASSERT_EQ(founded->status, 200) << founded->body;
        guildId = Json::parse(founded->body)["id"].get<std::string>();
        outsider = Login("player-two", "secret-two");
        ASSERT_FALSE(outsider.empty());
        auto joined =
            Post("/v1/tournament/", Json{{"clientId", "weekly"}, {"endTime", 4102444800LL}, {"size", 100}}.dump());
        ASSERT_EQ(joined->status, 200) << joined->body;
        tournamentId = Json::parse(joined->body)["tournamentId"].get<std::string>();
    }

    static Json Guild(const std::string& name) {
        return {{"name", name},
                {"description", "We keep the lanterns lit."},
                {"info", {{"closed", false}, {"requiredPower", 0}}},
                {"members", Json::array()},
                {"shield",
                 {{"shieldId", "chevron"},
                  {"shieldPrimaryColor", "ember"},
                  {"shieldSecondaryColor", "gold"},
                  {"iconId", "tower"},
                  {"iconColor", "ink"}}}};
    }

    struct Route {
        std::string path;
        Json valid;  // a body the route takes
    };
    // Every route that reads a body, each with a body it takes; the corpus is made from that body.
    std::vector<Route> PostRoutes() const {
        const std::string guild = "/v1/clans/" + guildId;
        const Json login{{"appId", "harrowdel-cn-android"}, {"appToken", "harrowdel-local-secret"},
                         {"appVersion", "5.1.1"},           {"deviceId", "device"},
                         {"userId", "player-one"},          {"password", "secret-one"},
                         {"platform", "Android"},           {"service", nullptr}};
        return {
            {"/v1/auth/authenticate", login},
            {"/v1/auth/recovery", {{"recoveryToken", "AAAA-BBBB-CCCC-DDDD"}, {"userId", "u"}, {"password", "p"}}},
            {"/v1/sync/Other", {{"gold", 1}, {"name", "x"}, {"items", {1, 2}}}},
            {"/v1/iap/Other",
             {{"data", {{"gold", 1}}}, {"receipt", {{"orderId", "o-1"}, {"playerId", "p"}, {"productId", "46877"}}}}},
            {"/v1/channel/orders", {{"orderId", "o-1"}, {"productId", "46877"}, {"userId", "u"}}},
            {"/v1/tournament/", {{"clientId", "daily"}, {"endTime", 4102444800LL}, {"size", 100}}},
            {"/v1/tournament/" + tournamentId + "/score", {{"score", 10}, {"level", 3}}},
            {"/v1/clans", Guild("Second Guild")},
            {guild + "/info", {{"closed", false}, {"requiredPower", 0}}},
            {guild + "/description", {{"description", "Still lit."}}},
            {guild + "/topic", {{"topic", "hello"}}},
            {guild + "/shield", Guild("x")["shield"]},
            {guild + "/join", {{"password", ""}}},
            {guild + "/kick", {{"playerId", "someone"}}},
            {guild + "/titan", {{"periodType", "titan"}, {"period", 7}, {"hp", 50000}, {"clanScore", 1500}}},
            {"/v1/clanleaderboard/", {{"clanId", guildId}, {"score", 5}}},
            {"/v1/social/profile", {{"displayName", "Someone"}, {"avatarUrl", ""}}},
            {"/v1/social/properties", {{"properties", {{"playerProgress", "{}"}}}}},
            {"/v1/social/feed/" + guildId, {{"text", "Chat:hello"}}},
            {"/v1/social/personal/someone", {{"text", "RequestResponse:" + guildId + ":"}}},
            {"/v1/social/friends/someone", Json::object()},
        };
    }
    // The routes that read a path or a query, with the place where a hostile string goes.
    std::vector<std::string> GetRoutes(const std::string& text) const {
        return {"/v1/ping?version=" + text + "&appId=" + text,
                "/v1/sync/" + text,
                "/v1/share/Player?ids=" + text,
                "/v1/tournament/" + text,
                "/v1/tournament/" + text + "/score",
                "/v1/tournament/" + tournamentId + "/result?x=" + text,
                "/v1/clans?action=query&ids=" + text,
                "/v1/clans?action=recommend&power=" + text + "&closed=false&count=" + text,
                "/v1/clans/" + text,
                "/v1/clans/" + guildId + "/titan?periodType=" + text,
                "/v1/social/feed/" + guildId + "?after=" + text,
                "/v1/social/users?ids=" + text,
                "/v1/social/friends?offset=" + text + "&limit=" + text,
                "/v1/clanleaderboard/?page=" + text};
    }

    static std::string Escaped(const std::string& text) {
        std::string out;
        for (unsigned char c : text) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                out += static_cast<char>(c);
            } else {
                static const char* digits = "0123456789ABCDEF";
                out += '%';
                out += digits[c >> 4];
                out += digits[c & 15];
            }
        }
        return out;
    }

    // A reply that the game can read: an answer, not a fault of the server's own, and JSON when it has a body.
    static void ExpectClear(const httplib::Result& reply, const std::string& what) {
        ASSERT_TRUE(reply) << what << ": no answer";
        EXPECT_LT(reply->status, 500) << what << ": " << reply->body.substr(0, 200);
        if (!reply->body.empty() && reply->status != 304)
            EXPECT_FALSE(Json::parse(reply->body, nullptr, false).is_discarded())
                << what << ": " << reply->body.substr(0, 200);
    }

    // What must outlast the run: the record, the login, the guild and its name.
    void ExpectNothingLost() {
        auto record = Get("/v1/sync/Player");
        ASSERT_TRUE(record);
        EXPECT_EQ(record->body, kRecord);
        EXPECT_FALSE(Login("player-one", "secret-one").empty());
        auto guild = Get("/v1/clans/" + guildId);
        ASSERT_TRUE(guild);
        EXPECT_EQ(guild->status, 200);
    }

    void Run(std::uint32_t seed, int perRoute) {
        BadInputCorpus corpus(seed);
        for (const Route& route : PostRoutes())
            for (const BadInput& bad : corpus.BrokenJson(route.valid, perRoute))
                ExpectClear(Post(route.path, bad.text), route.path + " " + bad.kind + ": " + bad.text.substr(0, 80));
        // Hostile strings go in as text inside well-formed JSON, into the fields a player types, and into paths and
        // queries, escaped as a client would.
        for (const BadInput& bad : corpus.HostileStrings(perRoute)) {
            const std::string what = bad.kind + ": " + bad.text.substr(0, 80);
            for (const auto& [path, field] : std::vector<std::pair<std::string, std::string>>{
                     {"/v1/social/profile", "displayName"},
                     {"/v1/social/feed/" + guildId, "text"},
                     {"/v1/clans/" + guildId + "/description", "description"},
                     {"/v1/clans/" + guildId + "/topic", "topic"}})
                ExpectClear(Post(path, Json{{field, bad.text}}.dump()), path + " " + what);
            // A guild's name is founded by a player outside a guild: refused, or kept exactly as typed.
            auto founded = Client().Post("/v1/clans", Bearer(outsider), Guild(bad.text).dump(), "application/json");
            ExpectClear(founded, "founding " + what);
            if (founded && founded->status == 200) {
                const std::string id = Json::parse(founded->body)["id"].get<std::string>();
                auto seen = Client().Get(("/v1/clans/" + id).c_str(), Bearer(outsider));
                ASSERT_TRUE(seen);
                EXPECT_EQ(Json::parse(seen->body)["name"], bad.text) << what;
                ASSERT_EQ(Client()
                              .Post(("/v1/clans/" + id + "/leave").c_str(), Bearer(outsider),
                                    Json{{"nextOwner", ""}}.dump(), "application/json")
                              ->status,
                          200);
            }
            const std::string escaped = Escaped(bad.text.substr(0, 2000));
            for (const std::string& path : GetRoutes(escaped)) ExpectClear(Get(path), path.substr(0, 80) + " " + what);
        }
        ExpectNothingLost();
    }

    static constexpr const char* kRecord = R"({"gold":7,"name":"Keeper"})";
    std::string guildId;
    std::string tournamentId;
    std::string outsider;  // a player in no guild
};

TEST_F(BadInputRoutes, EveryRouteRefusesBrokenInputClearlyAndLosesNothing) {
    Run(44, 24);
}

// The longer sweep, many seeds, run with the long tests.
TEST_F(BadInputRoutes, LongSweep) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Run(seed, 120);
    }
}

}  // namespace
}  // namespace server::testing
