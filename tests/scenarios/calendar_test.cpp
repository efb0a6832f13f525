// The reward calendar in the real game against the stand-in server: a returning player past the calendar's level
// opens it from the menu strip, takes today's slot into the gold bar once, and finds it taken after a restart, so
// that a second tap pays nothing.
#include <gtest/gtest.h>

#include "game/player/player.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;

class CalendarRoad : public ScenarioGame {
  protected:
    CalendarRoad() : ScenarioGame("calendar", "en") {}
};

TEST_F(CalendarRoad, TodaysSlotPaysItsGoldOnceAcrossARestart) {
    WaitForLogin();
    ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
    SettleOnMap();
    CountThroughTutorials();
    Record().progression.SetProgress(ProgressionMode::Normal, 12);
    Record().resources.SetGold(500);
    Save();
    Restart();
    const std::string open =
        "wait Calendar\nframes 30\nswipe Menu right\nswipe Menu right\nframes 60\ntap Calendar\n"
        "wait Day1\nframes 30\n";
    ASSERT_EQ(Play(open + "tap Day1\nframes 150\n"), 0) << out_.str();
    EXPECT_EQ(Record().resources.Gold(), 600);
    EXPECT_EQ(Record().dailyReward.CollectedCount, 1);
    Restart();
    ASSERT_EQ(Play(open + "tap Day1\nframes 60\n"), 0) << out_.str();
    EXPECT_EQ(Record().resources.Gold(), 600) << "a slot taken today pays nothing again";
    EXPECT_EQ(Record().dailyReward.CollectedCount, 1);
}

}  // namespace
