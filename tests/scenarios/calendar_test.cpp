// The reward calendar in the real game against the stand-in server: a returning player past the calendar's level
// opens it from the menu strip, takes today's slot into the gold bar once, and finds it taken after a restart, so
// that a second tap pays nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "framework/backend/identity/server_time.h"
#include "framework/engine/particle_helpers.h"
#include "game/app/app_resume_controller.h"
#include "game/localization/lang.h"
#include "game/meta/dice/info/shard_meter.h"
#include "game/meta/hud/energy_bar.h"
#include "game/meta/map/map_view.h"
#include "game/player/player.h"
#include "game/shop/boosters/booster_dialogs.h"
#include "game/timed/calendar/calendar_dialog.h"
#include "platform/ui/ui_text.h"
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
    AllowCalendar();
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

// Past the calendar's level a reward that waits opens the calendar while the map starts, before the map takes taps,
// with the booster offered over it; once today's slot is taken the next start opens nothing.
TEST_F(CalendarRoad, AWaitingRewardOpensTheCalendarAsTheMapStarts) {
    WaitForLogin();
    ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
    SettleOnMap();
    CountThroughTutorials();
    AllowCalendar();
    Record().progression.SetProgress(ProgressionMode::Normal, 12);
    Record().resources.SetGold(500);
    Save();
    keepStartupCalendar_ = true;
    Root().GetInstance<IAppResumeController>()->ForceRestart();
    // A player never offered the booster is offered it over the calendar first.
    ASSERT_TRUE(Until([this] { return static_cast<bool>(Open<BoosterDialog>()); }, 3000)) << out_.str();
    Shot("calendar_at_start_booster");
    EXPECT_NE(Record().boosterLastPopupTime.ticks, 0);
    Open<BoosterDialog>()->Close("Close");
    ASSERT_TRUE(Until([this] { return !Open<BoosterDialog>() && Open<CalendarDialog>(); }, 600)) << out_.str();
    ASSERT_EQ(Play("wait Day1\nframes 30\n"), 0) << out_.str();
    ASSERT_TRUE(Map());
    EXPECT_FALSE(Map()->CanOpenLevel()) << "the map took taps under the calendar";
    Shot("calendar_at_start");
    ASSERT_EQ(Play("tap Day1\nframes 150\n"), 0) << out_.str();
    EXPECT_EQ(Record().resources.Gold(), 600);
    if (auto calendar = Open<CalendarDialog>()) calendar->Close("Close");
    ASSERT_TRUE(Until([this] { return Map() && Map()->CanOpenLevel(); }, 3000)) << out_.str();
    Restart();
    EXPECT_FALSE(Open<CalendarDialog>()) << "a taken slot opened the calendar again";
    EXPECT_EQ(Record().resources.Gold(), 600);
}

// The week's second day pays energy and its fifth shards: the energy flies into its bar, counting it up, and the
// shards fill their die's bar before the next reward's time is shown.
TEST_F(CalendarRoad, EnergyFliesIntoItsBarAndShardsFillTheirDiesBar) {
    WaitForLogin();
    ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
    SettleOnMap();
    CountThroughTutorials();
    Record().progression.SetProgress(ProgressionMode::Normal, 12);
    const std::string open =
        "wait Calendar\nframes 30\nswipe Menu right\nswipe Menu right\nframes 60\ntap Calendar\nwait Day1\nframes 30\n";
    for (const int day : {2, 5}) {
        SCOPED_TRACE("day " + std::to_string(day));
        auto serverTime = Root().TryGetInstance<kestrel::network::IServerTime>();
        ASSERT_TRUE(serverTime);
        // Yesterday's slot taken, today's waiting.
        Record().dailyReward.CollectedCount = day - 1;
        Record().dailyReward.Collected = serverTime->CurrentMillis() - 24LL * 3600 * 1000;
        Record().energy = 5;
        Save();
        Restart();
        ASSERT_EQ(Play(open), 0) << out_.str();
        plat::Ref<CalendarDialog> dialog = Open<CalendarDialog>();
        ASSERT_TRUE(dialog && dialog->shardMeter);
        auto* bar = dynamic_cast<EnergyContainer*>(SceneService<IEnergyContainer>().Get());
        ASSERT_TRUE(bar);
        ASSERT_EQ(Play("tap Day" + std::to_string(day) + "\n"), 0) << out_.str();
        bool energyFlew = false;
        std::string dieShown;
        Until(
            [&] {
                energyFlew = energyFlew || (bar->energyParticles && bar->energyParticles->particleStream &&
                                            bar->energyParticles->particleStream->IsActive());
                if (dialog->shardMeter->GameObject().ActiveInHierarchy() && dieShown.empty()) {
                    dieShown = dialog->shardMeter->DiceName();
                    Shot("calendar_shards");
                }
                return Record().dailyReward.CollectedCount == day && dialog->nextReward &&
                       !dialog->nextReward->Content().empty();
            },
            900);
        ASSERT_EQ(Record().dailyReward.CollectedCount, day);
        if (day == 2) {
            EXPECT_GT(Record().energy, 5);
            EXPECT_TRUE(energyFlew) << "the energy flew from the slot into its bar";
        } else {
            EXPECT_FALSE(dieShown.empty()) << "the die's bar showed the shards";
        }
        dialog->Close("Close");
        Frames(30);
    }
}

}  // namespace
