// The remote stores over their bridges: the platform games store, the social store's login and the keychain.
#include <deque>

#include "game/player/local/social_key_value_stores.h"
#include "tests/game/player/local/local_test_support.h"

namespace {

using namespace kestrel::persistence;
namespace queue = kestrel::queue;
namespace network = kestrel::network;

// Delivers each answer at once, as the real queue does on the next tenth of a second.
struct ImmediateQueue : plat::Object, queue::ICallbackQueue {
    std::map<std::string, queue::ResponseCallback> open;
    int next = 0;
    std::string Start(queue::ResponseCallback callback) override {
        std::string id = std::to_string(++next);
        open[id] = std::move(callback);
        return id;
    }
    void Complete(const std::string& id, std::string data) override { Finish(id, 0, std::move(data)); }
    void Failed(const std::string& id, int errorCode) override { Finish(id, errorCode, std::nullopt); }
    void Finish(const std::string& id, int status, std::optional<std::string> data) {
        auto callback = std::move(open.at(id));
        open.erase(id);
        callback(queue::CallbackResponse(status, std::move(data)));
    }
};

// A plugin that answers from a script and counts its calls.
struct ScriptedPlugin : IPlayGamesPlugin {
    IPlayGamesCallbackHandler* handler = nullptr;
    int loginError = 0;
    std::map<std::string, std::string> saved;
    int calls = 0;
    void Init(IPlayGamesCallbackHandler* h, bool) override { handler = h; }
    void LogIn(const std::string& id) override {
        ++calls;
        loginError ? handler->onError(id, loginError) : handler->onSuccess(id, "");
    }
    void loadData(const std::string& id, const std::string& key) override {
        ++calls;
        handler->onSuccess(id, saved.count(key) ? saved[key] : "");
    }
    void saveData(const std::string& id, const std::string& key, const std::string& data) override {
        ++calls;
        saved[key] = data;
        handler->onSuccess(id, "");
    }
    bool isConnected() override { return true; }
    bool IsPlayServicesAvailable() override { return true; }
};

struct FakeSocialLogin : plat::Object, network::IExternalLoginService {
    bool initFails = false, loginFails = false, loggedIn = false;
    int logins = 0;
    plat::Event<> loggedInEvent;
    plat::Event<>& LoggedIn() override { return loggedInEvent; }
    std::optional<std::string> Token() const override { return "token"; }
    bool IsLoggedIn() const override { return loggedIn; }
    plat::Ref<plat::Promise<>> Settled(bool fails) {
        auto promise = plat::MakePromise<>();
        fails ? promise->ReportFail(std::runtime_error("refused")) : promise->Resolve();
        return promise;
    }
    plat::Ref<plat::Promise<>> Login() override {
        ++logins;
        return Settled(loginFails);
    }
    plat::Ref<plat::Promise<>> Logout() override { return Settled(false); }
    plat::Ref<plat::Promise<>> Init() override { return Settled(initFails); }
    network::ExternalLoginServiceName GetServiceName() const override {
        return network::ExternalLoginServiceName::facebook;
    }
};

using SocialStoresTest = persist_test::DataFolderTest;

TEST_F(SocialStoresTest, PlatformGamesStoreNeedsALoginAndReadsEmptyTextAsNothing) {
    auto plugin = std::make_unique<ScriptedPlugin>();
    ScriptedPlugin& script = *plugin;
    script.loginError = 7;
    auto wrapper = plat::New<GoogleApiWrapper>(plat::New<ImmediateQueue>(), std::move(plugin));
    auto store = plat::New<GoogleKeyValueStore>(wrapper);
    int status = -1;
    std::optional<int> value = 1;
    auto get = [&] {
        store->Get<int>("k", {owner.Get(), [&](int s, std::optional<int> v) {
                                  status = s;
                                  value = v;
                              }});
    };
    get();
    EXPECT_EQ(status, 1000);
    EXPECT_EQ(script.calls, 0);

    store->Login({owner.Get(), [&](int s) { status = s; }});
    EXPECT_EQ(status, 7);
    EXPECT_FALSE(store->IsLoggedIn());
    script.loginError = 0;
    store->Login({owner.Get(), [&](int s) { status = s; }});
    EXPECT_TRUE(store->IsLoggedIn());
    get();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(value, std::nullopt);
    store->Set("k", 42, {owner.Get(), [&](int s) { status = s; }});
    get();
    EXPECT_EQ(value, 42);
}

TEST_F(SocialStoresTest, WithoutAPlatformServiceEveryTransactionFails) {
    auto wrapper = plat::New<GoogleApiWrapper>(plat::New<ImmediateQueue>());
    auto store = plat::New<GoogleKeyValueStore>(wrapper);
    int status = -1;
    store->Login({owner.Get(), [&](int s) { status = s; }});
    EXPECT_EQ(status, NoPlayGamesPlugin::kNotAvailable);
    EXPECT_FALSE(store->IsLoggedIn());
    EXPECT_FALSE(wrapper->IsAvailable());
}

TEST_F(SocialStoresTest, SocialStoreLoginAndAvailabilityFollowTheLoginService) {
    auto none = plat::New<FacebookKeyValueStore>(nullptr, nullptr);
    EXPECT_FALSE(none->IsAvailable());
    int status = -1;
    std::optional<std::string> value = "x";
    none->GetText("k", {owner.Get(), [&](int s, std::optional<std::string> v) {
                            status = s;
                            value = v;
                        }});
    EXPECT_EQ(status, 2);
    EXPECT_EQ(value, std::nullopt);

    struct Case {
        bool initFails, loggedIn, loginFails;
        int status, logins;
    };
    for (const Case& c : {Case{true, false, false, 1, 0}, Case{false, true, false, 0, 0},
                          Case{false, false, true, 2, 1}, Case{false, false, false, 0, 1}}) {
        auto login = plat::New<FakeSocialLogin>();
        login->initFails = c.initFails;
        login->loggedIn = c.loggedIn;
        login->loginFails = c.loginFails;
        auto store = plat::New<FacebookKeyValueStore>(login, nullptr);
        store->Login({owner.Get(), [&](int s) { status = s; }});
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(login->logins, c.logins);
    }
    EXPECT_EQ(none->GetRetryPolicy(), network::RetryPolicy::AlwaysIfExists());
}

TEST_F(SocialStoresTest, KeychainIsNotSupportedHere) {
    auto keychain = plat::New<KeyChainPersistor>();
    try {
        keychain->Get();
        FAIL() << "the keychain read something";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "PersistentStorage is not supported on this platform");
    }
    EXPECT_THROW(keychain->Set(std::string("x")), std::runtime_error);
    EXPECT_THROW(keychain->Exists(), std::runtime_error);
    keychain->Delete();
}

}  // namespace
