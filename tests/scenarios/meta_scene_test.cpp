// The meta scene in the real game, off screen: its start-up steps run in binding order, and its menu and map
// take taps only once the HUD is on.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "framework/backend/network/token_providers.h"
#include "framework/engine/audio_player.h"
#include "framework/engine/engine_services.h"
#include "game/app/app_root_context.h"
#include "game/app/bind_keys.h"
#include "game/app/meta/meta_startup.h"
#include "game/app/meta/meta_ui.h"
#include "game/data/live_feature_service.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/issues/end_of_level_issue_tracker.h"
#include "game/level/views/hud/resource_counters.h"
#include "game/main/game_app.h"
#include "game/meta/map/map_view.h"
#include "game/social/social_service.h"
#include "platform/device/data_directory.h"
#include "platform/device/preferences.h"
#include "platform/drive/driver.h"
#include "platform/host/host.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/selectable.h"

namespace {

std::filesystem::path ScenarioData() {
    return std::filesystem::temp_directory_path() / ("harrowdel-meta-scene-" + std::to_string(::getpid()));
}

class MetaScene : public ::testing::Test {
  protected:
    // The checks read the scene's state: one frame in sixteen is drawn, as in the other games.
    MetaScene()
        : host_({.windowSize = {540, 960}, .offscreen = true, .virtualClock = true, .drawEvery = 16}),
          game_(Options(), host_) {
        sink_ = plat::AddLogSink([this](const plat::LogRecord& record) {
            if (record.message.rfind("[MetaStartup] ", 0) == 0) steps_.push_back(record.message.substr(14));
        });
        game_.Start();
    }
    ~MetaScene() override {
        plat::RemoveLogSink(sink_);
        std::filesystem::remove_all(ScenarioData());
    }
    static Harrowdel::GameOptions Options() {
        Harrowdel::GameOptions options;
        options.server = "http://127.0.0.1:9";
        options.language = "en";
        std::filesystem::remove_all(ScenarioData());
        plat::SetDataDirectory(ScenarioData());
        return options;
    }
    int Play(const std::string& script) {
        plat::Driver driver(host_, out_);
        return driver.RunScript(plat::ParseScript(script));
    }
    plat::InjectionBinder& Root() {
        auto view = host_.Engine().Scenes().FindFirst<Harrowdel::AppRootContextView>();
        return view->Root()->Injection();
    }
    // What the splash hands the meta scene: the live features loaded from the package and "StartPromise" settled.
    // Without a player in this build it fails, and the scene must start all the same.
    void EnterMeta() {
        // The boot screen makes no root: the splash, which it loads beneath itself a frame or two later, does.
        for (int i = 0; i < 60 && !host_.Engine().Scenes().FindFirst<Harrowdel::AppRootContextView>(); ++i)
            ASSERT_EQ(Play("frames 1\n"), 0) << out_.str();
        ASSERT_TRUE(host_.Engine().Scenes().FindFirst<Harrowdel::AppRootContextView>()) << "no root after the boot";
        auto features = Root().GetInstance<kestrel::livefeature::ILiveFeatureService>();
        features->StartLiveFeatures(true, false);
        // These scenes are entered without the splash's login; the login's database id is handed over here, so
        // that the social service, which the meta start-up waits for, logs in as after a real login.
        Root().GetInstance<kestrel::network::IDatabaseIdProvider>()->Dispatch(std::string("scenario-player"));
        Root().GetInstance<Harrowdel::ISocialService>()->Init();
        for (int i = 0; i < 600 && features->Completed()->IsPending(); ++i) ASSERT_EQ(Play("frames 1\n"), 0);
        ASSERT_TRUE(features->Completed()->IsResolved());
        Root()
            .GetInstance<plat::Promise<>>(Harrowdel::BindKeys::Start)
            ->ReportFail(plat::Error(std::runtime_error("no player record in this build")));
        // Added beside the first scene, as the splash adds it beside itself.
        host_.Engine().Scenes().LoadScene("Meta", plat::LoadMode::Additive);
    }

    plat::Host host_;
    Harrowdel::GameApp game_;
    std::ostringstream out_;
    std::vector<std::string> steps_;
    int sink_ = 0;
};

TEST_F(MetaScene, StartUpRunsInOrderAndTheMenuTakesTapsOnlyOnceTheHudIsOn) {
    const int metaVisits = Harrowdel::Debugging::EndOfLevelIssueTracker::MetaContextVisits;
    EnterMeta();
    ASSERT_EQ(Play("wait Menu\n"), 0) << out_.str();
    // The level-end trail names how often each scene was entered.
    EXPECT_EQ(Harrowdel::Debugging::EndOfLevelIssueTracker::MetaContextVisits, metaVisits + 1);
    auto map = host_.Engine().Scenes().FindFirst<Harrowdel::MapView>();
    ASSERT_TRUE(map);
    auto canvas = host_.Engine().Scenes().FindFirst<Harrowdel::MetaUICanvas>();
    ASSERT_TRUE(canvas);
    EXPECT_FALSE(canvas->Interactable());
    // The gear at the top right waits with the menu.
    auto gear = host_.Engine().Scenes().Find("SafeArea/Options");
    ASSERT_TRUE(gear);
    auto gearButton = gear->GetComponent<plat::Selectable>();
    ASSERT_TRUE(gearButton);
    EXPECT_FALSE(gearButton->Interactable());
    canvas->SetOptionsInteractable(true);
    EXPECT_TRUE(gearButton->Interactable());
    canvas->SetOptionsInteractable(false);
    // The resource bars wait with the menu too.
    auto bars = plat::Cast<Harrowdel::ResourceContainer>(canvas->ResourceContainerGroup());
    ASSERT_TRUE(bars);
    // A player below the bars' level does not see them, but they follow the menu all the same.
    EXPECT_EQ(bars->GameObject().Name(), "Resources");
    EXPECT_FALSE(bars->Interactable());
    std::filesystem::path before = ScenarioData() / "meta_before_hud.png";
    ASSERT_EQ(Play("screenshot " + before.string() + "\n"), 0) << out_.str();
    EXPECT_FALSE(map->CanOpenLevel()) << "the map opened levels before the HUD was on";

    ASSERT_EQ(Play("frames 120\n"), 0) << out_.str();
    EXPECT_EQ(steps_, (std::vector<std::string>{"SocialStartup",
                                                "AnalyticsStartup",
                                                "DialogStartup",
                                                "ShardOfferStartup",
                                                "EnsureFirstTimeFlow",
                                                "FeatureUnlockStartup",
                                                "SceneActivationStartup",
                                                "SceneParamsStartup",
                                                "ForceUpdateCheck",
                                                "GachaRewardStartup",
                                                "UnclaimedPurchasesStartup",
                                                "DailyLevelStartup",
                                                "MetaScrollStartup",
                                                "MapAnimationStartup",
                                                "VersionNoticeStartup",
                                                "RatingStartup",
                                                "TitanFightStartup",
                                                "GuildStartup",
                                                "QuestStartup",
                                                "CalendarRewardStartup",
                                                "TournamentRewardStartup",
                                                "OfferStartup",
                                                "JournalStartup",
                                                "MetaTutorialStartup",
                                                "NotificationsStartup",
                                                "HudOn",
                                                "ToasterStartup",
                                                "completed"}));
    EXPECT_TRUE(canvas->Interactable());
    EXPECT_TRUE(gearButton->Interactable());
    EXPECT_TRUE(bars->Interactable());
    // A lesson's block holds the bars off whatever the menu does; once lifted, the menu switches them on again.
    bars->SetBlockInteraction(true);
    canvas->SetInteractable(true);
    EXPECT_FALSE(bars->Interactable());
    bars->SetBlockInteraction(false);
    canvas->SetInteractable(true);
    EXPECT_TRUE(bars->Interactable());
    std::filesystem::path after = ScenarioData() / "meta_after_hud.png";
    ASSERT_EQ(Play("screenshot " + after.string() + "\n"), 0) << out_.str();
    EXPECT_TRUE(map->CanOpenLevel());
    // Without a player every entry waits for its level; the dice menu names the dice bag's.
    auto dice = host_.Engine().Scenes().Find("Menu/Viewport/Content/Dice");
    ASSERT_TRUE(dice);
    EXPECT_FALSE(dice->GetComponent<Harrowdel::UnlockableFeature>()->Unlocked());
    if (const char* keep = std::getenv("HARROWDEL_KEEP_SHOTS")) {
        std::filesystem::copy_file(before, std::filesystem::path(keep) / before.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(after, std::filesystem::path(keep) / after.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

// The back key on the map asks before the game is left; an open dialog takes the key for itself, the prompt's own
// back answers Cancel, and Yes quits.
TEST_F(MetaScene, TheBackKeyAsksBeforeLeavingUnlessADialogIsOpen) {
    EnterMeta();
    ASSERT_EQ(Play("wait Menu\nframes 120\n"), 0) << out_.str();
    auto promptShown = [this] {
        return static_cast<bool>(host_.Engine().Scenes().FindFirst<Harrowdel::PromptDialog>());
    };
    const std::string question = "\"Are you sure you want to exit the game?\"";

    ASSERT_EQ(Play("tap Options\nframes 60\nexpect OptionsDialog\nkey Escape\nframes 60\n"), 0) << out_.str();
    EXPECT_FALSE(promptShown()) << "the back key closed the options and asked to leave as well";

    ASSERT_EQ(Play("key Escape\nframes 60\nexpect " + question + "\nkey Escape\nframes 60\n"), 0) << out_.str();
    EXPECT_FALSE(promptShown()) << "the prompt's back did not cancel";
    EXPECT_FALSE(host_.Engine().QuitRequested());

    ASSERT_EQ(Play("key Escape\nframes 60\nexpect " + question + "\ntap Yes\nframes 30\n"), 0) << out_.str();
    EXPECT_TRUE(host_.Engine().QuitRequested());
}

}  // namespace
