/*
 * Drives a TweenEngine by hand, with no scene, and checks when tweens finish and in what order
 * their callbacks run. Step takes the game time and the real time of a frame; callbacks append
 * names to a shared log that the tests compare. The cases go from timing and ordering through
 * cancelling, owner destruction and slot reuse to changes made from inside callbacks. Two short
 * tests at the end check the ease curves and the paths without an engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/ease.h"
#include "platform/tween/path.h"
#include "platform/tween/tween_engine.h"
#include "platform/tween/tween_kinds.h"

namespace plat {
namespace {

// Records what the tweens called, in order.
struct Log : Object {
    std::vector<std::string> calls;
    void Add(std::string call) { calls.push_back(std::move(call)); }
};

// Members are built from top to bottom, so the scope and its Use are in place before New<Log>()
// runs. They are destroyed in reverse, log first and scope last, so keep this order.
struct TweenFixture : ::testing::Test {
    Scope scope{"tweens"};
    Scope::Use use{scope};
    TweenEngine engine;
    Ref<Log> log = New<Log>();

    // A value tween 0..1 that logs its completion under a name.
    Tween Named(Object* owner, std::string name, float time) {
        Log* l = log.Get();
        Tween tween = engine.Start(owner, time, {});
        // The name is captured by value because the callback runs long after Named has returned.
        // The raw pointer stays good because the fixture's Ref holds the log.
        tween.OnComplete(l, [l, name] { l->Add(name); });
        return tween;
    }
    // By default game time and real time both advance 0.1 s a frame. Tests pass different values
    // to pull the two clocks apart.
    void Frames(int n, float dt = 0.1f, float unscaled = 0.1f) {
        for (int i = 0; i < n; ++i) engine.Step(dt, unscaled);
    }
};

TEST_F(TweenFixture, ZeroLengthCompletesOnTheNextStepNeverInsideStart) {
    Tween tween = Named(log.Get(), "done", 0.0f);
    EXPECT_TRUE(log->calls.empty());
    EXPECT_TRUE(tween.IsRunning());
    Frames(1);
    EXPECT_EQ(log->calls, std::vector<std::string>{"done"});
    EXPECT_FALSE(tween.IsRunning());
}

TEST_F(TweenFixture, SameFrameCompletionsRunInFinishingOrderTiesInStartOrder) {
    Ref<Log> owner = New<Log>();
    Named(owner.Get(), "a", 0.3f);
    Named(owner.Get(), "b", 0.1f);
    // Delay and duration add up: c ends at 0.3 + 0, d at 0.1 + 0.2, and a at 0.3, so all three tie
    // in the third frame.
    Named(owner.Get(), "c", 0.0f).SetDelay(0.3f);
    Named(owner.Get(), "d", 0.2f).SetDelay(0.1f);
    Frames(1);
    EXPECT_EQ(log->calls, std::vector<std::string>{"b"});
    Frames(2);
    // Equal ends in one frame: start order.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"b", "a", "c", "d"}));
    // Different ends in one frame: the earlier end first, though started later.
    log->calls.clear();
    Named(owner.Get(), "x", 0.2f);
    // y ends in the first frame. z at 0.15 and x at 0.2 share the second, and there the end time
    // decides, not the start order.
    Named(owner.Get(), "y", 0.1f);
    Named(owner.Get(), "z", 0.15f);
    Frames(2);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"y", "z", "x"}));
}

// Two hits 33 ms apart, started in reverse, a chain whose second link is started by the first's completion, a
// delayed call, and a tween on real time while the game runs at half speed: the same order at every frame length.
TEST_F(TweenFixture, CompletionOrderDoesNotDependOnTheFrameLength) {
    // In real seconds, with game time at half speed: a 0.10, real 0.12, b 0.14, a2 0.16, late 0.18, hit2 0.334,
    // hit1 0.4, a3 0.42.
    const std::vector<std::string> expected{"a", "real", "b", "a2", "late", "hit2", "hit1", "a3"};
    for (const float dt : {0.004f, 1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 15.0f, 0.25f}) {
        log->calls.clear();
        Log* l = log.Get();
        Named(l, "hit1", 0.2f);
        Named(l, "hit2", 0.167f);
        Tween a = Named(l, "a", 0.05f);
        // OnComplete replaces the callback that Named set, so "a" is logged once. The chained
        // tween counts from the moment its predecessor ended, not from the end of the frame: a2 is
        // due at 0.05 + 0.03 = 0.08 s of game time, 0.16 s real. With a 0.25 s frame it must
        // therefore start and finish within the same step, after b and before late.
        a.OnComplete(l, [this, l] {
            l->Add("a");
            Named(l, "a2", 0.03f).OnComplete(l, [this, l] {
                l->Add("a2");
                Named(l, "a3", 0.13f);
            });
        });
        Named(l, "b", 0.07f);
        engine.DelayedCall(0.09f, l, [l] { l->Add("late"); });
        Named(l, "real", 0.12f).SetRealTime();
        // The frame cap stops a tween that never ends from hanging the test. Even at 0.004 s a
        // frame, 200 frames make 0.8 s, well past the last end at 0.42 s.
        for (int frame = 0; frame < 200 && engine.Count() > 0; ++frame) engine.Step(dt * 0.5f, dt);
        EXPECT_EQ(log->calls, expected) << "frame length " << dt;
    }
}

TEST_F(TweenFixture, OwnerDestroyedEndsWithoutCompletionAlsoDuringTheDelay) {
    struct Case {
        const char* name;
        float delay;
        int framesBeforeDestroy;
    };
    for (const Case& c : {Case{"in delay", 1.0f, 2}, Case{"running", 0.0f, 2}, Case{"before first step", 0.0f, 0}}) {
        SCOPED_TRACE(c.name);
        log->calls.clear();
        Ref<Log> owner = New<Log>();
        Log* l = log.Get();
        Tween tween = Named(owner.Get(), "complete", 0.5f).SetDelay(c.delay);
        // The callbacks are bound to the log and not to the owner, so their target is still alive
        // when the owner goes.
        tween.OnOwnerDestroyed(l, [l] { l->Add("destroyed"); });
        Frames(c.framesBeforeDestroy);
        owner->Destroy();
        // Two seconds outlast the longest case, a delay of 1 s plus 0.5 s, so a completion that
        // was still pending would show up in the log.
        Frames(20);
        EXPECT_EQ(log->calls, std::vector<std::string>{"destroyed"});
        EXPECT_FALSE(tween.IsRunning());
    }
}

TEST_F(TweenFixture, CancelByIdObjectOrAllWithAndWithoutCompletion) {
    struct Case {
        const char* name;
        bool complete;
        void (*cancel)(TweenEngine&, Tween&, Object*, bool);
    };
    // These lambdas capture nothing, which lets them convert to the plain function pointer in
    // Case. All share one signature, so each ignores the arguments it has no use for.
    auto byId = [](TweenEngine& e, Tween& t, Object*, bool c) { e.Cancel(t.Id(), c); };
    auto byObject = [](TweenEngine& e, Tween&, Object* o, bool c) { e.Cancel(o, c); };
    auto all = [](TweenEngine& e, Tween&, Object*, bool c) { e.CancelAll(c); };
    for (const Case& c :
         {Case{"id", false, byId}, Case{"id+complete", true, byId}, Case{"object", false, byObject},
          Case{"object+complete", true, byObject}, Case{"all", false, all}, Case{"all+complete", true, all}}) {
        SCOPED_TRACE(c.name);
        log->calls.clear();
        Ref<Log> owner = New<Log>();
        Tween tween = Named(owner.Get(), "complete", 1.0f);
        Frames(2);
        c.cancel(engine, tween, owner.Get(), c.complete);
        // Checked before any further step: a requested completion runs inside the cancel call
        // itself.
        EXPECT_EQ(log->calls.size(), c.complete ? 1u : 0u);
        EXPECT_FALSE(tween.IsRunning());
        EXPECT_FALSE(engine.IsTweening(owner.Get()));
        // Two seconds is past the tween's natural end, so a second completion, or one after a
        // plain cancel, would be caught below.
        Frames(20);
        EXPECT_EQ(log->calls.size(), c.complete ? 1u : 0u);
    }
    EXPECT_EQ(engine.Count(), 0);
}

TEST_F(TweenFixture, CancelByObjectLeavesOtherOwnersAlone) {
    Ref<Log> a = New<Log>();
    Ref<Log> b = New<Log>();
    Named(a.Get(), "a1", 1.0f);
    Named(b.Get(), "b", 1.0f);
    Named(a.Get(), "a2", 1.0f);
    // Returns how many tweens it cancelled, and completes them in start order.
    EXPECT_EQ(engine.Cancel(a.Get(), true), 2);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_TRUE(engine.IsTweening(b.Get()));
}

TEST_F(TweenFixture, StaleIdNeverTouchesTheNewerTweenInItsSlot) {
    Tween old = Named(log.Get(), "old", 1.0f);
    const TweenId stale = old.Id();
    engine.Cancel(stale);
    Tween fresh = Named(log.Get(), "fresh", 0.2f);
    ASSERT_EQ(fresh.Id().index, stale.index);  // the slot is reused
    EXPECT_FALSE(engine.Cancel(stale));
    // The old handle still carries the stale id, so both calls must do nothing. If they reached
    // the slot, fresh would last 100 s or stay paused, and would not finish in the two frames
    // below.
    old.SetDuration(100.0f).Pause();
    EXPECT_FALSE(engine.IsRunning(stale));
    Frames(2);
    EXPECT_EQ(log->calls, std::vector<std::string>{"fresh"});
}

TEST_F(TweenFixture, PingPongEndsAtTheStartAfterItsLoops) {
    std::vector<float> values;
    struct Sink : Object {
        std::vector<float>* out;
    };
    Ref<Sink> sink = New<Sink>();
    sink->out = &values;
    Sink* s = sink.Get();
    // The sink is both the owner and the callback's target. It writes through a pointer to values,
    // which is declared first and so outlives it.
    Tween tween = tween::Value(engine, s, 0.0f, 10.0f, 0.2f, [s](float v) { s->out->push_back(v); });
    tween.SetPingPong(2);
    Log* l = log.Get();
    tween.OnComplete(l, [l] { l->Add("done"); });
    // Two loops are four legs, 0.8 s in all. Seven frames stop half way down the last leg, and the
    // eighth ends it.
    Frames(7);  // 4 legs of 0.2 s
    EXPECT_TRUE(log->calls.empty());
    Frames(1);
    EXPECT_EQ(log->calls, std::vector<std::string>{"done"});
    ASSERT_FALSE(values.empty());
    // The comparison is exact: the last update must deliver the start value itself, not something
    // close to it.
    EXPECT_EQ(values.back(), 0.0f);
    EXPECT_NEAR(*std::max_element(values.begin(), values.end()), 10.0f, 1e-5f);
    EXPECT_FALSE(tween.IsRunning());
}

TEST_F(TweenFixture, ValueTweenLastUpdateIsExactlyTheEnd) {
    for (Ease ease : {Ease::Linear, Ease::OutCubic, Ease::InOutBack, Ease::OutElastic, Ease::OutBounce}) {
        float last = -1.0f;
        struct Sink : Object {
            float* out;
        };
        Ref<Sink> sink = New<Sink>();
        sink->out = &last;
        Sink* s = sink.Get();
        tween::Value(engine, s, 0.0f, 1.0f, 0.3f, [s](float v) { *s->out = v; }).SetEase(ease);
        // Steps of 0.07 s never land on 0.3: the fifth reaches 0.35. The last update must still be
        // exactly 1, even for eases that swing past the end on the way.
        Frames(5, 0.07f, 0.07f);
        EXPECT_EQ(last, 1.0f) << static_cast<int>(ease);
    }
}

TEST_F(TweenFixture, RealTimeRunsAtTimeScaleZeroAndPauseHolds) {
    Named(log.Get(), "real", 0.2f).SetRealTime();
    Tween scaled = Named(log.Get(), "scaled", 0.2f);
    // Game time stands still while 0.5 s of real time passes, so the scaled tween makes no
    // progress at all.
    Frames(5, 0.0f, 0.1f);
    EXPECT_EQ(log->calls, std::vector<std::string>{"real"});
    scaled.Pause();
    // The pause lasts 0.5 s on both clocks, longer than the whole tween. It then needs its full
    // 0.2 s, two frames, after Resume, which shows that no paused time was counted.
    Frames(5);
    EXPECT_TRUE(scaled.IsRunning());
    scaled.Resume();
    Frames(2);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(TweenFixture, DelayedCallsAndNegativeDelayMeansNextStep) {
    Log* l = log.Get();
    engine.DelayedCall(-1.0f, l, [l] { l->Add("next"); });
    engine.DelayedCall(0.25f, l, [l] { l->Add("later"); });
    Ref<Log> target = New<Log>();
    // This overload ties the call to target, so IsTweening reports it under target although the
    // callback works on the log.
    engine.DelayedCall(*target, 0.1f, l, [l] { l->Add("bound"); });
    EXPECT_TRUE(log->calls.empty());
    Frames(1);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"next", "bound"}));
    EXPECT_FALSE(engine.IsTweening(target.Get()));
    // Three frames make 0.3 s in all, the first frame end at or past 0.25.
    Frames(2);
    EXPECT_EQ(log->calls.back(), "later");
}

TEST_F(TweenFixture, CallbacksMayStartAndCancelTweensMidStep) {
    Log* l = log.Get();
    Tween second;
    Tween first = Named(log.Get(), "first", 0.1f);
    second = Named(log.Get(), "second", 0.1f);
    // first's completion cancels second (same step, later in order) and starts a third, which waits a step.
    first.OnComplete(l, [this, l, &second] {
        l->Add("first");
        second.Cancel();
        Named(l, "third", 0.0f);
    });
    // Both tweens are due in this step. Cancelling second from first's callback must keep it from
    // completing, although the step has already reached its end time.
    Frames(1);
    EXPECT_EQ(log->calls, std::vector<std::string>{"first"});
    Frames(1);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"first", "third"}));
}

TEST_F(TweenFixture, OwnerDestroyedInsideItsOwnCallbacks) {
    struct Victim : Object {
        Tween tween;
        int updates = 0;
    };
    // In its update: destroys itself and cancels its own tween.
    Ref<Victim> a = New<Victim>();
    Victim* va = a.Get();
    // The engine is in the middle of updating this tween when its owner is destroyed and the tween
    // is cancelled with completion, so it must cope with the entry ending under it.
    a->tween = tween::Value(engine, va, 0.0f, 1.0f, 1.0f, [va](float) {
        ++va->updates;
        va->Destroy();
        va->tween.Cancel(true);
    });
    // In its completion: destroys itself.
    Ref<Victim> b = New<Victim>();
    Victim* vb = b.Get();
    engine.Start(vb, 0.0f, {}).OnComplete(vb, [vb] { vb->Destroy(); });
    Frames(1);
    a.Reset();
    b.Reset();
    // With the references dropped, the scope can collect both objects. The steps that follow would
    // then expose an engine that still reaches for them.
    scope.Collect();
    Frames(3);
    EXPECT_EQ(engine.Count(), 0);
}

TEST_F(TweenFixture, HundredsAtOnce) {
    Ref<Log> owner = New<Log>();
    // Durations cycle through ten values from 0.05 to 0.5 s, so 65 tweens share each end. Eleven
    // frames, 1.1 s, finish them all, while the peak keeps its high mark.
    for (int i = 0; i < 650; ++i) engine.Start(owner.Get(), 0.05f * static_cast<float>(i % 10 + 1), {});
    EXPECT_EQ(engine.Count(), 650);
    Frames(11);
    EXPECT_EQ(engine.Count(), 0);
    EXPECT_EQ(engine.PeakCount(), 650);
}

TEST(Ease, CurvesStartAtZeroAndEndAtOne) {
    // Runs over the values below Ease::Curve and leaves Curve itself out. An ease added before it
    // is covered without touching the test.
    for (int i = 0; i < static_cast<int>(Ease::Curve); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(EaseValue(ease, 0.0f), 0.0f, 1e-5f) << i;
        EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, 1e-5f) << i;
    }
    // At half way InQuad gives 0.5 squared, 0.25, and OutQuad mirrors it: 1 - 0.25 = 0.75.
    EXPECT_NEAR(EaseValue(Ease::InQuad, 0.5f), 0.25f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);  // overshoots backwards
}

TEST(Path, BezierAndSplinePassTheirEnds) {
    BezierPath bezier({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    EXPECT_EQ(bezier.Point(0.0f), glm::vec3(0, 0, 0));
    EXPECT_EQ(bezier.Point(1.0f), glm::vec3(1, 0, 0));
    // The middle weights are 1, 3, 3, 1 over 8, so x is (0 + 0 + 3 + 1) / 8 = 0.5.
    EXPECT_NEAR(bezier.Point(0.5f).x, 0.5f, 1e-3f);  // symmetric
    // The first and last points only shape the ends.
    Spline spline({{-1, 0, 0}, {0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {3, 0, 0}});
    EXPECT_EQ(spline.Point(0.0f), glm::vec3(0, 0, 0));
    EXPECT_EQ(spline.Point(1.0f), glm::vec3(2, 0, 0));
    EXPECT_NEAR(spline.Point(0.5f).z, 1.0f, 0.05f);
}

}  // namespace
}  // namespace plat
