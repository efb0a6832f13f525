/*
 * Runs the game offscreen on a virtual clock while a driver script takes a screenshot, taps the
 * logo and takes another, then judges the saved PNGs by their pixels. The script has to finish
 * before the files are read, and the host stays alive afterwards because the logo's rectangle is
 * looked up in the running scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "game/main/game_app.h"
#include "platform/drive/driver.h"
#include "platform/host/host.h"
#include "platform/render/image.h"

namespace {

// The start scene answers a tap where the driver put it, and the screenshot shows the art and the touch mark.
TEST(StartScene, TapThroughScriptShowsInScreenshot) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "harrowdel-scenario";
    std::filesystem::create_directories(folder);
    std::filesystem::path before = folder / "before.png", after = folder / "after.png";
    // The folder's name is fixed, so an after.png left by an earlier run would satisfy the
    // existence check below.
    std::filesystem::remove(before);
    std::filesystem::remove(after);

    plat::Host host({.windowSize = {540, 960}, .offscreen = true, .virtualClock = true});
    Harrowdel::GameOptions options;
    options.server = "http://127.0.0.1:9";  // no backend needed
    Harrowdel::GameApp game(options, host);
    game.Start();

    std::ostringstream out;
    plat::Driver driver(host, out);
    int status =
        driver.RunScript(plat::ParseScript("frames 2\n"
                                           "screenshot " +
                                           before.string() +
                                           "\n"
                                           "expect Splash/Logo\n"
                                           "tap Logo\n"
                                           "wait Tap\n"
                                           "screenshot " +
                                           after.string() + "\n"));
    EXPECT_EQ(status, 0) << out.str();
    ASSERT_TRUE(std::filesystem::exists(after)) << out.str();

    plat::render::Image shot = plat::render::Image::LoadPng(after.string());
    ASSERT_EQ(shot.Width(), 540);
    ASSERT_EQ(shot.Height(), 960);
    std::set<std::uint32_t> colours;
    // Every seventh pixel each way gives 78 x 138 = 10764 samples, plenty to tell art from a flat
    // fill.
    for (int y = 0; y < shot.Height(); y += 7)
        for (int x = 0; x < shot.Width(); x += 7) {
            auto p = shot.Pixel(x, y);
            // Packs three channels into one key, so (1, 2, 3) becomes 0x010203; alpha does not
            // count.
            colours.insert(std::uint32_t(p.x) << 16 | std::uint32_t(p.y) << 8 | p.z);
        }
    EXPECT_GT(colours.size(), 200u) << "the screenshot is blank or nearly so";

    // The mark sits at the logo's centre (the rectangle is from the bottom left, images from the top).
    std::optional<plat::FoundObject> logo = driver.Lookup().Find("Logo");
    ASSERT_TRUE(logo);
    glm::ivec2 centre(logo->screenRect.Center());
    // With a height of 960, a centre.y of 100 is row 859; the -1 keeps y = 0 on the last row, 959.
    int row = shot.Height() - 1 - centre.y;
    auto mark = shot.Pixel(centre.x, row);
    auto plain = plat::render::Image::LoadPng(before.string()).Pixel(centre.x, row);
    EXPECT_GT(mark.x, 190);
    EXPECT_LT(mark.z, 80);
    // Comparing with the same pixel before the tap rules out logo art that already had the mark's
    // colour.
    EXPECT_NE(glm::ivec4(mark), glm::ivec4(plain));
}

}  // namespace
