#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include <unistd.h>

#include "game/main/game_app.h"
#include "game/main/test_scene_views.h"
#include "platform/device/data_directory.h"
#include "platform/doc/asset_database.h"
#include "platform/doc/content_check.h"
#include "platform/drive/driver.h"
#include "platform/host/child_process.h"
#include "platform/host/host.h"
#include "platform/render/image.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace {

// The game off screen, played by scripts, with its output kept for failure messages.
class Scenario : public ::testing::Test {
  protected:
    Scenario() : host_({.windowSize = {540, 960}, .offscreen = true, .virtualClock = true}), game_(Options(), host_) {
        // The interim cover, which leads to the test scene; the game itself now starts at its boot screen.
        host_.Engine().Scenes().LoadScene(Harrowdel::kStartScene);
    }
    static Harrowdel::GameOptions Options() {
        Harrowdel::GameOptions options;
        options.server = "http://127.0.0.1:9";  // no backend needed
        options.language = "en";
        // The language choice is stored on the device: a folder of the test's own, not the tester's.
        plat::SetDataDirectory(std::filesystem::temp_directory_path() /
                               ("harrowdel-scenario-" + std::to_string(::getpid())));
        return options;
    }
    int Play(const std::string& script) {
        plat::Driver driver(host_, out_);
        return driver.RunScript(plat::ParseScript(script));
    }
    plat::Ref<Harrowdel::ClickCounter> Counter(std::string_view path) {
        plat::Ref<plat::GameObject> object = host_.Engine().Scenes().Find(path);
        return object ? object->GetComponent<Harrowdel::ClickCounter>() : plat::Ref<Harrowdel::ClickCounter>();
    }

    plat::Host host_;
    Harrowdel::GameApp game_;
    std::ostringstream out_;
};

// From the splash a tap leads to the test scene, whose button is found by its text, pressed through hit testing,
// and answers on screen; the screenshot shows the scene, not a blank frame.
TEST_F(Scenario, RollButtonIsTappedByItsText) {
    std::filesystem::path shot = std::filesystem::temp_directory_path() / "harrowdel-scenario-roll.png";
    std::filesystem::remove(shot);
    ASSERT_EQ(Play("frames 2\n"
                   "expect \"Tap anywhere to go on\"\n"
                   "tap \"Tap anywhere to go on\"\n"
                   "wait \"Roll the dice\"\n"
                   "expect \"Rolls: 0\"\n"
                   "tap \"Roll the dice\"\n"
                   "expect \"Rolls: 1\"\n"
                   "tap \"Roll the dice\"\n"
                   "expect \"Rolls: 2\"\n"
                   "screenshot " +
                   shot.string() + "\n"),
              0)
        << out_.str();
    ASSERT_TRUE(Counter("Canvas/Play"));
    EXPECT_EQ(Counter("Canvas/Play")->count, 2);

    plat::render::Image image = plat::render::Image::LoadPng(shot.string());
    ASSERT_EQ(image.Width(), 540);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.Height(); y += 7)
        for (int x = 0; x < image.Width(); x += 7) {
            auto p = image.Pixel(x, y);
            colours.insert(std::uint32_t(p.x) << 16 | std::uint32_t(p.y) << 8 | p.z);
        }
    EXPECT_GT(colours.size(), 200u) << "the screenshot is blank or nearly so";
}

// What the player cannot touch, the driver cannot either: the chest's button lies under a lock, and the list's
// later rows are hidden by its mask.
TEST_F(Scenario, CoveredAndMaskedObjectsAreNotReached) {
    ASSERT_EQ(Play("wait \"Tap anywhere to go on\"\ntap \"Tap anywhere to go on\"\nwait \"Open the chest\"\n"), 0)
        << out_.str();
    ASSERT_EQ(Play("tap \"Open the chest\"\ntap \"Open the chest\"\nexpect \"Chest opened: 0\"\n"), 0) << out_.str();
    EXPECT_EQ(Counter("Canvas/ChestCount")->count, 0);
    EXPECT_EQ(Counter("Canvas/Play")->count, 0);

    EXPECT_EQ(Play("expect \"Chapter 1  ·  第1章\"\n"), 0) << out_.str();
    EXPECT_NE(Play("expect \"Chapter 20  ·  第20章\"\n"), 0) << "a row the mask hides was found";
}

// The shipped screens check clean; a broken copy of the button is reported with file and line for each fault.
TEST(ContentCheck, ReportsEachFaultOfABrokenCopyWithItsPlace) {
    std::filesystem::path data = plat::ExecutableDirectory() / "data";
    plat::render::SpriteLibrary sprites(data, false);
    plat::Scope scope("content check");
    plat::Scope::Use use(scope);
    {
        plat::AssetDatabase assets(data);
        // The screens and their parts; other folders hold types that this test does not link.
        std::string all;
        for (const plat::DocError& problem : plat::CheckContent(assets)) {
            std::string what = problem.what();
            if (what.starts_with("scenes/") || what.starts_with("ui/")) all += what + "\n";
        }
        EXPECT_EQ(all, "");
    }

    const char* root = std::getenv("HARROWDEL_ROOT");
    ASSERT_TRUE(root) << "HARROWDEL_ROOT names the source tree";
    std::filesystem::path broken = std::filesystem::path(root) / "tests/scenarios/data/broken";
    plat::AssetDatabase assets(broken);
    std::string all;
    for (const plat::DocError& problem : plat::CheckContent(assets)) all += std::string(problem.what()) + "\n";
    for (const char* expected : {"ui/button.yaml:8:13: Image.sprite: there is no sprite \"button_missing\"",
                                 "ui/button.yaml:17:19: Text.fontSize: expected a number",
                                 "ui/button.yaml:18:17: Text has no field \"colour\"",
                                 "ui/play.yaml:8:12: ClickCounter.label: there is no object or asset \"Caption\""})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " not in:\n" << all;
}

}  // namespace
