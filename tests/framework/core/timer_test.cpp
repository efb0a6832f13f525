/*
 * Drives countdown timers, repeating timers, their runner and time windows with hand-made time
 * steps, so results do not depend on a real clock. Timers report to a shared kind of owner object,
 * and the tests compare its counts with the time left on each timer. The runner ticks its jobs in
 * the order they were added, and a job that finishes or is stopped leaves the list in a later
 * tick. Time windows are asked about explicit moments instead of being ticked.
 */
#include "framework/core/timer.h"

#include <gtest/gtest.h>

namespace {

using namespace kestrel::timer;

// Owner for the callbacks: it counts completions and keeps the remaining time passed to each
// progress update.
struct Counter : plat::Object {
    int completions = 0;
    std::vector<float> updates;
    void Complete() { ++completions; }
    void Update(float left) { updates.push_back(left); }
};

TEST(Timer, CompletesOnceWhenItRunsOut) {
    auto owner = plat::New<Counter>();
    TimerRunner runner;
    auto timer = ActionTimer<>::Make(2.0f, owner.Get(), &Counter::Complete);
    runner.Add(timer, TimerUpdateMode::Scaled);
    // Four steps of 0.5 add up to exactly 2.0 in binary floating point, so exact comparison works.
    // The unscaled step is 0, which shows that a Scaled timer uses the first argument.
    for (int i = 0; i < 4; ++i) runner.Tick(0.5f, 0.0f);
    EXPECT_EQ(timer->Left(), 0.0f);
    EXPECT_EQ(owner->completions, 1);
    runner.Tick(0.5f, 0.0f);
    EXPECT_EQ(owner->completions, 1);
    EXPECT_TRUE(runner.Jobs().empty());

    auto big = ActionTimer<>::Make(1.0f, owner.Get(), &Counter::Complete);
    // The overshoot is clamped to zero left, and Tick and Zero together add just one completion,
    // taking the count from 1 to 2.
    big->Tick(5.0f);
    EXPECT_EQ(big->Left(), 0.0f);
    big->Zero();
    EXPECT_EQ(owner->completions, 2);

    // A negative duration becomes 0. Such a timer reports itself finished at once but does not
    // call back.
    auto negative = ActionTimer<>::Make(-3.0f, owner.Get(), &Counter::Complete);
    EXPECT_EQ(negative->Duration(), 0.0f);
    EXPECT_TRUE(negative->Tick(1.0f));
    EXPECT_EQ(owner->completions, 2);
    EXPECT_EQ(timer->Describe(), "Timer (duration: 2.0, elapsed: 2.0, left: 0.0)");
}

TEST(Timer, ProgressFiresAtMostOncePerTickAndArgumentsArePassed) {
    auto owner = plat::New<Counter>();
    auto timer = plat::New<Timer>(10.0f, TimerUpdate(owner.Get(), &Counter::Update, 1.0f));
    // Each step crosses two or more 1.0 marks, yet gives one update with the time left: 10 - 2.5 =
    // 7.5, then 5.
    timer->Tick(2.5f);
    timer->Tick(2.5f);
    EXPECT_EQ(owner->updates, (std::vector<float>{7.5f, 5.0f}));

    int sum = 0;
    auto typed = ActionTimer<int, std::string>::Make(
        0.5f, owner.Get(), [&](int n, const std::string& s) { sum = n + static_cast<int>(s.size()); }, 4, "abc");
    typed->Tick(1.0f);
    // The stored arguments reach the callback: 4 plus the three letters of "abc".
    EXPECT_EQ(sum, 7);
}

TEST(TimerRunner, ModesStopsAndCallbacksChangingTheList) {
    auto owner = plat::New<Counter>();
    TimerRunner runner;
    auto later = ActionTimer<>::Make(1.0f, owner.Get(), &Counter::Complete);
    auto scaled = ActionTimer<>::Make(1.0f, owner.Get(), &Counter::Complete);
    auto added = ActionTimer<>::Make(0.1f, owner.Get(), &Counter::Complete);
    // Added first, so it completes before the pass reaches the timer it stops; that one keeps its
    // full second. The timer it adds is not ticked in the same pass.
    auto first = ActionTimer<>::Make(1.0f, owner.Get(), [&] {
        runner.Stop(later);
        runner.Add(added, TimerUpdateMode::Normal);
    });
    runner.Add(first, TimerUpdateMode::Normal);
    runner.Add(later, TimerUpdateMode::Normal);
    runner.Add(scaled, TimerUpdateMode::Scaled);
    runner.Tick(0.0f, 1.0f);  // time scale 0: the scaled timer stands still
    EXPECT_EQ(later->Left(), 1.0f);
    EXPECT_EQ(added->Left(), 0.1f);
    EXPECT_EQ(scaled->Left(), 1.0f);
    // Finished and stopped jobs are still listed right after the pass that ended them.
    EXPECT_EQ(runner.Jobs().size(), 4u);
    runner.Tick(0.0f, 1.0f);
    EXPECT_EQ(added->Left(), 0.0f);
    EXPECT_EQ(owner->completions, 1);
    runner.Stop(scaled);
    // A tick of no length is enough to drop the ended jobs.
    runner.Tick(0.0f, 0.0f);
    EXPECT_TRUE(runner.Jobs().empty());

    runner.Add(scaled, TimerUpdateMode::Scaled);
    // Adding a timer twice must not leave an entry that a single Stop misses.
    runner.Add(scaled, TimerUpdateMode::Scaled);
    runner.Stop(scaled);
    runner.Stop(later);  // not registered: nothing changes
    runner.Tick(1.0f, 1.0f);
    EXPECT_TRUE(runner.Jobs().empty());
}

TEST(TimerRunner, ClearInsideACallbackEndsThePass) {
    auto owner = plat::New<Counter>();
    TimerRunner runner;
    auto clearing = ActionTimer<>::Make(0.5f, owner.Get(), [&] { runner.Clear(); });
    auto other = ActionTimer<>::Make(0.5f, owner.Get(), &Counter::Complete);
    runner.Add(clearing, TimerUpdateMode::Scaled);
    runner.Add(other, TimerUpdateMode::Scaled);
    runner.Tick(1.0f, 1.0f);
    EXPECT_TRUE(runner.Jobs().empty());
    // The second timer was not ticked after the clear, so its time is untouched.
    EXPECT_EQ(other->Left(), 0.5f);
}

TEST(IntervalTimer, FiresEachPeriodUntilStopped) {
    auto owner = plat::New<Counter>();
    auto timer = IntervalTimer::Make(1.0f, owner.Get(), &Counter::Complete);
    // One long step fires once for each whole period: 3.5 gives three calls and leaves 0.5 of the
    // fourth.
    timer->Advance(3.5f);
    EXPECT_EQ(owner->completions, 3);
    EXPECT_FLOAT_EQ(timer->Left(), 0.5f);
    EXPECT_FALSE(timer->Tick(0.5f));
    EXPECT_EQ(owner->completions, 4);
    timer->Stop();
    EXPECT_EQ(owner->completions, 4);
    EXPECT_TRUE(timer->Tick(1.0f));

    // A period of 0 never uses up any time, so it must neither loop forever nor fire.
    auto zero = IntervalTimer::Make(0.0f, owner.Get(), &Counter::Complete);
    zero->Advance(2.0f);
    EXPECT_FALSE(zero->Tick(1.0f));
    EXPECT_EQ(owner->completions, 4);

    // The variable has to exist before the lambda can capture it, hence the placeholder that is
    // replaced on the next line.
    auto selfStopping = plat::New<IntervalTimer>(1.0f, plat::Callback<>());
    selfStopping = IntervalTimer::Make(1.0f, owner.Get(), [&] { selfStopping->Stop(); });
    selfStopping->Advance(5.0f);
    EXPECT_FALSE(selfStopping->IsRunning());
}

}  // namespace

#include "framework/core/time_interval.h"

namespace {

using kestrel::timer::TimedTimeInterval;
using kestrel::timer::TimeInterval;

TEST(TimeInterval, ActiveThenQuietThenOver) {
    // Ten seconds active, then five quiet. The active end is exclusive: second 10 already counts
    // as ended.
    TimeInterval window(10, 5);
    auto at = [](double seconds) { return plat::DateTime{static_cast<std::int64_t>(seconds * 1e7)}; };
    EXPECT_EQ(window.TotalDuration(), 15 * kestrel::timer::kTicksPerSecond);
    EXPECT_TRUE(window.IsActive(at(0)));
    EXPECT_TRUE(window.IsActive(at(9.9999999)));
    EXPECT_FALSE(window.IsActive(at(10)));
    EXPECT_TRUE(window.HasEnded(at(10)));
    EXPECT_FALSE(window.HasEndedTotal(at(14.9)));
    EXPECT_TRUE(window.HasEndedTotal(at(15)));

    TimedTimeInterval placed(std::make_shared<TimeInterval>(window), at(100).ticks);
    EXPECT_FALSE(placed.HasStarted(at(99)));
    EXPECT_TRUE(placed.IsActive(at(105)));
    EXPECT_EQ(placed.EndTotal().ticks, at(115).ticks);
    // Adding ten seconds to the largest date overflows, which must throw and not wrap round.
    TimedTimeInterval beyond(std::make_shared<TimeInterval>(window), plat::DateTime::MaxTicks);
    EXPECT_THROW(beyond.End(), std::out_of_range);
}

}  // namespace
