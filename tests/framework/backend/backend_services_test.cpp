// The smaller services of the backend client: response caches, multipart bodies and file uploads, the packaged-file
// reader, the modifiable clocks, the token renewal's countdown, the channel login and the login provider.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "framework/backend/identity/authentication_service.h"
#include "framework/backend/identity/external_login_services.h"
#include "framework/backend/identity/offline_services.h"
#include "framework/backend/identity/refresh_access_token.h"
#include "framework/backend/identity/server_time.h"
#include "framework/backend/network/game_server.h"
#include "framework/backend/network/streaming_assets_service.h"
#include "framework/engine/engine_services.h"
#include "platform/core/log.h"
#include "platform/device/atomic_file.h"
#include "platform/device/data_directory.h"
#include "platform/device/preferences.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "server/backend_server.h"

namespace kestrel::network {
namespace {

namespace fs = std::filesystem;

// The record that cached values, server answers and packaged JSON files are read into. Its
// defaults, 0 and an empty name, are also what the cache that keeps nothing hands back.
struct Counted {
    int count = 0;
    std::string name;
};
// Names the fields by which JSON such as {"count": 3, "name": "stored"} is matched to Counted, so
// a field added above has to be listed here too if a test is to read it.
PLAT_RECORD(Counted, count, name);

// Stands in for the restart of the app. Adding the bool counts only the calls that ask for a
// refresh, so Resume(false) leaves refreshes at 0.
struct Resumer : plat::Object, Harrowdel::IAppResumeController {
    int refreshes = 0;
    void Resume(bool doRefresh) override { refreshes += doRefresh; }
};

// Gives each test its own data folder, an engine whose clock the test moves by hand, and a
// coroutine starter that lives on that engine.
class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep runs in parallel from sharing a folder. Anything
        // left under the same name is removed first, so preferences and packaged files start out
        // empty.
        folder = fs::temp_directory_path() / fmt::format("services_{}_{}", ::getpid(),
                                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        plat::SetDataDirectory(folder);
        // The engine reads now through this on every call, so a test may assign now directly and
        // the next frame sees it. The engine has to exist before the game object that carries the
        // starter is created.
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        starter = plat::GameObject::Create("Root")->AddComponent<context::CoroutineStarter>();
    }
    void TearDown() override {
        plat::SetDataDirectory({});
        fs::remove_all(folder);
    }
    // The frame runs at the current time and the clock moves afterwards. After now = 15.0 and
    // Frame(), the frame has seen 15.0 and now stands at 15.02.
    void Frame() {
        engine->Frame();
        now += 0.02;
    }
    // Runs frames until the promise settles or the real-time limit passes. The limit is real time
    // because socket answers do not follow the game clock, and the short sleep lets other threads
    // work. Game time runs much faster here: a wait of 1 game second takes about 50 frames.
    // Nothing is asserted on a timeout, so the caller must check the promise's state itself.
    template <class P>
    void Settle(const P& promise, double realSeconds = 10.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (promise->IsPending() && std::chrono::steady_clock::now() < deadline) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Each client gets its own monitor and its own request creator, so a base address or default
    // header set for one does not reach another. Without an argument the monitor has no error
    // handler.
    plat::Ref<Client> NewClient(plat::Ref<INetworkErrorHandler> handler = nullptr) {
        return plat::New<Client>(plat::Ref<context::IRootCoroutineStarter>(starter), plat::New<RequestMonitor>(handler),
                                 plat::New<RequestCreator>());
    }

    fs::path folder;
    double now = 10.0;
    // Declared after now and before starter: members are destroyed in reverse order, so the
    // starter's reference goes first, then the engine, while the clock value it reads still
    // exists.
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<context::CoroutineStarter> starter;
};

TEST(ResponseCacheTest, OnlyTheInMemoryCacheKeepsAndOnlyWhenAsked) {
    // The map outlives the instances, so entries from an earlier test in the same process would
    // make the Contains check below fail.
    InMemoryResponseCache::Clear();
    auto one = plat::New<InMemoryResponseCache>();
    auto other = plat::New<InMemoryResponseCache>();
    // Both refusals, one for the policy and one for the empty address, are reported by the return
    // value and store nothing.
    EXPECT_FALSE(one->Cache("http://a/v1/x", "e1", Counted{1, "a"}, CachePolicy::Never));
    EXPECT_FALSE(one->Cache("", "e1", Counted{1, "a"}, CachePolicy::Always));
    EXPECT_FALSE(one->Contains("http://a/v1/x"));
    // Asking for the tag of an unknown address throws, so callers have to ask Contains first. The
    // cache that keeps nothing differs: its GetETag returns an empty value.
    EXPECT_THROW(one->GetETag("http://a/v1/x"), std::out_of_range);
    EXPECT_TRUE(one->Cache("http://a/v1/x", "e1", Counted{1, "a"}, CachePolicy::Always));
    // A second store under the same address replaces both the tag and the value, which the other
    // instance then reads as e2 and b.
    EXPECT_TRUE(one->Cache("http://a/v1/x", "e2", Counted{2, "b"}, CachePolicy::Always));
    ASSERT_TRUE(other->Contains("http://a/v1/x")) << "one map for every instance";
    EXPECT_EQ(other->GetETag("http://a/v1/x"), "e2");
    EXPECT_EQ(other->Get<Counted>("http://a/v1/x").name, "b");
    InMemoryResponseCache::Clear();

    auto none = plat::New<NoResponseCache>();
    EXPECT_FALSE(none->Cache("http://a/v1/x", "e", Counted{}, CachePolicy::Always));
    EXPECT_FALSE(none->Contains("http://a/v1/x"));
    EXPECT_EQ(none->Get<Counted>("http://a/v1/x").count, 0);
    EXPECT_FALSE(none->GetETag("http://a/v1/x"));
}

TEST(MultipartTest, AFileUploadEndsWithTheBoundaryItsContentTypeNames) {
    auto creator = plat::New<RequestCreator>();
    // Nothing has to listen at this address: Create only composes the request, and Sent() shows
    // the composed form without any traffic.
    creator->SetBaseUrl("http://127.0.0.1:1");
    creator->AddDefaultHeader("Authorization", "Bearer t");
    Request request("/v1/upload", HTTPMethod::POST);
    // The content holds a line break of its own, the same bytes that separate the parts of a form,
    // to show that it is carried over unchanged.
    request.AddFile("asset", "one\r\ntwo", "application/octet-stream");
    auto web = creator->Create(request, 7, false);
    const EngineRequest& sent = web->Sent();
    std::string contentType;
    for (auto& [name, value] : sent.headers)
        if (name == "Content-Type") contentType = value;
    std::string prefix = "multipart/form-data; boundary=";
    ASSERT_TRUE(contentType.starts_with(prefix)) << contentType;
    // The boundary is taken from the header and then looked for in the body, because a receiver
    // can split the form only if the two agree.
    std::string boundary = contentType.substr(prefix.size());
    EXPECT_TRUE(sent.body.starts_with("--" + boundary + "\r\n"));
    // The closing line is the boundary with two dashes on both sides, and the body stops right
    // there, with no line break after it.
    EXPECT_TRUE(sent.body.ends_with("\r\n--" + boundary + "--")) << sent.body;
    EXPECT_NE(sent.body.find("name=\"asset\"; filename=\"asset\""), std::string::npos);
    // A blank line ends the section's headers, then come the raw bytes, then the line break that
    // belongs to the next boundary and not to the file.
    EXPECT_NE(sent.body.find("\r\n\r\none\r\ntwo\r\n--"), std::string::npos);

    // A boundary never occurs inside a section, so a section cannot end the form early.
    std::vector<FileSection> files{{"asset", std::string(2000, '-'), "asset", ""}};
    // Data made of dashes alone would contain any shorter boundary that was itself only dashes.
    // The draw is repeated so that the check does not rest on one lucky boundary.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(files[0].data.find(RequestCreator::MultipartBoundary(files)), std::string::npos);
}

TEST_F(ServicesTest, PostFileSendsOneAssetSectionAndAMissingFileThrowsFirst) {
    // A bare HTTP server that reads the body as it came, so that the form is checked here and not by a library.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port makes the system choose a free one at bind, and getsockname reads it back
    // below. Listening starts before the thread does, so a client that connects early waits in the
    // queue.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::listen(listener, 4);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    int echoPort = ntohs(address.sin_port);
    std::vector<std::string> seen;
    // Answers exactly two connections, one at a time: the good upload and the refused one. The
    // upload of the missing file must not use one up, and join() returns only after both are
    // served.
    std::thread serving([&] {
        for (int i = 0; i < 2; ++i) {
            int connection = ::accept(listener, nullptr, nullptr);
            if (connection < 0) return;
            std::string request;
            char buffer[4096];
            std::size_t headerEnd = std::string::npos, needed = 0;
            // One recv may bring part of the headers or part of the body, so the pieces are
            // gathered until the announced length is reached or the peer closes.
            while (true) {
                auto got = ::recv(connection, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                request.append(buffer, std::size_t(got));
                // Once the headers are in, their length tells how much body is still to come.
                if (headerEnd == std::string::npos) {
                    headerEnd = request.find("\r\n\r\n");
                    if (headerEnd != std::string::npos) {
                        // "Content-Length: " is 16 characters long, so the number begins at at +
                        // 16. The 4 added to headerEnd is the blank line: with headers ending at
                        // 200 and a length of 50, the request is complete at 254 bytes.
                        auto at = request.find("Content-Length: ");
                        needed = headerEnd + 4 + std::stoul(request.substr(at + 16));
                    }
                }
                if (headerEnd != std::string::npos && request.size() >= needed) break;
            }
            std::string headers = request.substr(0, headerEnd), body = request.substr(headerEnd + 4);
            // Finds a header by the line break before its name, so a name inside another header's
            // value does not match. The 4 skips that break and the colon with its space. The last
            // header has no line break after it here, and substr then takes the rest.
            auto header = [&](const std::string& name) {
                auto at = headers.find("\r\n" + name + ": ");
                if (at == std::string::npos) return std::string();
                at += name.size() + 4;
                return headers.substr(at, headers.find("\r\n", at) - at);
            };
            std::string type = header("Content-Type");
            std::string boundary = type.substr(type.find("boundary=") + 9);
            std::string head = "--" + boundary +
                               "\r\nContent-Disposition: form-data; name=\"asset\"; filename=\"asset\"\r\n"
                               "Content-Type: application/octet-stream\r\n\r\n";
            std::string tail = "\r\n--" + boundary + "--";
            // Both ends must match byte for byte. A further section would lie between head and
            // tail, so it would show up in content and break the comparison with the file's bytes.
            bool framed = body.starts_with(head) && body.ends_with(tail);
            std::string content = framed ? body.substr(head.size(), body.size() - head.size() - tail.size()) : "";
            // The entry is stored before the reply is sent, so it is already there when the
            // client's promise settles. Its parts are: framed, the content, whether JSON was asked
            // for, and the Authorization header.
            seen.push_back(fmt::format("{}|{}|{}|{}", framed, content, header("Accept") == "application/json",
                                       header("Authorization")));
            std::string answer = R"({"count": 3, "name": "stored"})";
            // Only the token named "refused" gets a 401. The body is the same either way, so the
            // status alone decides the outcome.
            std::string status = header("Authorization") == "Bearer refused" ? "401 Unauthorized" : "200 OK";
            std::string reply = "HTTP/1.1 " + status +
                                "\r\nContent-Type: application/json\r\nConnection: close\r\n"
                                "Content-Length: " +
                                std::to_string(answer.size()) + "\r\n\r\n" + answer;
            ::send(connection, reply.data(), reply.size(), 0);
            ::close(connection);
        }
    });
    std::string url = fmt::format("http://127.0.0.1:{}", echoPort);
    // The length is given because the content starts with a zero byte, which would otherwise end
    // the string at once: one zero, one 1 and the six characters of " bytes" make 8.
    plat::WriteFileAtomically(folder / "level.bin", std::string("\0\x01 bytes", 8));

    auto tokens = plat::New<AccessTokenProvider>();
    auto settings = plat::New<GameServerSettings>(ServerEnvironment::Dev, url);
    auto service = plat::New<GameService>(settings, NewClient(), tokens);
    // The token arrives after the service was built, and the upload still carries it, so the
    // service does not depend on having a token at construction.
    tokens->Dispatch(std::string("t"));
    auto upload = service->PostFile<Counted>("/v1/upload", (folder / "level.bin").string(), RetryPolicy::Once());
    Settle(upload);
    EXPECT_TRUE(upload->IsResolved()) << upload->Failure().What();
    EXPECT_EQ(std::get<0>(upload->Result()).name, "stored");
    ASSERT_EQ(seen.size(), 1u);
    // The expected text also needs its length, because of the zero byte inside it: 5 for "true|",
    // 8 for the file, 7 for "|false|" and 8 for the header make 28.
    EXPECT_EQ(seen[0], std::string("true|\0\x01 bytes|false|Bearer t", 28)) << "one section, and no JSON headers";

    // The exception leaves PostFile itself; there is no promise to wait for. Callers therefore
    // need a catch around the call as well as a failure handler on the promise.
    EXPECT_THROW(service->PostFile<Counted>("/v1/upload", (folder / "missing.bin").string(), RetryPolicy::Once()),
                 std::runtime_error);
    EXPECT_EQ(seen.size(), 1u) << "nothing was sent";

    // The game server's uploads skip the refused-token handling: the monitor ends them, and no restart is asked.
    auto resumer = plat::New<Resumer>();
    auto server =
        plat::New<Harrowdel::GameServer>(plat::New<Harrowdel::GameServerSettings>(url), NewClient(), tokens, resumer,
                                         plat::New<RequestMonitor>(nullptr), plat::New<SilentErrorHandler>());
    tokens->Dispatch(std::string("refused"));
    // The policy would allow retries, yet the 401 must end the upload. The server takes no third
    // connection, so a retry would get no answer and the promise would still be pending when
    // Settle gives up.
    auto refused = server->PostFile<Counted>("/v1/upload", (folder / "level.bin").string(), RetryPolicy::Always());
    Settle(refused);
    ASSERT_TRUE(refused->IsFailed());
    EXPECT_EQ(refused->Failure().As<NetworkException>()->StatusCode(), 401);
    EXPECT_EQ(resumer->refreshes, 0);
    EXPECT_EQ(seen.size(), 2u);
    serving.join();
    ::close(listener);
}

TEST_F(ServicesTest, PackagedFilesAreReadWithRetriesOnTheGameClock) {
    fs::create_directories(folder / "packaged" / "LiveFeatures");
    // The location is shared by the whole process, which is why it is put back after the jar
    // example and emptied at the end of the test.
    StreamAssetsUtil::SetPackagedFilesLocation((folder / "packaged").string());
    EXPECT_EQ(StreamAssetsUtil::RelativePathToUrl("LiveFeatures/config.json"),
              "file://" + (folder / "packaged").string() + "/LiveFeatures/config.json");
    EXPECT_EQ(StreamAssetsUtil::ConvertStreamAssetsUrl("https://cdn/x.json"), "https://cdn/x.json");
    StreamAssetsUtil::SetPackagedFilesLocation("jar:file:///app.apk!/assets");
    EXPECT_EQ(StreamAssetsUtil::RelativePathToUrl("a.json"), "jar:file:///app.apk!/assets/a.json");
    StreamAssetsUtil::SetPackagedFilesLocation((folder / "packaged").string());

    auto reader = plat::New<StreamingAssetsService>(plat::Ref<context::IRootCoroutineStarter>(starter));
    plat::WriteFileAtomically(folder / "packaged" / "LiveFeatures" / "config.json", R"({"count": 5, "name": "c"})");
    auto config = reader->Get<Counted>("LiveFeatures/config.json", nullptr);
    Settle(config);
    ASSERT_TRUE(config->IsResolved()) << config->Failure().What();
    EXPECT_EQ(std::get<0>(config->Result()).count, 5);

    // A missing file under Three: three attempts with waits of 0 and 1 second of game time, held while the game is.
    std::vector<float> progress;
    auto missing = reader->Get<Counted>("LiveFeatures/missing.json", RetryPolicy::Three());
    missing->Progress(missing.Get(), [&](float p) { progress.push_back(p); });
    // With the scale at 0, the 200 frames move the clock by 4 seconds but game time not at all.
    // That is longer than the 1-second wait, so a wait on unscaled time would have ended by then.
    engine->Time().SetTimeScale(0.0f);
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_TRUE(missing->IsPending()) << "the wait does not end while the game clock is held";
    engine->Time().SetTimeScale(1.0f);
    Settle(missing);
    ASSERT_TRUE(missing->IsFailed());
    // No HTTP answer was ever received, so the exception carries 0 and not a status such as 404.
    EXPECT_EQ(missing->Failure().As<NetworkException>()->StatusCode(), 0);
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 0.0f) >= 2, true);
    EXPECT_EQ(plat::LoggedErrorCount(), 1) << "one line when the attempts are spent";
    // The count is shared and keeps adding up; without the reset, the check for one line after the
    // broken file would see 2.
    plat::ResetErrorCount();

    // A file that is not the record fails the read instead of leaving it pending.
    plat::WriteFileAtomically(folder / "packaged" / "broken.json", "{\"count\": ");
    auto broken = reader->Get<Counted>("broken.json", RetryPolicy::Once());
    Settle(broken);
    EXPECT_TRUE(broken->IsFailed());
    EXPECT_EQ(plat::LoggedErrorCount(), 1);
    plat::ResetErrorCount();
    StreamAssetsUtil::SetPackagedFilesLocation("");
}

TEST_F(ServicesTest, ModifiedClocksRunAheadAndTheKeptModificationSurvives) {
    auto time = plat::New<engine::EngineTime>();
    auto server = plat::New<ModifiableServerTime>(time);
    int synchronized = 0, modified = 0;
    server->Synchronized().AddListener(server.Get(), [&] { ++synchronized; });
    server->Modified().AddListener(server.Get(), [&] { ++modified; });
    now = 10.0;
    Frame();
    auto synch = util::TimeUtil::UnixTimestampToDateTime(1'700'000'000'000);
    server->SetSynchTime(synch);
    // The same time set again raises no second event, so the count stays at 1.
    server->SetSynchTime(synch);
    EXPECT_EQ(synchronized, 1);
    now = 15.0;
    Frame();
    // Synchronized at clock 10.0 and read at 15.0, so 5,000 ms are added to the synchronized time.
    // The tolerance of 50 ms is wider than the 20 ms step of a frame.
    EXPECT_NEAR(double(server->CurrentMillis()), 1'700'000'005'000.0, 50.0);
    server->Modify(std::chrono::hours(24));
    EXPECT_EQ(modified, 1);
    // The 24 hours are 86,400,000 ms on top of the 5 seconds already passed. The synchronized time
    // itself stays as it was set, as the last check on this clock shows.
    EXPECT_NEAR(double(server->CurrentMillis()), 1'700'086'405'000.0, 50.0);
    EXPECT_EQ(server->CurrentSeconds(), server->CurrentMillis() / 1000);
    EXPECT_EQ(server->SynchTime().ticks, synch.ticks);

    auto offline = plat::New<ModifiableOfflineTime>();
    std::int64_t before = offline->CurrentMillis();
    offline->Modify(std::chrono::hours(24));
    EXPECT_LT(offline->CurrentMillis() - before, 5'000) << "the milliseconds stay the device's";
    // Unlike the server clock, this one applies the modification to CurrentTime only. Code that
    // mixes it with CurrentMillis sees two times a day apart.
    EXPECT_GT(util::Between(util::TimeUtil::UnixTimestampToDateTime(before), offline->CurrentTime()),
              std::chrono::hours(23));

    // The number before the dot counts days: 1 day and 2 hours are 26 hours.
    EXPECT_EQ(ParseTimeSpan("1.02:00:00"), std::chrono::hours(26));
    // The sign covers the whole text, fraction included: .5 is 500 ms further below zero, not
    // above.
    EXPECT_EQ(ParseTimeSpan("-00:30:00.5"), -util::TimeSpan(std::chrono::minutes(30)) - std::chrono::milliseconds(500));
    EXPECT_EQ(ParseTimeSpan("soon"), std::nullopt);
    // The hours field does not take 25; a span longer than a day needs the day part in front.
    // Refused text gives an empty result and no exception.
    EXPECT_EQ(ParseTimeSpan("25:00:00"), std::nullopt);

    auto persisted = plat::New<ModifiablePersistedOfflineTime>();
    persisted->Modified().AddListener(persisted.Get(), [&] { ++modified; });
    persisted->Modify(std::chrono::hours(26));
    // The listener shares its counter with the server clock's, so the 1 is still that clock's
    // event.
    EXPECT_EQ(modified, 1) << "the persisted offline clock raises nothing";
    EXPECT_EQ(plat::Preferences(plat::Preferences::DefaultFile()).GetString("ServerTimeMod"), "1.02:00:00");
    // The persisted server clock finds the 26 hours that the offline clock wrote, so the two share
    // one stored value, and modifying one changes what the other starts with.
    EXPECT_EQ(plat::New<ModifiablePersistedServerTime>(time)->Modification(), std::chrono::hours(26));
    plat::Preferences damaged(plat::Preferences::DefaultFile());
    damaged.SetString("ServerTimeMod", "tomorrow");
    damaged.Save();
    // Stored text that cannot be read counts as no modification, so a damaged preference does not
    // keep the clock from being built.
    EXPECT_EQ(plat::New<ModifiablePersistedServerTime>(time)->Modification(), util::TimeSpan(0));
}

// Answers every relogin with a pending promise that the test settles.
struct FakeAuth : plat::Object, IAuthenticationService {
    int relogins = 0;
    // Holds only the newest promise; a further relogin replaces it, so a test has to settle it
    // before causing another.
    plat::Ref<plat::Promise<std::string>> last;
    plat::Ref<plat::Promise<std::string>> Id() override { return plat::MakePromise<std::string>(); }
    OptionalText DataBaseId() const override { return std::nullopt; }
    std::int64_t ExpirationTimeEpochMS() const override { return 0; }
    void RefreshAuthData() override {}
    // Login counts as a relogin too, so the relogins checks would also notice a renewal that
    // called Login.
    plat::Ref<plat::Promise<std::string>> Login() override { return Relogin(); }
    plat::Ref<plat::Promise<std::string>> Relogin() override {
        ++relogins;
        last = plat::MakePromise<std::string>();
        return last;
    }
};

TEST_F(ServicesTest, EveryTokenRestartsTheRenewalCountdownAndAFailedReloginEndsIt) {
    auto countdowns = plat::New<util::CountdownService>();
    auto auth = plat::New<FakeAuth>();
    auto tokens = plat::New<AccessTokenProvider>();
    tokens->Dispatch(std::string("early"));
    auto renewal = plat::New<Harrowdel::RefreshAccessToken>(countdowns, auth, tokens);
    // The token was dispatched before this call, and the countdown still begins, so the renewal
    // does not miss a token that was there before it.
    renewal->PostConstruct();
    ASSERT_TRUE(renewal->Counter()) << "a token that came first starts it at once";
    countdowns->Update(50.0f);
    tokens->Dispatch(std::nullopt);
    // 50 seconds had passed when the null token came. Without a restart, 5,950 of the 6,000
    // seconds would be left and this update would run them out; with it, 10 seconds remain, and
    // the next update uses those.
    countdowns->Update(5990.0f);
    EXPECT_EQ(auth->relogins, 0) << "the null token restarted the countdown";
    countdowns->Update(10.0f);
    EXPECT_EQ(auth->relogins, 1);
    // The countdown is gone as soon as the relogin is asked for, while its promise is still
    // pending. The next one starts with the next token.
    EXPECT_FALSE(renewal->Counter());
    auth->last->ReportFail(std::runtime_error("blocked"));
    EXPECT_FALSE(renewal->Counter()) << "no countdown after a failed relogin";
    EXPECT_EQ(plat::LoggedErrorCount(), 1);
    plat::ResetErrorCount();

    // A failed relogin does not end the renewal for good: a new token starts a countdown again.
    // Stop may be called twice, and 7,000 seconds, more than a full countdown, then cause no
    // relogin.
    tokens->Dispatch(std::string("next"));
    renewal->Stop();
    renewal->Stop();
    EXPECT_FALSE(renewal->Counter());
    countdowns->Update(7000.0f);
    EXPECT_EQ(auth->relogins, 1) << "stopped";
    // Stop ends the running countdown but not the listening for tokens, so a later one starts
    // again at the full 6,000 seconds.
    tokens->Dispatch(std::string("again"));
    EXPECT_EQ(renewal->Counter()->RemainingMS(), 6'000'000);

    auto offline = plat::New<Harrowdel::OfflineRefreshAccessToken>();
    // The offline variant has to accept both calls with no countdown and no login service behind
    // it; the test passes if neither throws.
    offline->Stop();
    offline->Refresh();
}

// A channel whose answer the test gives by hand. LogIn only stores the callback, and calling
// pending later reports the outcome: an empty value for success, a text for a refusal. A second
// LogIn overwrites the first callback.
struct FakeChannel : Harrowdel::IOneSDKLoginBridge {
    bool loggedIn = false;
    int logIns = 0;
    std::function<void(std::optional<std::string>)> pending;
    bool LoggedIn() const override { return loggedIn; }
    std::optional<std::string> GetUid() override {
        return loggedIn ? std::optional<std::string>("cu-42") : std::nullopt;
    }
    void LogIn(std::function<void(std::optional<std::string>)> callback) override {
        ++logIns;
        pending = std::move(callback);
    }
    // Calls back at once and leaves loggedIn as it is, which lets the test tell the service's own
    // token from the channel's state.
    void Logout(std::function<void()> callback) override { callback(); }
};

TEST_F(ServicesTest, TheChannelLoginWaitsForTheChannelAndSharesAPendingLogin) {
    auto channel = std::make_shared<FakeChannel>();
    auto service =
        plat::New<Harrowdel::OneSDKLoginService>(plat::Ref<context::IRootCoroutineStarter>(starter), channel);
    int raised = 0;
    service->LoggedIn().AddListener(service.Get(), [&] { ++raised; });
    auto init = service->Init();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(init->IsPending());
    auto login = service->Login();
    // While a login is pending, a second call gets the same promise and the channel is not asked
    // again.
    EXPECT_EQ(service->Login(), login);
    EXPECT_EQ(channel->logIns, 1);
    // Set before the callback runs, because GetUid gives the id only while this is true.
    channel->loggedIn = true;
    channel->pending(std::nullopt);
    EXPECT_TRUE(login->IsResolved());
    // The login resolves inside the callback, but Init watches the channel from a coroutine and
    // needs another frame to notice it.
    Frame();
    EXPECT_TRUE(init->IsResolved());
    EXPECT_EQ(service->Token(), "cu-42");
    // Raised twice by now, with one login and one Init completed, so a listener must bear being
    // called more than once.
    EXPECT_EQ(raised, 2);
    service->Logout();
    // Logging out leaves an empty text as the token, not an absent one, while IsLoggedIn goes on
    // following the channel.
    EXPECT_EQ(service->Token(), "");
    EXPECT_TRUE(service->IsLoggedIn()) << "the channel stays logged in";

    // A refused channel login fails, so that the next call asks again.
    channel->loggedIn = false;
    auto refused = service->Login();
    channel->pending(std::string("cancelled"));
    EXPECT_TRUE(refused->IsFailed());
    EXPECT_NE(service->Login(), refused);
}

TEST(ExternalLoginProviderTest, ServicesSitUnderFixedNamesInOrderAndAppleIsOff) {
    auto apple = plat::New<Harrowdel::AppleLoginService>();
    auto fb = plat::New<Harrowdel::OfflineSocialMediaService>();
    // No starter is needed here, since Init is not called on this service and no coroutine runs.
    auto onesdk = plat::New<Harrowdel::OneSDKLoginService>(nullptr, std::make_shared<FakeChannel>());
    auto provider = plat::New<Harrowdel::ExternalLoginServiceProvider>(apple, fb, onesdk);
    // The list starts with an entry so that finding it empty afterwards proves it was cleared. The
    // services come back in the returned list, not in this one.
    std::vector<plat::Ref<IExternalLoginService>> reuse{onesdk};
    auto others = provider->GetAllServices(&reuse, ExternalLoginServiceName::onesdk);
    ASSERT_EQ(others.size(), 2u);
    // Each reference is first turned into the interface type, so that both sides compare as the
    // same kind of reference.
    EXPECT_EQ(others[0].Identity(), plat::Ref<IExternalLoginService>(apple).Identity());
    EXPECT_EQ(others[1].Identity(), plat::Ref<IExternalLoginService>(fb).Identity());
    EXPECT_TRUE(reuse.empty());
    // A name without a service gives an empty reference and no exception, so callers must test the
    // result before using it.
    EXPECT_FALSE(provider->GetService(ExternalLoginServiceName::wechat));
    EXPECT_FALSE(provider->GetService(ExternalLoginServiceName::none));
    EXPECT_EQ(provider->GetService(ExternalLoginServiceName::facebook).Identity(),
              plat::Ref<IExternalLoginService>(fb).Identity());

    // The failure is there on return, without any frame, which is why this test needs no engine.
    auto init = apple->Init();
    ASSERT_TRUE(init->IsFailed());
    EXPECT_EQ(init->Failure().What(), "Apple Sign in is disabled");
    EXPECT_TRUE(apple->Login()->IsFailed());
    EXPECT_TRUE(fb->Login()->IsFailed());
    EXPECT_FALSE(fb->IsLoggedIn());
    EXPECT_FALSE(fb->Token());
}

TEST_F(ServicesTest, TheChannelIdentityNeverOpensAnAccountWithoutItsPassword) {
    server::ServerSettings settings;
    settings.passwordIterations = 1000;
    // The database is kept in memory, so the accounts last as long as this server object and each
    // run begins with none.
    server::BackendServer backend(":memory:", settings);
    int port = backend.Start();
    auto vellum = plat::New<VellumService>(
        plat::New<VellumSettings>(ServerEnvironment::Prod, "harrowdel-cn-android", "5.1.1", "harrowdel-local-secret",
                                  fmt::format("http://127.0.0.1:{}", port), true, true),
        NewClient(), plat::New<AccessTokenProvider>());
    // The body as the login sends it with the channel identity.
    LoginRequest body{"harrowdel-cn-android",
                      "harrowdel-local-secret",
                      "5.1.1",
                      LoginService{"onesdk", "cu-42", "u1"},
                      "d1",
                      "u1",
                      "right",
                      "Android"};
    auto first = vellum->Post<LoginResponse>("/v1/auth/authenticate", body, RetryPolicy::Once());
    // The first login has to succeed before the others are sent: the account it leaves behind is
    // what the later passwords are checked against.
    Settle(first);
    ASSERT_TRUE(first->IsResolved()) << first->Failure().What();
    std::string wire = plat::ToJson(body);
    EXPECT_NE(wire.find(R"("service":{"serviceName":"onesdk","accessToken":"cu-42","userId":"u1"})"), std::string::npos)
        << wire;

    // Only the password changes; the channel identity and the user id stay the same, so the
    // refusal can come from nothing else.
    body.password = "guessed";
    auto guessed = vellum->Post<LoginResponse>("/v1/auth/authenticate", body, RetryPolicy::Once());
    Settle(guessed);
    ASSERT_TRUE(guessed->IsFailed());
    EXPECT_EQ(guessed->Failure().As<NetworkException>()->StatusCode(), 401) << "the channel id alone opens nothing";

    body.password = "right";
    auto again = vellum->Post<LoginResponse>("/v1/auth/authenticate", body, RetryPolicy::Once());
    Settle(again);
    ASSERT_TRUE(again->IsResolved());
    // The same player id shows that the right password reopened the first account and made no new
    // one, and that the refused guess in between changed nothing.
    EXPECT_EQ(std::get<0>(again->Result()).player.id, std::get<0>(first->Result()).player.id);
    backend.Stop();
}

}  // namespace
}  // namespace kestrel::network
