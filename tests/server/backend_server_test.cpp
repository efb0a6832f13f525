#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/device/channel_sdk_standin.h"
#include "tests/server/server_fixture.h"

namespace server::testing {
namespace {

using plat::PaidOrderNotice;

using Json = nlohmann::json;

TEST_F(ServerFixture, PingTellsTimeAndVersionStatus) {
    ServerSettings settings = FastSettings();
    settings.minimumVersion = "5.1.1";
    settings.currentVersion = "5.2";
    BackendServer versioned(":memory:", settings);
    int versionedPort = versioned.Start();
    versioned.Faults().SetNow(86400000);
    httplib::Client client("127.0.0.1", versionedPort);
    struct Case {
        const char* version;
        const char* status;
    };
    for (Case c : {Case{"5.1.0", "blocked"}, Case{"4.9.9", "blocked"}, Case{"5.1.1", "update"},
                   Case{"5.1.10", "update"}, Case{"5.2", "ok"}, Case{"5.2.0", "ok"}, Case{"6.0", "ok"}}) {
        auto reply = client.Get((std::string("/v1/ping?version=") + c.version + "&appId=harrowdel-cn-android").c_str());
        ASSERT_TRUE(reply);
        auto body = Json::parse(reply->body);
        EXPECT_EQ(body["status"], c.status) << c.version;
        EXPECT_NEAR(body["now"].get<double>(), 86400000.0, 5000.0);
    }
}

TEST_F(ServerFixture, LoginKeepsThePlayerAndChecksThePassword) {
    auto first = LoginReply("player-one", "secret-one");
    auto second = LoginReply("player-one", "secret-one");
    ASSERT_FALSE(first.is_null());
    ASSERT_FALSE(second.is_null());
    EXPECT_EQ(first["player"]["id"], second["player"]["id"]);
    EXPECT_NE(first["accessToken"], second["accessToken"]);
    auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The client renews after 100 minutes, so a token must last well beyond that.
    EXPECT_GT(first["accessTokenExpiration"].get<std::int64_t>(), now + 4 * 3600 * 1000);
    EXPECT_TRUE(LoginReply("player-one", "not-the-secret").is_null());

    // A channel identity alone opens nothing: with another password it is refused like any other.
    Json body{{"appId", "harrowdel-cn-android"},
              {"appToken", "harrowdel-local-secret"},
              {"userId", "player-one"},
              {"password", "guess"},
              {"service", {{"serviceName", "onesdk"}, {"accessToken", "channel-user"}, {"userId", "player-one"}}}};
    EXPECT_EQ(Client().Post("/v1/auth/authenticate", body.dump(), "application/json")->status, 401);
    body["appToken"] = "wrong";
    body["password"] = "secret-one";
    EXPECT_EQ(Client().Post("/v1/auth/authenticate", body.dump(), "application/json")->status, 403);
}

TEST_F(ServerFixture, TokensReachOnlyTheirOwnPlayerAndExpire) {
    ASSERT_EQ(Post("/v1/sync/Player", R"({"gold":1})")->status, 200);
    std::string other = Login("player-two", "secret-two");
    EXPECT_EQ(Client().Get("/v1/sync/Player", Bearer(other))->status, 404);
    ASSERT_EQ(Client().Post("/v1/sync/Player", Bearer(other), R"({"gold":2})", "application/json")->status, 200);
    EXPECT_EQ(Get("/v1/sync/Player")->body, R"({"gold":1})");

    backend->Faults().Advance(std::chrono::hours(23));
    EXPECT_EQ(Get("/v1/sync/Player")->status, 200);
    backend->Faults().Advance(std::chrono::hours(2));
    EXPECT_EQ(Get("/v1/sync/Player")->status, 401);
}

TEST_F(ServerFixture, RecordTagsGuardWrites) {
    EXPECT_EQ(Get("/v1/sync/Player")->status, 404);
    // A condition on a record that does not exist fails.
    EXPECT_EQ(Post("/v1/sync/Player", "{}", {{"If-Match", "\"1\""}})->status, 412);
    auto saved = Post("/v1/sync/Player", R"({"gold":1})");
    std::string tag = saved->get_header_value("ETag");
    auto next = Post("/v1/sync/Player", R"({"gold":2})", {{"If-Match", tag}});
    ASSERT_EQ(next->status, 200);
    EXPECT_NE(next->get_header_value("ETag"), tag);
    EXPECT_EQ(Post("/v1/sync/Player", R"({"gold":3})", {{"If-Match", tag}})->status, 412);
    EXPECT_EQ(Get("/v1/sync/Player", {{"If-None-Match", next->get_header_value("ETag")}})->status, 304);
    auto loaded = Get("/v1/sync/Player", {{"If-None-Match", tag}});
    EXPECT_EQ(loaded->status, 200);
    EXPECT_EQ(loaded->body, R"({"gold":2})");
    EXPECT_EQ(Get("/v1/sync/Player;DROP")->status, 404);

    // A condition sent empty names no tag: it is refused, never taken for no condition at all.
    for (const char* empty : {"", " "})
        EXPECT_EQ(Post("/v1/sync/Player", R"({"gold":9})", {{"If-Match", empty}})->status, 400) << '"' << empty << '"';
    EXPECT_EQ(Get("/v1/sync/Player")->body, R"({"gold":2})");
}

TEST_F(ServerFixture, InjectedStatusesCarryWhatTheClientReads) {
    auto& faults = backend->Faults();
    faults.SetNow(1000000);
    faults.FailRequests(401, 1, "/v1/sync");
    faults.FailRequests(403);
    faults.FailRequests(429, 1, "", 7);
    faults.FailRequests(500);
    faults.FailRequests(503);
    auto reply = Get("/v1/sync/Player");
    EXPECT_EQ(reply->status, 401);
    EXPECT_EQ(Client().Get("/v1/ping?version=5.1.1")->status, 403);  // the 401 was for sync only
    reply = Get("/v1/sync/Player");
    EXPECT_EQ(reply->status, 429);
    EXPECT_EQ(reply->get_header_value("Retry-After"), "7");
    for (int status : {500, 503}) {
        reply = Get("/v1/sync/Player");
        EXPECT_EQ(reply->status, status);
        auto body = Json::parse(reply->body);
        EXPECT_FALSE(body["maintenance"].get<bool>());
        EXPECT_NEAR(body["now"].get<double>(), 1000000.0, 5000.0);
    }
    EXPECT_EQ(Get("/v1/sync/Player")->status, 404);

    faults.SetMaintenance(true, 1000000 + 45 * 60 * 1000);
    reply = Client().Get("/v1/ping?version=5.1.1");
    EXPECT_EQ(reply->status, 503);
    auto body = Json::parse(reply->body);
    EXPECT_TRUE(body["maintenance"].get<bool>());
    EXPECT_EQ(body["maintenanceEnd"].get<std::int64_t>(), 1000000 + 45 * 60 * 1000);
    faults.SetMaintenance(false);
    EXPECT_EQ(Client().Get("/v1/ping?version=5.1.1")->status, 200);
}

TEST_F(ServerFixture, SilenceAnswersNothingAndChangesNothing) {
    backend->Faults().SetSilent(true);
    auto start = std::chrono::steady_clock::now();
    httplib::Client client = Client(300);
    auto reply = client.Post("/v1/sync/Player", Bearer(token), R"({"gold":5})", "application/json");
    EXPECT_FALSE(reply);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    backend->Faults().SetSilent(false);
    EXPECT_EQ(Get("/v1/sync/Player")->status, 404);
}

// The requests that faults hold back are counted while they are held, silenced, delayed or with their reply to be
// lost, and stop counting the moment they are let go, before their threads have woken to answer.
TEST_F(ServerFixture, WithheldRequestsAreCountedUntilTheyAreLetGo) {
    server::Faults& faults = backend->Faults();
    auto waitFor = [&](int count) {
        for (int i = 0; i < 500 && faults.Withheld() != count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return faults.Withheld();
    };
    struct Case {
        const char* what;
        std::function<void()> hold;
        std::function<void()> release;
    };
    const Case cases[] = {
        {"silence", [&] { faults.SetSilent(true); }, [&] { faults.SetSilent(false); }},
        {"a delay", [&] { faults.DelayRequests("/v1/ping"); }, [&] { faults.ReleaseDelayed(); }},
        {"a lost reply", [&] { faults.LoseReplies(1, "/v1/ping"); }, [&] { faults.Clear(); }},
    };
    for (const Case& held : cases) {
        SCOPED_TRACE(held.what);
        EXPECT_EQ(faults.Withheld(), 0);
        held.hold();
        std::thread asking([&] { Client(3000).Get("/v1/ping?version=5.1.1"); });
        EXPECT_EQ(waitFor(1), 1);
        held.release();
        EXPECT_EQ(faults.Withheld(), 0);
        asking.join();
    }
}

// A client that connects and only writes its request a while later (a game whose frame ran long under load) is
// still answered, and a server holding idle connections stops at once.
TEST_F(ServerFixture, ASlowFirstRequestIsAnsweredAndStoppingDoesNotWaitForIdleConnections) {
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    const std::string request = "GET /v1/ping?version=5.1.1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ(::send(sock, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    timeval wait{5, 0};
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char answer[64] = {};
    ssize_t got = ::recv(sock, answer, sizeof answer - 1, 0);
    ::close(sock);
    EXPECT_EQ(std::string(answer, got > 0 ? static_cast<std::size_t>(got) : 0).substr(0, 12), "HTTP/1.1 200");

    // Kept-alive clients that sent their request and went quiet.
    httplib::Client first = Client(), second = Client();
    first.set_keep_alive(true);
    second.set_keep_alive(true);
    ASSERT_EQ(first.Get("/v1/ping?version=5.1.1")->status, 200);
    ASSERT_EQ(second.Get("/v1/ping?version=5.1.1")->status, 200);
    auto start = std::chrono::steady_clock::now();
    backend->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

// A socket connected to the server that sends `bytes` and then nothing; -1 if it could not connect.
int Connect(int port, const std::string& bytes = "") {
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (sock < 0 || ::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) {
        if (sock >= 0) ::close(sock);
        return -1;
    }
    return sock;
}

// Connections that send nothing, a request head that never ends or a body that stops short cost the server no
// worker: players are answered at once however many of them are open, and beyond the connections it may hold the
// longest-waiting give way.
TEST_F(ServerFixture, IdleConnectionsDoNotHoldUpOthers) {
    ServerSettings settings = FastSettings();
    settings.front.maxConnections = 60;
    BackendServer small(":memory:", settings);
    int smallPort = small.Start();
    for (int serverPort : {port, smallPort}) {
        std::vector<int> idle;
        const std::string stalls[] = {"", "GET /v1/ping?vers",
                                      "POST /v1/sync/Player HTTP/1.1\r\nContent-Length: 1000\r\n\r\n{\"gold\":"};
        for (int i = 0; i < 100; ++i) idle.push_back(Connect(serverPort, stalls[i % 3]));
        EXPECT_EQ(std::count(idle.begin(), idle.end(), -1), 0);
        httplib::Client client("127.0.0.1", serverPort);
        client.set_read_timeout(std::chrono::seconds(2));
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 5; ++i) {
            auto reply = client.Get("/v1/ping?version=5.1.1");
            ASSERT_TRUE(reply) << serverPort;
            EXPECT_EQ(reply->status, 200);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000)) << serverPort;
        for (int sock : idle)
            if (sock >= 0) ::close(sock);
    }
}

// Many players at once on one machine: every connection is held for the server however fast they come, and every
// login, save and load is answered.
TEST_F(ServerFixture, ACrowdOfPlayersIsServedWithoutRefusals) {
    constexpr int kPlayers = 200;
    std::vector<pollfd> burst;
    for (int i = 0; i < kPlayers; ++i) {
        int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
        burst.push_back({sock, POLLOUT, 0});
    }
    // A connection the system could not hold waits a second for the retried handshake, or is reset.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    int connected = 0;
    for (pollfd& entry : burst) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        int error = 0;
        socklen_t size = sizeof error;
        if (::poll(&entry, 1, static_cast<int>(std::max<std::int64_t>(0, left.count()))) == 1 &&
            ::getsockopt(entry.fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
            ++connected;
        ::close(entry.fd);
    }
    EXPECT_EQ(connected, kPlayers);

    std::atomic<int> served{0};
    std::vector<std::thread> players;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPlayers; ++i)
        players.emplace_back([this, i, &served] {
            std::string own = Login("crowd-" + std::to_string(i), "secret");
            if (own.empty()) return;
            std::string body = R"({"gold":)" + std::to_string(i) + "}";
            auto saved = Client().Post("/v1/sync/Player", Bearer(own), body, "application/json");
            auto loaded = Client().Get("/v1/sync/Player", Bearer(own));
            if (saved && saved->status == 200 && loaded && loaded->body == body) ++served;
        });
    for (std::thread& player : players) player.join();
    EXPECT_EQ(served, kPlayers);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// Checking a body takes time in proportion to its size, however many keys its objects hold.
TEST_F(ServerFixture, AWideRecordIsCheckedQuickly) {
    std::string wide = "{";
    for (int i = 0; i < 100000; ++i) wide += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    wide += "}";
    ASSERT_LT(wide.size(), std::size_t{2} * 1024 * 1024);
    auto start = std::chrono::steady_clock::now();
    httplib::Client client = Client(3000);
    auto reply = client.Post("/v1/sync/Player", Bearer(token), wide, "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

TEST_F(ServerFixture, ALostReplyStillTookEffect) {
    auto first = Post("/v1/sync/Player", R"({"gold":1})");
    std::string tag = first->get_header_value("ETag");
    backend->Faults().LoseReplies(1, "/v1/sync");
    backend->Faults().SetHoldLimit(std::chrono::milliseconds(100));
    httplib::Client client = Client(2000);
    auto lost = client.Post("/v1/sync/Player", Bearer(token, {{"If-Match", tag}}), R"({"gold":2})", "application/json");
    EXPECT_TRUE(!lost || lost->body.empty());
    // The same write sent again under the old tag is the one that did happen: it gets the tag of the stored copy.
    auto repeated = Post("/v1/sync/Player", R"({"gold":2})", {{"If-Match", tag}});
    ASSERT_EQ(repeated->status, 200);
    const std::string stored = Get("/v1/sync/Player")->get_header_value("ETag");
    EXPECT_EQ(repeated->get_header_value("ETag"), stored);
    // Any other write under the old tag, or the same one under an older tag, meets the change.
    EXPECT_EQ(Post("/v1/sync/Player", R"({"gold":3})", {{"If-Match", tag}})->status, 412);
    ASSERT_EQ(Post("/v1/sync/Player", R"({"gold":4})", {{"If-Match", stored}})->status, 200);
    EXPECT_EQ(Post("/v1/sync/Player", R"({"gold":4})", {{"If-Match", tag}})->status, 412);
    EXPECT_EQ(Get("/v1/sync/Player")->body, R"({"gold":4})");
}

TEST_F(ServerFixture, RecoveryMovesTheAccountAndIsRateLimited) {
    auto owner = LoginReply("player-one", "secret-one");
    // Each request makes a new code; the earlier ones still open the account.
    auto code = Json::parse(Get("/v1/auth/recovery")->body)["recoveryToken"].get<std::string>();
    auto later = Json::parse(Get("/v1/auth/recovery")->body)["recoveryToken"].get<std::string>();
    EXPECT_NE(later, code);

    std::string newDevice = Login("new-device", "new-device-secret");
    auto recover = [&](const std::string& typed, const std::string& userId) {
        Json body{{"recoveryToken", typed}, {"userId", userId}, {"password", "fresh-secret"}};
        return Client().Post("/v1/auth/recovery", Bearer(newDevice), body.dump(), "application/json");
    };
    EXPECT_EQ(Json::parse(recover("AAAA-BBBB-CCCC-DDDD", "fresh-1")->body)["status"], "invalid");
    std::string typed = code;
    for (char& c : typed) c = static_cast<char>(std::tolower(c));
    EXPECT_EQ(Json::parse(recover(typed, "fresh-2")->body)["status"], "connected");
    EXPECT_EQ(LoginReply("fresh-2", "fresh-secret")["player"]["id"], owner["player"]["id"]);
    EXPECT_EQ(Json::parse(recover(code, "player-one")->body)["status"], "taken");
    EXPECT_TRUE(LoginReply("player-one", "fresh-secret").is_null());

    recover(code, "fresh-3");
    recover(code, "fresh-4");
    auto refused = recover(code, "fresh-5");
    EXPECT_EQ(refused->status, 429);
    int wait = std::stoi(refused->get_header_value("Retry-After"));
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, 15 * 60);
    Json body{{"recoveryToken", code}, {"userId", "fresh-5"}, {"password", "fresh-secret"}};
    EXPECT_EQ(Client().Post("/v1/auth/recovery", Bearer(token), body.dump(), "application/json")->status, 200)
        << "the limit is per account";
    backend->Faults().Advance(std::chrono::seconds(wait));
    EXPECT_EQ(Json::parse(recover(later, "fresh-6")->body)["status"], "connected");

    // Only the last codes made stay valid.
    for (int i = 0; i < 16; ++i) Get("/v1/auth/recovery");
    EXPECT_EQ(Json::parse(recover(later, "fresh-7")->body)["status"], "invalid");
}

TEST_F(ServerFixture, BodiesAreBoundedAndChecked) {
    ASSERT_EQ(Post("/v1/sync/Player", R"({"gold":1})")->status, 200);
    struct Case {
        std::string body;
        int status;
    };
    // JSON has no place for a raw NUL byte, so a body that holds one is refused whole, not cut short at it.
    for (const Case& c :
         {Case{R"({"gold":)", 400}, Case{"[1]", 400}, Case{"", 400},
          Case{std::string("{\"gold\":2}\0garbage", 17), 400}, Case{std::string("{\"gold\":\"2\0\"}", 13), 400},
          Case{std::string(100000, '['), 400}, Case{std::string(3 * 1024 * 1024, ' '), 413}})
        EXPECT_EQ(Post("/v1/sync/Player", c.body)->status, c.status) << c.body.substr(0, 20);
    Json login{
        {"appId", "harrowdel-cn-android"}, {"userId", std::string(100, 'u')}, {"password", std::string(20000, 'p')}};
    EXPECT_EQ(Client().Post("/v1/auth/authenticate", login.dump(), "application/json")->status, 413);
    EXPECT_EQ(Get("/v1/sync/Player")->body, R"({"gold":1})");

    // A purchase carries a record as large as a save may write, and no larger.
    const std::size_t limit = FastSettings().maxRecordBytes;
    auto purchase = [&](std::size_t recordBytes) {
        Json body{{"data", {{"pad", std::string(recordBytes - 10, 'x')}}},
                  {"receipt", {{"orderId", "order-9"}, {"playerId", "p"}, {"productId", "46877"}}}};
        return Post("/v1/iap/Player", body.dump())->status;
    };
    EXPECT_EQ(purchase(limit), 200);
    EXPECT_EQ(purchase(limit + 1), 413);
}

class PurchaseFixture : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        playerId = LoginReply("player-one", "secret-one")["player"]["id"];
    }
    int Report(const PaidOrderNotice& notice, const std::string& secret = "harrowdel-local-channel") {
        return Client()
            .Post(PaidOrderNotice::kPath, {{PaidOrderNotice::kSignatureHeader, notice.Signature(secret)}},
                  notice.Body(), "application/json")
            ->status;
    }
    Json Verify(const std::string& orderId, const std::string& product, const std::string& data,
                const std::string& receiptPlayer = "") {
        Json body{{"data", Json::parse(data)},
                  {"receipt",
                   {{"orderId", orderId},
                    {"playerId", receiptPlayer.empty() ? playerId : receiptPlayer},
                    {"productId", product}}}};
        auto reply = Post("/v1/iap/Player", body.dump());
        return reply && reply->status == 200 ? Json::parse(reply->body) : Json();
    }
    Json Pending() { return Json::parse(Get("/v1/products/pending")->body); }
    std::string playerId;
};

TEST_F(PurchaseFixture, PaidOrdersArePendingUntilVerified) {
    PaidOrderNotice notice{"order-1", playerId, "46877", 600};
    EXPECT_EQ(Report(notice, "forged"), 403);
    EXPECT_EQ(Report({"order-x", "no-such-player", "46877", 600}), 404);
    EXPECT_EQ(Verify("order-1", "diamonds_small", R"({"gold":1})")["status"], -1);
    EXPECT_EQ(Report(notice), 200);
    EXPECT_EQ(Report(notice), 200);  // the channel may report twice
    EXPECT_EQ(Report({"order-1", playerId, "46878", 900}), 409);
    ASSERT_EQ(Pending().size(), 1u);
    EXPECT_EQ(Pending()[0],
              Json::parse(R"({"orderId":"order-1","playerId":")" + playerId + R"(","productId":"46877"})"));

    std::string tag = Post("/v1/sync/Player", R"({"diamonds":0})")->get_header_value("ETag");
    EXPECT_EQ(Verify("order-1", "diamonds_small", R"({"diamonds":60})", "someone-else")["status"], 1);
    auto valid = Verify("order-1", "diamonds_small", R"({"diamonds":60})");
    EXPECT_EQ(valid["status"], 0);
    EXPECT_EQ(valid["environment"], "Sandbox");
    EXPECT_TRUE(Pending().empty());
    // The record holds the goods as a new version; the tag the buyer still has opens it for the buyer's next save.
    auto loaded = Get("/v1/sync/Player");
    EXPECT_EQ(Json::parse(loaded->body), Json::parse(R"({"diamonds":60})"));
    EXPECT_NE(loaded->get_header_value("ETag"), tag);
    EXPECT_EQ(Post("/v1/sync/Player", R"({"diamonds":61})", {{"If-Match", tag}})->status, 200);

    // A repeat after a lost answer is answered alike, without rewriting the record; another product is refused.
    EXPECT_EQ(Verify("order-1", "diamonds_small", R"({"diamonds":60})")["status"], 0);
    EXPECT_EQ(Json::parse(Get("/v1/sync/Player")->body)["diamonds"], 61);
    EXPECT_EQ(Verify("order-1", "diamonds_large", R"({"diamonds":600})")["status"], 1);

    std::string other = Login("player-two", "secret-two");
    EXPECT_EQ(Client().Get("/v1/products/pending", Bearer(other))->body, "[]");
}

// The game is stopped with a verification on its way and started again: the new session loads the record before the
// old verification lands. Claimed then, the order would be gone from the new session's pending list while the record
// it holds lacks the goods, and its next save would write them away. So the late one is answered "later" and changes
// nothing, and the new session grants and claims the order itself.
TEST_F(PurchaseFixture, AVerificationOvertakenByANewSessionLeavesTheOrderToIt) {
    ASSERT_EQ(Report({"order-3", playerId, "46877", 600}), 200);
    std::string tag = Post("/v1/sync/Player", R"({"diamonds":0})")->get_header_value("ETag");
    std::string relaunched = Login("player-one", "secret-one");
    auto loaded = Client().Get("/v1/sync/Player", Bearer(relaunched));
    ASSERT_EQ(loaded->body, R"({"diamonds":0})");

    EXPECT_EQ(Verify("order-3", "diamonds_small", R"({"diamonds":60})")["status"], -1);
    EXPECT_EQ(Pending().size(), 1u);
    EXPECT_EQ(Get("/v1/sync/Player")->body, R"({"diamonds":0})");

    // The new session saves before it verifies, as every purchase does, and its claim holds.
    ASSERT_EQ(Client()
                  .Post("/v1/sync/Player", Bearer(relaunched, {{"If-Match", tag}}), R"({"diamonds":0,"level":2})",
                        "application/json")
                  ->status,
              200);
    Json body{{"data", {{"diamonds", 60}, {"level", 2}}},
              {"receipt", {{"orderId", "order-3"}, {"playerId", playerId}, {"productId", "diamonds_small"}}}};
    auto claimed = Client().Post("/v1/iap/Player", Bearer(relaunched), body.dump(), "application/json");
    EXPECT_EQ(Json::parse(claimed->body)["status"], 0);
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(Json::parse(Get("/v1/sync/Player")->body)["diamonds"], 60);
    // The old session's repeat is answered alike and rewrites nothing.
    EXPECT_EQ(Verify("order-3", "diamonds_small", R"({"diamonds":60})")["status"], 0);
    EXPECT_EQ(Json::parse(Get("/v1/sync/Player")->body)["level"], 2);
}

// Two devices of one player hold the record under one tag; one of them buys. The other's older copy cannot be
// written over the goods, and the buyer saves on under the tag it had, without a refusal.
TEST_F(PurchaseFixture, AGrantOutlivesAnotherDevicesOlderCopy) {
    ASSERT_EQ(Report({"order-5", playerId, "46877", 600}), 200);
    std::string tag = Post("/v1/sync/Player", R"({"diamonds":0})")->get_header_value("ETag");
    std::string other = Login("player-one", "secret-one");
    ASSERT_EQ(Client().Get("/v1/sync/Player", Bearer(other))->get_header_value("ETag"), tag);
    ASSERT_EQ(Get("/v1/sync/Player")->get_header_value("ETag"), tag);
    ASSERT_EQ(Verify("order-5", "diamonds_small", R"({"diamonds":60})")["status"], 0);

    auto stale = Client().Post("/v1/sync/Player", Bearer(other, {{"If-Match", tag}}), R"({"diamonds":0,"level":3})",
                               "application/json");
    EXPECT_EQ(stale->status, 412);
    EXPECT_EQ(Json::parse(Get("/v1/sync/Player")->body)["diamonds"], 60);

    auto saved = Post("/v1/sync/Player", R"({"diamonds":61})", {{"If-Match", tag}});
    ASSERT_EQ(saved->status, 200);
    // Its repeat, after a lost answer, is that same write.
    auto repeated = Post("/v1/sync/Player", R"({"diamonds":61})", {{"If-Match", tag}});
    EXPECT_EQ(repeated->status, 200);
    EXPECT_EQ(repeated->get_header_value("ETag"), saved->get_header_value("ETag"));
    EXPECT_EQ(Post("/v1/sync/Player", R"({"diamonds":62})", {{"If-Match", tag}})->status, 412);

    // Two purchases in a row before the buyer saves: its tag still opens the record.
    ASSERT_EQ(Report({"order-6", playerId, "46877", 600}), 200);
    ASSERT_EQ(Report({"order-7", playerId, "46877", 600}), 200);
    std::string now = saved->get_header_value("ETag");
    ASSERT_EQ(Verify("order-6", "diamonds_small", R"({"diamonds":121})")["status"], 0);
    ASSERT_EQ(Verify("order-7", "diamonds_small", R"({"diamonds":181})")["status"], 0);
    EXPECT_EQ(Post("/v1/sync/Player", R"({"diamonds":182})", {{"If-Match", now}})->status, 200);

    // The other device, once it has read the record again, saves as ever.
    std::string fresh = Client().Get("/v1/sync/Player", Bearer(other))->get_header_value("ETag");
    EXPECT_EQ(Client()
                  .Post("/v1/sync/Player", Bearer(other, {{"If-Match", fresh}}), R"({"diamonds":182,"level":3})",
                        "application/json")
                  ->status,
              200);
}

// A running game renews its token every so often. A verification sent with the new token, the record last saved with
// the old one, comes from the session that holds the record, and is claimed.
TEST_F(PurchaseFixture, AVerificationWithARenewedTokenIsClaimed) {
    ASSERT_EQ(Report({"order-4", playerId, "46877", 600}), 200);
    ASSERT_EQ(Post("/v1/sync/Player", R"({"diamonds":0})")->status, 200);
    token = Login("player-one", "secret-one", token);
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(Verify("order-4", "diamonds_small", R"({"diamonds":60})")["status"], 0);
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(Json::parse(Get("/v1/sync/Player")->body)["diamonds"], 60);
}

TEST_F(PurchaseFixture, ForcedStatusAnswersEveryVerification) {
    backend->Faults().SetPurchaseStatus(-1);
    ASSERT_EQ(Report({"order-2", playerId, "46877", 600}), 200);
    EXPECT_EQ(Verify("order-2", "diamonds_small", "{}")["status"], -1);
    EXPECT_EQ(Pending().size(), 1u);
    backend->Faults().SetPurchaseStatus(std::nullopt);
    EXPECT_EQ(Verify("order-2", "diamonds_small", "{}")["status"], 0);
}

}  // namespace
}  // namespace server::testing
