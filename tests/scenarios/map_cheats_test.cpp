// A development build's cheat menus on the map, through the real game. The clock menu on the events hub: a long press
// on the hub opens it; its hour buttons move the daily levels' clock back and leave the menu open, a day button closes
// it, and "Unstart" makes today's level count as not started. The Wyrdlot button's menu: free rolls up and down, never
// below none. The journal button's menu: the diary's pages lost, then found one and five at a time, and every note
// read. The dice info card's menu: a level up or down, never below the first. The calendar button's menu: the count
// of collected days, today's collection, and the calendar opened in its test mode once the menu has closed. The level
// badge, which a tap makes open the profile: its long press opens the experience menu, shown on the experience bar.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "framework/backend/identity/server_time.h"
#include "game/dialogs/dialog_stack.h"
#include "game/player/experience.h"
#include "game/player/sync/resource_container.h"
#include "game/quests/journal/journal_service.h"
#include "game/social/profile/player_profile_dialog.h"
#include "game/timed/daily/daily_level_service.h"
#include "platform/core/reflect.h"
#include "tests/scenarios/scenario_game.h"
#include "tools/drive/level_verbs.h"

namespace Harrowdel {
namespace {

class MapCheats : public ScenarioGame {
  protected:
    MapCheats() : ScenarioGame("map-cheats") {}

    void SetUp() override {
        if (!plat::TypeRegistry::Find("Harrowdel::Cheat::CheatDialog")) GTEST_SKIP() << "a build without the cheats";
    }
    plat::Ref<IDailyLevelService> Service() { return SceneService<IDailyLevelService>(); }
    // How far the daily levels' clock stands from the server's, in hours.
    double ShiftHours() {
        auto server = Root().GetInstance<kestrel::network::IServerTime>()->CurrentTime();
        return static_cast<double>(Service()->Now().ticks - server.ticks) / (3600.0 * plat::DateTime::TicksPerSecond);
    }
    int OpenDialogs() { return SceneService<IDialogStack>()->DialogCount(); }
    // A returning player with twelve levels won, on the map.
    void EnterMap() {
        ASSERT_EQ(Drive::ReturnWithProgress(*host_, *driver_, ProgressionMode::Normal, 12), "") << out_.str();
        SettleOnMap();
    }
    // The same, on the events hub.
    void EnterHub() {
        ASSERT_NO_FATAL_FAILURE(EnterMap());
        ASSERT_EQ(Play("tap Viewport/Content/Events\nframes 60\n"), 0) << out_.str();
    }
    void OpenMenu() {
        ASSERT_EQ(Play("hold DailyLevelDialog/Content/Frame 0.8\nframes 30\nexpect \"Change Time\"\n"), 0)
            << out_.str();
    }
};

TEST_F(MapCheats, TheClockMenuMovesTheDailyLevelsClockBack) {
    ASSERT_NO_FATAL_FAILURE(EnterHub());
    ASSERT_NEAR(ShiftHours(), 0.0, 0.01);
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    const int open = OpenDialogs();
    ASSERT_EQ(Play("tap Hours/Buttons/5\nframes 30\ntap Hours/Buttons/5\nframes 30\n"), 0) << out_.str();
    EXPECT_NEAR(ShiftHours(), -10.0, 0.01);
    EXPECT_EQ(OpenDialogs(), open) << "an hour button closed the menu";
    ASSERT_EQ(Play("tap Days/Buttons/1\nframes 60\n"), 0) << out_.str();
    EXPECT_NEAR(ShiftHours(), -34.0, 0.01);
    EXPECT_LT(OpenDialogs(), open) << "the day button left the menu open";
}

TEST_F(MapCheats, UnstartMakesTodaysLevelNotStartedToday) {
    ASSERT_NO_FATAL_FAILURE(EnterHub());
    auto server = Root().GetInstance<kestrel::network::IServerTime>()->CurrentTime();
    Record().dailyLevel.SetStarted(server);
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_EQ(Play("tap Unstart\nframes 60\n"), 0) << out_.str();
    EXPECT_NE(kestrel::util::DateOf(Record().dailyLevel.Started()), kestrel::util::DateOf(server));
}

TEST_F(MapCheats, FreeRollsGoUpAndDownButNeverBelowNone) {
    ASSERT_NO_FATAL_FAILURE(EnterMap());
    Record().freeGachaRolls = 0;
    ASSERT_EQ(Play("hold Menu/Viewport/Content/Gacha 0.8\nframes 30\nexpect Gacha\n"), 0) << out_.str();
    ASSERT_EQ(Play("tap \"Free Rolls/Buttons/-1\"\nframes 30\n"), 0) << out_.str();
    EXPECT_EQ(Record().freeGachaRolls, 0);
    ASSERT_EQ(Play("tap \"Free Rolls/Buttons/1\"\nframes 30\ntap \"Free Rolls/Buttons/1\"\nframes 30\n"), 0)
        << out_.str();
    EXPECT_EQ(Record().freeGachaRolls, 2);
}

TEST_F(MapCheats, TheLevelBadgeOpensTheProfileAndItsLongPressTheExperienceMenu) {
    ASSERT_NO_FATAL_FAILURE(EnterMap());
    ASSERT_EQ(Play("tap Xp/Contents/Badge/Profile\nframes 60\n"), 0) << out_.str();
    EXPECT_TRUE(Open<PlayerProfileDialog>()) << "a tap on the level badge opened no profile";
    ASSERT_EQ(Play("key escape\nframes 60\n"), 0) << out_.str();
    ASSERT_EQ(OpenDialogs(), 0);

    auto experience = SceneService<IExperience>();
    auto bar = SceneService<IXpContainer>();
    ASSERT_TRUE(experience && bar);
    const int level = experience->CurrentLevel();
    ASSERT_EQ(Play("hold Xp/Contents/Badge/Profile 0.8\nframes 30\nexpect \"Level Up With Dialog\"\n"), 0)
        << out_.str();
    EXPECT_EQ(OpenDialogs(), 1) << "the long press opened the profile under the menu";
    ASSERT_EQ(Play("tap Levels/Buttons/3\nframes 30\ntap Levels/Buttons/3\nframes 30\n"), 0) << out_.str();
    EXPECT_EQ(experience->CurrentLevel(), level + 6);
    EXPECT_EQ(bar->Xp(), experience->TotalExperience()) << "the experience bar does not show the new levels";
    ASSERT_EQ(Play("tap Levels/Buttons/-1\nframes 30\n"), 0) << out_.str();
    EXPECT_EQ(experience->CurrentLevel(), level + 5);
}

TEST_F(MapCheats, EnergyModsStopAtNoneAndAFullBarRefillsFromNow) {
    ASSERT_NO_FATAL_FAILURE(EnterMap());
    Record().energy = 4;
    Record().lastEnergyUpdate = Root().GetInstance<kestrel::network::IServerTime>()->CurrentMillis();
    ASSERT_EQ(Play("hold Resources/Energy 0.8\nframes 30\nexpect \"Set energy to zero\"\n"), 0) << out_.str();
    ASSERT_EQ(Play("tap Mods/Buttons/-10\nframes 30\n"), 0) << out_.str();
    EXPECT_EQ(Record().energy, 0);
    ASSERT_EQ(Play("tap Mods/Buttons/9999\nframes 30\n"), 0) << out_.str();
    const std::int64_t stamp = Record().lastEnergyUpdate;
    ASSERT_EQ(Play("clock 600\nframes 30\ntap Mods/Buttons/1\nframes 30\n"), 0) << out_.str();
    auto now = Root().GetInstance<kestrel::network::IServerTime>()->CurrentMillis();
    EXPECT_GT(static_cast<std::int64_t>(Record().lastEnergyUpdate), stamp) << "a full bar kept its old refill time";
    EXPECT_NEAR(static_cast<double>(Record().lastEnergyUpdate), static_cast<double>(now), 2000.0);
}

TEST_F(MapCheats, TheJournalMenuLosesAndFindsPagesAndReadsEveryNote) {
    ASSERT_NO_FATAL_FAILURE(EnterMap());
    auto journal = SceneService<IJournalService>();
    ASSERT_TRUE(journal);
    const int pages = journal->StoryPageCount();
    ASSERT_GT(pages, 6);
    auto found = [&journal, pages] {
        int count = 0;
        for (int page = 0; page < pages; ++page)
            if (journal->GetStoryPageState(page) != JournalEntryState::NotFound) ++count;
        return count;
    };
    // The journal's entry lies past the strip's right edge: three swipes bring it into view.
    for (int swipe = 0; swipe < 3; ++swipe) ASSERT_EQ(Play("swipe Menu/Viewport left\nframes 60\n"), 0) << out_.str();
    ASSERT_EQ(Play("hold Menu/Viewport/Content/Journal 0.8\nframes 30\nexpect \"-- DIARY --\"\n"), 0) << out_.str();
    ASSERT_EQ(Play("tap \"Clear All\"\nframes 30\n"), 0) << out_.str();
    EXPECT_EQ(found(), 0);
    ASSERT_EQ(Play("tap \"Find next (1)\"\nframes 30\n"), 0) << out_.str();
    EXPECT_EQ(found(), 1);
    EXPECT_NE(journal->GetStoryPageState(0), JournalEntryState::NotFound) << "the first page was not the one found";
    ASSERT_EQ(Play("tap \"Find next (5)\"\nframes 30\n"), 0) << out_.str();
    EXPECT_EQ(found(), 6);
    ASSERT_EQ(Play("tap \"Read All\"\nframes 30\n"), 0) << out_.str();
    for (JournalNoteType note : {JournalNoteType::GodsOfFortune, JournalNoteType::Titan})
        EXPECT_TRUE(journal->IsNoteRead(note)) << static_cast<int>(note);
    EXPECT_EQ(Play("expect \"-- NOTES --\"\n"), 0) << "a journal item closed the menu";
}

TEST_F(MapCheats, TheDiceInfoMenuMovesTheDiesLevelButNeverBelowTheFirst) {
    ASSERT_NO_FATAL_FAILURE(EnterMap());
    ASSERT_EQ(Record().FindDice("Knight", true)->Level(), 1);
    ASSERT_EQ(Play("tap Menu/Viewport/Content/Dice\nframes 60\ntap \"Box/Knight/Container/Portrait\"\n"
                   "wait DiceInfoDialog/Content/Front/Buttons/LevelUp\nframes 120\n"
                   "hold DiceInfoDialog/Content/Frame 0.8\nframes 30\nexpect \"Knight 1\"\n"),
              0)
        << out_.str();
    ASSERT_EQ(Play("tap \"Level Down\"\nframes 30\nexpect \"Knight 1\"\n"), 0) << out_.str();
    EXPECT_EQ(Record().FindDice("Knight", true)->Level(), 1);
    ASSERT_EQ(Play("tap \"Level Up\"\nframes 30\ntap \"Level Up\"\nframes 30\nexpect \"Knight 3\"\n"), 0) << out_.str();
    EXPECT_EQ(Record().FindDice("Knight", true)->Level(), 3);
    ASSERT_EQ(Play("tap \"Level Down\"\nframes 30\nexpect \"Knight 2\"\n"), 0) << out_.str();
    EXPECT_EQ(Record().FindDice("Knight", true)->Level(), 2);
}

TEST_F(MapCheats, TheCalendarMenuMovesTheCollectedDaysAndOpensTheCalendarInTestMode) {
    ASSERT_NO_FATAL_FAILURE(EnterMap());
    const int count = Record().dailyReward.CollectedCount;
    auto open = [this] {
        ASSERT_EQ(
            Play("frames 60\nhold Menu/Viewport/Content/Calendar 0.8\nframes 30\nexpect \"Not Collected Today\"\n"), 0)
            << out_.str();
    };
    const int dialogs = OpenDialogs();
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(Play("tap Mods/Buttons/5\nframes 60\n"), 0) << out_.str();
    EXPECT_EQ(Record().dailyReward.CollectedCount, count + 5);
    EXPECT_EQ(OpenDialogs(), dialogs) << "a calendar item left the menu open";
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(Play("tap \"Not Collected Today\"\nframes 60\n"), 0) << out_.str();
    const auto now = static_cast<double>(Root().GetInstance<kestrel::network::IServerTime>()->CurrentMillis());
    EXPECT_NEAR(static_cast<double>(Record().dailyReward.Collected), now - 24.0 * 3600 * 1000, 5000.0);
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(Play("tap \"Test Mode\"\nframes 120\nexpect \"Day 7\"\n"), 0) << out_.str();
}

}  // namespace
}  // namespace Harrowdel
