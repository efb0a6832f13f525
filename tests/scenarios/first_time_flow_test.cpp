// The first-time flow as a new player meets it: the closed book opens on a tap, a swipe to the left turns a page and
// one to the right does not, and the last page's button leads through the loading screen toward the level. Until the
// app root binds the episodes and the scene loader, the test hands them to the game's root itself, and stands in
// an empty "Main" for the level scene.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "framework/core/context_view.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/level_loader.h"
#include "game/data/episode_feature.h"
#include "game/data/episode_list.h"
#include "game/data/game_settings.h"
#include "game/data/live_feature_service.h"
#include "game/localization/lang.h"
#include "game/main/game_app.h"
#include "game/main/game_root.h"
#include "platform/device/data_directory.h"
#include "platform/device/preferences.h"
#include "platform/drive/driver.h"
#include "platform/host/host.h"

namespace {

using namespace Harrowdel;

class FirstTimeFlow : public ::testing::Test {
  protected:
    FirstTimeFlow()
        : folder_(std::filesystem::temp_directory_path() / ("harrowdel-ftue-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        plat::SetDataDirectory(folder_);
    }
    ~FirstTimeFlow() override {
        game_.reset();
        host_.reset();
        plat::SetDataDirectory({});
        std::filesystem::remove_all(folder_);
    }

    void Launch(std::string language) {
        host_ = std::make_unique<plat::Host>(
            plat::HostOptions{.windowSize = {540, 960}, .offscreen = true, .virtualClock = true, .audio = false});
        GameOptions options;
        options.server = "http://127.0.0.1:9";
        options.language = std::move(language);
        game_ = std::make_unique<GameApp>(options, *host_);
        game_->Start();
        ASSERT_EQ(Play("frames 2\n"), 0) << out_.str();
        host_->Engine().Scenes().Register("Main", [](plat::Scene&) {});
        BindRootServices();
        host_->Engine().Scenes().LoadScene("FirstTimeFlow");
    }

    // What the app root will bind: the episode list over the packaged live features, the scene loader and the clock.
    void BindRootServices() {
        auto root = host_->Engine().Scenes().FindFirst<kestrel::context::RootContextView>();
        ASSERT_TRUE(root);
        auto& binder = root->Root()->Injection();
        auto resources = root->ResourceManager();
        resources->SetPackagedAssets(&game_->Assets());
        service_ = plat::New<kestrel::livefeature::LiveFeatureService>(
            plat::Ref<kestrel::livefeature::IBundleLoader>(plat::New<kestrel::livefeature::BundleLoader>()),
            plat::Ref<kestrel::io::IRootResourceManager>(resources));
        auto records = service_->GetAll<EpisodeFeature>();
        auto tips = service_->Get<Tips>();
        auto tipsAsInterface = plat::MakePromise<plat::Ref<ITips>>();
        auto episodes = plat::MakePromise<std::vector<EpisodeRef>>();
        auto list = plat::New<EpisodeList>(episodes, plat::Ref<kestrel::io::IRootResourceManager>(resources));
        service_->StartLiveFeatures(true, false);
        ASSERT_TRUE(records->IsResolved());
        std::vector<EpisodeRef> all;
        for (auto& record : std::get<0>(records->Result())) all.emplace_back(record);
        episodes->Resolve(all);
        ASSERT_TRUE(tips->IsResolved());
        tipsAsInterface->Resolve(plat::Ref<ITips>(std::get<0>(tips->Result())));
        binder.Bind<plat::Promise<plat::Ref<ITips>>>().ToValue(tipsAsInterface).CrossContext();
        binder.Bind<IEpisodeList>().ToValue(plat::Ref<IEpisodeList>(list)).CrossContext();
        auto changing = plat::New<kestrel::context::ChangingSceneSignal>();
        binder.Bind<kestrel::engine::IEngineLevelLoader>()
            .ToValue(
                plat::Ref<kestrel::engine::IEngineLevelLoader>(plat::New<kestrel::engine::EngineLevelLoader>(changing)))
            .CrossContext();
        binder.Bind<kestrel::engine::ITime>().To<kestrel::engine::EngineTime>().ToSingleton().CrossContext();
        // The interim root makes its text lookup in the first scene's scope, so it goes with that scene; the test
        // makes one that lives with the root.
        plat::Scope::Use use(plat::Scope::Root());
        plat::Ref<Lang> lang = MakeLang(plat::Preferences(plat::Preferences::DefaultFile()));
        binder.Bind<ILang>().ToValue(plat::Ref<ILang>(lang)).CrossContext();
        binder.Bind<kestrel::ILangBase>().ToValue(plat::Ref<kestrel::ILangBase>(lang)).CrossContext();
    }

    int Play(const std::string& script) {
        plat::Driver driver(*host_, out_);
        return driver.RunScript(plat::ParseScript(script));
    }
    static std::string Shot(const std::string& name) {
        return (std::filesystem::temp_directory_path() / ("harrowdel-ftue-" + name + ".png")).string();
    }

    std::filesystem::path folder_;
    std::unique_ptr<plat::Host> host_;
    std::unique_ptr<GameApp> game_;
    plat::Ref<kestrel::livefeature::LiveFeatureService> service_;
    std::ostringstream out_;
};

TEST_F(FirstTimeFlow, TheBookOpensTurnsLeftOnlyAndLeadsIntoTheLevel) {
    Launch("en");
    ASSERT_EQ(Play("wait \"Open the book\"\n"
                   "screenshot " +
                   Shot("en-cover") +
                   "\n"
                   "tap \"Open the book\"\n"
                   "frames 90\n"
                   "wait \"Swipe left to turn the page\"\n"
                   "screenshot " +
                   Shot("en-page1") +
                   "\n"
                   "swipe Swiper right\n"
                   "frames 60\n"
                   "expect StoryPage1\n"
                   "swipe Swiper left\n"
                   "frames 60\n"
                   "expect StoryPage2\n"
                   "screenshot " +
                   Shot("en-page2") +
                   "\n"
                   "swipe Swiper left\n"
                   "frames 60\n"
                   "screenshot " +
                   Shot("en-page3") +
                   "\n"
                   "swipe Swiper left\n"
                   "frames 60\n"
                   "wait \"Begin the journey\"\n"
                   "screenshot " +
                   Shot("en-page4") +
                   "\n"
                   "tap \"Begin the journey\"\n"
                   "wait Loading\n"
                   "frames 20\n"
                   "screenshot " +
                   Shot("en-loading") + "\n"),
              0)
        << out_.str();
}

TEST_F(FirstTimeFlow, TheStoryReadsInChinese) {
    Launch("zh");
    ASSERT_EQ(Play("wait 翻开这本书\n"
                   "screenshot " +
                   Shot("zh-cover") +
                   "\n"
                   "tap 翻开这本书\n"
                   "frames 90\n"
                   "wait 向左滑动翻页\n"
                   "screenshot " +
                   Shot("zh-page1") +
                   "\n"
                   "swipe Swiper left\n"
                   "frames 60\n"
                   "screenshot " +
                   Shot("zh-page2") +
                   "\n"
                   "swipe Swiper left\n"
                   "frames 60\n"
                   "screenshot " +
                   Shot("zh-page3") +
                   "\n"
                   "swipe Swiper left\n"
                   "frames 60\n"
                   "wait 踏上旅程\n"
                   "screenshot " +
                   Shot("zh-page4") + "\n"),
              0)
        << out_.str();
}

}  // namespace
