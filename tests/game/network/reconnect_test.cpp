// The backend client with the game's error overlay against the stand-in server in this process: a save that meets a
// stopped server, a maintenance break, a blocked or outdated version, the token renewed after 100 minutes on a
// virtual clock, and a refused token that asks for a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "framework/backend/identity/authentication_service.h"
#include "framework/backend/identity/refresh_access_token.h"
#include "framework/backend/network/game_server.h"
#include "framework/engine/engine_services.h"
#include "game/network/network_error_controller.h"
#include "platform/core/log.h"
#include "platform/device/data_directory.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"
#include "server/backend_server.h"
#include "tests/support/assert_filled.h"

namespace Harrowdel {
namespace {

namespace fs = std::filesystem;
namespace network = kestrel::network;

// Notes the game's real time of every report, then hands it to the overlay's controller.
struct TimedHandler : plat::Object, network::INetworkErrorHandler {
    // Only failures are noted in reports. RequestSent and RequestFailed are passed on without a
    // trace, so the size of the list is the number of failed attempts reported.
    plat::Ref<NetworkErrorController> controller;
    std::function<double()> now;
    std::vector<double> reports;
    void NetworkErrorOccured(network::INetworkPromiseBase& promise, const plat::Error& error) override {
        reports.push_back(now());
        controller->NetworkErrorOccured(promise, error);
    }
    void RequestSent() override { controller->RequestSent(); }
    void RequestFailed(network::INetworkPromiseBase& promise) override { controller->RequestFailed(promise); }
};

struct Resumer : plat::Object, IAppResumeController {
    int refreshes = 0;
    // Adds 1 for true and 0 for false, so only resumes that ask for a refresh are counted.
    void Resume(bool doRefresh) override { refreshes += doRefresh; }
};

struct Record {
    int rolls = 0;
};
PLAT_RECORD(Record, rolls);

// Resource and version form the start of the path: with the arguments t1 and score the request
// goes to /v1/tournament/t1/score, which the last test counts on the server.
struct Tournament : IEndpoint {
    std::string Resource() const override { return "tournament"; }
    std::string Version() const override { return "v1"; }
};

// Two clocks run here. The engine and the retry waits follow the virtual now, while the server
// answers over real sockets in real time, and Frame ties the two together. StartServer has to come
// before Connect, because Connect builds the address from the port.
class ReconnectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep tests that run side by side out of each other's database.
        // The folder is removed first in case an earlier run with the same id left one.
        folder = fs::temp_directory_path() / fmt::format("reconnect_{}_{}", ::getpid(),
                                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        plat::SetDataDirectory(folder);
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        starter = plat::GameObject::Create("Root")->AddComponent<kestrel::context::CoroutineStarter>();
        auto root = plat::GameObject::Create("LoadingOverlay");
        label = plat::GameObject::Create("Message")->AddComponent<plat::Text>();
        label->GameObject().Transform().SetParent(&root->Transform());
        overlay = root->AddComponent<LoadingOverlay>();
        overlay->messageLabel = label;
        lang = plat::New<Lang>();
        handler = plat::New<TimedHandler>();
        handler->controller =
            plat::New<NetworkErrorController>(plat::Ref<ILoadingOverlay>(overlay), plat::Ref<ILang>(lang));
        handler->now = [this] { return now; };
        serverSettings.passwordIterations = 1000;
        // StartServer asserts on the port. A fatal failure inside SetUp makes the framework skip
        // the test body, so no test runs without a server.
        StartServer();
    }
    void TearDown() override {
        // A test may have reset the backend, hence the check. It is stopped before the folder that
        // holds its database is deleted.
        if (backend) backend->Stop();
        plat::SetDataDirectory({});
        fs::remove_all(folder);
    }
    // Port 0 lets the system pick a free one, and the real number is kept in port. Passing that
    // number back brings a new server up at the address the clients already hold, on the same
    // database file.
    void StartServer(int onPort = 0) {
        backend = std::make_unique<server::BackendServer>((folder / "server.db").string(), serverSettings);
        port = backend->Start("127.0.0.1", onPort);
        ASSERT_GT(port, 0);
    }
    plat::Ref<network::Client> NewClient() {
        // Every client has its own monitor, but all monitors share one handler, so failures of the
        // login service and of the game server land in the same list and on the same overlay.
        return plat::New<network::Client>(plat::Ref<kestrel::context::IRootCoroutineStarter>(starter),
                                          plat::New<network::RequestMonitor>(handler),
                                          plat::New<network::RequestCreator>());
    }
    // Builds all client services anew for the current port and the given version, so it must be
    // called again when either changes.
    void Connect(const std::string& version = "5.1.1") {
        std::string url = fmt::format("http://127.0.0.1:{}", port);
        settings = plat::New<network::VellumSettings>(network::ServerEnvironment::Prod, "harrowdel-cn-android", version,
                                                      "harrowdel-local-secret", url, true, true);
        // One provider is shared by the login, the service behind it and the game server; this is
        // how a token from LogIn reaches the requests of gameServer.
        tokens = plat::New<network::AccessTokenProvider>();
        vellum = plat::New<network::VellumService>(settings, NewClient(), tokens);
        clock = plat::New<network::ServerTime>(plat::New<kestrel::engine::EngineTime>());
        updater = plat::New<network::RemoteUpdaterService>(clock, vellum, settings);
        resumer = plat::New<Resumer>();
        gameServer = plat::New<GameServer>(plat::New<GameServerSettings>(url), NewClient(), tokens, resumer,
                                           plat::New<network::RequestMonitor>(handler),
                                           plat::New<network::SilentErrorHandler>());
        auth = plat::New<network::AuthenticationService>(
            vellum, settings, plat::New<network::AuthDataPersistor>(plat::New<network::UserDataPersistor>()),
            plat::New<network::DefaultExternalLoginServiceProvider>(), plat::New<network::DatabaseIdProvider>(), tokens,
            updater, nullptr);
    }
    // One frame is 0.02 virtual seconds and at least one real millisecond. The sleep gives the
    // server's threads time to answer; without it the virtual clock would run far ahead of the
    // replies.
    void Frame() {
        engine->Frame();
        now += 0.02;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The limit is in real seconds, so a hanging reply cannot block the run. On reaching it the
    // promise is simply still pending, and the caller has to check the outcome.
    template <class P>
    void Settle(const P& promise, double realSeconds = 20.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (promise->IsPending() && std::chrono::steady_clock::now() < deadline) Frame();
    }
    void LogIn() {
        auto login = auth->Login();
        Settle(login);
        ASSERT_TRUE(login->IsResolved()) << login->Failure().What();
    }

    fs::path folder;
    // Virtual seconds, moved on by Frame alone. The loops that wait for reports give up at 200,
    // which from 100 leaves at most 5000 frames of 0.02.
    double now = 100.0;
    // Comes before the refs so that it is destroyed after them.
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<LoadingOverlay> overlay;
    plat::Ref<plat::Text> label;
    plat::Ref<Lang> lang;
    plat::Ref<TimedHandler> handler;
    server::ServerSettings serverSettings;
    std::unique_ptr<server::BackendServer> backend;
    int port = 0;
    plat::Ref<network::VellumSettings> settings;
    plat::Ref<network::AccessTokenProvider> tokens;
    plat::Ref<network::VellumService> vellum;
    plat::Ref<network::ServerTime> clock;
    plat::Ref<network::RemoteUpdaterService> updater;
    plat::Ref<Resumer> resumer;
    plat::Ref<GameServer> gameServer;
    plat::Ref<network::AuthenticationService> auth;
};

TEST_F(ReconnectTest, ASaveMeetingAStoppedServerHoldsTheGameAndResumesWhenItReturns) {
    Connect();
    LogIn();
    backend->Stop();
    // Destroying the backend also drops its request counts. The server started later counts from
    // zero, which the last check of this test relies on.
    backend.reset();

    auto save = gameServer->Post<Record>("/v1/sync/Player", Record{7});
    while (handler->reports.size() < 8 && now < 200.0) Frame();
    ASSERT_EQ(handler->reports.size(), 8u);
    EXPECT_EQ(label->Content(), "Connection lost. Trying to reconnect…");
    EXPECT_EQ(engine->Time().TimeScale(), 0.0f) << "the game is held";
    // Seconds between one report and the next: the first retry follows at once, each later wait is
    // a second longer, and it stays at five. Eight reports give seven gaps.
    std::vector<double> expected = {0, 1, 2, 3, 4, 5, 5};
    std::string gaps;
    for (std::size_t i = 1; i < handler->reports.size(); ++i) {
        double gap = handler->reports[i] - handler->reports[i - 1];
        gaps += fmt::format("{:.2f} ", gap);
        // The small allowance below is for rounding, the 0.3 above for the frame step and the
        // round trip. The third gap, for example, must be at least 1.999 and under 2.3 seconds.
        EXPECT_GE(gap, expected[i - 1] - 0.001) << i;
        EXPECT_LT(gap, expected[i - 1] + 0.3) << i;
    }
    RecordProperty("gaps", gaps);
    std::printf("waits between attempts: %s\n", gaps.c_str());

    // The same port is needed because the pending save keeps the address it was given in Connect.
    StartServer(port);
    Settle(save);
    ASSERT_TRUE(save->IsResolved()) << save->Failure().What();
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_EQ(engine->Time().TimeScale(), 1.0f);
    // The attempts made while the server was down never reached it, so only the one that succeeded
    // is counted.
    EXPECT_EQ(backend->Faults().Requests("/v1/sync/Player"), 1);
}

TEST_F(ReconnectTest, AMaintenanceBreakOfFortyFiveMinutesSaysSoUntilItEnds) {
    Connect();
    LogIn();
    server::Faults& faults = backend->Faults();
    // The extra 30 seconds keep the time left above 45 minutes while the save is sent and retried,
    // so the count of whole minutes cannot slip to 44 during the test.
    faults.SetMaintenance(true, faults.NowMs() + 45 * 60'000 + 30'000);
    auto save = gameServer->Post<Record>("/v1/sync/Player", Record{3});
    while (handler->reports.size() < 2 && now < 200.0) Frame();
    // Two reports have come in by now, so the text is checked after a retry and not just after the
    // first failure.
    EXPECT_NE(label->Content().find("We estimate it will take 45 minutes. "), std::string::npos) << label->Content();
    EXPECT_EQ(label->Content(),
              "There is a maintenance break on the servers. We estimate it will take 45 minutes. We apologize for the "
              "inconvenience.");
    EXPECT_TRUE(save->IsPending()) << "a 503 is retried";
    // Nothing is posted again: the same pending save has to get through on its next retry.
    faults.SetMaintenance(false);
    Settle(save);
    EXPECT_TRUE(save->IsResolved());
    EXPECT_FALSE(overlay->IsVisible());
}

TEST_F(ReconnectTest, ABlockedVersionPostsNoLoginAndAnOutdatedOneIsOfferedAnUpdate) {
    backend->Stop();
    // Settings are handed over when a backend is built, so the running one is stopped and a new
    // one started. 5.1.0 lies below the minimum and is blocked; 5.1.1 meets it but is older than
    // 5.2.0, so its update is optional.
    serverSettings.minimumVersion = "5.1.1";
    serverSettings.currentVersion = "5.2.0";
    StartServer();
    Connect("5.1.0");
    auto blocked = auth->Login();
    Settle(blocked);
    ASSERT_TRUE(blocked->IsFailed());
    EXPECT_TRUE(blocked->Failure().Is<network::UpdateRequiredException>());
    // One ping and no login request: the version is checked first, and a refusal ends the login
    // there.
    EXPECT_EQ(backend->Faults().Requests("/v1/ping"), 1);
    EXPECT_EQ(backend->Faults().Requests("/v1/auth/authenticate"), 0);

    // Only the client side is replaced. The server and its counts go on, so the single login
    // counted at the end is the one made with 5.1.1.
    Connect("5.1.1");
    auto check = updater->CheckUpdate(false);
    Settle(check);
    ASSERT_TRUE(check->IsResolved());
    EXPECT_TRUE(std::get<0>(check->Result()).UpdateAvailable());
    EXPECT_FALSE(std::get<0>(check->Result()).ForceUpdate());
    LogIn();
    EXPECT_EQ(backend->Faults().Requests("/v1/auth/authenticate"), 1) << "an optional update still logs in";
}

TEST_F(ReconnectTest, TheTokenIsRenewedOneHundredMinutesAfterEachLogin) {
    Connect();
    auto countdowns = plat::New<kestrel::util::CountdownService>();
    auto renewal = plat::New<RefreshAccessToken>(countdowns, auth, tokens);
    // Started before the login, so that the arrival of the first token sets the countdown going.
    renewal->Start();
    LogIn();
    const auto& stored = tokens->Data();
    ASSERT_FILLED(stored);
    // A copy, since the provider's token is replaced by the renewal and the old one is needed for
    // comparison.
    std::string first = *stored;
    ASSERT_TRUE(renewal->Counter());
    EXPECT_EQ(countdowns->CounterCount(), 1u);

    // The server's clock and the countdown move together, a minute a step.
    server::Faults& faults = backend->Faults();
    // Ninety-nine steps of 60 seconds make 5940 of the 6000 seconds, so one minute is left and no
    // second login may have been sent.
    for (int minute = 1; minute < 100; ++minute) {
        faults.Advance(std::chrono::minutes(1));
        countdowns->Update(60.0f);
    }
    EXPECT_EQ(faults.Requests("/v1/auth/authenticate"), 1);
    faults.Advance(std::chrono::minutes(1));
    // The hundredth minute ends the countdown and sends the relogin.
    countdowns->Update(60.0f);
    EXPECT_FALSE(renewal->Counter()) << "no countdown while the relogin is pending";
    // The relogin is a real request, so the wait for the new token is bounded by the steady clock
    // and needs frames to be delivered.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (tokens->Data() == first && std::chrono::steady_clock::now() < deadline) Frame();
    EXPECT_EQ(faults.Requests("/v1/auth/authenticate"), 2);
    EXPECT_NE(tokens->Data(), first);
    ASSERT_TRUE(renewal->Counter()) << "the new token starts the next countdown";
    // An update of zero seconds gives the service a pass over its counters without using up time,
    // so the full 100 times 60'000 milliseconds are still left below.
    countdowns->Update(0.0f);
    EXPECT_EQ(countdowns->CounterCount(), 1u) << "the restarted countdown replaced the first";
    EXPECT_EQ(renewal->Counter()->RemainingMS(), 6'000'000);

    // The renewed token opens the game server; the old one stays valid until it expires.
    auto load = gameServer->Get<Record>("/v1/sync/Player");
    Settle(load);
    // No save was ever posted for this player, so 404 is the answer to an accepted token; a
    // refused one would have given 401.
    EXPECT_EQ(load->Failure().As<network::NetworkException>()->StatusCode(), 404);
}

TEST_F(ReconnectTest, ARefusedTokenOnATournamentRequestAsksForARestartAndShowsNothing) {
    Connect();
    LogIn();
    backend->Faults().FailRequests(401, 1, "/v1/tournament/");
    // The policy is Always, so the single request counted below comes from the 401 itself and not
    // from a policy that gives up early.
    auto scores =
        gameServer->Get<Record>(Tournament{}, network::RetryPolicy::Always(), std::string("t1"), std::string("score"));
    Settle(scores);
    ASSERT_TRUE(scores->IsFailed());
    EXPECT_EQ(scores->Failure().As<network::NetworkException>()->StatusCode(), 401);
    EXPECT_EQ(resumer->refreshes, 1);
    EXPECT_EQ(backend->Faults().Requests("/v1/tournament/t1/score"), 1) << "no retry";
    // The refusal goes to the resume controller instead of the error handler, which is why the
    // game is not held and no text appears.
    EXPECT_TRUE(handler->reports.empty());
    EXPECT_FALSE(overlay->IsVisible());
}

}  // namespace
}  // namespace Harrowdel
