// The real game boots as a new player meets it: boot screen, splash, the channel login, the stand-in server and a new
// player, up to the first-time flow; a second start on the same device loads the same player and counts the login.
// By then the texts that the live records carry read like the game's own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <type_traits>
#include <vector>

#include "framework/backend/identity/authentication_service.h"
#include "framework/backend/identity/credentials.h"
#include "framework/backend/identity/offline_services.h"
#include "framework/backend/platform/mobile_notifications.h"
#include "framework/backend/platform/one_sdk_api.h"
#include "game/app/app_root_context.h"
#include "game/data/in_game_settings.h"
#include "game/localization/lang_base.h"
#include "game/main/game_app.h"
#include "game/notifications/notification_scheduler.h"
#include "game/player/json_adapter.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/social/external_login_flows.h"
#include "platform/core/log.h"
#include "platform/device/data_directory.h"
#include "platform/drive/driver.h"
#include "platform/host/child_process.h"
#include "platform/host/host.h"
#include "platform/scene/engine.h"

namespace {

using namespace Harrowdel;

// What the device keeps of one start: who logged in and the record the game then held.
struct StartOutcome {
    std::string userId;
    int logins = -1;
    int tutorialProgress = -1;
    // A text that only the live records carry, read through the game's text lookup.
    std::string shieldSkill;
    // The root's services that a scene asks for and that the root could not hand out.
    std::vector<std::string> unbound;
    // The external identity and the platform that the last login carried.
    std::string loginService;
    std::string loginPlatform;
};

// Each of these is asked for by name by some screen or flow; a missing binding or one whose collaborators are not
// there shows up as a name in the list.
std::vector<std::string> UnboundRootServices(plat::InjectionBinder& root) {
    std::vector<std::string> missing;
    auto check = [&](const char* name, bool present) {
        if (!present) missing.push_back(name);
    };
    auto has = [&]<class T>(std::type_identity<T>) {
        try {
            return static_cast<bool>(root.GetInstance<T>());
        } catch (const std::exception&) {
            return false;
        }
    };
    check("IEngineJson", has(std::type_identity<std::shared_ptr<IEngineJson>>{}));
    check("ISocialMediaService", has(std::type_identity<ISocialMediaService>{}));
    check("ISocialMediaConnector", has(std::type_identity<ISocialMediaConnector>{}));
    check("IFriendDataService", has(std::type_identity<IFriendDataService>{}));
    check("IFriendDataProvider", has(std::type_identity<IFriendDataProvider>{}));
    check("IAppleLogin", has(std::type_identity<IAppleLogin>{}));
    check("IOneSDKLogin", has(std::type_identity<IOneSDKLogin>{}));
    check("IMobileNotifications", has(std::type_identity<kestrel::notifications::IMobileNotifications>{}));
    check("INotificationScheduler", has(std::type_identity<INotificationScheduler>{}));
    check("ICriticalHits", has(std::type_identity<std::shared_ptr<const ICriticalHits>>{}));
    return missing;
}

class Boot : public ::testing::Test {
  protected:
    Boot() : folder_(std::filesystem::temp_directory_path() / ("harrowdel-boot-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "device");
        // One server for both starts, with a database of its own, so that it starts empty.
        server_ = plat::StartLocalServer(plat::ExecutableDirectory() / "harrowdel-server", folder_ / "server.db");
    }
    ~Boot() override {
        // The channel SDK is one per process; the next test starts from a fresh one, as a new process would.
        if (OneSDK::OneSDKApi::Exists()) OneSDK::OneSDKApi::DestroyInstance();
        server_.process.Stop();
        plat::SetDataDirectory({});
        std::filesystem::remove_all(folder_);
    }

    // One run of the game from its first frame to the first-time flow; the device folder stays between runs.
    StartOutcome Start(bool saveBeforeQuit) {
        if (OneSDK::OneSDKApi::Exists()) OneSDK::OneSDKApi::DestroyInstance();
        plat::SetDataDirectory(folder_ / "device");
        // The checks read the game's state: one frame in sixteen is drawn, as in the other games.
        plat::Host host(
            {.windowSize = {540, 960}, .offscreen = true, .virtualClock = true, .audio = false, .drawEvery = 16});
        GameOptions options;
        options.server = server_.url;
        options.language = "zh";
        GameApp game(options, host);
        game.Start();
        std::ostringstream out;
        plat::Driver driver(host, out);
        EXPECT_EQ(driver.RunScript(plat::ParseScript("wait 开始游戏\n"
                                                     "tap 开始游戏\n"
                                                     "wait FirstTimeFlow\n"
                                                     "frames 30\n")),
                  0)
            << out.str();
        StartOutcome outcome;
        auto root = host.Engine().Scenes().FindFirst<AppRootContextView>();
        if (!root) {
            ADD_FAILURE() << "no root at the first-time flow";
            return outcome;
        }
        plat::InjectionBinder& injection = root->Root()->Injection();
        if (auto credentials = injection.GetInstance<kestrel::network::IAuthDataPersistor>()->Get())
            outcome.userId = credentials->userId;
        if (auto auth = plat::Cast<kestrel::network::AuthenticationService>(
                injection.GetInstance<kestrel::network::IAuthenticationService>())) {
            const kestrel::network::LoginRequest& sent = auth->CurrentRequest();
            outcome.loginService = sent.service ? sent.service->serviceName : "";
            outcome.loginPlatform = sent.platform;
        }
        outcome.shieldSkill = injection.GetInstance<kestrel::ILangBase>()->Get("ShieldSkill");
        outcome.unbound = UnboundRootServices(injection);
        auto synced = injection.TryGetInstance<kestrel::sync::ISyncable<Player>>();
        if (!synced) {
            ADD_FAILURE() << "the root holds no synced player record";
            return outcome;
        }
        if (std::shared_ptr<Player> player = synced->Data()) {
            outcome.logins = player->logins;
            outcome.tutorialProgress = player->progression.GetTotalProgress(ProgressionMode::Tutorial);
        }
        if (saveBeforeQuit) {
            auto save = synced->SaveNow(nullptr);
            for (int i = 0; i < 600 && save->IsPending(); ++i) driver.Frames(1);
            EXPECT_TRUE(save->IsResolved()) << "the record did not reach the server";
        }
        return outcome;
    }

    std::filesystem::path folder_;
    plat::LocalServer server_;
};

TEST_F(Boot, ANewPlayerReachesTheFirstTimeFlowAndTheNextStartLoadsTheSamePlayer) {
    StartOutcome first;
    {
        // The loader writes this error line when it makes a new player; the second start must not.
        plat::ExpectLoggedError newPlayer("[PlayerLoader] Player state not found from server");
        first = Start(true);
        EXPECT_EQ(newPlayer.Seen(), 1);
    }
    ASSERT_FALSE(first.userId.empty()) << "the login made no user";
    EXPECT_EQ(first.tutorialProgress, 0);
    EXPECT_EQ(first.loginService, "onesdk") << "the channel identity goes with the first login";
    EXPECT_EQ(first.loginPlatform, "Android");
    ASSERT_GE(first.logins, 0);
    // The skill names and descriptions come with the live records and merge into the texts as they load.
    EXPECT_EQ(first.shieldSkill, "护盾");
    EXPECT_TRUE(first.unbound.empty()) << "unbound: " << ::testing::PrintToString(first.unbound);

    StartOutcome second = Start(false);
    EXPECT_EQ(second.userId, first.userId) << "the second start logged in as someone else";
    EXPECT_EQ(second.logins, first.logins + 1) << "the second start did not load the stored record";
    EXPECT_EQ(second.tutorialProgress, 0);
}

}  // namespace
