// The start-up scenes as a player sees them, in Chinese and in English on a 540 x 960 window: the splash, the
// first-time flow's book on its softened ruin, the loading screen with its tip, and the meta scene whose menu and
// play button look switched off until the HUD comes on. Until the splash leads on by itself, the scenario adds each
// scene beside it. Set HARROWDEL_KEEP_SHOTS to a folder to keep the screenshots.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "framework/backend/network/token_providers.h"
#include "framework/engine/audio_player.h"
#include "framework/engine/engine_services.h"
#include "game/app/app_root_context.h"
#include "game/app/bind_keys.h"
#include "game/data/episode_list.h"
#include "game/data/live_feature_service.h"
#include "game/main/game_app.h"
#include "game/social/social_service.h"
#include "platform/device/data_directory.h"
#include "platform/device/preferences.h"
#include "platform/drive/driver.h"
#include "platform/host/host.h"
#include "platform/scene/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"

namespace {

using namespace Harrowdel;

struct Language {
    std::string code, start, openBook, swipeHint, begin;
};

const Language kLanguages[] = {
    {"zh", "开始游戏", "翻开这本书", "向左滑动翻页", "踏上旅程"},
    {"en", "Start game", "Open the book", "Swipe left to turn the page", "Begin the journey"},
};

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.code;
}

class StartUpLooks : public ::testing::TestWithParam<Language> {
  protected:
    StartUpLooks()
        : folder_(std::filesystem::temp_directory_path() / ("harrowdel-looks-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        plat::SetDataDirectory(folder_);
        // The screenshots are always drawn; of the other frames one in sixteen, as in the other games.
        host_ = std::make_unique<plat::Host>(
            plat::HostOptions{.windowSize = {540, 960}, .offscreen = true, .virtualClock = true, .drawEvery = 16});
        GameOptions options;
        options.server = "http://127.0.0.1:9";
        options.language = GetParam().code;
        game_ = std::make_unique<GameApp>(options, *host_);
        game_->Start();
        host_->Engine().Scenes().Register("Main", [](plat::Scene&) {});
    }
    ~StartUpLooks() override {
        game_.reset();
        host_.reset();
        plat::SetDataDirectory({});
        std::filesystem::remove_all(folder_);
    }

    int Play(const std::string& script) {
        plat::Driver driver(*host_, out_);
        return driver.RunScript(plat::ParseScript(script));
    }
    std::string Shot(const std::string& name) {
        std::string file = GetParam().code + "-" + name + ".png";
        if (const char* keep = std::getenv("HARROWDEL_KEEP_SHOTS"))
            return (std::filesystem::path(keep) / file).string();
        return (folder_ / file).string();
    }
    plat::InjectionBinder& Root() {
        auto view = host_->Engine().Scenes().FindFirst<AppRootContextView>();
        return view->Root()->Injection();
    }
    // The splash stands once the boot screen has lifted. With no server to log in to, the scenario starts the live
    // features from the package, as the splash does after its login.
    void ReachSplash() {
        ASSERT_EQ(Play("wait Splash\nframes 120\nscreenshot " + Shot("splash") + "\n"), 0) << out_.str();
        auto features = Root().GetInstance<kestrel::livefeature::ILiveFeatureService>();
        features->StartLiveFeatures(true, false);
        // These scenes are entered without the splash's login; the login's database id is handed over here, so
        // that the social service, which the meta start-up waits for, logs in as after a real login.
        Root().GetInstance<kestrel::network::IDatabaseIdProvider>()->Dispatch(std::string("scenario-player"));
        Root().GetInstance<Harrowdel::ISocialService>()->Init();
        for (int i = 0; i < 600 && features->Completed()->IsPending(); ++i) ASSERT_EQ(Play("frames 1\n"), 0);
        ASSERT_TRUE(Root().GetInstance<IEpisodeList>()->Ready()->IsResolved());
    }
    plat::Ref<plat::GameObject> Find(const std::string& path) { return host_->Engine().Scenes().Find(path); }

    std::filesystem::path folder_;
    std::unique_ptr<plat::Host> host_;
    std::unique_ptr<GameApp> game_;
    std::ostringstream out_;
};

TEST_P(StartUpLooks, TheBookStandsOnTheSoftRuinAndTheLoadingScreenShowsATip) {
    const Language& language = GetParam();
    ReachSplash();
    host_->Engine().Scenes().LoadScene("FirstTimeFlow", plat::LoadMode::Additive);
    ASSERT_EQ(Play("wait \"" + language.openBook + "\"\nframes 10\nscreenshot " + Shot("cover") + "\n"), 0)
        << out_.str();
    // The ruin behind the book shows the episode's softened picture, at full strength once it has faded in.
    auto picture = Find("FirstTimeFlow/Background/Picture");
    ASSERT_TRUE(picture);
    auto image = picture->GetComponent<plat::Image>();
    EXPECT_EQ(image->SpriteSource().Name(), "backdrop_forest_ruin_blurred");
    EXPECT_FLOAT_EQ(Find("FirstTimeFlow/Background")->GetComponent<plat::CanvasGroup>()->Alpha(), 1.0f);

    ASSERT_EQ(Play("tap \"" + language.openBook + "\"\nframes 90\nwait \"" + language.swipeHint + "\"\nscreenshot " +
                   Shot("page1") + "\nswipe Swiper left\nframes 60\nscreenshot " + Shot("page2") +
                   "\nswipe Swiper left\nframes 60\nscreenshot " + Shot("page3") +
                   "\nswipe Swiper left\nframes 60\nwait \"" + language.begin + "\"\nscreenshot " + Shot("page4") +
                   "\ntap \"" + language.begin + "\"\nwait Loading\nframes 20\nscreenshot " + Shot("loading") + "\n"),
              0)
        << out_.str();
    auto tip = Find("LoadingScreen/Tip/Text");
    ASSERT_TRUE(tip);
    ASSERT_TRUE(tip->ActiveInHierarchy()) << "the tip card shows no tip";
    EXPECT_FALSE(tip->GetComponent<plat::Text>()->Content().empty());
}

TEST_P(StartUpLooks, TheMetaMenuLooksSwitchedOffUntilTheHudIsOn) {
    ReachSplash();
    // With no server there is no player: the start promise fails, and the scene must start all the same.
    Root()
        .GetInstance<plat::Promise<>>(BindKeys::Start)
        ->ReportFail(plat::Error(std::runtime_error("no player record in this scenario")));
    host_->Engine().Scenes().LoadScene("Meta");
    ASSERT_EQ(Play("wait SafeArea/Menu/Viewport/Content\nscreenshot " + Shot("meta-before-hud") + "\n"), 0)
        << out_.str();
    auto menu = Find("SafeArea/Menu/Viewport/Content")->GetComponent<plat::CanvasGroup>();
    EXPECT_LT(menu->Alpha(), 1.0f);
    // Once the start-up hands the screen over, the menu looks as it answers.
    ASSERT_EQ(Play("frames 120\nscreenshot " + Shot("meta-after-hud") + "\n"), 0) << out_.str();
    EXPECT_FLOAT_EQ(menu->Alpha(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Languages, StartUpLooks, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return info.param.code; });

}  // namespace
