// The game's first frame: from the start of the launch (the window, the content, the stand-in server, the boot
// scene) to the first picture on screen, on the real renderer and clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <unistd.h>

#include "game/main/game_app.h"
#include "platform/device/data_directory.h"
#include "platform/host/host.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace {

// Seconds from the launch to the first presented frame that shows the boot screen.
double LaunchToFirstFrame() {
    auto begin = std::chrono::steady_clock::now();
    plat::Host host({.windowSize = {540, 960}, .offscreen = true, .audio = false});
    Harrowdel::GameOptions options;
    options.language = "zh";
    Harrowdel::GameApp game(options, host);
    game.Start();
    // The load asked for before the first frame happens at its end, so the boot screen shows in the second; the
    // boot screen holds the splash's heavier build back to the third.
    for (int frame = 0; frame < 2; ++frame) {
        host.PumpEvents();
        host.RenderFrame();
        host.Present();
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_TRUE(host.Engine().Scenes().Find("Boot/Emblem"));
    EXPECT_FALSE(host.Engine().Scenes().IsLoaded("Splash"));
    return seconds;
}

// The first launch of the process is the one a player meets, and its figure is recorded for the report: later ones
// find the fonts and the window system warm. The aim is half a second; an idle machine shows the boot screen in
// about 0.1 s. A machine busy with other builds can stall any one launch for a second or more, so the check takes
// the fastest of three launches: a launch that has really grown slow is slow every time.
TEST(FirstFrame, ShowsTheBootScreenSoonAfterLaunch) {
    auto folder = std::filesystem::temp_directory_path() / ("harrowdel-first-frame-" + std::to_string(::getpid()));
    double first = 0.0;
    double fastest = 0.0;
    for (int launch = 0; launch < 3; ++launch) {
        std::filesystem::remove_all(folder);
        plat::SetDataDirectory(folder);
        double seconds = LaunchToFirstFrame();
        std::printf("first_frame launch %d: %.3f s\n", launch + 1, seconds);
        if (launch == 0) {
            first = fastest = seconds;
        }
        fastest = std::min(fastest, seconds);
        plat::SetDataDirectory({});
    }
    std::printf("first_frame %.3f s\n", first);
    RecordProperty("first_frame_seconds", std::to_string(first));
    EXPECT_LT(fastest, 1.0);
    std::filesystem::remove_all(folder);
}

}  // namespace
