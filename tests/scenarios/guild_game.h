// The guild scenarios' common ground: the full guild services bound on content of the game's own folder, a returning
// player past the guild's level with the diamonds a guild costs, the menu's guild entry, and the founding of a guild.
#pragma once

#include <filesystem>
#include <string>

#include "game/guilds/screens/guild_join_dialog.h"
#include "tests/scenarios/scenario_game.h"

namespace Harrowdel {

class GuildGame : public ScenarioGame {
  protected:
    GuildGame(const std::string& tag, const std::string& language, const std::string& dataTag)
        : ScenarioGame(tag, language, "", {540, 960}, glm::vec4(0.0f), FullGuildServicesData(dataTag)) {}
    ~GuildGame() override { std::filesystem::remove_all(dataDir_); }

    // A returning player past the guild's level, with the diamonds a guild costs.
    void Return() {
        WaitForLogin();
        ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
        SettleOnMap();
        CountThroughTutorials();
        Record().progression.SetProgress(ProgressionMode::Normal, 30);
        Record().resources.SetDiamonds(500);
        Save();
        Restart();
    }
    void OpenGuildEntry() {
        // The guild's entry is near the strip's end; the strip stops there, so swiping on is harmless.
        for (int swipe = 0; swipe < 16; ++swipe)
            ASSERT_EQ(Play("swipe Menu/Viewport left\nframes 12\n"), 0) << out_.str();
        ASSERT_EQ(Play("frames 30\ntap Menu/Viewport/Content/Guild\n"), 0) << out_.str();
    }
    // From the menu's entry, through the join dialog's creation window, under this name.
    void FoundGuild(const std::string& name) {
        OpenGuildEntry();
        ASSERT_TRUE(Until([this] { return Open<GuildJoinDialog>() != nullptr; }, 600));
        ASSERT_EQ(
            Play("tap Content/Create\nframes 20\ntype \"" + name + "\"\nkey enter\nframes 20\ntap Window/Create\n"), 0)
            << out_.str();
    }
};

}  // namespace Harrowdel
