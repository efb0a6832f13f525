// The stand-ins of a run without backend or social network, and friends' shared records from the game server.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "framework/backend/identity/authentication_service.h"
#include "framework/backend/identity/offline_services.h"
#include "platform/core/reflect.h"
#include "platform/device/data_directory.h"
#include "platform/doc/json.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "server/backend_server.h"

namespace Harrowdel {

struct PlayerProgress {
    // The value a friend's record keeps when the response holds null for its data.
    int level = 0;
};
PLAT_RECORD(PlayerProgress, level);

namespace {

using namespace kestrel::network;

struct Resumer : plat::Object, IAppResumeController {
    int refreshes = 0;
    // Adding the bool counts only the calls that ask for a refresh.
    void Resume(bool doRefresh) override { refreshes += doRefresh; }
};

TEST(OfflineServicesTest, AnswerAtOnceWithFixedValuesOrRefusals) {
    auto auth = plat::New<OfflineAuthenticationService>();
    // No engine exists in this test, so the promises must be resolved already when they are
    // returned.
    for (auto promise : {auth->Login(), auth->Relogin(), auth->Id()}) {
        ASSERT_TRUE(promise->IsResolved());
        EXPECT_EQ(std::get<0>(promise->Result()), "OFFLINE");
    }
    EXPECT_EQ(auth->DataBaseId(), std::string());
    EXPECT_EQ(auth->ExpirationTimeEpochMS(), 0);

    auto tokens = plat::New<OfflineAccessTokenProvider>();
    int calls = 0;
    tokens->Dispatch(std::string("OFFLINE"));
    // The listener is added after a token was dispatched and is still not called. HasDispatched is
    // true all the same while Data throws, so for this provider a true HasDispatched does not mean
    // that Data can be read.
    tokens->AddListener(tokens.Get(), [&](const OptionalText&) { ++calls; });
    EXPECT_TRUE(tokens->HasDispatched());
    EXPECT_EQ(calls, 0);
    EXPECT_THROW(tokens->Data(), std::logic_error);

    auto social = plat::New<OfflineSocialMediaService>();
    EXPECT_FALSE(social->IsLoggedIn());
    EXPECT_FALSE(social->Token());
    EXPECT_EQ(social->GetServiceName(), ExternalLoginServiceName::none);
    auto profile = social->GetProfile();  // a failed promise, not an exception
    ASSERT_TRUE(profile->IsFailed());
    EXPECT_EQ(profile->Failure().What(), "not supported");
    EXPECT_TRUE(social->GetUsers({"a"}, 64, 64)->IsFailed());
    EXPECT_TRUE(social->Init()->IsFailed());

    auto friends = plat::New<OfflineFriendDataService>();
    // Friends' data resolves to an empty list even though the social service is not logged in and
    // refuses its own requests, so callers need no special case for it.
    auto data = friends->Get<PlayerProgress>(social);
    ASSERT_TRUE(data->IsResolved());
    EXPECT_TRUE(std::get<0>(data->Result()).empty());

    auto connector = plat::New<OfflineSocialMediaConnector>();
    // The connector throws from the call itself, whereas the social service above reports refusal
    // through a failed promise. Callers must handle the two differently.
    EXPECT_THROW(connector->Connect(social), std::logic_error);
}

TEST(FriendDataTest, PathListsEveryFriendPercentEncoded) {
    // With no friends the question mark remains and no userId follows.
    EXPECT_EQ(FriendSharePath("PlayerProgress", {}), "/v1/share/PlayerProgress?");
    // One userId is written per friend. The & inside "c&d" becomes %26, otherwise the id would be
    // cut at "c".
    EXPECT_EQ(FriendSharePath("PlayerProgress", {UserInfo{"a b"}, UserInfo{"c&d"}}),
              "/v1/share/PlayerProgress?userId=a%20b&userId=c%26d");
}

TEST(FriendDataTest, ResponsesDecodeIdAndRecord) {
    std::vector<FriendDataResponse<PlayerProgress>> list;
    plat::FromJson(R"([{"userId":"u1","data":{"level":7}},{"userId":"u2","data":null}])", list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].userId, "u1");
    EXPECT_EQ(list[0].data.level, 7);
    EXPECT_EQ(list[1].data.level, 0);
    // An element that is a number instead of an object is an error, not an empty record, in
    // contrast to the null data above.
    EXPECT_THROW(plat::FromJson("[3]", list), plat::DocError);
}

TEST(FriendDataTest, TheGameServerAnswersFriendsSharedRecordsToAValidTokenOnly) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    fs::path folder = fs::temp_directory_path() / fmt::format("friend_data_{}", ::getpid());
    fs::create_directories(folder);
    plat::SetDataDirectory(folder);
    // The engine's time is advanced by hand in settle, 0.02 per frame, so waits inside the client
    // do not depend on how fast the machine runs.
    double now = 10.0;
    plat::Engine engine(plat::EngineOptions{[&] { return now; }});
    auto starter = plat::GameObject::Create("Root")->AddComponent<kestrel::context::CoroutineStarter>();
    auto settle = [&](const auto& promise) {
        // The deadline uses the real clock, since the answer comes over a real connection. If none
        // arrives, the loop ends after ten seconds and the assertion after it fails instead of the
        // test hanging.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (promise->IsPending() && std::chrono::steady_clock::now() < deadline) {
            engine.Frame();
            now += 0.02;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    auto client = [&] {
        return plat::New<Client>(plat::Ref<kestrel::context::IRootCoroutineStarter>(starter),
                                 plat::New<RequestMonitor>(nullptr), plat::New<RequestCreator>());
    };

    server::ServerSettings settings;
    settings.passwordIterations = 1000;
    server::BackendServer backend(":memory:", settings);
    // The port is known only once the server has started, so the URL has to be built after this
    // call.
    int port = backend.Start();
    std::string url = fmt::format("http://127.0.0.1:{}", port);
    auto vellum =
        plat::New<VellumService>(plat::New<VellumSettings>(ServerEnvironment::Prod, "harrowdel-cn-android", "5.1.1",
                                                           "harrowdel-local-secret", url, true, true),
                                 client(), plat::New<AccessTokenProvider>());
    LoginRequest body{
        "harrowdel-cn-android", "harrowdel-local-secret", "5.1.1", std::nullopt, "d1", "u1", "pw", "Android"};
    auto login = vellum->Post<LoginResponse>("/v1/auth/authenticate", body, RetryPolicy::Once());
    settle(login);
    ASSERT_TRUE(login->IsResolved()) << login->Failure().What();

    // The game server gets a token provider of its own, apart from the one inside the Vellum
    // service, so it uses just the tokens dispatched here.
    auto tokens = plat::New<AccessTokenProvider>();
    auto resumer = plat::New<Resumer>();
    auto gameServer = plat::New<GameServer>(plat::New<GameServerSettings>(url), client(), tokens, resumer,
                                            plat::New<RequestMonitor>(nullptr), plat::New<SilentErrorHandler>());
    auto provider = plat::New<GameFriendDataProvider>(gameServer);
    plat::Ref<ISocialMediaService> social = plat::New<OfflineSocialMediaService>();

    // The token from the login has to be dispatched before the request that should carry it.
    tokens->Dispatch(std::get<0>(login->Result()).accessToken);
    auto shared = provider->Get<PlayerProgress>({UserInfo{"friend-1"}, UserInfo{"friend 2"}}, social);
    settle(shared);
    ASSERT_TRUE(shared->IsResolved()) << shared->Failure().What();
    EXPECT_TRUE(std::get<0>(shared->Result()).empty()) << "nobody shares a record in this edition";

    // Replaces the valid token in the same provider, so the next request differs from the accepted
    // one in its token.
    tokens->Dispatch(std::string("forged"));
    auto refused = provider->Get<PlayerProgress>({UserInfo{"friend-1"}}, social);
    settle(refused);
    ASSERT_TRUE(refused->IsFailed());
    EXPECT_EQ(refused->Failure().As<NetworkException>()->StatusCode(), 401);
    // Exactly one refresh also shows that the accepted request before it caused none.
    EXPECT_EQ(resumer->refreshes, 1) << "a refused token restarts the game";
    // The server stops before its files go, and the process-wide data directory is put back before
    // the folder is deleted, so later tests do not point at a missing path.
    backend.Stop();
    plat::SetDataDirectory({});
    fs::remove_all(folder);
}

}  // namespace
}  // namespace Harrowdel
