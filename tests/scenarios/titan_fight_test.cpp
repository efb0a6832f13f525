// A titan fight in the real game, with the full guild services bound and two players of one guild on one stand-in
// server. The first founds the guild for its price, which raises the guild's first titan, and fights it from the
// guild dialog's titan tab; the fight's end dialog posts its damage. The second, on a device of its own, finds the
// guild among its recommendations, joins it, and sees the fight in the titan tab: the titan's hit points less the
// damage, and the fighter's row with it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/guilds/screens/guild_dialog.h"
#include "game/guilds/screens/guild_join_dialog.h"
#include "game/guilds/screens/guild_list_items.h"
#include "game/level/core/level_ender.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/core/titan_recorder.h"
#include "game/popdown/pop_down_text.h"
#include "game/titans/screens/titan_level_run.h"
#include "game/titans/screens/titan_tab.h"
#include "game/titans/titans_service.h"
#include "platform/device/data_directory.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/guild_game.h"

namespace {

using namespace Harrowdel;

class TitanFight : public GuildGame {
  protected:
    TitanFight() : GuildGame("titan-fight", "en", "titan-fight") {}

    void OpenTitanTab() {
        ASSERT_TRUE(Until([this] { return Open<GuildDialog>() != nullptr; }, 600)) << out_.str();
        ASSERT_EQ(Play("tap GuildDialog/Content/Tabs/Titan\nframes 40\n"), 0) << out_.str();
        ASSERT_TRUE(Until([this] { return Tab() && !Tab()->Rows().empty(); }, 600)) << "the tab ranks no one";
    }
    plat::Ref<GuildTitanTabMediator> Tab() { return Scenes().FindFirst<GuildTitanTabMediator>(); }
    TitanInstancePtr Titan() { return Root().GetInstance<ITitansService>()->CurrentTitan().Data(); }
};

TEST_F(TitanFight, TheFightsDamageReachesTheGuildmatesTitanTab) {
    Return();
    FoundGuild("Stag Riders");
    OpenTitanTab();
    EXPECT_EQ(Record().resources.Diamonds(), 400) << "the guild's price is paid";
    TitanInstancePtr titan = Titan();
    ASSERT_TRUE(titan);
    const int hitPoints = titan->TotalHitPoints();
    const std::string battle = titan->BattleId();
    EXPECT_EQ(titan->RemainingHitPoints(), hitPoints);

    // The fight, from the tab's button through the team's dialog; auto play strikes until the titan is hurt, and the
    // fight then ends as a loss would.
    ASSERT_EQ(Play("tap Titan/Tab/Battle\nwait Play\ntap Play\nframes 30\ndismiss Yes\nwait Hud/HealthBar\n"), 0)
        << out_.str();
    auto roller = plat::Cast<ISwipeRollerWithAutoPlay>(SceneService<ISwipeRoller>());
    ASSERT_TRUE(roller);
    roller->SetAutoPlayEnabled(true);
    plat::Ref<ITitanRecorder> recorder;
    ASSERT_TRUE(Until(
        [&] {
            recorder = SceneService<ITitanRecorder>();
            return recorder && recorder->TotalDamage() > 0;
        },
        3600))
        << "the titan takes no damage";
    roller->SetAutoPlayEnabled(false);
    SceneService<ILevelEnder>()->ForceEnd(false);
    ASSERT_TRUE(Until([this] { return Open<TitanLevelEndDialog>() != nullptr; }, 1200)) << out_.str();
    // The turn under way when the fight ended still counts.
    const int damage = recorder->TotalDamage();
    ASSERT_TRUE(Until([&] { return Titan() && Titan()->RemainingHitPoints() == hitPoints - damage; }, 600))
        << "the end posts " << damage << " damage; the recorder holds " << recorder->TotalDamage()
        << ", the titan keeps " << (Titan() ? Titan()->RemainingHitPoints() : -1) << " of " << hitPoints;
    Shot("titan-fight-end");
    // The fighter's public profile carries the damage to the guild; it reaches the stand-in server.
    Frames(180);

    // The guildmate, a new player on another device.
    plat::SetDataDirectory(folder_ / "second");
    Relaunch();
    Return();
    OpenGuildEntry();
    ASSERT_TRUE(Until([this] { return Open<GuildJoinDialog>() && Scenes().FindFirst<GuildListItem>(); }, 600));
    ASSERT_EQ(Play("tap Row(Clone)/Join\n"), 0) << out_.str();
    OpenTitanTab();
    TitanInstancePtr seen = Titan();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->BattleId(), battle);
    EXPECT_EQ(seen->RemainingHitPoints(), hitPoints - damage);
    // The ranking as it reads, once the members' profiles have come: the fighter first with the fight's damage,
    // the guildmate second with none.
    std::map<std::string, std::string> shown;
    auto read = [&] {
        shown.clear();
        for (const auto& row : Tab()->Rows())
            shown[row->contributorText->Content().substr(0, 2)] = row->contributionText->Content();
        return shown.size() == 2 && shown["1."] == std::to_string(damage) + " damage";
    };
    EXPECT_TRUE(Until(read, 600)) << "first: " << shown["1."] << ", second: " << shown["2."];
    EXPECT_EQ(shown["2."], "0 damage") << "the guildmate has not fought";
    Shot("titan-fight-guildmate");
}

// The guild's entry lesson: at the progress at which guilds unlock, the hand points at the menu's guild entry,
// whose press opens the join dialog and ends the lesson for good.
TEST_F(TitanFight, TheGuildEntryIsTaughtWhereGuildsUnlock) {
    WaitForLogin();
    ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
    SettleOnMap();
    CountThroughTutorials();
    std::erase(Record().completedTutorials, std::string("GuildWidgetTutorial"));
    Record().progression.SetProgress(ProgressionMode::Normal, 20);
    Save();
    Restart();
    plat::Ref<PopDownText> text;
    ASSERT_TRUE(Until(
        [&] {
            text = Scenes().FindFirst<PopDownText>();
            return text && text->Open();
        },
        900))
        << "no lesson over the map";
    Shot("guild-entry-lesson");
    ASSERT_EQ(Play("tap Menu/Viewport/Content/Guild\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<GuildJoinDialog>() != nullptr; }, 600)) << out_.str();
    ASSERT_TRUE(
        Until([this] { return std::ranges::count(Record().completedTutorials, "GuildWidgetTutorial") == 1; }, 300));
}

}  // namespace
