// The events through the real game: a special event inside its dates leads the hub with its countdown, plays its
// level with the event's team at the event's dice level and counts its progression and quests; one that ends while
// the hub is open leaves it, and one that ends during its level lets the level end and the hub reopen cleanly.
// The weekly event's row stands above the days and next week's below them.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "framework/backend/identity/server_time.h"
#include "game/app/meta/meta_ui.h"
#include "game/level/core/swipe_roller.h"
#include "game/quests/quest_service.h"
#include "game/timed/events/recurring_event_service.h"
#include "game/timed/events/special_event_service.h"
#include "game/timed/hub/events_hub.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/scenario_game.h"
#include "tests/scenarios/side_activity_log.h"

namespace Harrowdel {
namespace {

// Drives the events hub and the menu's events entry by scripted taps and checks them against the
// event services, the saved record, the quests and the analytics. Each test begins with Returning,
// which ends in a restart. RunFirstEventFor writes new dates into the running game's own event
// objects, so it comes after that restart, and before the hub is opened in the tests that look for
// the event there. Levels are then won by the automatic roller, and the hub is looked up again
// afterwards.
constexpr std::int64_t kSecond = plat::DateTime::TicksPerSecond;

class SpecialEvents : public ScenarioGame {
  protected:
    SpecialEvents() : ScenarioGame("special-events") {}

    // Taken from the game's server time rather than the machine's clock, so the dates a test sets
    // are measured from the time the game itself is given.
    plat::DateTime Now() { return Root().GetInstance<kestrel::network::IServerTime>()->CurrentTime(); }
    // Finds the open dialog anew on every call and gives null when there is none. After a level or
    // a rebuild this reaches the dialog now open, so tests call it again instead of keeping its
    // result.
    plat::Ref<DailyLevelDialogMediator> Hub() {
        plat::Ref<DailyLevelDialog> dialog = Open<DailyLevelDialog>();
        return dialog ? dialog->GameObject().GetComponent<DailyLevelDialogMediator>() : nullptr;
    }
    // The first special event of the content, moved to have begun yesterday and to end `left` seconds from now.
    plat::Ref<SpecialEventFeature> RunFirstEventFor(std::int64_t left) {
        auto all = Root().GetInstance<plat::Promise<std::vector<plat::Ref<ISpecialEventFeature>>>>();
        // A fatal assertion cannot stand in a function that returns a value, so these two checks
        // only record a failure and the code runs on.
        EXPECT_TRUE(all->IsResolved());
        const auto& events = std::get<0>(all->Result());
        EXPECT_EQ(events.size(), 5u) << "the five special events of the year";
        auto event = plat::Cast<SpecialEventFeature>(events.front());
        const plat::DateTime start = kestrel::util::DateOf(Now());
        event->startTime = kestrel::util::DateVar(start.ticks - plat::DateTime::TicksPerDay);
        // The duration counts from yesterday's midnight: the part of today already gone, one whole
        // day, and the time left. At 10:00 with 20 seconds left it is 10 h + 24 h + 20 s, which
        // ends today at 10:00:20.
        event->duration =
            kestrel::util::TimeSpanVar(Now().ticks - start.ticks + plat::DateTime::TicksPerDay + left * kSecond);
        // Every other event waits far in the future, so that none comes next in the test.
        for (std::size_t i = 1; i < events.size(); ++i)
            plat::Cast<SpecialEventFeature>(events[i])->startTime =
                kestrel::util::DateVar(start.ticks + 400 * plat::DateTime::TicksPerDay);
        // As the meta start would have found it: the event's quests join the list.
        Root().GetInstance<IQuestService>()->Refresh();
        return event;
    }
    // Gives the kinds of the visible rows from top to bottom. Rows that are switched off remain in
    // the hub's list and are skipped here. The hub must already be open, since its mediator is
    // used without a check.
    std::vector<DailyLevelEventsType> RowTypes() {
        std::vector<DailyLevelEventsType> types;
        for (const auto& row : Hub()->Rows())
            if (row->GameObject().ActiveSelf()) types.push_back(row->Type);
        return types;
    }
    // Goes from the map to the hub. A fatal failure in here leaves only this function, so callers
    // wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void OpenHub() {
        ASSERT_EQ(Play("swipe Viewport left\nframes 30\ntap Viewport/Content/Events\nwait Events\nframes 60\n"), 0)
            << out_.str();
        ASSERT_TRUE(Hub());
    }
    // Makes the save of a player who has been here before: a first win is played, the tutorials
    // are counted as done and the normal progression is set directly instead of being played level
    // by level.
    void Returning() {
        WaitForLogin();
        ASSERT_EQ(Play(FirstWinScript("en")), 0) << out_.str();
        ASSERT_NO_FATAL_FAILURE(SettleOnMap());
        CountThroughTutorials();
        Record().progression.SetProgress(ProgressionMode::Normal, 12);
        // The progress was changed on the record in memory, so it is saved before the restart that
        // begins the session under test.
        Save();
        Restart();
    }
};

using Type = DailyLevelEventsType;

// The event gets three hours, far more than the level takes, so it cannot run out between the hub,
// the win and the return.
TEST_F(SpecialEvents, ARunningEventLeadsTheHubPlaysWithItsTeamAndCountsItsWinAndQuest) {
    ASSERT_NO_FATAL_FAILURE(Returning());
    plat::Ref<SpecialEventFeature> event = RunFirstEventFor(3 * 3600);
    ASSERT_NO_FATAL_FAILURE(OpenHub());
    const std::vector<Type> types = RowTypes();
    // Four rows are the least that leave something between the two events at the top and next
    // week's at the bottom.
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(types.front(), Type::Special);
    EXPECT_EQ(types[1], Type::Recurring);
    EXPECT_EQ(types.back(), Type::Recurring) << "next week's event closes the list";
    const plat::Ref<DailyLevelEntry> row = Hub()->Rows().front();
    EXPECT_EQ(row->timerTitle->Content(), "Ends in");
    // The text changes as time runs, so it is only checked for being there.
    EXPECT_FALSE(row->timeLeft->Content().empty()) << "the event counts down to its end";
    Shot("special_event_hub");

    // Rows are tapped by object name, so the name is read from the leading row itself and the
    // script presses the very row checked above.
    const std::string rowName = row->GameObject().Name();
    // Listening starts with the hub open and the level not yet launched, so the single entry
    // expected below belongs to this start.
    auto started = plat::New<SideActivityLog>();
    started->Listen(*Root().GetInstance<kestrel::analytics::IAnalytics>());
    ASSERT_EQ(Play("tap " + rowName +
                   "/Play\nframes 30\ntap Slot1\nwait Play\nframes 30\ntap Play\ndismiss Yes\n"
                   "wait Hud/HealthBar\nframes 30\n"),
              0)
        << out_.str();
    ASSERT_EQ(started->sent.size(), 1u) << "the start names the event";
    EXPECT_EQ(started->sent[0].playmode, "SpecialEvent");
    EXPECT_EQ(started->sent[0].progressType, event->ShortId());
    EXPECT_EQ(started->sent[0].progress, 0);
    Shot("special_event_level");
    const auto& selected = SceneService<IMetaRecorder>()->SelectedLevel();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->type, LevelType::SpecialEvent);
    // The roller belongs to the level's scene, so it is fetched only once the level's HUD is up.
    // From here it rolls by itself until the win dialog that the next script waits for.
    auto roller = plat::Cast<ISwipeRollerWithAutoPlay>(SceneService<ISwipeRoller>());
    ASSERT_TRUE(roller);
    roller->SetAutoPlayEnabled(true);
    ASSERT_EQ(Play("wait LevelWinDialog\nframes 200\ndismiss Rows/Row1/Treasure1\nframes 400\n"
                   "dismiss TapToContinue Claim\nframes 200\ndismiss Claim Events\nframes 300\n"
                   "dismiss TapToContinue Events\nwait Events\nframes 60\n"),
              0)
        << out_.str();
    EXPECT_EQ(Record().progression.EventProgression[event->ShortId()], 1) << "the first difficulty is won";
    auto quests = Root().GetInstance<IQuestService>();
    EXPECT_EQ(quests->GetProgress(event->ShortId() + "_play"), 1) << "the play is counted";
    EXPECT_EQ(quests->GetProgress(event->ShortId() + "_progress"), 1);
    ASSERT_TRUE(Hub()) << "the hub opens again after the level";
    EXPECT_EQ(Hub()->Current(), DailyLevelDialogPage::EventLevels);
    ASSERT_GE(Hub()->Slots().size(), 2u);
    // Slots are counted from zero: with one difficulty won, the slot at index 1 is the next to
    // play.
    EXPECT_TRUE(Hub()->Slots()[1]->playButton->Interactable()) << "the next difficulty opens";
}

TEST_F(SpecialEvents, AnEventEndingWhileTheHubIsOpenLeavesTheListAndItsQuests) {
    ASSERT_NO_FATAL_FAILURE(Returning());
    // Twenty seconds leave time to open the hub and the event's levels page. The 1800 frames run
    // below make 30 seconds at 60 a second, which outlasts them.
    plat::Ref<SpecialEventFeature> event = RunFirstEventFor(20);
    ASSERT_NO_FATAL_FAILURE(OpenHub());
    ASSERT_EQ(RowTypes().front(), Type::Special);
    ASSERT_EQ(Play("tap " + Hub()->Rows().front()->GameObject().Name() + "/Play\nframes 30\n"), 0) << out_.str();
    EXPECT_EQ(Hub()->Current(), DailyLevelDialogPage::EventLevels);
    // The row's countdown runs out, and a second later the list is rebuilt without it.
    Frames(30 * 60);
    ASSERT_TRUE(Hub());
    // The levels page belonged to the event that ended, so the hub has to fall back to the list of
    // events by itself.
    EXPECT_EQ(Hub()->Current(), DailyLevelDialogPage::Events);
    ASSERT_FALSE(RowTypes().empty());
    EXPECT_EQ(RowTypes().front(), Type::Recurring);
    auto quests = Root().GetInstance<IQuestService>();
    EXPECT_FALSE(quests->GetQuest(event->ShortId() + "_play", false)) << "its quests leave the list";
    ASSERT_EQ(Play("key escape\nframes 60\n"), 0) << out_.str();
}

// The level is entered within the event's 12 seconds, and the script then moves the clock on by
// 30. The end is thus passed during the level however quickly it was reached.
TEST_F(SpecialEvents, AnEventEndingDuringItsLevelLetsTheLevelEndAndTheHubReopenWithoutIt) {
    ASSERT_NO_FATAL_FAILURE(Returning());
    plat::Ref<SpecialEventFeature> event = RunFirstEventFor(12);
    ASSERT_NO_FATAL_FAILURE(OpenHub());
    ASSERT_EQ(Play("tap " + Hub()->Rows().front()->GameObject().Name() +
                   "/Play\nframes 30\ntap Slot1\nwait Play\nframes 30\ntap Play\ndismiss Yes\nwait Hud/HealthBar\n"
                   "frames 30\nclock 30\n"),
              0)
        << out_.str();
    auto roller = plat::Cast<ISwipeRollerWithAutoPlay>(SceneService<ISwipeRoller>());
    ASSERT_TRUE(roller);
    roller->SetAutoPlayEnabled(true);
    ASSERT_EQ(Play("wait LevelWinDialog\nframes 200\ndismiss Rows/Row1/Treasure1\nframes 400\n"
                   "dismiss TapToContinue Claim\nframes 200\ndismiss Claim Events\nframes 300\n"
                   "dismiss TapToContinue Events\nwait Events\nframes 60\n"),
              0)
        << out_.str();
    // The win comes after the end date, yet it is counted under the same event id.
    EXPECT_EQ(Record().progression.EventProgression[event->ShortId()], 1) << "the level played is still counted";
    ASSERT_TRUE(Hub());
    // Every visible row is checked, not just the first, so the ended event would be noticed
    // anywhere in the list.
    for (Type type : RowTypes()) EXPECT_NE(type, Type::Special) << "the ended event has left the hub";
    EXPECT_TRUE(Hub()->Slots().empty()) << "no row of its kind is left to open";
}

// Looks at the same menu entry before, during and after a special event. The first part comes
// before RunFirstEventFor and needs the content to have no special event running at the server's
// date.
TEST_F(SpecialEvents, TheMenusEventsEntryMarksTodayAndShowsTheDaysTheWeeksAndARunningEventsBanners) {
    ASSERT_NO_FATAL_FAILURE(Returning());
    ASSERT_EQ(Play("swipe Viewport left\nframes 60\n"), 0) << out_.str();
    plat::Ref<EventsMenuUI> entry = Scenes().FindFirst<EventsMenuUI>();
    ASSERT_TRUE(entry);
    const auto today = static_cast<std::size_t>(kestrel::util::WeekDay(Now()));
    ASSERT_EQ(entry->daySlots.size(), 7u);
    for (std::size_t day = 0; day < 7; ++day) {
        // Monday first: the record's order, not the week's count from Sunday.
        const std::size_t slot = (day + 6) % 7;
        // Sunday is day 0 and falls in slot (0 + 6) % 7 = 6, the last; Monday is day 1 and falls
        // in slot 0. All seven are checked, so a second marked day fails too.
        EXPECT_EQ(entry->daySlots[slot]->GameObject().ActiveSelf(), day == today) << "day " << day;
    }
    ASSERT_EQ(entry->BannerCount(), 2) << "the day's level and the week's event";
    const plat::Ref<EventsShowcaseBanner> daily = entry->Banners().front();
    EXPECT_EQ(daily->timerTitle->Content(), "Ends in");
    EXPECT_FALSE(daily->remainingTime->Content().empty()) << "the banner counts down";
    Shot("events_entry");
    plat::Ref<MetaUICanvas> canvas = Scenes().FindFirst<MetaUICanvas>();
    ASSERT_TRUE(canvas);
    EXPECT_FALSE(canvas->MainMenuParticles()) << "no event runs: the menu is clear";

    // Three hours are 10800 seconds, so the clock step of 10860 further down lands one minute past
    // the end.
    plat::Ref<SpecialEventFeature> event = RunFirstEventFor(3 * 3600);
    auto mediator = entry->GameObject().GetComponent<EventsMenuUIMediator>();
    ASSERT_TRUE(mediator);
    // The dates were changed while the menu was already showing, so the entry is told to read the
    // events again before its banners are counted.
    mediator->Refresh();
    Frames(60);
    ASSERT_EQ(entry->BannerCount(), 3) << "the running special event joins them";
    EXPECT_FALSE(entry->Banners().back()->remainingTime->Content().empty());
    plat::Ref<plat::GameObject> particles = canvas->MainMenuParticles();
    ASSERT_TRUE(particles) << "the running event plays its particles over the menu";
    EXPECT_TRUE(particles->Name().starts_with("MenuParticles")) << particles->Name();
    Shot("events_entry_particles");
    // Once the event is over, the next refresh clears them.
    ASSERT_EQ(Play("clock 10860\nframes 60\n"), 0) << out_.str();
    mediator->Refresh();
    Frames(10);
    EXPECT_FALSE(canvas->MainMenuParticles());
}

TEST_F(SpecialEvents, TheWeeksEventCountsItsDifficultiesAndStartsAgainNextWeek) {
    ASSERT_NO_FATAL_FAILURE(Returning());
    ASSERT_NO_FATAL_FAILURE(OpenHub());
    auto service = Root().GetInstance<IRecurringEventService>();
    const std::string week = service->CurrentEventId();
    ASSERT_FALSE(week.empty());
    plat::Ref<DailyLevelEntry> row;
    // This week's and next week's rows are both of the recurring kind. Only the one that can be
    // played now has an active button, and that tells them apart.
    for (const auto& candidate : Hub()->Rows())
        if (candidate->Type == Type::Recurring && candidate->playButton->Interactable()) row = candidate;
    ASSERT_TRUE(row);
    // Read before the level starts, because the start event reports the progression as it stood
    // then and not after the win.
    const int progression = service->Progression();
    auto started = plat::New<SideActivityLog>();
    started->Listen(*Root().GetInstance<kestrel::analytics::IAnalytics>());
    ASSERT_EQ(Play("tap " + row->GameObject().Name() +
                   "/Play\nframes 30\ntap Slot1\nwait Play\nframes 30\ntap Play\ndismiss Yes\nwait Hud/HealthBar\n"
                   "frames 30\n"),
              0)
        << out_.str();
    ASSERT_EQ(started->sent.size(), 1u) << "the start names the week's event";
    EXPECT_EQ(started->sent[0].playmode, "RecurringEvent");
    EXPECT_EQ(started->sent[0].progressType, week);
    EXPECT_EQ(started->sent[0].progress, progression);
    auto roller = plat::Cast<ISwipeRollerWithAutoPlay>(SceneService<ISwipeRoller>());
    ASSERT_TRUE(roller);
    roller->SetAutoPlayEnabled(true);
    ASSERT_EQ(Play("wait LevelWinDialog\nframes 200\ndismiss Rows/Row1/Treasure1\nframes 400\n"
                   "dismiss TapToContinue Claim\nframes 200\ndismiss Claim Events\nframes 300\n"
                   "dismiss TapToContinue Events\nwait Events\nframes 60\n"),
              0)
        << out_.str();
    EXPECT_EQ(service->Progression(), 1);
    EXPECT_EQ(Root().GetInstance<IQuestService>()->GetProgress(week), 1) << "the week's quest counts the difficulty";
    // 604800 seconds are seven days of 86400, so the clock lands on the same weekday and hour one
    // week on, whichever day the test runs.
    ASSERT_EQ(Play("key escape\nframes 60\nclock 604800\nframes 60\n"), 0) << out_.str();
    EXPECT_NE(service->CurrentEventId(), week) << "next week brings the next event";
    // The same service answered 1 before the clock moved, so the count follows the current event
    // and does not carry over to the next.
    EXPECT_EQ(service->Progression(), 0) << "and starts it from nothing";
}

}  // namespace
}  // namespace Harrowdel
