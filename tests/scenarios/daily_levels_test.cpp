// The daily levels through the real game: a returning player wins the first slot of the day at 10:00 UTC from the
// events hub, which opens again counting down the two-hour rest; past noon the second slot is open on the same
// level, and at midnight the next weekday's ladder applies.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "framework/backend/identity/server_time.h"
#include "game/level/core/hideable_resource.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/dialogs/level_end_dialogs.h"
#include "game/timed/hub/events_hub.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/scenario_game.h"
#include "tests/scenarios/side_activity_log.h"

namespace Harrowdel {
namespace {

class DailyLevels : public ScenarioGame {
  protected:
    DailyLevels() : ScenarioGame("daily-levels") {}

    plat::DateTime Now() { return Root().GetInstance<kestrel::network::IServerTime>()->CurrentTime(); }
    // Moves the clock on to the next time of day hour:minute (UTC).
    void ClockTo(int hour, int minute) {
        const std::int64_t day = plat::DateTime::TicksPerDay;
        const std::int64_t target =
            (static_cast<std::int64_t>(hour) * 3600 + minute * 60) * plat::DateTime::TicksPerSecond;
        std::int64_t into = Now().ticks % day;
        std::int64_t ahead = (target - into + day) % day;
        ASSERT_EQ(Play(fmt::format("clock {}\nframes 90\n", ahead / plat::DateTime::TicksPerSecond)), 0) << out_.str();
    }
    plat::Ref<DailyLevelDialogMediator> Hub() {
        plat::Ref<DailyLevelDialog> dialog = Open<DailyLevelDialog>();
        return dialog ? dialog->GameObject().GetComponent<DailyLevelDialogMediator>() : nullptr;
    }
    plat::Ref<IDailyLevelService> Service() { return SceneService<IDailyLevelService>(); }
    std::string RowName(DayOfWeek day) { return std::string("Day") + DayName(day); }
    std::string TimerTitle(DayOfWeek day) {
        for (const auto& row : Hub()->Rows())
            if (row->Day == day && row->timerTitle) return row->timerTitle->Content();
        return "(no row)";
    }
    DayOfWeek Today() { return kestrel::util::WeekDay(Now()); }
};

TEST_F(DailyLevels, AWonSlotRestsThenTheNextOpensOnTheSameLevelAndMidnightBringsTheNextDay) {
    WaitForLogin();
    ASSERT_EQ(Play(FirstWinScript("en")), 0) << out_.str();
    ASSERT_NO_FATAL_FAILURE(SettleOnMap());
    CountThroughTutorials();
    Record().progression.SetProgress(ProgressionMode::Normal, 12);
    Save();
    Restart();
    ASSERT_NO_FATAL_FAILURE(ClockTo(10, 0));
    // The clock may have passed midnight: the day's calendar reward is taken too, so that the map's start-up after
    // the level opens no calendar over the hub.
    ASSERT_NO_FATAL_FAILURE(TakeTodaysCalendarReward());
    const DayOfWeek day = Today();
    const std::string row = RowName(day);
    ASSERT_EQ(Play("tap Viewport/Content/Events\nwait " + row + "/Play\nframes 30\n"), 0) << out_.str();
    ASSERT_TRUE(Hub());
    EXPECT_EQ(TimerTitle(day), "Ends in");
    auto started = plat::New<SideActivityLog>();
    started->Listen(*Root().GetInstance<kestrel::analytics::IAnalytics>());
    ASSERT_EQ(Play("tap " + row +
                   "/Play\nframes 30\ntap Slot1\nwait Play\nframes 30\ntap Play\ndismiss Yes\n"
                   "wait Hud/HealthBar\n"),
              0)
        << out_.str();
    ASSERT_EQ(started->sent.size(), 1u) << "the start names the day's level";
    EXPECT_EQ(started->sent[0].playmode, "DailyEvent");
    EXPECT_EQ(started->sent[0].progressType, DayName(day));
    EXPECT_EQ(started->sent[0].progress, 0);
    auto roller = plat::Cast<ISwipeRollerWithAutoPlay>(SceneService<ISwipeRoller>());
    ASSERT_TRUE(roller);
    roller->SetAutoPlayEnabled(true);
    // The win's treasure, when the level dropped one; then the slot's reward waits in the bonus chest, paid into the
    // record already, and its counter catches up once the chest is opened.
    ASSERT_EQ(Play("wait LevelWinDialog\nframes 200\ndismiss Rows/Row1/Treasure1\nframes 400\nwait BonusChest/Claim\n"
                   "frames 30\n"),
              0)
        << out_.str();
    Shot("daily_bonus_chest");
    auto win = Open<LevelWinDialog>();
    ASSERT_TRUE(win);
    auto daily = win->GameObject().GetComponent<DailyLevelWinDialogMediator>();
    ASSERT_TRUE(daily) << "the daily level's win has its own mediator";
    ASSERT_TRUE(win->resourceBonusChest && win->resourceBonusChest->claimButton->Interactable());
    EXPECT_FALSE(daily->Claimed());
    const DailyLevelReward kind = DailyLevelWinDialogMediator::RewardKind(*daily->DailyLevelParams);
    if (kind == DailyLevelReward::Shards) {
        // Sunday's first slot pays shards of the day's die (where 10:00 lands when the test runs on a Saturday
        // afternoon): the chest shows them and its claim is taken once.
        ASSERT_GT(daily->Amount(), 0);
        ASSERT_EQ(Play("tap BonusChest/Claim\nframes 5\ntap BonusChest/Claim\nframes 150\n"), 0) << out_.str();
        EXPECT_TRUE(daily->Claimed());
    } else {
        const bool paysGold = kind == DailyLevelReward::Gold;
        plat::Ref<IHideableSingleResource> counter =
            HideableResources::Find(paysGold ? ResourceType::Gold : ResourceType::Diamond);
        ASSERT_TRUE(counter);
        auto wallet = [&] { return paysGold ? Record().resources.Gold() : Record().resources.Diamonds(); };
        const int paid = wallet();
        ASSERT_GT(daily->Amount(), 0);
        EXPECT_EQ(counter->Amount() + daily->Amount(), paid) << "the counter waits for the chest";
        ASSERT_EQ(Play("tap BonusChest/Claim\nframes 5\ntap BonusChest/Claim\nframes 150\n"), 0) << out_.str();
        EXPECT_TRUE(daily->Claimed());
        EXPECT_EQ(counter->Amount(), paid) << "the chest's reward landed once";
        EXPECT_EQ(wallet(), paid) << "opening the chest pays nothing more";
    }
    // A level-up, when the experience brings one.
    ASSERT_EQ(
        Play("dismiss Claim " + row + "\nframes 300\ndismiss TapToContinue " + row + "\nwait " + row + "\nframes 60\n"),
        0)
        << out_.str();
    Shot("daily_rest");
    ASSERT_TRUE(Hub()) << "the hub opens again after the level";
    EXPECT_EQ(TimerTitle(day), "Available in");
    EXPECT_EQ(Record().dailyLevel.GetLevel(static_cast<int>(day)).Progress(), 1);
    const int level = Record().dailyLevel.GetLevel(static_cast<int>(day)).Level();
    ASSERT_GE(level, 1);

    // Past noon the rest is over: the hub, opened again, counts to midnight and the second slot is open, on the
    // day's level. (The clock jumps as a stalled device's would; the open rows' countdowns run on frame time.)
    ASSERT_NO_FATAL_FAILURE(ClockTo(12, 1));
    ASSERT_EQ(Play("key escape\nframes 60\ntap Viewport/Content/Events\nwait " + row + "/Play\nframes 30\n"), 0)
        << out_.str();
    EXPECT_EQ(TimerTitle(day), "Ends in");
    ASSERT_EQ(Play("tap " + row + "/Play\nframes 30\n"), 0) << out_.str();
    const auto& slots = Hub()->Slots();
    ASSERT_GE(slots.size(), 3u);
    EXPECT_TRUE(slots[1]->playButton->Interactable());
    EXPECT_FALSE(slots[2]->playButton->Interactable());
    EXPECT_EQ(Service()->GetLevel()->SagaMapNumber(), level) << "the day's level is the one it started";

    // At midnight the next weekday's row leads, with its own ladder.
    ASSERT_NO_FATAL_FAILURE(ClockTo(0, 0));
    ASSERT_EQ(Play("tap Content/Back\nframes 30\nkey escape\nframes 60\ntap Viewport/Content/Events\nwait " +
                   RowName(GetNext(day)) + "/Play\nframes 30\n"),
              0)
        << out_.str();
    Shot("daily_next_day");
    EXPECT_EQ(Hub()->Current(), DailyLevelDialogPage::Events);
    // The first day row, below the week's event.
    plat::Ref<DailyLevelEntry> firstDay;
    for (const auto& entry : Hub()->Rows())
        if (!firstDay && entry->Type == DailyLevelEventsType::Daily) firstDay = entry;
    ASSERT_TRUE(firstDay);
    EXPECT_EQ(firstDay->Day, GetNext(day));
    EXPECT_EQ(Service()->GetAttempt().Progress(),
              Record().dailyLevel.GetLevel(static_cast<int>(GetNext(day))).Progress());
    EXPECT_EQ(Service()->GetProgress(*Service()->DailyLevelFeature()->GetLevel(day)), 1) << "the week's climb stays";
}

}  // namespace
}  // namespace Harrowdel
