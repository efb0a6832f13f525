// The language as the player meets it: Chinese on a new device, another one chosen in the language dialog restarts
// the game in it, the choice outlives the process, and --language decides from the first screen on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "game/main/game_app.h"
#include "platform/device/data_directory.h"
#include "platform/device/preferences.h"
#include "platform/drive/driver.h"
#include "platform/host/host.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace {

class LanguageChoice : public ::testing::Test {
  protected:
    LanguageChoice()
        : folder_(std::filesystem::temp_directory_path() / ("harrowdel-lang-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        plat::SetDataDirectory(folder_);
    }
    ~LanguageChoice() override {
        game_.reset();
        host_.reset();
        plat::SetDataDirectory({});
        std::filesystem::remove_all(folder_);
    }

    // A new process of the game, as far as the game can tell: a new host and start-up.
    void Launch(std::string language = {}) {
        game_.reset();
        host_.reset();
        host_ = std::make_unique<plat::Host>(
            plat::HostOptions{.windowSize = {540, 960}, .offscreen = true, .virtualClock = true, .audio = false});
        Harrowdel::GameOptions options;
        options.server = "http://127.0.0.1:9";  // no backend needed
        options.language = std::move(language);
        game_ = std::make_unique<Harrowdel::GameApp>(options, *host_);
        // The interim cover holds the language button until the game's own menus do.
        host_->Engine().Scenes().LoadScene(Harrowdel::kStartScene);
    }
    int Play(const std::string& script) {
        plat::Driver driver(*host_, out_);
        return driver.RunScript(plat::ParseScript(script));
    }
    std::string SavedLanguage() const { return plat::Preferences(plat::Preferences::DefaultFile()).GetString("Lang"); }

    std::filesystem::path folder_;
    std::unique_ptr<plat::Host> host_;
    std::unique_ptr<Harrowdel::GameApp> game_;
    std::ostringstream out_;
};

TEST_F(LanguageChoice, ChoosingEnglishRestartsInItAndTheChoiceOutlivesTheProcess) {
    Launch();
    auto shot = [this](const char* name) { return (folder_ / name).string(); };
    ASSERT_EQ(Play("frames 2\n"
                   "expect 点击任意处继续\n"
                   "tap 语言\n"
                   "wait English\n"
                   "expect 汉语\n"
                   "screenshot " +
                   shot("harrowdel-languages-zh.png") +
                   "\n"
                   "tap English\n"),
              0)
        << out_.str();
    EXPECT_EQ(SavedLanguage(), "en");  // at once, before the restart
    // The restart goes through the splash, which now speaks English.
    ASSERT_EQ(Play("wait \"Start game\"\n"), 0) << out_.str();

    Launch();
    EXPECT_EQ(Play("frames 2\nexpect \"Tap anywhere to go on\"\n"), 0) << out_.str();
    ASSERT_EQ(Play("tap Language\n"
                   "wait 汉语\n"
                   "screenshot " +
                   shot("harrowdel-languages-en.png") +
                   "\n"
                   "tap 汉语\n"
                   "wait 开始游戏\n"),
              0)
        << out_.str();
    EXPECT_EQ(SavedLanguage(), "zh");
}

TEST_F(LanguageChoice, TheLanguageOptionDecidesFromTheFirstScreenAndAnUnwrittenOneFallsBackToChinese) {
    Launch("en");
    EXPECT_EQ(Play("frames 2\nexpect \"Tap anywhere to go on\"\nexpect Language\n"), 0) << out_.str();
    Launch("xx");
    EXPECT_EQ(Play("frames 2\nexpect 点击任意处继续\n"), 0) << out_.str();
}

}  // namespace
