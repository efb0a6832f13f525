// The backend client against the stand-in server in this process: logins, retries through injected faults with the
// frame never held up, refusal of an unverifiable certificate, and logs free of credentials.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "framework/backend/identity/authentication_service.h"
#include "framework/backend/identity/server_time.h"
#include "framework/backend/identity/updater_service.h"
#include "framework/backend/network/game_server.h"
#include "framework/engine/engine_services.h"
#include "platform/core/log.h"
#include "platform/device/atomic_file.h"
#include "platform/device/data_directory.h"
#include "platform/doc/json.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "server/backend_server.h"
#include "tests/support/assert_filled.h"
#include "tests/support/self_signed_certificate.h"

namespace kestrel::network {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Remembers what the monitors report, with the game's real time of each report.
struct RecordingHandler : plat::Object, INetworkErrorHandler {
    struct Report {
        double time;
        int status;
        bool maintenance;
        std::string text;
    };
    std::vector<Report> reports;
    int sent = 0;
    int failed = 0;
    std::function<double()> now;
    void NetworkErrorOccured(INetworkPromiseBase&, const plat::Error& error) override {
        auto* network = error.As<NetworkException>();
        reports.push_back(
            {now(), network ? network->StatusCode() : -1, error.Is<MaintenanceBreakException>(), error.What()});
    }
    void RequestSent() override { ++sent; }
    void RequestFailed(INetworkPromiseBase&) override { ++failed; }
};

struct Resumer : plat::Object, Harrowdel::IAppResumeController {
    int refreshes = 0;
    void Resume(bool doRefresh) override { refreshes += doRefresh; }
};

struct Empty {};
PLAT_RECORD(Empty);

class BackendClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / fmt::format("backend_{}_{}", ::getpid(),
                                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        plat::SetDataDirectory(folder);
        sink = plat::AddLogSink([this](const plat::LogRecord& record) { logs.push_back(record.message); });
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        starter = plat::GameObject::Create("Root")->AddComponent<context::CoroutineStarter>();
        server::ServerSettings settings;
        settings.passwordIterations = 1000;
        backend = std::make_unique<server::BackendServer>(":memory:", settings);
        port = backend->Start();
        ASSERT_GT(port, 0);
        url = fmt::format("http://127.0.0.1:{}", port);
        handler = plat::New<RecordingHandler>();
        handler->now = [this] { return now; };
        Build(url);
    }
    void TearDown() override {
        backend->Faults().Clear();
        backend->Stop();
        plat::RemoveLogSink(sink);
        plat::SetDataDirectory({});
        fs::remove_all(folder);
    }

    plat::Ref<Client> NewClient() {
        return plat::New<Client>(plat::Ref<context::IRootCoroutineStarter>(starter), plat::New<RequestMonitor>(handler),
                                 plat::New<RequestCreator>());
    }
    void Build(const std::string& base) {
        settings = plat::New<VellumSettings>(ServerEnvironment::Prod, "harrowdel-cn-android", "5.1.1",
                                             "harrowdel-local-secret", base, true, true);
        tokens = plat::New<AccessTokenProvider>();
        ids = plat::New<DatabaseIdProvider>();
        vellum = plat::New<VellumService>(settings, NewClient(), tokens);
        clock = plat::New<ServerTime>(plat::New<engine::EngineTime>());
        updater = plat::New<RemoteUpdaterService>(clock, vellum, settings);
        resumer = plat::New<Resumer>();
        gameServer = plat::New<Harrowdel::GameServer>(plat::New<Harrowdel::GameServerSettings>(base), NewClient(),
                                                      tokens, resumer, plat::New<RequestMonitor>(handler),
                                                      plat::New<SilentErrorHandler>());
    }
    plat::Ref<AuthenticationService> NewAuth() {
        return plat::New<AuthenticationService>(
            vellum, settings, plat::New<AuthDataPersistor>(plat::New<UserDataPersistor>()),
            plat::New<DefaultExternalLoginServiceProvider>(), ids, tokens, updater, nullptr);
    }

    // Runs frames, 0.02 s of game time each, until the promise settles or real time runs out; keeps the longest
    // frame, which must stay short whatever the network does.
    template <class P>
    void Settle(const P& promise, double realSeconds = 20.0) {
        auto deadline = Clock::now() + std::chrono::duration<double>(realSeconds);
        while (promise->IsPending() && Clock::now() < deadline) {
            auto start = Clock::now();
            engine->Frame();
            longestFrame = std::max(longestFrame, Clock::now() - start);
            now += 0.02;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::string StoredPassword() {
        std::optional<std::string> text = plat::ReadWholeFile(folder / "auth.json");
        if (!text) {
            ADD_FAILURE() << "no stored credentials";
            return {};
        }
        UserDataV1 record;
        plat::FromJson(*text, record);
        return record.password;
    }

    fs::path folder;
    int sink = 0;
    std::vector<std::string> logs;
    double now = 100.0;
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<context::CoroutineStarter> starter;
    std::unique_ptr<server::BackendServer> backend;
    int port = 0;
    std::string url;
    plat::Ref<RecordingHandler> handler;
    plat::Ref<VellumSettings> settings;
    plat::Ref<AccessTokenProvider> tokens;
    plat::Ref<DatabaseIdProvider> ids;
    plat::Ref<VellumService> vellum;
    plat::Ref<ServerTime> clock;
    plat::Ref<RemoteUpdaterService> updater;
    plat::Ref<Resumer> resumer;
    plat::Ref<Harrowdel::GameServer> gameServer;
    Clock::duration longestFrame{};
};

TEST_F(BackendClientTest, FirstLoginKeepsOwnerOnlyCredentialsAndLaterRequestsCarryTheBearer) {
    auto auth = NewAuth();
    fs::path file = folder / "auth.json";
    ASSERT_TRUE(fs::exists(file)) << "the credentials exist as soon as the service does";
    struct stat info{};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::optional<std::string> text = plat::ReadWholeFile(file);
    ASSERT_FILLED(text);
    UserDataV1 stored;
    plat::FromJson(*text, stored);
    EXPECT_EQ(stored.version, 3);
    EXPECT_EQ(stored.userId.size(), 36u);
    EXPECT_NE(stored.userId, stored.password);

    auto login = auth->Login();
    EXPECT_EQ(auth->Login(), login) << "a login in progress is shared";
    Settle(login);
    ASSERT_TRUE(login->IsResolved()) << login->Failure().What();
    EXPECT_EQ(tokens->Data(), std::get<0>(login->Result()));
    ASSERT_TRUE(ids->Data().has_value());
    EXPECT_TRUE(auth->Id()->IsResolved());
    EXPECT_TRUE(clock->IsSynchronized());
    EXPECT_NEAR(double(clock->CurrentMillis()), double(backend->Faults().NowMs()), 5000.0);

    // A new record: 404 ends the load at once under AlwaysIfExists, and counts as the server being reachable.
    int sentBefore = handler->sent;
    auto load = gameServer->Get<Empty>("/v1/sync/Player");
    Settle(load);
    ASSERT_TRUE(load->IsFailed());
    EXPECT_EQ(load->Failure().As<NetworkException>()->StatusCode(), 404);
    EXPECT_EQ(handler->sent, sentBefore + 1);
    // The same by endpoint and path item, with no policy given: the GET default, AlwaysIfExists, ends it too.
    struct SyncEndpoint : Harrowdel::IEndpoint {
        std::string Resource() const override { return "sync"; }
        std::string Version() const override { return "v1"; }
    };
    auto byEndpoint = gameServer->Get<Empty>(SyncEndpoint{}, "Player");
    Settle(byEndpoint, 3.0);
    ASSERT_TRUE(byEndpoint->IsFailed());
    EXPECT_EQ(byEndpoint->Failure().As<NetworkException>()->StatusCode(), 404);

    // The same login again after a restart of the service: the same account.
    auto again = NewAuth()->Login();
    Settle(again);
    ASSERT_TRUE(again->IsResolved());
    EXPECT_EQ(ids->Data(), std::get<0>(auth->Id()->Result()));

    // A refused token ends the request at once and asks for the restart, with no retry under Always.
    tokens->Dispatch(std::string("forged"));
    auto refused = gameServer->Post<Empty>("/v1/sync/Player", Empty{});
    Settle(refused);
    ASSERT_TRUE(refused->IsFailed());
    EXPECT_EQ(refused->Failure().As<NetworkException>()->StatusCode(), 401);
    EXPECT_EQ(resumer->refreshes, 1);
}

TEST_F(BackendClientTest, RequestsFollowTheirPoliciesThroughEachInjectedFault) {
    server::Faults& faults = backend->Faults();

    // 503 three times under Always: reported each time, retried after 0, 1 and 2 seconds, then answered.
    faults.FailRequests(503, 3, "/v1/ping");
    auto ping = updater->CheckUpdate(false);
    Settle(ping);
    ASSERT_TRUE(ping->IsResolved()) << ping->Failure().What();
    ASSERT_EQ(handler->reports.size(), 3u);
    // Each gap is the wait (0, then 1 s) plus one round trip of a few frames.
    double firstGap = handler->reports[1].time - handler->reports[0].time;
    double secondGap = handler->reports[2].time - handler->reports[1].time;
    EXPECT_LT(firstGap, 0.8);
    EXPECT_GE(secondGap, 1.0);
    EXPECT_LT(secondGap, 1.8);
    for (auto& report : handler->reports) EXPECT_EQ(report.status, 503);

    // 500 is not retried: the request fails for good, and the handler hears that it did.
    handler->reports.clear();
    faults.FailRequests(500, 1, "/v1/ping");
    auto aborted = updater->CheckUpdate(true);
    Settle(aborted);
    ASSERT_TRUE(aborted->IsFailed());
    EXPECT_EQ(aborted->Failure().As<NetworkException>()->StatusCode(), 500);
    EXPECT_EQ(handler->reports.size(), 1u);
    EXPECT_GE(handler->failed, 1);

    // 429 ends even an unlimited policy at once, with the server's wait.
    faults.FailRequests(429, 1, "/v1/ping", 12);
    auto busy =
        vellum->Get<ServerPingResponse>("/v1/ping?version=5.1.1&appId=harrowdel-cn-android", RetryPolicy::Always());
    Settle(busy);
    ASSERT_TRUE(busy->IsFailed());
    ASSERT_TRUE(busy->Failure().Is<TooManyRequestsException>());
    EXPECT_EQ(busy->Failure().As<TooManyRequestsException>()->RetryAfter(), 12);

    // A maintenance break: reported as such and retried until it ends.
    handler->reports.clear();
    faults.SetMaintenance(true, faults.NowMs() + std::int64_t{45} * 60'000);
    auto waiting = updater->CheckUpdate(true);
    for (int i = 0; i < 40 && handler->reports.size() < 2; ++i) Settle(waiting, 0.05);
    ASSERT_GE(handler->reports.size(), 2u);
    EXPECT_TRUE(handler->reports[0].maintenance);
    EXPECT_TRUE(waiting->IsPending());
    faults.SetMaintenance(false);
    Settle(waiting);
    EXPECT_TRUE(waiting->IsResolved());

    // Silence: each attempt runs out of time (1 s, then 2 s), is reported as no connection, and the request fails
    // with status 0 once the policy is spent. The frames go on meanwhile.
    handler->reports.clear();
    faults.SetHoldLimit(std::chrono::milliseconds(5000));
    faults.SetSilent(true);
    auto quick = std::make_shared<const RetryPolicy>("Quick", 1, 2, 1, std::vector<int>{});
    longestFrame = {};
    int frames = engine->Time().FrameCount();
    auto silent = vellum->Get<ServerPingResponse>("/v1/ping?version=5.1.1&appId=harrowdel-cn-android", quick);
    Settle(silent);
    faults.SetSilent(false);
    ASSERT_TRUE(silent->IsFailed());
    EXPECT_EQ(silent->Failure().As<NetworkException>()->StatusCode(), 0);
    ASSERT_EQ(handler->reports.size(), 2u);
    EXPECT_EQ(handler->reports[0].status, 0);
    EXPECT_GT(engine->Time().FrameCount() - frames, 100) << "about three seconds of frames";
    EXPECT_LT(longestFrame, std::chrono::milliseconds(50));

    // A lost reply: the attempt times out and the next one is answered.
    faults.LoseReplies(1, "/v1/ping");
    auto lost = vellum->Get<ServerPingResponse>("/v1/ping?version=5.1.1&appId=harrowdel-cn-android", quick);
    Settle(lost);
    EXPECT_TRUE(lost->IsResolved()) << lost->Failure().What();

    // A body that is not the expected record fails the request instead of leaving it pending.
    auto wrong = vellum->Get<std::vector<int>>("/v1/ping?version=5.1.1&appId=harrowdel-cn-android", quick);
    Settle(wrong);
    EXPECT_TRUE(wrong->IsFailed());
    EXPECT_EQ(plat::LoggedErrorCount(), 1);
    plat::ResetErrorCount();
    EXPECT_LT(longestFrame, std::chrono::milliseconds(50));

    // A reply that breaks off after its status line, dropped before the attempt runs out of time, is no answer
    // either: reported as no connection and tried again, not ended as if the server had refused.
    handler->reports.clear();
    faults.SetHoldLimit(std::chrono::milliseconds(200));
    faults.LoseReplies(1, "/v1/ping");
    auto broken = vellum->Get<ServerPingResponse>("/v1/ping?version=5.1.1&appId=harrowdel-cn-android", quick);
    Settle(broken);
    EXPECT_TRUE(broken->IsResolved()) << broken->Failure().What();
    EXPECT_EQ(faults.RepliesLost("/v1/ping"), 2);
    ASSERT_EQ(handler->reports.size(), 1u);
    EXPECT_EQ(handler->reports[0].status, 0);

    // A whole reply whose body is empty, cut short or not JSON fails the update check and leaves the server's time
    // as it was.
    plat::ExpectLoggedError unreadable("answered a body that cannot be read");
    for (const char* body : {"", "{}", R"({"now": 12)", "<html>busy</html>"}) {
        SCOPED_TRACE(body);
        faults.ReplaceReplies(body, 1, "/v1/ping");
        auto check = updater->CheckUpdate(true);
        Settle(check);
        EXPECT_TRUE(check->IsFailed());
        EXPECT_NEAR(double(clock->CurrentMillis()), double(faults.NowMs()), 60'000.0);
    }
    EXPECT_EQ(unreadable.Seen(), 3);
}

// A login answered whole but without a token is a failed login: no empty token goes out, and the next login works.
TEST_F(BackendClientTest, ALoginAnsweredWithoutATokenFails) {
    plat::ExpectLoggedError unreadable("answered a body that cannot be read");
    std::vector<OptionalText> dispatched;
    tokens->AddListener(handler.Get(), [&dispatched](const OptionalText& token) { dispatched.push_back(token); });
    for (const char* body : {"", "{}"}) {
        SCOPED_TRACE(body);
        backend->Faults().ReplaceReplies(body, 1, "/v1/auth/authenticate");
        auto login = NewAuth()->Login();
        Settle(login);
        EXPECT_TRUE(login->IsFailed());
    }
    EXPECT_TRUE(dispatched.empty());
    auto login = NewAuth()->Login();
    Settle(login);
    ASSERT_TRUE(login->IsResolved()) << login->Failure().What();
    ASSERT_EQ(dispatched.size(), 1u);
    EXPECT_TRUE(dispatched[0] && !dispatched[0]->empty());
}

// A scene that asks for something and ends before the answer: the request goes on and is answered; only the
// scene's own listeners go with it.
TEST_F(BackendClientTest, ARequestOutlivesTheSceneThatAskedForIt) {
    auto scene = std::make_unique<plat::Scope>("scene");
    plat::Ref<NetworkPromise<ServerPingResponse>> ping;
    {
        plat::Scope::Use use(*scene);
        ping =
            vellum->Get<ServerPingResponse>("/v1/ping?version=5.1.1&appId=harrowdel-cn-android", RetryPolicy::Always());
    }
    scene.reset();
    Settle(ping);
    ASSERT_TRUE(ping.IsReadable());
    EXPECT_TRUE(ping->IsResolved()) << ping->Failure().What();
    EXPECT_EQ(plat::LoggedErrorCount(), 0);
}

// The update check is kept and handed to later callers, and settled whenever its ping is: the scene that asked
// first may end before either.
TEST_F(BackendClientTest, AnUpdateCheckOutlivesTheSceneThatAskedForIt) {
    backend->Faults().SetHoldLimit(std::chrono::milliseconds(500));
    backend->Faults().LoseReplies(1, "/v1/ping");
    auto scene = std::make_unique<plat::Scope>("scene");
    {
        plat::Scope::Use use(*scene);
        updater->CheckUpdate(true);
    }
    scene.reset();
    // The check still pending is shared; it ends with its lost reply, and the next one is answered.
    auto later = updater->CheckUpdate(false);
    Settle(later);
    EXPECT_FALSE(later->IsPending());
    auto fresh = updater->CheckUpdate(true);
    Settle(fresh);
    EXPECT_TRUE(fresh->IsResolved()) << fresh->Failure().What();
    // Frames on past the time the first ping's connection is dropped.
    auto deadline = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < deadline) {
        engine->Frame();
        now += 0.02;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(backend->Faults().RepliesLost("/v1/ping"), 1);
    EXPECT_EQ(plat::LoggedErrorCount(), 0);
}

TEST_F(BackendClientTest, NoPasswordTokenOrSecretReachesTheLog) {
    auto auth = NewAuth();
    auto login = auth->Login();
    Settle(login);
    ASSERT_TRUE(login->IsResolved());
    std::string token = std::get<0>(login->Result());
    backend->Faults().FailRequests(500, 1, "/v1/auth");
    auto failed = auth->Relogin();
    Settle(failed);
    EXPECT_TRUE(failed->IsFailed()) << "a login refused under Always fails, so the splash can offer a retry";
    auto wrong = vellum->Post<std::vector<int>>("/v1/auth/authenticate", auth->CurrentRequest(), RetryPolicy::Once());
    Settle(wrong);
    plat::WriteFileAtomically(folder / "auth.json", "{\"userId\": 3, \"password\": \"" + StoredPassword() + "\"}");
    NewAuth();
    EXPECT_TRUE(fs::exists(folder / "auth.json.unreadable")) << "a bad file is moved aside";
    EXPECT_EQ(plat::LoggedErrorCount(), 2) << "the undecodable answer and the unreadable file";
    plat::ResetErrorCount();
    ASSERT_FALSE(logs.empty());
    for (const std::string& line : logs) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find("harrowdel-local-secret"), std::string::npos) << line;
        EXPECT_EQ(line.find(auth->CurrentRequest().password), std::string::npos) << line;
    }
}

using plat::testing::WriteSelfSignedCertificate;

TEST_F(BackendClientTest, AnHttpsServerWhoseCertificateCannotBeVerifiedIsRefused) {
    fs::create_directories(folder);
    WriteSelfSignedCertificate(folder / "cert.pem", folder / "key.pem");
    httplib::SSLServer secure((folder / "cert.pem").c_str(), (folder / "key.pem").c_str());
    ASSERT_TRUE(secure.is_valid());
    secure.Get("/v1/ping", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"now": 1, "status": "current"})", "application/json");
    });
    int securePort = secure.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { secure.listen_after_bind(); });
    Build(fmt::format("https://127.0.0.1:{}", securePort));

    auto refused = vellum->Get<ServerPingResponse>("/v1/ping", RetryPolicy::Once());
    Settle(refused);
    ASSERT_TRUE(refused->IsFailed());
    EXPECT_EQ(refused->Failure().As<NetworkException>()->StatusCode(), 0);
    ASSERT_EQ(handler->reports.size(), 1u) << "reported as no connection";

    // The same server is reachable once checking is off, so the certificate alone was the reason.
    RequestCreator::SetVerifyCertificates(false);
    auto unchecked = vellum->Get<ServerPingResponse>("/v1/ping", RetryPolicy::Once());
    Settle(unchecked);
    RequestCreator::SetVerifyCertificates(true);
    EXPECT_TRUE(unchecked->IsResolved()) << unchecked->Failure().What();
    secure.stop();
    serving.join();
}

// A transport that answers each attempt from a script, without any server.
struct ScriptedWebRequest : WebRequest {
    ScriptedWebRequest(EngineRequest request, int status, std::string error, std::string body)
        : WebRequest(std::move(request), -1), status(status), error(std::move(error)), body(std::move(body)) {}
    bool Done() const override { return true; }
    const std::string& Error() const override { return error; }
    const std::string& Content() const override { return body; }
    int ResponseCode() const override { return status; }
    plat::Wait Send() override { return plat::NextFrame(); }
    const std::vector<std::pair<std::string, std::string>>& GetResponseHeaders() const override { return headers; }
    void Dispose() override {}
    int status;
    std::string error;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct ScriptedCreator : plat::Object, IRequestCreator {
    struct Answer {
        int status;
        std::string error;
        std::string body;
    };
    std::vector<Answer> answers;
    int attempts = 0;
    void AddDefaultHeader(const std::string&, const std::string&) override {}
    void RemoveDefaultHeader(const std::string&) override {}
    void SetBaseUrl(const std::string&) override {}
    plat::Ref<WebRequest> Create(const IRequest& request, int, bool) override {
        const Answer& answer = answers[std::min<std::size_t>(std::size_t(attempts++), answers.size() - 1)];
        return plat::New<ScriptedWebRequest>(EngineRequest{request.Method(), request.Resource()}, answer.status,
                                             answer.error, answer.body);
    }
};

// A monitor that takes every failure as an answer.
struct LenientMonitor : RequestMonitor {
    LenientMonitor() : RequestMonitor(nullptr) {}
    ResolvedError NetworkErrorOccured(INetworkPromiseBase&, const Response& response) override {
        return ResolvedError(ErrorState::NONE, NetworkException(response.StatusCode()));
    }
};

// A lost reply has no body to read: even a monitor that lets failures through has it tried again under the policy,
// and a request whose attempts are all lost fails as a lost connection, with nothing logged as unreadable.
TEST_F(BackendClientTest, ALostReplyIsTriedAgainAndNeverReadAsABody) {
    const ScriptedCreator::Answer lost{0, "transfer closed with 1 bytes remaining to read", ""};
    struct Case {
        const char* name;
        plat::Ref<INetworkRequestMonitor> monitor;
        std::vector<ScriptedCreator::Answer> answers;
        bool resolves;
        int attempts;
    };
    std::vector<Case> cases = {
        {"lenient, then answered", plat::New<LenientMonitor>(), {lost, {200, "", "{}"}}, true, 2},
        {"lenient, all lost", plat::New<LenientMonitor>(), {lost}, false, 3},
        {"plain, then answered", plat::New<RequestMonitor>(handler), {lost, lost, {200, "", "{}"}}, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto creator = plat::New<ScriptedCreator>();
        creator->answers = c.answers;
        auto client = plat::New<Client>(plat::Ref<context::IRootCoroutineStarter>(starter), c.monitor, creator);
        auto promise = client->PostJson<Empty>("/v1/social/properties", Empty{})->Execute(RetryPolicy::Three());
        Settle(promise);
        EXPECT_EQ(creator->attempts, c.attempts);
        EXPECT_EQ(promise->IsResolved(), c.resolves);
        if (!c.resolves) {
            ASSERT_TRUE(promise->IsFailed());
            ASSERT_NE(promise->Failure().As<NetworkException>(), nullptr);
            EXPECT_EQ(promise->Failure().As<NetworkException>()->StatusCode(), 0);
        }
    }
    EXPECT_EQ(plat::LoggedErrorCount(), 0);
}

}  // namespace
}  // namespace kestrel::network
