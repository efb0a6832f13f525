// The shared-credentials login against the stand-in identity server, with a cloud store kept in memory.
#include "game/player/local/shared_credentials_auth.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <thread>

#include "framework/backend/network/client.h"
#include "framework/backend/network/network_exception.h"
#include "framework/core/coroutine_starter.h"
#include "framework/core/promise_util.h"
#include "platform/core/log.h"
#include "platform/device/data_directory.h"
#include "platform/doc/json.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "server/backend_server.h"
#include "tests/support/assert_filled.h"

namespace kestrel::network {
namespace {

namespace fs = std::filesystem;
using persistence::KeyValueStatus;

struct CloudStore : plat::Object, ILoggedInKeyValueStore {
    std::map<std::string, std::string> texts;
    int loginStatus = KeyValueStatus::Ok;
    int writes = 0;
    bool loggedIn = false;
    bool IsAvailable() const override { return true; }
    void GetText(const std::string& key, plat::Callback<int, std::optional<std::string>> callback) override {
        auto found = texts.find(key);
        callback.Invoke(KeyValueStatus::Ok, found == texts.end() ? std::nullopt : std::optional(found->second));
    }
    void SetText(const std::string& key, const std::string& json, plat::Callback<int> callback) override {
        ++writes;
        texts[key] = json;
        callback.Invoke(KeyValueStatus::Ok);
    }
    bool IsLoggedIn() const override { return loggedIn; }
    void SetIsLoggedIn(bool value) override { loggedIn = value; }
    void Login(plat::Callback<int> callback) override {
        loggedIn = loginStatus == KeyValueStatus::Ok;
        callback.Invoke(loginStatus);
    }
    std::optional<SharedCredentials> Held() const {
        auto found = texts.find("ProdCredentials");
        if (found == texts.end()) return std::nullopt;
        SharedCredentials credentials;
        plat::FromJson(found->second, credentials);
        return credentials;
    }
};

struct CurrentVersion : plat::Object, IUpdaterService {
    plat::Ref<plat::Promise<UpdateResponse>> CheckUpdate(bool) override {
        return promise::PromiseUtil::Success(UpdateResponse(false));
    }
    plat::Ref<plat::Promise<plat::Ref<IServerTime>>> GetServerTime(bool) override {
        return plat::MakePromise<plat::Ref<IServerTime>>();
    }
    void ForceTimeout(bool) override {}
};

class SharedCredentialsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / fmt::format("shared_credentials_{}", ::getpid());
        fs::remove_all(folder);
        fs::create_directories(folder);
        plat::SetDataDirectory(folder);
        settings.passwordIterations = 1000;
        port = backend.Start();
    }
    void TearDown() override {
        backend.Stop();
        plat::SetDataDirectory({});
        fs::remove_all(folder);
    }
    plat::Ref<SharedCredentialsAuthenticationService> Make() {
        auto client = plat::New<Client>(plat::Ref<context::IRootCoroutineStarter>(starter),
                                        plat::New<RequestMonitor>(nullptr), plat::New<RequestCreator>());
        auto vellumSettings =
            plat::New<VellumSettings>(ServerEnvironment::Prod, "harrowdel-cn-android", "5.1.1",
                                      "harrowdel-local-secret", fmt::format("http://127.0.0.1:{}", port), true, true);
        return plat::New<SharedCredentialsAuthenticationService>(
            plat::New<VellumService>(vellumSettings, client, plat::New<AccessTokenProvider>()), vellumSettings,
            authData, StorePtr(cloud), ids, devices, tokens, plat::New<CurrentVersion>());
    }
    template <class P>
    void Settle(const P& promise) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (promise->IsPending() && std::chrono::steady_clock::now() < deadline) {
            engine.Frame();
            now += 0.02;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::string PlayerOf(const plat::Ref<SharedCredentialsAuthenticationService>& service) {
        auto login = service->Login();
        Settle(login);
        EXPECT_TRUE(login->IsResolved()) << login->Failure().What();
        auto id = service->Id();
        return id->IsResolved() ? std::get<0>(id->Result()) : "";
    }

    fs::path folder;
    double now = 10.0;
    plat::Engine engine{plat::EngineOptions{[this] { return now; }}};
    plat::Ref<context::CoroutineStarter> starter =
        plat::GameObject::Create("Root")->AddComponent<context::CoroutineStarter>();
    server::ServerSettings settings;
    server::BackendServer backend{":memory:", settings};
    int port = 0;
    plat::Ref<AuthDataPersistor> authData = plat::New<AuthDataPersistor>(plat::New<UserDataPersistor>());
    plat::Ref<CloudStore> cloud = plat::New<CloudStore>();
    plat::Ref<DatabaseIdProvider> ids = plat::New<DatabaseIdProvider>();
    plat::Ref<DeviceIdProvider> devices = plat::New<DeviceIdProvider>();
    plat::Ref<AccessTokenProvider> tokens = plat::New<AccessTokenProvider>();
};

TEST_F(SharedCredentialsTest, ANewInstallationFindsTheAccountAgainThroughTheStore) {
    auto first = Make();
    std::string player = PlayerOf(first);
    ASSERT_FALSE(player.empty());
    ASSERT_TRUE(authData->Exists());
    auto local = authData->Get();
    const auto& held = cloud->Held();
    ASSERT_FILLED(held);
    EXPECT_EQ(held->userId, local->userId);
    EXPECT_EQ(devices->Data(), local->deviceId);
    EXPECT_TRUE(tokens->Data().has_value());

    // The app is installed anew: no file, the same cloud store.
    authData->Delete();
    auto second = Make();
    EXPECT_EQ(PlayerOf(second), player);
    auto restored = authData->Get();
    EXPECT_EQ(restored->userId, local->userId);
    EXPECT_NE(restored->deviceId, local->deviceId) << "a fresh device id";

    int writes = cloud->writes;
    auto third = Make();
    EXPECT_EQ(PlayerOf(third), player);
    EXPECT_EQ(cloud->writes, writes) << "store and file agree: nothing written";
}

TEST_F(SharedCredentialsTest, DifferingAccountsFailTheLoginQuietlyAndWriteNothing) {
    PlayerOf(Make());
    SharedCredentials other;
    other.userId = "someone-else";
    other.password = "pw";
    cloud->texts["ProdCredentials"] = plat::ToJson(other);
    std::string fileBefore = authData->Get()->userId;
    auto login = Make()->Login();
    Settle(login);
    ASSERT_TRUE(login->IsFailed());
    EXPECT_TRUE(login->Failure().Is<ConflictingCredentialsException>());
    EXPECT_EQ(login->Failure().What(),
              "ConflictingCredentialsException: Local userId = " + fileBefore + ", shared userId = someone-else");
    const auto& held = cloud->Held();
    ASSERT_FILLED(held);
    EXPECT_EQ(held->userId, "someone-else");
    EXPECT_EQ(authData->Get()->userId, fileBefore);
    EXPECT_EQ(plat::LoggedErrorCount(), 0);
}

TEST_F(SharedCredentialsTest, ALoginAnsweredWithoutATokenFailsAndSendsNoToken) {
    plat::ExpectLoggedError failed("User authentication failed");
    backend.Faults().ReplaceReplies("{}", 1, "/v1/auth/authenticate");
    auto login = Make()->Login();
    Settle(login);
    EXPECT_TRUE(login->IsFailed());
    EXPECT_FALSE(tokens->HasDispatched());
    EXPECT_EQ(failed.Seen(), 1);
}

TEST_F(SharedCredentialsTest, AnUnavailableStoreLeavesTheLocalRecordToLogIn) {
    cloud->loginStatus = KeyValueStatus::Unavailable;
    auto service = Make();
    EXPECT_FALSE(PlayerOf(service).empty());
    EXPECT_TRUE(authData->Exists());
    EXPECT_TRUE(cloud->texts.empty());
}

TEST_F(SharedCredentialsTest, ReloginWithUserKeepsTheHeldUserAndTheFile) {
    auto service = Make();
    std::string player = PlayerOf(service);
    std::string userId = authData->Get()->userId;
    SharedCredentials other;
    other.userId = "second-account";
    other.password = "pw2";
    auto relogin = service->ReloginWithUser(other);
    Settle(relogin);
    ASSERT_TRUE(relogin->IsResolved()) << relogin->Failure().What();
    EXPECT_NE(std::get<0>(service->Id()->Result()), player);
    EXPECT_EQ(authData->Get()->userId, userId);
    EXPECT_EQ(service->PlayerId(), userId);
}

TEST_F(SharedCredentialsTest, LogoutClearsTheFileAndTheStoreAndTheNextLoginStartsAfresh) {
    auto service = Make();
    std::string player = PlayerOf(service);
    auto cleared = service->LogoutAndClearCredentials(nullptr);
    ASSERT_TRUE(cleared->IsResolved());
    EXPECT_FALSE(service->PlayerId());
    EXPECT_FALSE(service->LocalUserAvailable());
    const auto& held = cloud->Held();
    ASSERT_FILLED(held);
    EXPECT_EQ(held->userId, "");
    EXPECT_TRUE(service->Id()->IsPending());
    EXPECT_NE(PlayerOf(service), player);
}

TEST_F(SharedCredentialsTest, ARefusedDeploymentLoginIsReportedAndAskedAgainNextTime) {
    auto client = plat::New<Client>(plat::Ref<context::IRootCoroutineStarter>(starter),
                                    plat::New<RequestMonitor>(nullptr), plat::New<RequestCreator>());
    auto vellumSettings =
        plat::New<VellumSettings>(ServerEnvironment::Prod, "harrowdel-cn-android", "5.1.1", "harrowdel-local-secret",
                                  fmt::format("http://127.0.0.1:{}", port), true, true);
    auto deployment = plat::New<DeploymentAuthService>(
        plat::New<VellumService>(vellumSettings, client, plat::New<AccessTokenProvider>()), vellumSettings, tokens);
    // The stand-in server opens no account without user credentials.
    auto login = deployment->Login();
    EXPECT_EQ(deployment->Login(), login) << "shared while it runs";
    Settle(login);
    ASSERT_TRUE(login->IsFailed());
    EXPECT_EQ(login->Failure().As<NetworkException>()->StatusCode(), 400);
    EXPECT_EQ(plat::LoggedErrorCount(), 1);
    plat::ResetErrorCount();
    EXPECT_NE(deployment->Login(), login);
    EXPECT_TRUE(deployment->Id()->IsPending());
}

}  // namespace
}  // namespace kestrel::network
