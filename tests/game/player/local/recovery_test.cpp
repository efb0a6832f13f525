// Account recovery against the stand-in identity server: two installations, one account moved between them.
#include <chrono>
#include <thread>

#include <sys/stat.h>

#include "framework/backend/identity/authentication_service.h"
#include "framework/backend/identity/server_time.h"
#include "framework/core/coroutine_starter.h"
#include "framework/engine/engine_services.h"
#include "game/player/local/local_device_data.h"
#include "game/player/local/recovery_service.h"
#include "platform/device/atomic_file.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "server/backend_server.h"
#include "tests/game/player/local/local_test_support.h"
#include "tests/support/assert_filled.h"

namespace {

namespace network = kestrel::network;
using Harrowdel::LocalDeviceData;
using Harrowdel::RecoveryService;

// Reports every write as done and keeps nothing: a store that loses credentials without a word.
struct ForgetfulCredentials : plat::Object, network::IAuthDataPersistor {
    plat::Ref<network::IAuthDataPersistor> real;
    std::shared_ptr<network::UserDataV1> Get() override { return real->Get(); }
    bool FoundUnreadable() const override { return real->FoundUnreadable(); }
    void Set(const network::UserDataV1&) override {}
    bool Exists() const override { return real->Exists(); }
    void Delete() override {}
};

struct QuietErrors : plat::Object, network::INetworkErrorHandler {
    void NetworkErrorOccured(network::INetworkPromiseBase&, const plat::Error&) override {}
    void RequestSent() override {}
};

class RecoveryTest : public persist_test::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        starter = plat::GameObject::Create("Root")->AddComponent<kestrel::context::CoroutineStarter>();
        serverSettings.passwordIterations = 1000;
        serverSettings.recoveryAttempts = 3;
        backend = std::make_unique<server::BackendServer>((root.string() + "_server.db"), serverSettings);
        port = backend->Start("127.0.0.1", 0);
        ASSERT_GT(port, 0);
    }
    void TearDown() override {
        backend->Stop();
        std::filesystem::remove(root.string() + "_server.db");
        for (const auto& device : {"a", "b"}) std::filesystem::remove_all(root.string() + device);
        DataFolderTest::TearDown();
    }

    // Logs in as the installation whose files are in `device`; gives its player's database id.
    std::string Install(const std::string& device) {
        plat::SetDataDirectory(root.string() + device);
        std::string url = fmt::format("http://127.0.0.1:{}", port);
        auto settings = plat::New<network::VellumSettings>(network::ServerEnvironment::Prod, "harrowdel-cn-android",
                                                           "5.1.1", "harrowdel-local-secret", url, true, true);
        tokens = plat::New<network::AccessTokenProvider>();
        vellum = plat::New<network::VellumService>(
            settings,
            plat::New<network::Client>(
                plat::Ref<kestrel::context::IRootCoroutineStarter>(starter),
                plat::New<network::RequestMonitor>(plat::Ref<network::INetworkErrorHandler>(plat::New<QuietErrors>())),
                plat::New<network::RequestCreator>()),
            tokens);
        clock = plat::New<network::ServerTime>(plat::New<kestrel::engine::EngineTime>());
        auto updater = plat::New<network::RemoteUpdaterService>(clock, vellum, settings);
        credentials = plat::New<network::AuthDataPersistor>(plat::New<network::UserDataPersistor>());
        auto databaseId = plat::New<network::DatabaseIdProvider>();
        auto auth = plat::New<network::AuthenticationService>(vellum, settings, credentials,
                                                              plat::New<network::DefaultExternalLoginServiceProvider>(),
                                                              databaseId, tokens, updater, nullptr);
        auto login = auth->Login();
        Settle(login);
        EXPECT_TRUE(login->IsResolved()) << login->Failure().What();
        device_ = plat::New<LocalDeviceData>();
        device_->PostConstruct();
        service = plat::New<RecoveryService>();
        service->server.Set(vellum);
        service->localDeviceData.Set(device_);
        service->serverTime.Set(clock);
        service->authDataPersistor.Set(credentials);
        return databaseId->Data().value_or("");
    }
    template <class P>
    void Settle(const P& promise) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (promise->IsPending() && std::chrono::steady_clock::now() < deadline) {
            engine->Frame();
            now += 0.02;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::string CodeOf(const std::string& device) {
        Install(device);
        auto key = service->GetKey(false);
        Settle(key);
        EXPECT_TRUE(key->IsResolved());
        return key->IsResolved() ? std::get<0>(key->Result()) : "";
    }
    std::filesystem::path Device(const std::string& device, const char* file) {
        return root.string() + device + "/" + file;
    }
    std::string Failure(const plat::Ref<plat::Promise<>>& promise) {
        Settle(promise);
        EXPECT_TRUE(promise->IsFailed());
        EXPECT_TRUE(promise->Failure().Is<Harrowdel::RecoveryException>());
        return promise->Failure().What();
    }

    double now = 100.0;
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    server::ServerSettings serverSettings;
    std::unique_ptr<server::BackendServer> backend;
    int port = 0;
    plat::Ref<network::AccessTokenProvider> tokens;
    plat::Ref<network::VellumService> vellum;
    plat::Ref<network::ServerTime> clock;
    plat::Ref<network::AuthDataPersistor> credentials;
    plat::Ref<LocalDeviceData> device_;
    plat::Ref<RecoveryService> service;
};

TEST_F(RecoveryTest, AnAccountMovesToAnotherInstallationWithItsOldLoginKeptAside) {
    std::string playerA = Install("a");
    auto first = service->GetKey(false);
    EXPECT_EQ(service->GetKey(false).Get(), first.Get());
    Settle(first);
    std::string code = std::get<0>(first->Result());
    EXPECT_FALSE(code.empty());
    EXPECT_EQ(service->GetKey(false).Get(), first.Get());
    EXPECT_NE(service->GetKey(true).Get(), first.Get());

    std::string playerB = Install("b");
    ASSERT_NE(playerA, playerB);
    std::optional<std::string> before = plat::ReadWholeFile(Device("b", "auth.json"));
    ASSERT_FILLED(before);
    auto recovery = service->DoRecovery(code);
    Settle(recovery);
    ASSERT_TRUE(recovery->IsResolved()) << recovery->Failure().What();

    EXPECT_EQ(plat::ReadWholeFile(Device("b", "auth_old.json")), before);
    std::optional<std::string> after = plat::ReadWholeFile(Device("b", "auth.json"));
    ASSERT_FILLED(after);
    EXPECT_NE(after, before);
    for (const char* file : {"auth.json", "auth_old.json"}) {
        struct stat info{};
        ASSERT_EQ(::stat(Device("b", file).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }
    // The same format as before, and the password never reaches the log.
    auto stored = credentials->Get();
    EXPECT_NE(after->find("\"password\":\"" + stored->password + "\""), std::string::npos);
    for (const auto& line : logs) EXPECT_EQ(line.find(stored->password), std::string::npos) << line;

    // The next start logs in to the recovered account.
    EXPECT_EQ(Install("b"), playerA);
}

TEST_F(RecoveryTest, ACodeAnsweredWithoutACodeFailsAndIsAskedAgainNextTime) {
    Install("a");
    backend->Faults().ReplaceReplies("{}", 1, "/v1/auth/recovery");
    auto empty = service->GetKey(false);
    Settle(empty);
    ASSERT_TRUE(empty->IsFailed());
    EXPECT_TRUE(Logged("[RecoveryService] Unable to get key"));
    auto again = service->GetKey(false);
    Settle(again);
    ASSERT_TRUE(again->IsResolved()) << again->Failure().What();
    EXPECT_FALSE(std::get<0>(again->Result()).empty());
}

TEST_F(RecoveryTest, AnUnknownCodeOrAnUnsavedLoginFailsAndKeepsTheLoginInUse) {
    std::string code = CodeOf("a");
    Install("b");
    std::optional<std::string> before = plat::ReadWholeFile(Device("b", "auth.json"));
    ASSERT_FILLED(before);
    EXPECT_EQ(Failure(service->DoRecovery("NOPE-NOPE")),
              "Unable to do recovery (error: Server returned \"invalid\" status)");
    EXPECT_EQ(plat::ReadWholeFile(Device("b", "auth.json")), before);
    EXPECT_FALSE(std::filesystem::exists(Device("b", "auth_old.json")));

    // Credentials that do not read back are a failure, never a success with the password lost.
    auto forgetful = plat::New<ForgetfulCredentials>();
    forgetful->real = credentials;
    service->authDataPersistor.Set(forgetful);
    EXPECT_TRUE(Failure(service->DoRecovery(code)).starts_with("Unable to save new auth data (error: "));
    EXPECT_EQ(plat::ReadWholeFile(Device("b", "auth.json")), before);
    EXPECT_TRUE(Logged("[RecoveryService] Unable to save new auth data"));
}

TEST_F(RecoveryTest, TooManyAttemptsBlockRecoveryOnThisDeviceForTheServersWait) {
    Install("b");
    for (int i = 0; i < serverSettings.recoveryAttempts; ++i) Failure(service->DoRecovery("NOPE-NOPE"));
    std::string blocked = Failure(service->DoRecovery("NOPE-NOPE"));
    EXPECT_TRUE(blocked.starts_with("Unable to do recovery (error: ")) << blocked;
    EXPECT_TRUE(service->IsBlocked());
    auto until = device_->AccountRecoveryPreventedUntil();
    EXPECT_GT(until.ticks, clock->CurrentTime().ticks + 14 * 60 * plat::DateTime::TicksPerSecond);

    // Blocked calls fail at once and ask nothing; the block survives a restart.
    auto refused = service->DoRecovery("NOPE-NOPE");
    EXPECT_TRUE(refused->IsFailed());
    EXPECT_EQ(refused->Failure().What(), "Recovery is blocked until " + until.ToIsoText());
    auto reread = plat::New<LocalDeviceData>();
    reread->PostConstruct();
    EXPECT_EQ(reread->AccountRecoveryPreventedUntil(), until);
    Logged("[RecoveryService]");
}

}  // namespace
