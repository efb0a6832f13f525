/*
 * Steps an engine by whole frames and checks when deferred actions fire. A routine built by
 * DeferredExecution does nothing until StartRoutine takes it, and then the Runner component
 * records how often and in which frame its action ran. Later tests cover the callback counter on
 * its own, and a coroutine that suspends on one wait object after another. The timing figures rest
 * on the fixture's frames of 0.1 s.
 */
#include "framework/util/deferred.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace kestrel::util {
namespace {

using test::EngineFixture;

struct Runner : plat::Component {
    int runs = 0;
    int frameOfRun = -1;
    void Ran() {
        ++runs;
        frameOfRun = plat::Engine::Current().Time().FrameCount();
    }
};

struct DeferredFixture : EngineFixture {
    plat::Ref<plat::GameObject> object = plat::GameObject::Create("runner");
    plat::Ref<Runner> runner = object->AddComponent<Runner>();
    int Frame() const { return engine.Time().FrameCount(); }
};

TEST_F(DeferredFixture, PredicateRunsTheActionOnceItStopsHolding) {
    runner->StartRoutine(DeferredExecution::ExecuteAfterPredicate(runner.Get(), [] { return false; }, &Runner::Ran));
    EXPECT_EQ(runner->runs, 1);  // in the starting step
    int checks = 0;
    runner->runs = 0;
    // The predicate is polled once as the routine starts and once a frame after that: checks is 1
    // at the start, 2 and 3 after two frames, and 4 in the third, where 4 < 4 fails and the action
    // runs.
    runner->StartRoutine(
        DeferredExecution::ExecuteAfterPredicate(runner.Get(), [&checks] { return ++checks < 4; }, &Runner::Ran));
    Frames(2);
    EXPECT_EQ(runner->runs, 0);
    Frames(1);
    EXPECT_EQ(runner->runs, 1);
    EXPECT_EQ(checks, 4);
}

TEST_F(DeferredFixture, FrameCountsAndEndOfFrame) {
    int started = Frame();
    runner->StartRoutine(DeferredExecution::ExecuteAfterFrames(3, false, runner.Get(), &Runner::Ran));
    Frames(2);
    EXPECT_EQ(runner->runs, 0);
    Frames(1);
    EXPECT_EQ(runner->runs, 1);
    EXPECT_EQ(runner->frameOfRun, started + 3);

    // Started inside a frame's update, a count of 1 (or less) runs at the end of that same frame.
    runner->runs = 0;
    struct Starter : plat::Component {
        Runner* runner = nullptr;
        int count = 0;
        void Update() override {
            if (count++ == 0)
                runner->StartRoutine(DeferredExecution::ExecuteAfterFrames(0, true, runner, &Runner::Ran));
        }
    };
    auto starter = object->AddComponent<Starter>();
    // Update dereferences this pointer untested, so it must be set before the next frame is
    // stepped.
    starter->runner = runner.Get();
    Frames(1);
    EXPECT_EQ(runner->runs, 1);
    EXPECT_EQ(runner->frameOfRun, Frame());
}

TEST_F(DeferredFixture, UnstartedOrStoppedRoutinesNeverRun) {
    {
        plat::Routine unused = DeferredExecution::ExecuteOnNextFrame(runner.Get(), &Runner::Ran);
    }
    // 0.3 s is about three frames; stopping after one and then stepping five more goes well past
    // the due time.
    auto handle = runner->StartRoutine(DeferredExecution::ExecuteAfterSeconds(0.3f, runner.Get(), &Runner::Ran));
    Frames(1);
    runner->StopRoutine(handle);
    Frames(5);
    EXPECT_EQ(runner->runs, 0);
    runner->StartRoutine(DeferredExecution::ExecuteAfterSeconds(0.25f, runner.Get(), &Runner::Ran));
    Frames(3);
    EXPECT_EQ(runner->runs, 1);
}

TEST(CallbackCounter, CompletesOnceWhenTheLastExpectedArrives) {
    auto counter = plat::New<CallbackCounter>();
    auto owner = plat::New<plat::Object>();
    int completions = 0;
    counter->Add(2);
    counter->OnComplete(owner.Get(), [&completions] { ++completions; });
    plat::Callback<> first = counter->Callback();
    plat::Callback<> second = counter->Callback();
    first.Invoke();
    EXPECT_EQ(completions, 0);
    second.Invoke();
    EXPECT_EQ(completions, 1);
    // A callback may be invoked again: three invocations take the count from 2 to -1, and
    // completion does not repeat.
    first.Invoke();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(counter->Count(), -1);
    EXPECT_FALSE(counter->Waiting());
    counter->OnComplete(owner.Get(), [&completions] { ++completions; });  // negative: kept, never run
    EXPECT_EQ(completions, 1);

    // A counter that expects nothing is already complete, so OnComplete runs its action at once.
    auto idle = plat::New<CallbackCounter>();
    idle->OnComplete(owner.Get(), [&completions] { ++completions; });
    EXPECT_EQ(completions, 2);
}

TEST_F(DeferredFixture, RoutinesWaitForCallbacksAndForCompletion) {
    auto callbacks = plat::New<WaitForCallbacks>(2);
    auto completed = plat::New<WaitUntilCompleted>();
    struct Waiter : plat::Component {
        int stage = 0;
        // Taken by value so that the coroutine frame holds its own references while suspended.
        plat::Routine Run(plat::Ref<WaitForCallbacks> callbacks, plat::Ref<WaitUntilCompleted> completed) {
            co_await callbacks->AsWait();
            stage = 1;
            co_await completed->AsWait();
            stage = 2;
        }
    };
    auto waiter = object->AddComponent<Waiter>();
    waiter->StartRoutine(waiter->Run(callbacks, completed));
    plat::Callback<> one = callbacks->Callback();
    one.Invoke();
    Frames(2);
    EXPECT_EQ(waiter->stage, 0);
    // The same callback counts twice, which makes up the two arrivals expected.
    one.Invoke();
    Frames(1);
    EXPECT_EQ(waiter->stage, 1);
    completed->Complete();
    Frames(1);
    EXPECT_EQ(waiter->stage, 2);
    completed->Reset();
    EXPECT_TRUE(completed->KeepWaiting());
}

}  // namespace
}  // namespace kestrel::util
