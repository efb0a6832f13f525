// The channel SDK bridge: cutting the plugin's messages, handing each to the listener waiting for it, and the calls
// with their fallbacks, over a scripted plugin.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/backend/platform/one_sdk_api.h"
#include "platform/core/log.h"
#include "platform/device/data_directory.h"
#include "platform/device/guid.h"
#include "platform/device/preferences.h"
#include "platform/scene/engine.h"
#include "tests/support/assert_filled.h"

namespace Harrowdel::OneSDK {
namespace {

namespace fs = std::filesystem;

// A plugin that answers from fields and delivers whatever the test queues.
struct ScriptedPlugin : IOneSDKPlugin {
    bool initialized = true;
    bool initSuccess = true;
    std::string uid;
    std::string deviceId;
    bool throwOnChannel = false;
    std::vector<std::string> calls;
    std::vector<std::string> outbox;

    bool isInitialized() override { return initialized; }
    bool IsInitSuccess() override { return initSuccess; }
    void logIn() override { calls.push_back("logIn"); }
    std::string getUid() override { return uid; }
    std::string GetDeviceId() override { return deviceId; }
    void exit() override { calls.push_back("exit"); }
    bool isExitSupported() override { return true; }
    void pay(const std::string& orderNo, const std::string& playerId, const std::string& storeId, std::int32_t price,
             const std::string& name, const std::string& description) override {
        calls.push_back(fmt::format("pay {} {} {} {} {} {}", orderNo, playerId, storeId, price, name, description));
    }
    void setPlayerId(const std::string& id) override { calls.push_back("setPlayerId " + id); }
    std::string getChannelId() override {
        if (throwOnChannel) throw std::runtime_error("no channel");
        return "huawei";
    }
    void reportLevelUp() override { calls.push_back("reportLevelUp"); }
    std::vector<std::string> TakeMessages() override { return std::exchange(outbox, {}); }
};

class ChannelBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 fmt::format("bridge_{}_{}", ::getpid(), testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        plat::SetDataDirectory(folder);
        engine = std::make_unique<plat::Engine>();
        plugin = std::make_shared<ScriptedPlugin>();
        OneSDKPlugin::SetFactory([this] { return plugin; });
    }
    void TearDown() override {
        OneSDKApi::DestroyInstance();
        OneSDKPlugin::SetFactory(nullptr);
        engine.reset();
        plat::SetDataDirectory({});
        fs::remove_all(folder);
    }
    // Queues a message and runs the frame that delivers it.
    void Deliver(const std::string& message) {
        plugin->outbox.push_back(message);
        engine->Frame();
    }

    fs::path folder;
    std::unique_ptr<plat::Engine> engine;
    std::shared_ptr<ScriptedPlugin> plugin;
};

TEST(OneSDKMessage, SplitsTheThreeValues) {
    struct Case {
        std::string message, method, error, data;
    };
    const Case cases[] = {
        {"[METHOD]LOGIN[ERROR][DATA]", "LOGIN", "", ""},
        {"[METHOD]LOGIN[ERROR]LOGIN_CANCEL[DATA]", "LOGIN", "LOGIN_CANCEL", ""},
        // A one-character error is read, so it is not taken for success.
        {"[METHOD]PAY[ERROR]7[DATA]{}", "PAY", "7", "{}"},
        // Without "[DATA]" the error runs to the end.
        {"[METHOD]LOGIN[ERROR]LOGIN_CANCEL", "LOGIN", "LOGIN_CANCEL", ""},
        {"[METHOD]REIMBURSE[ERROR][DATA]diamonds_small", "REIMBURSE", "", "diamonds_small"},
        {"[ERROR]oops[DATA]x", "", "oops", "x"},
        {"no markers at all", "", "", ""},
        // A next marker ahead of the value cuts nothing; one at the very start lets the value run to the end.
        {"[DATA]d[ERROR]e[METHOD]m", "", "e[METHOD]m", "d[ERROR]e[METHOD]m"},
    };
    plat::ExpectLoggedError order("Reading variable failed");
    for (const Case& c : cases) {
        OneSDKMessage split = OneSDKMessage::Split(c.message);
        EXPECT_EQ(split.method, c.method) << c.message;
        EXPECT_EQ(split.error, c.error) << c.message;
        EXPECT_EQ(split.data, c.data) << c.message;
    }
}

TEST_F(ChannelBridgeTest, LoginAnswersOnceAndSetsTheLoginState) {
    OneSDKApi& api = OneSDKApi::GetInstance();
    std::vector<std::string> answers;
    auto record = [&](OneSDKError error) { answers.push_back(error ? error->what() : "ok"); };

    api.LogIn(record);
    EXPECT_EQ(plugin->calls, std::vector<std::string>{"logIn"});
    Deliver("[METHOD]LOGIN[ERROR]LOGIN_CANCEL[DATA]");
    EXPECT_FALSE(api.LoggedIn());
    api.LogIn(record);
    Deliver("[METHOD]LOGIN[ERROR][DATA]");
    EXPECT_TRUE(api.LoggedIn());
    EXPECT_EQ(answers, (std::vector<std::string>{"LOGIN_CANCEL", "ok"}));

    // The listener was one-shot: a second answer has nobody to go to.
    plat::ExpectLoggedError unknown("Unknown method: LOGIN");
    Deliver("[METHOD]LOGIN[ERROR][DATA]");
    EXPECT_EQ(unknown.Seen(), 1);
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_TRUE(api.LoggedIn());
}

TEST_F(ChannelBridgeTest, PayAnswersWithTheChannelOrderOrAFailure) {
    OneSDKApi& api = OneSDKApi::GetInstance();
    std::vector<OneSDKPurchaseResult> results;
    auto pay = [&] {
        api.Pay("order-1", "player", "46877", 600, "Diamonds", "A pile",
                [&](OneSDKPurchaseResult result) { results.push_back(result); });
    };
    pay();
    EXPECT_EQ(plugin->calls.back(), "pay order-1 player 46877 600 Diamonds A pile");
    Deliver(R"([METHOD]PAY[ERROR][DATA]{"gameTradeNo":"order-1","oneSDKTradeNo":"sdk-9","extra":1})");
    pay();
    Deliver(R"([METHOD]PAY[ERROR][DATA]{\"gameTradeNo\":\"order-1\",\"oneSDKTradeNo\":\"sdk-9\"})");
    pay();
    Deliver("[METHOD]PAY[ERROR]X[DATA]");
    {
        plat::ExpectLoggedError unreadable("Unreadable purchase data");
        pay();
        Deliver("[METHOD]PAY[ERROR][DATA]not json");
    }
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].error, nullptr);
    EXPECT_EQ(results[0].orderId, "sdk-9") << "the channel's order id, not the game's";
    EXPECT_EQ(results[1].orderId, "sdk-9") << "escaped quotes read alike";
    ASSERT_NE(results[2].error, nullptr);
    EXPECT_STREQ(results[2].error->what(), "X");
    ASSERT_NE(results[3].error, nullptr) << "unreadable data ends the payment as a failure";
    EXPECT_FALSE(results[3].orderId.has_value());
}

TEST_F(ChannelBridgeTest, AnyGoesToTheFirstListenerAndReimbursementsAreHeldForTheFirstListener) {
    OneSDKApi& api = OneSDKApi::GetInstance();
    int logins = 0, pays = 0;
    api.LogIn([&](OneSDKError) { ++logins; });
    api.Pay("o", "p", "s", 100, "n", "d", [&](OneSDKPurchaseResult) { ++pays; });
    Deliver("[METHOD]ANY[ERROR][DATA]{}");
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(pays, 0);
    Deliver("[METHOD]ANY[ERROR][DATA]{}");
    EXPECT_EQ(pays, 1);

    // Nobody listens yet: the requests wait, in order, and then keep coming.
    Deliver("[METHOD]REIMBURSE[ERROR][DATA]first");
    Deliver("[METHOD]REIMBURSE[ERROR][DATA]second");
    struct Listener : plat::Object {
        std::vector<std::string> products;
        void On(std::string id) { products.push_back(id); }
    };
    auto listener = plat::New<Listener>();
    api.ListenForReimbursements(listener.Get(), &Listener::On);
    Deliver("[METHOD]REIMBURSE[ERROR][DATA]second");
    EXPECT_EQ(listener->products, (std::vector<std::string>{"first", "second", "second"}));
    api.StopListening(listener.Get());
    Deliver("[METHOD]REIMBURSE[ERROR][DATA]third");
    EXPECT_EQ(listener->products.size(), 3u);
}

TEST_F(ChannelBridgeTest, ExitQuitsUnlessACallerWaitsAndThenQuitsAgain) {
    OneSDKApi& api = OneSDKApi::GetInstance();
    int exits = 0;
    api.Exit([&] { ++exits; });
    Deliver("[METHOD]EXIT[ERROR][DATA]");
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(engine->QuitRequested());
    api.Logout([&] { ++exits; });
    EXPECT_EQ(plugin->calls, (std::vector<std::string>{"exit", "exit"})) << "logging out goes through exit";
    Deliver("[METHOD]LOGOUT[ERROR][DATA]");
    EXPECT_EQ(exits, 2);
    Deliver("[METHOD]EXIT[ERROR][DATA]");
    EXPECT_EQ(exits, 2);
    EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(ChannelBridgeTest, CallsWaitForInitialisationAndFallBackForTheUserId) {
    plugin->initialized = false;
    OneSDKApi& api = OneSDKApi::GetInstance();
    EXPECT_FALSE(api.GetIsInitFinished());
    EXPECT_FALSE(api.GetUid().has_value());
    EXPECT_FALSE(api.GetChannelId().has_value());
    api.ReportLevelUp();
    EXPECT_TRUE(plugin->calls.empty());

    plugin->initialized = true;
    plugin->initSuccess = false;
    EXPECT_TRUE(api.Initialized());
    EXPECT_FALSE(api.GetIsInitFinished());
    plugin->initialized = false;
    EXPECT_TRUE(api.Initialized()) << "once initialised, always";
    plugin->initSuccess = true;
    EXPECT_TRUE(api.GetIsInitFinished());

    // The channel's user, else the device, else one stored id made once.
    plugin->uid = "channel-user";
    EXPECT_EQ(api.GetUid(), "channel-user");
    plugin->uid = "";
    plugin->deviceId = "device-7";
    EXPECT_EQ(api.GetUid(), "device-7");
    plugin->deviceId = "";
    std::optional<std::string> made = api.GetUid();
    ASSERT_FILLED(made);
    EXPECT_TRUE(plat::IsGuid(*made));
    EXPECT_EQ(api.GetUid(), made);
    EXPECT_EQ(plat::Preferences(plat::Preferences::DefaultFile()).GetString("LocalDeviceId"), *made);

    plugin->throwOnChannel = true;
    plat::ExpectLoggedError reported("GetChannelId failed (error: no channel)");
    EXPECT_FALSE(api.GetChannelId().has_value());
    EXPECT_EQ(reported.Seen(), 1);
}

TEST_F(ChannelBridgeTest, AMissingPluginFailsTheBridge) {
    OneSDKPlugin::SetFactory([] { return std::shared_ptr<IOneSDKPlugin>(); });
    EXPECT_THROW(
        {
            try {
                OneSDKApi::GetInstance();
            } catch (const OneSDKException& error) {
                EXPECT_STREQ(error.what(), "OneSDKListener.instance returned NULL.");
                throw;
            }
        },
        OneSDKException);
    EXPECT_FALSE(OneSDKApi::Exists());
}

}  // namespace
}  // namespace Harrowdel::OneSDK
