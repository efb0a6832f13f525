// The special and weekly events on a standing server clock: which special event runs or comes next around its
// dates and the daily levels' unlock, an event that ends while the game runs, the weekly rotation's choice of event
// and its progression across periods, and the event levels' ends.
#include <gtest/gtest.h>

#include "framework/util/countdown.h"
#include "game/data/meta_settings.h"
#include "game/timed/events/recurring_event_service.h"
#include "game/timed/events/special_event_service.h"
#include "tests/game/data/episode_fixture.h"
#include "tests/game/fixed_server_time.h"

namespace Harrowdel::testing {
namespace {

using plat::DateTime;

constexpr std::int64_t kDay = DateTime::TicksPerDay;

// All dates of the tests lie in 2027 and fall on the full hour, midnight unless an hour is given.
DateTime At(int month, int day, int hour = 0) {
    return DateTime::FromCivil(2027, month, day, hour, 0);
}

// Makes a record from an id, a start and a length in days. The start keeps its time of day as
// given, so a test can check what the service makes of it.
plat::Ref<SpecialEventFeature> Event(const std::string& id, DateTime start, int days) {
    auto event = plat::New<SpecialEventFeature>();
    event->shortId = id;
    event->info.key = "event_" + id;
    event->startTime = kestrel::util::DateVar(start.ticks);
    event->duration = kestrel::util::TimeSpanVar(days * kDay);
    return event;
}

// Builds a new service for each list of records a test asks for, while clock, countdowns, player
// and settings are shared within the test.
class SpecialEvents : public ::testing::Test {
  protected:
    SpecialEvents() {
        // The daily levels unlock at progress 8 and the player stands exactly there, so events can
        // run by default. One step less, 7, locks them.
        settings->dailyLevelLevel = ProgressRequirement{8, ProgressionMode::Normal};
        synced->Data()->progression.SetProgress(ProgressionMode::Normal, 8);
    }
    // The service over these records, all its promises resolved.
    plat::Ref<SpecialEventService> Service(std::vector<plat::Ref<SpecialEventFeature>> records) {
        // The service is made before its four inputs resolve, as it has to wait for each of them.
        auto time = plat::MakePromise<plat::Ref<kestrel::network::IServerTime>>();
        auto events = plat::MakePromise<std::vector<plat::Ref<ISpecialEventFeature>>>();
        auto player = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
        auto meta = plat::MakePromise<plat::Ref<IMetaSettings>>();
        auto service = plat::New<SpecialEventService>(countdowns, time, events, player, meta);
        time->Resolve(plat::Ref<kestrel::network::IServerTime>(clock));
        // The copy changes the element type to the interface but keeps the order, which decides
        // between two events that run at the same time.
        events->Resolve(std::vector<plat::Ref<ISpecialEventFeature>>(records.begin(), records.end()));
        player->Resolve(plat::Ref<kestrel::sync::ISyncable<Player>>(synced));
        meta->Resolve(plat::Ref<IMetaSettings>(settings));
        EXPECT_TRUE(service->Ready()->IsResolved());
        return service;
    }
    std::string Active(SpecialEventService& service) {
        plat::Ref<ISpecialEventFeature> event = service.ActiveEvent();
        // A missing event becomes a plain word, so the tables can compare strings and no test uses
        // a null reference.
        return event ? event->ShortId() : "none";
    }
    std::string Next(SpecialEventService& service) {
        plat::Ref<ISpecialEventFeature> event = service.NextEvent();
        return event ? event->ShortId() : "none";
    }

    plat::Ref<FixedServerTime> clock = plat::New<FixedServerTime>(At(1, 1));
    plat::Ref<kestrel::util::CountdownService> countdowns = plat::New<kestrel::util::CountdownService>();
    plat::Ref<kestrel::sync::Syncable<Player>> synced = plat::New<kestrel::sync::Syncable<Player>>();
    plat::Ref<MetaSettingsFeature> settings = plat::New<MetaSettingsFeature>();
};

TEST_F(SpecialEvents, TheWindowIsHalfOpenFromMidnightOfItsFirstDayAndWaitsForTheDailyLevels) {
    // Stored with a time of day: the event still starts at midnight.
    auto valentine = Event("valentine", At(2, 8, 15), 14);
    // Fourteen days from midnight of 8 February end at midnight of 22 February. The rows take the
    // hour before the start, the start, the last hour and the end. A locked player still sees the
    // event announced on 1 February, but from the first day it is neither active nor next.
    struct Case {
        DateTime now;
        int progress;
        const char* active;
        const char* next;
    } cases[] = {
        {At(2, 7, 23), 8, "none", "valentine"}, {At(2, 8, 0), 8, "valentine", "none"},
        {At(2, 8, 0), 7, "none", "none"},  // below the unlock it neither runs nor is still to come
        {At(2, 1, 0), 7, "none", "valentine"},  {At(2, 21, 23), 8, "valentine", "none"},
        {At(2, 22, 0), 8, "none", "none"},  // the end itself is outside
    };
    for (const Case& c : cases) {
        clock->now = c.now;
        synced->Data()->progression.SetProgress(ProgressionMode::Normal, c.progress);
        // A new service for every row, because an active event is cached and could carry over from
        // the row before.
        auto service = Service({valentine});
        EXPECT_EQ(Active(*service), c.active) << kestrel::util::ToString(c.now) << " at progress " << c.progress;
        EXPECT_EQ(Next(*service), c.next) << kestrel::util::ToString(c.now) << " at progress " << c.progress;
    }
    clock->now = At(2, 22, 0);
    EXPECT_FALSE(Service({valentine})->GetEventCounter(*valentine)) << "an event that is over counts down to nothing";
}

TEST_F(SpecialEvents, OfTwoEventsTheFirstRecordWinsAndTheNearestStartComesNext) {
    auto a = Event("a", At(3, 1), 10);
    auto b = Event("b", At(3, 2), 10);
    auto c = Event("c", At(5, 1), 10);
    auto d = Event("d", At(5, 1), 10);
    // On 5 March both a (1 to 11 March) and b (2 to 12 March) run. The list names b first, so b is
    // active although a started earlier.
    clock->now = At(3, 5);
    EXPECT_EQ(Active(*Service({b, a, c})), "b");
    // By April a is over, and c and d start at the same moment. The tie goes to whichever comes
    // first in the list, as the reversed second call shows.
    clock->now = At(4, 1);
    EXPECT_EQ(Next(*Service({c, d, a})), "c");
    EXPECT_EQ(Next(*Service({d, c})), "d");
}

TEST_F(SpecialEvents, AnEventThatEndsWhileTheGameRunsLeavesAndTellsItsListeners) {
    auto valentine = Event("valentine", At(2, 8), 14);
    // Starts at the very instant the first event ends, so there is no gap between the two.
    auto dragons = Event("dragons", At(2, 22), 14);
    clock->now = At(2, 21, 23);
    auto service = Service({valentine, dragons});
    // This call also puts valentine into the service's cache, which is what the later step has to
    // clear.
    ASSERT_EQ(Active(*service), "valentine");
    plat::Ref<kestrel::util::ICounter> counter = service->GetEventCounter(*valentine);
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->RemainingSeconds(), 3600);
    int ended = 0;
    valentine->Ended().AddListener(service.Get(), [&ended](const ISpecialEventFeature&) { ++ended; });
    // Moving the clock alone tells nobody. The next request for the active event notices the end,
    // tells the listeners and moves on to dragons.
    clock->now = At(2, 22, 0);
    EXPECT_EQ(Active(*service), "dragons") << "the ended event drops out of the cache";
    EXPECT_EQ(ended, 1);
    // Asking again finds dragons already active, so the listener count must stay at 1.
    EXPECT_EQ(Active(*service), "dragons");
    EXPECT_EQ(ended, 1) << "told once";
}

TEST_F(SpecialEvents, ProgressEntriesAreCreatedWhenAsked) {
    auto service = Service({});
    // Even reading has an effect on the record: an unknown id gives 0 and leaves an entry behind,
    // as the next line checks.
    EXPECT_EQ(service->GetProgress("faire"), 0);
    EXPECT_TRUE(synced->Data()->progression.EventProgression.contains("faire"));
    // Each call adds one, so two calls take the new entry from 0 to 2. No event record with this
    // id is needed for it.
    service->Progress("faire");
    service->Progress("faire");
    EXPECT_EQ(service->GetProgress("faire"), 2);
    EXPECT_EQ(Active(*service), "none") << "no records, no event";
    EXPECT_EQ(Next(*service), "none");
}

// Makes a weekly rotation of the given number of events, each with its own episode of three levels
// and its own completion quest.
plat::Ref<RecurringEventFeature> Rotation(int events) {
    auto feature = plat::New<RecurringEventFeature>();
    feature->info.key = "recurringevents";
    // Weekly from Monday 28 December 2026, without end.
    feature->timing = EventTiming(DateTime::FromCivil(2026, 12, 28, 0, 0), kestrel::util::TimeSpan(7 * kDay), 0,
                                  kestrel::util::TimeSpan(7 * kDay));
    for (int i = 0; i < events; ++i) {
        RecurringEvent& event = feature->events.list.emplace_back();
        // The player's record and the service name these events by an id with an added s, so the
        // first one appears below as "W0s".
        event.episode = MakeEpisode("W" + std::to_string(i), 3, false);
        event.completeEvent = plat::New<RecurringEventQuest>();
    }
    return feature;
}

// One service over a rotation of three events lasts for the whole test. The tests move it from
// week to week by the clock and set up earlier progress by writing to the player's record.
class RecurringEvents : public ::testing::Test {
  protected:
    RecurringEvents() {
        auto time = plat::MakePromise<plat::Ref<kestrel::network::IServerTime>>();
        auto record = plat::MakePromise<plat::Ref<IRecurringEventFeature>>();
        auto player = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
        service = plat::New<RecurringEventService>(time, record, player, countdowns);
        time->Resolve(plat::Ref<kestrel::network::IServerTime>(clock));
        record->Resolve(plat::Ref<IRecurringEventFeature>(feature));
        player->Resolve(plat::Ref<kestrel::sync::ISyncable<Player>>(synced));
        EXPECT_TRUE(service->Ready()->IsResolved());
    }
    // Into week `period` of the rotation, on its Wednesday.
    void Week(int period) { clock->now = DateTime{DateTime::FromCivil(2026, 12, 30, 12, 0).ticks + period * 7 * kDay}; }
    int IndexOf(IRecurringEvent* event) {
        // Held in a local so that both ends of the search and the subtraction use the same
        // container. An event that isn't in the rotation, null included, gives 3, which no
        // expected index matches.
        const auto events = feature->Events();
        return static_cast<int>(std::find(events.begin(), events.end(), event) - events.begin());
    }
    Progression& Record() { return synced->Data()->progression; }

    plat::Ref<FixedServerTime> clock = plat::New<FixedServerTime>(At(1, 1));
    plat::Ref<kestrel::util::CountdownService> countdowns = plat::New<kestrel::util::CountdownService>();
    plat::Ref<kestrel::sync::Syncable<Player>> synced = plat::New<kestrel::sync::Syncable<Player>>();
    plat::Ref<RecurringEventFeature> feature = Rotation(3);
    plat::Ref<RecurringEventService> service;
};

TEST_F(RecurringEvents, ThePeriodChoosesTheEventAndTheNextWrapsAround) {
    // The event is the period modulo the three events, and the next one is a step further with
    // wrap-around: period 7 gives 7 % 3 = 1 and then 2, while period 8 gives 2 and then 0.
    struct Case {
        int period;
        int current;
        int next;
    } cases[] = {{0, 0, 1}, {1, 1, 2}, {2, 2, 0}, {7, 1, 2}, {8, 2, 0}};
    for (const Case& c : cases) {
        Week(c.period);
        EXPECT_EQ(service->CurrentPeriod(), c.period);
        EXPECT_EQ(IndexOf(service->Current()), c.current) << "period " << c.period;
        EXPECT_EQ(IndexOf(service->Next()), c.next) << "period " << c.period;
        // Asking the service is enough to bring the record's period up to date; the test never
        // writes it here.
        EXPECT_EQ(Record().RecurringEventPeriod, c.period);
    }
    // Week 1 puts the clock at noon on Wednesday 6 January. Twelve hours finish that day and
    // Thursday to Sunday add four days up to midnight of Monday the 11th.
    Week(1);
    EXPECT_EQ(service->GetEventCounter()->RemainingSeconds(), (4 * 24 + 12) * 3600) << "to next Monday's midnight";
}

TEST_F(RecurringEvents, AStartedProgressionKeepsItsEventInThePeriodAndANewPeriodStartsFromNothing) {
    Week(7);
    // Asking for the event first also stores period 7 in the record. The progress written below
    // then belongs to the current week and is not thrown away as old.
    ASSERT_EQ(IndexOf(service->Current()), 1);
    // Progress in the event chosen this week holds it even when the rotation would now name another.
    Record().RecurringEvent = "W0s";
    Record().RecurringEventProgression = 2;
    // Period 7 would choose index 1, but the 2 steps already made in W0s hold index 0.
    EXPECT_EQ(IndexOf(service->Current()), 0);
    EXPECT_EQ(service->Progression(), 2);
    // Without progress the period's own event comes back.
    Record().RecurringEventProgression = 0;
    EXPECT_EQ(IndexOf(service->Current()), 1);
    // Progress left over from week 7. When the clock moves to week 8 the stored period no longer
    // matches, so it drops to 0 and 8 % 3 = 2 chooses W2s.
    Record().RecurringEventProgression = 3;
    Week(8);
    EXPECT_EQ(service->Progression(), 0) << "a new week starts again at 0, in its own event";
    EXPECT_EQ(service->CurrentEventId(), "W2s");
    // The rotation sets no id on its quests, so this one must come from the current event.
    plat::Ref<IQuest> quest = service->CompletionQuest();
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->QuestId(), "W2s") << "the completion quest counts for the current event";
}

TEST_F(RecurringEvents, AnEventNoLongerInTheRotationGivesWayToThePeriodsOwn) {
    Week(1);
    // The stored period matches the clock's week and progress is above zero, so the unknown id
    // alone is the reason to give up the entry. Its 2 steps don't pass to the period's own event,
    // index 1, which starts at 0.
    Record().RecurringEvent = "gone";
    Record().RecurringEventPeriod = 1;
    Record().RecurringEventProgression = 2;
    EXPECT_EQ(IndexOf(service->Current()), 1);
    EXPECT_EQ(service->Progression(), 0);
}

TEST(EventTimes, TheEndOfAnEventNeverWrapsPastTheCalendar) {
    auto event = Event("long", At(3, 1), 1);
    // The largest 64-bit duration added to a start in 2027 would overflow. The end has to stop at
    // the calendar's last tick, because a wrapped value would lie before the start and the event
    // would seem to be over already.
    event->duration = kestrel::util::TimeSpanVar(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(event->EndTime().ticks, DateTime::MaxTicks);
    EXPECT_GT(event->EndTime().ticks, event->StartTime().ticks);
}

}  // namespace
}  // namespace Harrowdel::testing
