// The first-time flow as a new player meets it: the closed book opens on a tap, a swipe to the left turns a page and
// one to the right does not, and the last page's button leads through the loading screen toward the level. With no
// server to log in to, the test starts the live features and opens the flow itself, as the splash would, and stands
// in an empty "Main" for the level scene.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "framework/core/context_view.h"
#include "game/data/episode_list.h"
#include "game/data/live_feature_service.h"
#include "game/main/game_app.h"
#include "platform/device/data_directory.h"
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
        // The boot screen makes no root: the splash, which it loads beneath itself a frame or two later, does.
        for (int i = 0; i < 60 && !RootView(); ++i) ASSERT_EQ(Play("frames 1\n"), 0) << out_.str();
        host_->Engine().Scenes().Register("Main", [](plat::Scene&) {});
        BindRootServices();
        // A single load, as the splash makes it: the root outlives the boot screen and the splash.
        host_->Engine().Scenes().LoadScene("FirstTimeFlow", plat::LoadMode::Single);
    }

    plat::Ref<kestrel::context::RootContextView> RootView() {
        return host_->Engine().Scenes().FindFirst<kestrel::context::RootContextView>();
    }

    // What the splash will do before the flow: start the live features from the package.
    void BindRootServices() {
        auto root = RootView();
        ASSERT_TRUE(root) << "no root after the boot screen";
        auto service = root->Root()->Injection().GetInstance<kestrel::livefeature::ILiveFeatureService>();
        service->StartLiveFeatures(true, false);
        ASSERT_TRUE(root->Root()->Injection().GetInstance<IEpisodeList>()->Ready()->IsResolved());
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
