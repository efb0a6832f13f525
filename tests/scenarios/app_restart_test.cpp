// Restarts through the resume controller: each one destroys the root with every cross-context service and the next
// scene view builds a fresh one, and nothing of the old roots stays alive.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "framework/backend/network/game_server.h"
#include "framework/core/context_view.h"
#include "game/app/app_resume_controller.h"
#include "game/app/app_root_context.h"
#include "game/main/game_app.h"
#include "platform/device/data_directory.h"
#include "platform/host/host.h"
#include "platform/scene/engine.h"

namespace {

// Runs the real game offscreen on a virtual clock, so time passes only through the frames a test
// renders. The game is built on the host by reference, which fixes the order: data directory,
// host, game on the way up, and the reverse on the way down.
class AppRestart : public ::testing::Test {
  protected:
    AppRestart()
        : folder_(std::filesystem::temp_directory_path() / ("harrowdel-restart-" + std::to_string(::getpid()))) {
        // The process id keeps concurrent runs apart; clearing the folder first drops saves left
        // by an earlier process that had the same id.
        std::filesystem::remove_all(folder_);
        plat::SetDataDirectory(folder_);
        host_ = std::make_unique<plat::Host>(
            plat::HostOptions{.windowSize = {540, 960}, .offscreen = true, .virtualClock = true, .audio = false});
        Harrowdel::GameOptions options;
        options.server = "http://127.0.0.1:9";
        game_ = std::make_unique<Harrowdel::GameApp>(options, *host_);
        game_->Start();
    }
    ~AppRestart() override {
        // Reset by hand because the folder may go only after the game and the host that use it are
        // gone.
        game_.reset();
        host_.reset();
        plat::SetDataDirectory({});
        std::filesystem::remove_all(folder_);
    }

    plat::Ref<kestrel::context::RootContextView> RootView() {
        return host_->Engine().Scenes().FindFirst<kestrel::context::RootContextView>();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) host_->RenderFrame();
    }

    std::filesystem::path folder_;
    std::unique_ptr<plat::Host> host_;
    std::unique_ptr<Harrowdel::GameApp> game_;
};

TEST_F(AppRestart, TwentyRestartsBuildTwentyFreshRootsAndLeaveNothingBehind) {
    Frames(3);
    plat::Ref<kestrel::context::RootContext> previous;
    int fresh = 0;
    std::size_t settled = 0;
    std::map<std::string, std::size_t> settledTypes;
    // Twenty-one passes for twenty restarts: pass 0 has no previous root to compare, and pass 20
    // checks the last root and leaves before restarting.
    for (int i = 0; i <= 20; ++i) {
        auto view = RootView();
        ASSERT_TRUE(view) << "after restart " << i;
        auto root = view->Root();
        ASSERT_TRUE(plat::Cast<Harrowdel::AppRootContext>(root)) << "the game's own root";
        if (previous.IsReadable() || previous.IsFreed()) {
            EXPECT_FALSE(previous) << "the old root was destroyed";
            if (root != previous) ++fresh;
        }
        if (i == 20) break;
        previous = root;
        auto controller = root->Injection().GetInstance<Harrowdel::IAppResumeController>();
        int preRestarts = 0;
        controller->PreRestart().AddListener(root.Get(), [&preRestarts] { ++preRestarts; });
        controller->ForceRestart();
        // Read before any frame is rendered, so the listener must have run inside ForceRestart,
        // and only once.
        EXPECT_EQ(preRestarts, 1);
        // The test lets go of its own references before the frames run; only previous is kept, to
        // look at the old root on the next pass.
        view.Reset();
        root.Reset();
        controller.Reset();
        Frames(4);
        // The first restarts fill the caches that live for the whole process; from then on the count holds.
        if (i == 4) {
            settled = plat::Scope::LiveCountAll();
            settledTypes = plat::Scope::Root().LiveTypes();
        }
    }
    EXPECT_EQ(fresh, 20);
    EXPECT_LE(plat::Scope::LiveCountAll(), settled) << "live objects grow with every restart";
    // A type missing from the baseline reads as zero here, so a type that first appears after the
    // fifth restart and stays alive fails too.
    for (auto& [type, count] : plat::Scope::Root().LiveTypes())
        EXPECT_LE(count, settledTypes[type]) << type << " grows with every restart";
}

}  // namespace
