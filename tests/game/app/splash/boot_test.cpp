// Boot screens: the next scene's choice, the live count across a chain, and the wait for the channel SDK.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/backend/platform/one_sdk_api.h"
#include "game/app/splash/boot.h"
#include "platform/device/data_directory.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace Harrowdel::Splash {
namespace {

namespace fs = std::filesystem;

// A channel plugin with one setting: both initialisation queries return the same flag, so a case
// can hold a boot screen back and release it later. The other calls do nothing or give fixed
// answers.
struct SdkStandIn : OneSDK::IOneSDKPlugin {
    bool initialized = true;
    bool isInitialized() override { return initialized; }
    bool IsInitSuccess() override { return initialized; }
    void logIn() override {}
    std::string getUid() override { return "uid"; }
    std::string GetDeviceId() override { return "device"; }
    void exit() override {}
    bool isExitSupported() override { return false; }
    void pay(const std::string&, const std::string&, const std::string&, std::int32_t, const std::string&,
             const std::string&) override {}
    void setPlayerId(const std::string&) override {}
    std::string getChannelId() override { return "test"; }
    void reportLevelUp() override {}
    std::vector<std::string> TakeMessages() override { return {}; }
};

TEST(BootNextScene, ChinaNameUnlessBlankThenGlobal) {
    struct Case {
        bool china;
        std::string nextChina, nextGlobal, expected;
    };
    // Three spaces count as blank, so the second row falls through to the global name. The
    // fallback goes one way: outside China an empty global name stays empty, even with "BootCN"
    // set.
    for (const Case& c : std::vector<Case>{{true, "BootCN", "BootGL", "BootCN"},
                                           {true, "   ", "BootGL", "BootGL"},
                                           {true, "", "", ""},
                                           {false, "BootCN", "BootGL", "BootGL"},
                                           {false, "BootCN", "", ""}})
        EXPECT_EQ(Boot::NextScene(c.china, c.nextChina, c.nextGlobal), c.expected)
            << c.nextChina << "|" << c.nextGlobal;
}

// Runs real boot scenes on an engine whose clock moves only in Frames, so waits are counted in
// simulated seconds and do not depend on the machine's speed.
class BootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        folder = fs::temp_directory_path() / fmt::format("boot_{}", ::getpid());
        plat::SetDataDirectory(folder);
        engine = std::make_unique<plat::Engine>();
        engine->Time().SetClock([this] { return now; });
        sdk = std::make_shared<SdkStandIn>();
        // Hands out the same object each time, so a case can flip its flag after the boot screen
        // has already obtained the plugin.
        OneSDK::OneSDKPlugin::SetFactory([this] { return sdk; });
        engine->Scenes().Register(kSplashScene, [this](plat::Scene&) { ++splashLoads; });
    }
    void TearDown() override {
        // The API instance goes before the factory is cleared and the engine released; the factory
        // captures this fixture and must not stay registered after it.
        OneSDK::OneSDKApi::DestroyInstance();
        OneSDK::OneSDKPlugin::SetFactory(nullptr);
        engine.reset();
        plat::SetDataDirectory({});
        fs::remove_all(folder);
    }
    // A boot screen named `name` whose Boot has these settings.
    void RegisterBoot(const std::string& name, bool loadSplash, std::string next, float lifeTime) {
        // Captures by copy, because the builder runs at LoadScene, after this function's arguments
        // are gone.
        engine->Scenes().Register(name, [=](plat::Scene&) {
            // The settings are assigned after AddComponent returns, so whatever runs inside that
            // call still sees Boot's defaults.
            auto boot = plat::GameObject::Create(name)->AddComponent<Boot>();
            boot->loadSplash = loadSplash;
            boot->nextBootChina = next;
            boot->lifeTime = lifeTime;
        });
    }
    void Frames(int count, double step = 0.1) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the frame, so the frame already sees the new time.
            now += step;
            engine->Frame();
        }
    }

    fs::path folder;
    double now = 0.0;
    int splashLoads = 0;
    std::unique_ptr<plat::Engine> engine;
    std::shared_ptr<SdkStandIn> sdk;
};

TEST_F(BootTest, ChainedScreensKeepTheCountUpAndLoadTheSplashOnce) {
    RegisterBoot("BootA", true, "BootB", 0.0f);
    RegisterBoot("BootB", false, "", 0.5f);
    engine->Scenes().LoadScene("BootA");
    std::vector<int> counts;
    // Sampled after every single frame, so a drop to 0 during the hand-over shows up. Twelve
    // frames make 1.2 s, well over the second screen's 0.5 s.
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        counts.push_back(Boot::BootCount());
    }
    EXPECT_EQ(splashLoads, 1);
    // Visible from the first screen's wake until the second one has gone, never dropping to 0 in between.
    auto firstZero = std::find(counts.begin(), counts.end(), 0);
    // If the count never reached 0, the first range below would be the whole list and the second
    // one empty, and a screen that never left would pass.
    ASSERT_NE(firstZero, counts.end());
    EXPECT_TRUE(std::all_of(counts.begin(), firstZero, [](int n) { return n > 0; }));
    EXPECT_TRUE(std::all_of(firstZero, counts.end(), [](int n) { return n == 0; }));
    EXPECT_FALSE(engine->Scenes().Find("BootA"));
    EXPECT_FALSE(engine->Scenes().Find("BootB"));
    // The second screen stayed its life time.
    EXPECT_GE(firstZero - counts.begin(), 5);
}

TEST_F(BootTest, WaitsForTheChannelSdkWithoutLimit) {
    sdk->initialized = false;
    RegisterBoot("BootA", true, "", 0.0f);
    engine->Scenes().LoadScene("BootA");
    // Thirty frames are 3 s with a life time of 0, so only the uninitialised SDK can still be
    // holding the screen.
    Frames(30);
    EXPECT_EQ(Boot::BootCount(), 1);
    EXPECT_TRUE(engine->Scenes().Find("BootA"));
    sdk->initialized = true;
    Frames(3);
    EXPECT_EQ(Boot::BootCount(), 0);
    EXPECT_FALSE(engine->Scenes().Find("BootA"));
}

TEST_F(BootTest, AScreenUnloadedBeforeItFinishedLeavesTheCount) {
    sdk->initialized = false;
    RegisterBoot("BootA", false, "", 0.0f);
    engine->Scenes().LoadScene("BootA");
    Frames(2);
    EXPECT_EQ(Boot::BootCount(), 1);
    // The SDK stays uninitialised to the end, so the count can fall only because loading another
    // scene removed the screen, not because its wait finished.
    engine->Scenes().Register("Other", [](plat::Scene&) {});
    engine->Scenes().LoadScene("Other");
    Frames(2);
    EXPECT_EQ(Boot::BootCount(), 0);
}

}  // namespace
}  // namespace Harrowdel::Splash
