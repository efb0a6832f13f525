/*
 * Checks how coroutine routines started on a component advance with the engine's frames. Starting
 * a routine runs it at once up to its first wait; each later stage needs a frame, which the tests
 * run on the virtual clock. The routines of Runner append to a list at each stage, and a guard
 * object inside some of them sets a flag when the coroutine's frame is destroyed, so a test can
 * tell a stopped routine from a freed one. The tests cover pausing, stopping, deactivation,
 * nesting, timed waits, exceptions, promises and the end of a scene.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/promise.h"
#include "scene_fixture.h"

namespace plat::test {
namespace {

// Sets a flag when the routine's frame is freed.
struct FrameGuard {
    // Points into the Runner, which must therefore outlive the routine's frame.
    bool* freed;
    ~FrameGuard() { *freed = true; }
};

class Runner : public Component {
  public:
    std::vector<std::string> seen;
    bool frameFreed = false;
    // When set, Start begins the counting routine itself; otherwise the test decides when a
    // routine starts.
    bool startRoutineInStart = false;
    RoutineHandle handle;

    Routine Counting(int steps) {
        // As a local of the coroutine, the guard is destroyed when the routine finishes and also
        // when its frame is destroyed at a wait.
        FrameGuard guard{&frameFreed};
        for (int i = 0; i < steps; ++i) {
            seen.push_back("step " + std::to_string(i));
            co_await NextFrame();
        }
        seen.push_back("done");
    }
    Routine StopsItself() {
        FrameGuard guard{&frameFreed};
        seen.push_back("one");
        co_await NextFrame();
        // Stopping does not unwind the running code: it goes on to its next wait and is not
        // resumed from there.
        StopAllRoutines();
        seen.push_back("runs on to its next wait");
        co_await NextFrame();
        seen.push_back("never");
    }
    Routine DeactivatesItsObject() {
        seen.push_back("one");
        co_await NextFrame();
        GameObject().SetActive(false);
        seen.push_back("runs on to its next wait");
        co_await NextFrame();
        seen.push_back("never");
    }
    // The name is taken by value, so the coroutine's frame keeps its own copy across the wait.
    Routine Inner(std::string name) {
        seen.push_back(name + " in");
        co_await NextFrame();
        seen.push_back(name + " out");
    }
    Routine Outer() {
        // Waits for the whole inner routine and goes on in the same frame in which that one
        // finishes.
        co_await Inner("a");
        co_await Inner("b");
        seen.push_back("outer done");
    }
    Routine Timed(float seconds, bool real) {
        co_await (real ? WaitRealSeconds(seconds) : WaitSeconds(seconds));
        seen.push_back(real ? "real" : "scaled");
    }
    Routine Throws() {
        // The wait makes the exception escape while a frame resumes the routine, not out of the
        // StartRoutine call.
        co_await NextFrame();
        throw std::runtime_error("bad roll");
    }
    Routine AwaitsValue(Ref<Promise<int>> promise) {
        FrameGuard guard{&frameFreed};
        int value = co_await promise;
        seen.push_back("value " + std::to_string(value) + (promise->IsFailed() ? " failed" : ""));
    }
    Routine EndsFrame() {
        seen.push_back("before");
        co_await EndOfFrame();
        seen.push_back("end of frame");
    }

  protected:
    void Start() override {
        if (startRoutineInStart) handle = StartRoutine(Counting(2));
    }
};

class Routines : public EngineTest {
  protected:
    Ref<Runner> MakeRunner() {
        object = GameObject::Create("runner");
        return object->AddComponent<Runner>();
    }
    Ref<GameObject> object;
};

TEST_F(Routines, FirstStepRunsInsideStartAndEachWaitIsOneFrame) {
    Ref<Runner> runner = MakeRunner();
    runner->startRoutineInStart = true;
    Frames();
    // The routine began inside this frame's Start, and its one-frame wait does not end within the
    // same frame. The second frame gives "step 1" and the third "done".
    EXPECT_EQ(runner->seen, (std::vector<std::string>{"step 0"}));
    Frames();
    EXPECT_EQ(runner->seen.size(), 2u);
    Frames();
    EXPECT_EQ(runner->seen.back(), "done");
    EXPECT_TRUE(runner->handle->IsFinished());
    EXPECT_TRUE(runner->frameFreed);
}

TEST_F(Routines, PausedRoutineStaysAtItsWaitUntilContinued) {
    Ref<Runner> runner = MakeRunner();
    Frames();
    RoutineHandle handle = runner->StartRoutine(runner->Counting(3));
    // The routine is already at its first wait. Three frames pass without a step, yet it still
    // counts as running, and after the pause ends one frame brings one step, with no catching up.
    handle->SetPaused(true);
    Frames(3);
    EXPECT_EQ(runner->seen, (std::vector<std::string>{"step 0"}));
    EXPECT_TRUE(handle->IsRunning());
    handle->SetPaused(false);
    Frames();
    EXPECT_EQ(runner->seen.back(), "step 1");
}

TEST_F(Routines, RoutineStoppingItselfRunsOnToItsNextWaitAndIsFreedLater) {
    Ref<Runner> runner = MakeRunner();
    RoutineHandle handle = runner->StartRoutine(runner->StopsItself());
    Frames();
    EXPECT_EQ(runner->seen, (std::vector<std::string>{"one", "runs on to its next wait"}));
    EXPECT_TRUE(handle->IsStopped());
    EXPECT_TRUE(runner->frameFreed);  // freed at the end of the frame in which it stopped
    Frames(3);
    EXPECT_EQ(runner->seen.size(), 2u);
}

TEST_F(Routines, DeactivationEndsRoutinesButTheOneDoingItRunsToItsWait) {
    Ref<Runner> runner = MakeRunner();
    runner->StartRoutine(runner->DeactivatesItsObject());
    // Started second, so in the next frame the deactivating routine resumes first and stops this
    // one before it reaches "step 1".
    RoutineHandle other = runner->StartRoutine(runner->Counting(5));
    Frames(3);
    EXPECT_EQ(runner->seen, (std::vector<std::string>{"one", "step 0", "runs on to its next wait"}));
    EXPECT_TRUE(other->IsStopped());
    // Activating the object again does not bring back routines that its deactivation ended.
    object->SetActive(true);
    Frames(2);
    EXPECT_EQ(runner->seen.size(), 3u);
}

TEST_F(Routines, NestedRoutinesRunInOrder) {
    Ref<Runner> runner = MakeRunner();
    runner->StartRoutine(runner->Outer());
    EXPECT_EQ(runner->seen, (std::vector<std::string>{"a in"}));
    Frames(2);
    // The first frame gives "a out" and "b in", the second "b out" and "outer done".
    EXPECT_EQ(runner->seen, (std::vector<std::string>{"a in", "a out", "b in", "b out", "outer done"}));
}

TEST_F(Routines, TimeScaleZeroHaltsScaledWaitsOnly) {
    Ref<Runner> runner = MakeRunner();
    runner->StartRoutine(runner->Timed(0.5f, false));
    runner->StartRoutine(runner->Timed(0.5f, true));
    engine->Time().SetTimeScale(0.0f);
    // 40 frames of 1/60 s are about 0.67 s, enough for the real wait of 0.5 s, while the scaled
    // wait makes no progress at scale 0.
    Frames(40);
    EXPECT_EQ(runner->seen, (std::vector<std::string>{"real"}));
    EXPECT_GT(engine->Time().FrameCount(), 39);
    engine->Time().SetTimeScale(1.0f);
    // 29 frames are about 0.483 s, just short of the scaled 0.5 s; two more make about 0.517 s and
    // end the wait.
    Frames(29);
    EXPECT_EQ(runner->seen.size(), 1u);
    Frames(2);
    EXPECT_EQ(runner->seen, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(Routines, ZeroSecondsIsOneFrame) {
    Ref<Runner> runner = MakeRunner();
    runner->StartRoutine(runner->Timed(0.0f, false));
    // A negative time acts like zero: the routine does not go on inside StartRoutine but in the
    // next frame.
    runner->StartRoutine(runner->Timed(-1.0f, true));
    EXPECT_TRUE(runner->seen.empty());
    Frames();
    EXPECT_EQ(runner->seen.size(), 2u);
}

TEST_F(Routines, EndOfFrameComesAfterDrawing) {
    Ref<Runner> runner = MakeRunner();
    engine->AddFrameStep(FramePhase::Draw, runner.Get(), [&] { runner->seen.push_back("draw"); });
    runner->StartRoutine(runner->EndsFrame());
    Frames();
    EXPECT_EQ(runner->seen, (std::vector<std::string>{"before", "draw", "end of frame"}));
}

TEST_F(Routines, AnEscapingExceptionIsLoggedWithThePath) {
    Ref<Runner> runner = MakeRunner();
    RoutineHandle handle = runner->StartRoutine(runner->Throws());
    ExpectLoggedError expected("Untitled/runner (Runner): a routine threw: bad roll");
    Frames();
    EXPECT_EQ(expected.Seen(), 1);
    EXPECT_FALSE(handle->IsRunning());
}

TEST_F(Routines, AwaitedPromiseGivesItsValueOrEndsWithTheScene) {
    Ref<Runner> runner = MakeRunner();
    Ref<Promise<int>> ready = MakePromise<int>();
    ready->Resolve(4);
    runner->StartRoutine(runner->AwaitsValue(ready));  // settled already: no wait
    Ref<Promise<int>> later = MakePromise<int>();
    runner->StartRoutine(runner->AwaitsValue(later));
    Frames();
    later->Resolve(7);
    Frames();
    EXPECT_EQ(runner->seen, (std::vector<std::string>{"value 4", "value 7"}));

    // A promise in the root scope that never settles, awaited from a scene that unloads.
    Ref<Promise<int>> never = MakePromise<int>();
    bool* freed = nullptr;
    engine->Scenes().Register("level", [&](Scene&) {
        Ref<Runner> waiting = GameObject::Create("waiting")->AddComponent<Runner>();
        // Leads into a component of the level, so it is read only while that scene is loaded;
        // after the unload the test asks the Ref instead.
        freed = &waiting->frameFreed;
        waiting->StartRoutine(waiting->AwaitsValue(never));
    });
    engine->Scenes().Register("menu", [](Scene&) {});
    engine->Scenes().LoadScene("level");
    Frames(2);
    ASSERT_NE(freed, nullptr);
    EXPECT_FALSE(*freed);
    // Holding this Ref does not keep the component past the end of its scene.
    Ref<Runner> held = engine->Scenes().FindFirst<Runner>();
    EXPECT_TRUE(held);
    engine->Scenes().LoadScene("menu");
    Frames();
    EXPECT_TRUE(held.IsFreed());  // the scene's scope ended, and with it the routine
    never->Resolve(1);            // nothing left to resume
    Frames();
}

TEST_F(Routines, WaitUntilAndFixedSteps) {
    Ref<Runner> runner = MakeRunner();
    bool open = false;
    int fixedSteps = 0;
    // These are static functions with pointer parameters because a coroutine copies its parameters
    // into its frame, while the captures of a lambda stay in the lambda object, which may be gone
    // at the next resume.
    struct Local {
        static Routine Gate(Runner* self, bool* open) {
            co_await WaitUntil(self, [open] { return *open; });
            self->seen.push_back("open");
        }
        static Routine Fixed(Runner* self, int* count) {
            for (;;) {
                co_await NextFixedStep();
                ++*count;
            }
        }
    };
    runner->StartRoutine(Local::Gate(runner.Get(), &open));
    runner->StartRoutine(Local::Fixed(runner.Get(), &fixedSteps));
    Frames(3);
    EXPECT_TRUE(runner->seen.empty());
    open = true;
    Frames();
    EXPECT_EQ(runner->seen, (std::vector<std::string>{"open"}));
    // 50 fixed steps in one second of frames, give or take the rounding of the last one.
    Frames(60);
    // 3 + 1 + 60 frames make 64/60 s, about 1.067 s, and at 50 steps a second that is about 53.
    EXPECT_NEAR(fixedSteps, 53, 1);
}

}  // namespace
}  // namespace plat::test
