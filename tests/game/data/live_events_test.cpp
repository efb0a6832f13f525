/*
 * Checks how live events start, end and recur, with promises and times under the tests' own
 * control. The executor tests run a counting executor directly against a player promise they
 * resolve when they choose. The service tests add event records, a fixed clock and a provider that
 * hands out one such executor per event. The pass tests resolve all of these first, then call
 * Schedule once and Pass with rising times, reading the effect from the counters, the service's
 * two lists and the recorded periods.
 */
#include "game/data/live_events.h"

#include <gtest/gtest.h>

#include <map>

#include "framework/util/time_values.h"
#include "game/player/player.h"
#include "tests/game/fixed_server_time.h"

namespace Harrowdel {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

// Both the events' first start and the fixed clock, so the offsets given to At count from the
// opening of period 0.
const DateTime kStart = DateTime::FromCivil(2027, 3, 1);

// Adds the offset straight to the ticks; a negative one gives a moment before the first period.
DateTime At(kestrel::util::TimeSpan offset) {
    return DateTime{kStart.ticks + offset.count(), DateTime::Kind::Unspecified};
}

using FixedTime = Harrowdel::testing::FixedServerTime;

// Counts the hook calls, which come later than Start or Complete when the player is still awaited,
// so a test can tell a request from its effect.
struct TestExecutor : LiveEventExecutor<LiveEvent> {
    using LiveEventExecutor::LiveEventExecutor;
    plat::Ref<plat::Promise<std::string>> OpenDialog() override { return plat::MakePromise<std::string>(); }
    void DoStart() override { ++starts; }
    void DoComplete(const LiveEventPtr&) override { ++completions; }
    int starts = 0;
    int completions = 0;
};

// Keeps one executor per event address, so a test can look up the very object the service worked
// with. The player promise and the signal must be set before the first request, because each new
// executor is built from them.
struct Provider : plat::Object, ILiveEventExecutorProvider {
    PlayerFactsPromise player;
    plat::Ref<LiveEventSignal> signal;
    std::map<const ILiveEvent*, plat::Ref<TestExecutor>> made;
    LiveEventExecutorRef Executor(const LiveEventPtr& event) override {
        // The subscript inserts an empty reference for an unknown event, and the code below fills
        // that map slot in place; a second request finds it filled.
        auto& executor = made[event.get()];
        if (!executor) {
            executor = plat::New<TestExecutor>(player, signal);
            executor->SetExecutable(std::static_pointer_cast<LiveEvent>(event));
        }
        return executor;
    }
};

// One hour a day for two days.
std::shared_ptr<LiveEvent> DailyEvent() {
    auto event = std::make_shared<LiveEvent>();
    // Period 0 runs from hour 0 to hour 1 and period 1 from hour 24 to hour 25; the times passed
    // to Pass below are picked around these bounds.
    event->timing = EventTiming(kStart, hours(1), 2, hours(24));
    return event;
}

struct LiveEventsTest : ::testing::Test {
    std::shared_ptr<Player> player = std::make_shared<Player>();
    PlayerFactsPromise playerPromise = plat::MakePromise<PlayerFactsPtr>();
    plat::Ref<LiveEventSignal> signal = plat::New<LiveEventSignal>();
    // Event id and flag in order of dispatch: true for a start, false for a completion.
    std::vector<std::pair<std::string, bool>> signals;
    plat::Ref<plat::Object> owner = plat::New<plat::Object>();

    void SetUp() override {
        signal->AddListener(owner.Get(), [this](const LiveEventPtr& e, bool on) { signals.emplace_back(e->Id(), on); });
    }
    plat::Ref<TestExecutor> MakeExecutor(std::shared_ptr<LiveEvent> event) {
        auto executor = plat::New<TestExecutor>(playerPromise, signal);
        executor->SetExecutable(std::move(event));
        return executor;
    }
};

TEST_F(LiveEventsTest, ExecutorWaitsForThePlayerBeforeStartingOrEnding) {
    auto event = DailyEvent();
    auto executor = MakeExecutor(event);
    // Completing an executor that never started resolves at once and dispatches no signal, so it
    // leaves no trace in the list compared at the end.
    EXPECT_TRUE(executor->Complete()->IsResolved()) << "never started";
    EXPECT_TRUE(signals.empty());

    auto started = executor->Start(3);
    // Started already holds while the returned promise is pending; DoStart runs when the player
    // arrives.
    EXPECT_TRUE(started->IsPending());
    EXPECT_TRUE(executor->Started());
    EXPECT_EQ(executor->starts, 0);
    playerPromise->Resolve(player);
    EXPECT_TRUE(started->IsResolved());
    EXPECT_EQ(executor->starts, 1);
    EXPECT_EQ(executor->Period(), 3);
    EXPECT_FALSE(executor->HasBeenRead());
    // The read mark is kept per event id and period, so it has to name period 3, the one given to
    // Start.
    player->MarkMessageAsRead(event->id, 3, "");
    EXPECT_TRUE(executor->HasBeenRead());

    int completions = 0;
    executor->OnComplete().AddListener(owner.Get(), [&] { ++completions; });
    EXPECT_TRUE(executor->Complete()->IsResolved());
    EXPECT_EQ(executor->completions, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(executor->Started());
    EXPECT_TRUE(executor->Completed());
    EXPECT_EQ(signals, (std::vector<std::pair<std::string, bool>>{{event->id, true}, {event->id, false}}));
}

TEST_F(LiveEventsTest, ACompletionBeforeThePlayerEndsTheStillPendingStart) {
    auto executor = MakeExecutor(DailyEvent());
    executor->Start(0);
    EXPECT_TRUE(executor->Complete()->IsResolved());
    playerPromise->Resolve(player);
    EXPECT_EQ(executor->starts, 0) << "the start was withdrawn";
    EXPECT_EQ(executor->completions, 0);
}

TEST_F(LiveEventsTest, NewEventsGetTheirOwnGuid) {
    LiveEvent a, b;
    // The usual text form of a GUID: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(a.id.size(), 36u);
    EXPECT_NE(a.id, b.id);
}

struct ServiceTest : LiveEventsTest {
    plat::Ref<FixedTime> time = plat::New<FixedTime>(kStart);
    plat::Ref<Provider> provider = plat::New<Provider>();
    plat::Ref<LiveEventFeature> record = plat::New<LiveEventFeature>();
    LiveEventFeaturesPromise records = plat::MakePromise<std::vector<plat::Ref<ILiveEventFeature>>>();
    ServerTimePromise timePromise = plat::MakePromise<plat::Ref<kestrel::network::IServerTime>>();
    plat::Ref<kestrel::context::ChangingSceneSignal> changingScene = plat::New<kestrel::context::ChangingSceneSignal>();
    plat::Ref<LiveEventService> service;

    void SetUp() override {
        LiveEventsTest::SetUp();
        provider->player = playerPromise;
        provider->signal = signal;
        // The coroutine starter is an empty reference; the tests call Schedule and Pass
        // themselves.
        service = plat::New<LiveEventService>(plat::Ref<kestrel::context::IRootCoroutineStarter>(),
                                              plat::Ref<ILiveEventExecutorProvider>(provider), records, timePromise,
                                              playerPromise, changingScene);
    }
    void Resolve() {
        // The service receives a reference to the record, so events a test adds to it afterwards
        // are still found by Schedule.
        records->Resolve(std::vector<plat::Ref<ILiveEventFeature>>{plat::Ref<ILiveEventFeature>(record)});
        timePromise->Resolve(plat::Ref<kestrel::network::IServerTime>(time));
        playerPromise->Resolve(player);
    }
};

TEST_F(ServiceTest, ProgressRangeAppliesOnlyWhenTheMaximumIsAboveTheMinimum) {
    Resolve();
    LiveEvent open, ranged;
    open.minimumProgress = 10;
    ranged.minimumProgress = 10;
    ranged.maximumProgress = 20;
    struct Case {
        int progress;
        bool open, ranged;
    };
    // Both bounds are inclusive: 10 and 20 pass for the ranged event and 21 does not. The open
    // event leaves its maximum at the default, which is not above 10, so 21 passes there.
    for (Case c : {Case{9, false, false}, Case{10, true, true}, Case{20, true, true}, Case{21, true, false}}) {
        player->progression.LevelsCompleted = c.progress;
        EXPECT_EQ(service->ProgressRequirement(open), c.open) << c.progress;
        EXPECT_EQ(service->ProgressRequirement(ranged), c.ranged) << c.progress;
    }
}

// The routine's steps, driven by the test at chosen times.
struct PassTest : ServiceTest {
    std::vector<int> startedPeriods;

    void SetUp() override {
        ServiceTest::SetUp();
        Resolve();
        service->OnEvent().AddListener(
            owner.Get(), [this](const LiveEventExecutorRef&, int period) { startedPeriods.push_back(period); });
    }
    // Ask after the service has requested the executor; for an event not yet seen the subscript
    // yields an empty reference.
    plat::Ref<TestExecutor> ExecutorOf(const std::shared_ptr<LiveEvent>& event) { return provider->made[event.get()]; }
};

TEST_F(PassTest, RepeatingEventRunsEachPeriodThenPassivates) {
    auto event = DailyEvent();
    record->liveEvents.push_back(event);
    service->Schedule(At(-hours(1)));
    ASSERT_EQ(service->Scheduled().size(), 1u);
    auto executor = ExecutorOf(event);

    service->Pass(At(-hours(1)));
    EXPECT_TRUE(startedPeriods.empty());
    // Half an hour into period 0 the event starts and moves from the scheduled list to the started
    // one.
    service->Pass(At(minutes(30)));
    EXPECT_EQ(startedPeriods, std::vector<int>{0});
    EXPECT_EQ(service->StartedEvents().size(), 1u);
    EXPECT_TRUE(service->Scheduled().empty());
    service->Pass(At(minutes(40)));
    EXPECT_EQ(executor->starts, 1) << "an active occurrence is kept";

    service->Pass(At(hours(2)));  // between the periods: completed and scheduled again
    EXPECT_EQ(executor->completions, 1);
    EXPECT_TRUE(service->StartedEvents().empty());
    EXPECT_EQ(service->Scheduled().size(), 1u);
    // Hour 24 plus ten minutes lies in period 1, so the same executor starts a second time.
    service->Pass(At(hours(24) + minutes(10)));
    EXPECT_EQ(startedPeriods, (std::vector<int>{0, 1}));

    service->Pass(At(hours(72)));  // after the last period
    EXPECT_EQ(executor->completions, 2);
    EXPECT_TRUE(service->StartedEvents().empty());
    EXPECT_TRUE(service->Scheduled().empty());
    // A spent event stays out of both lists, so a later pass leaves the start count at 2.
    service->Pass(At(hours(96)));
    EXPECT_EQ(executor->starts, 2);
}

TEST_F(PassTest, AnEventWaitsForThePlayerToQualifyUnlessItIsStartOnly) {
    auto patient = DailyEvent();
    patient->minimumLogins = 2;
    auto startOnly = DailyEvent();
    startOnly->minimumLogins = 2;
    startOnly->activateOnStartOnly = true;
    record->liveEvents = {patient, startOnly};
    service->Schedule(At(-hours(1)));
    service->Pass(At(minutes(1)));
    EXPECT_TRUE(startedPeriods.empty());

    // Still inside period 0: the patient event starts on this pass, while the start-only one lost
    // its chance at minute 1. The single recorded period is therefore the patient event's.
    player->logins = 2;
    service->Pass(At(minutes(2)));
    EXPECT_EQ(startedPeriods, std::vector<int>{0});
    EXPECT_EQ(ExecutorOf(patient)->starts, 1);
    EXPECT_EQ(ExecutorOf(startOnly)->starts, 0) << "not retried in that period";
}

TEST_F(PassTest, SceneChangeDropsTheStartListeners) {
    auto event = DailyEvent();
    record->liveEvents.push_back(event);
    service->Schedule(At(-hours(1)));
    changingScene->Dispatch();
    // The event itself still starts after the scene change; what is gone is the listener that
    // SetUp added to OnEvent.
    service->Pass(At(minutes(1)));
    EXPECT_TRUE(startedPeriods.empty());
    EXPECT_EQ(service->StartedEvents().size(), 1u);
}

TEST_F(ServiceTest, AvailableOnceRecordsClockAndPlayerHaveArrived) {
    EXPECT_TRUE(service->Available()->IsPending());
    // An empty list of records counts as arrived; the service then waits for the player alone.
    records->Resolve(std::vector<plat::Ref<ILiveEventFeature>>{});
    timePromise->Resolve(plat::Ref<kestrel::network::IServerTime>(time));
    EXPECT_TRUE(service->Available()->IsPending());
    playerPromise->Resolve(player);
    EXPECT_TRUE(service->Available()->IsResolved());
}

}  // namespace
}  // namespace Harrowdel
