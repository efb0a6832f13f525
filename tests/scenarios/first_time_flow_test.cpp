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
#include "game/app/flows/book.h"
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
        // The checks read the book's state, not its pixels: one frame in sixteen is drawn, as in the other games,
        // and every screenshot.
        host_ = std::make_unique<plat::Host>(plat::HostOptions{
            .windowSize = {540, 960}, .offscreen = true, .virtualClock = true, .audio = false, .drawEvery = 16});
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
    // Beside the device's files, so that runs side by side keep their own pictures.
    std::string Shot(const std::string& name) const { return (folder_ / ("shot-" + name + ".png")).string(); }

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
                   "expect StoryPage1\n"),
              0)
        << out_.str();
    // The page folds over the next: its sheet turns edge-on about the spine while, past a third of the way, the
    // bent paper of its edge runs in; then the new page is the active one and the old one is put away.
    plat::Ref<Book> book = host_->Engine().Scenes().FindFirst<Book>();
    ASSERT_TRUE(book);
    plat::Ref<Page> leaving = book->ActivePage();
    plat::Ref<Page> coming = book->InactivePage();
    ASSERT_TRUE(leaving && coming && leaving->foldingPart && leaving->turningPage);
    EXPECT_EQ(leaving->GameObject().Name(), "ActivePage");
    ASSERT_EQ(Play("swipe Swiper left\n"), 0) << out_.str();
    int turning = 0;
    bool foldSeen = false, midShot = false;
    float widest = 0.0f;
    for (int i = 0; i < 120 && !(turning > 0 && !leaving->Turning()); ++i) {
        ASSERT_EQ(Play("frames 1\n"), 0);
        if (!leaving->Turning()) continue;
        ++turning;
        foldSeen = foldSeen || leaving->foldingPart->GameObject().ActiveSelf();
        const glm::quat turn = leaving->turningPage->LocalRotation();
        const float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(turn.w))));
        widest = std::max(widest, angle);
        if (angle > 50.0f && !midShot) {
            midShot = true;
            ASSERT_EQ(Play("screenshot " + Shot("en-mid-fold") + "\n"), 0);
        }
    }
    EXPECT_NEAR(turning, 30, 3) << "half a second at sixty frames a second";
    EXPECT_TRUE(foldSeen);
    EXPECT_GT(widest, 80.0f);
    EXPECT_EQ(book->ActivePage(), coming);
    EXPECT_EQ(coming->GameObject().Name(), "ActivePage");
    EXPECT_FALSE(leaving->GameObject().ActiveSelf());
    EXPECT_FALSE(leaving->foldingPart->GameObject().ActiveSelf());
    ASSERT_EQ(Play("frames 30\n"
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
