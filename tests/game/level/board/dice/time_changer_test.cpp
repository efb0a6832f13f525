// The level's time scale per phase, with double speed held off while a roll phase waits for the player.
#include "game/level/board/dice/time_changer.h"

#include <gtest/gtest.h>

#include "framework/engine/loading_overlay.h"
#include "game/level/core/phase_kinds.h"
#include "platform/inject/injection_binder.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "step_time.h"

namespace Harrowdel {
namespace {

// Keeps the phaseTime it inherits, which the tests count on being sped up by a level's changeTime,
// and carries IRollPhase as well, so that its start can hold double speed back.
class RollPhase : public Phase, public IRollPhase {};
class CalmPhase : public Phase {
  public:
    CalmPhase() { phaseTime = PhaseTime::Unaffected; }
};

class TimeChangerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Three rather than two, so a doubled scale cannot be mistaken for an explicit 2.0 and the
        // product of both reads as 6.0.
        feature->doubleSpeedMultiplier = 3.0f;
        // Bound as a value, so the scale the changer sets lands on the very StepTime object the
        // tests read.
        binder->Bind<kestrel::engine::ITime>().ToValue(plat::Ref<kestrel::engine::ITime>(time));
        binder->Bind<IAutoPlayFeature>().ToValue(plat::Ref<IAutoPlayFeature>(feature));
        // The signals are singletons because the tests fetch them from the binder again: the
        // instance they dispatch on has to be the one the changer listens to.
        binder->Bind<LevelReadySignal>().ToSingleton();
        binder->Bind<PhaseLifecycleSignal>().ToSingleton();
        binder->Bind<RollStartSignal>().ToSingleton();
        binder->Bind<TimeChanger>().ToSingleton();
        // Resolved before anything is dispatched, since a changer made later would miss the level
        // and phase signals.
        changer = binder->GetInstance<TimeChanger>();
        lifecycle = binder->GetInstance<PhaseLifecycleSignal>();
    }
    // A changeTime is added to the plain speed of 1: 0.5 gives 1.5, and 0 leaves the speed alone.
    void Ready(float changeTime, bool allPhases) {
        auto level = plat::New<LevelMeta>();
        level->changeTime = changeTime;
        level->changeTimeAllPhases = allPhases;
        binder->GetInstance<LevelReadySignal>()->Dispatch(level);
    }

    plat::Ref<plat::InjectionBinder> binder = plat::New<plat::InjectionBinder>();
    plat::Ref<testing::StepTime> time = plat::New<testing::StepTime>();
    plat::Ref<AutoPlayFeature> feature = plat::New<AutoPlayFeature>();
    plat::Ref<TimeChanger> changer;
    plat::Ref<PhaseLifecycleSignal> lifecycle;
    plat::Ref<IPhase> roll = plat::New<RollPhase>();
    plat::Ref<IPhase> calm = plat::New<CalmPhase>();
};

TEST_F(TimeChangerTest, DoubleSpeedWaitsForTheRollAndCanBeHeldOff) {
    Ready(0.0f, false);
    changer->SetDoubleSpeedEnabled(true);
    EXPECT_FLOAT_EQ(time->scale, 3.0f);
    // The start of a roll phase drops the scale from 3 to 1 although double speed stays enabled;
    // the roll start signal brings the 3 back.
    lifecycle->Dispatch(roll, PhaseLifecycle::Start);
    EXPECT_FLOAT_EQ(time->scale, 1.0f);
    binder->GetInstance<RollStartSignal>()->Dispatch();
    EXPECT_FLOAT_EQ(time->scale, 3.0f);

    // Holding double speed off changes the scale but not the player's setting, so the status still
    // reads true at a scale of 1.
    changer->DisableDoubleSpeed(true);
    EXPECT_FLOAT_EQ(time->scale, 1.0f);
    EXPECT_TRUE(changer->GetDoubleSpeedStatus());
    changer->DisableDoubleSpeed(false);
    lifecycle->Dispatch(roll, PhaseLifecycle::End);
    EXPECT_FLOAT_EQ(time->scale, 3.0f);
}

TEST_F(TimeChangerTest, AnExplicitScaleHoldsUntilSetBackToOne) {
    Ready(0.0f, false);
    changer->SetTimeScale(2.0f);
    // Neither phase start may touch the 2.0 set by hand, whatever the phase's own phaseTime.
    lifecycle->Dispatch(calm, PhaseLifecycle::Start);
    lifecycle->Dispatch(roll, PhaseLifecycle::Start);
    EXPECT_FLOAT_EQ(time->scale, 2.0f);
    changer->SetDoubleSpeedEnabled(true);  // the roll phase's wait was never seen: doubled at once
    // The explicit scale and the multiplier combine: 2.0 * 3.0 = 6.0.
    EXPECT_FLOAT_EQ(time->scale, 6.0f);
    // Passing 1 ends the explicit hold, so phases are heeded again: resuming the roll phase now
    // waits for the player, and the scale is 1 even though double speed is still on.
    changer->SetTimeScale(1.0f);
    lifecycle->Dispatch(roll, PhaseLifecycle::Resume);
    EXPECT_FLOAT_EQ(time->scale, 1.0f);
}

TEST_F(TimeChangerTest, ALevelsChangeTimeSpeedsUpTimeSensitivePhasesAndThenLatches) {
    // With changeTimeAllPhases false the calm phase, being Unaffected, stays at 1, while the roll
    // phase gets 1 + 0.5 = 1.5.
    Ready(0.5f, false);
    lifecycle->Dispatch(calm, PhaseLifecycle::Start);
    EXPECT_FLOAT_EQ(time->scale, 1.0f);
    lifecycle->Dispatch(roll, PhaseLifecycle::Start);
    EXPECT_FLOAT_EQ(time->scale, 1.5f);
    // Now explicit: the calm phase no longer brings it back.
    lifecycle->Dispatch(calm, PhaseLifecycle::Start);
    EXPECT_FLOAT_EQ(changer->TimeScale(), 1.5f);
}

// A server wait during a level: the loading overlay holds the game's clock, and the phases that begin meanwhile set
// their speed for later without starting time again underneath it.
TEST(TimeChangerUnderTheLoadingOverlay, PhasesThatStartDuringAWaitLeaveTheGameStill) {
    double now = 0.0;
    // The engine reads its time from this variable by reference, so the clock moves only when the
    // frames helper advances it.
    plat::Engine engine(plat::EngineOptions{[&] { return now; }});
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            now += 1.0 / 60.0;
            engine.Frame();
        }
    };
    auto binder = plat::New<plat::InjectionBinder>();
    // The real engine time takes the place of StepTime, because the overlay and the changer must
    // compete for the same clock. No IAutoPlayFeature is bound, so doubling falls back to the
    // default multiplier used at the end.
    binder->Bind<kestrel::engine::ITime>().To<kestrel::engine::EngineTime>().ToSingleton();
    binder->Bind<LevelReadySignal>().ToSingleton();
    binder->Bind<PhaseLifecycleSignal>().ToSingleton();
    binder->Bind<RollStartSignal>().ToSingleton();
    binder->Bind<TimeChanger>().ToSingleton();
    auto changer = binder->GetInstance<TimeChanger>();
    auto lifecycle = binder->GetInstance<PhaseLifecycleSignal>();
    auto level = plat::New<LevelMeta>();
    level->changeTime = 0.5f;
    binder->GetInstance<LevelReadySignal>()->Dispatch(level);
    plat::Ref<IPhase> roll = plat::New<RollPhase>();
    plat::Ref<IPhase> calm = plat::New<CalmPhase>();
    auto overlay = plat::GameObject::Create("LoadingOverlay")->AddComponent<LoadingOverlay>();
    const plat::Time& clock = engine.Time();

    // This object identifies the wait, and the same one has to be given to Hide for the overlay to
    // let go.
    auto waiting = plat::New<plat::Object>();
    overlay->Show(waiting);
    // Frames pass before the sample is taken, so the comparison starts from a clock the overlay
    // has already stopped.
    frames(2);
    float frozenAt = clock.ScaledTime();
    lifecycle->Dispatch(calm, PhaseLifecycle::Start);
    frames(5);
    lifecycle->Dispatch(roll, PhaseLifecycle::Start);  // time-sensitive: 1.5
    // Double speed and the roll start each make the changer work out its speed again, and neither
    // may set the stopped clock going.
    changer->SetDoubleSpeedEnabled(true);
    binder->GetInstance<RollStartSignal>()->Dispatch();
    frames(5);
    EXPECT_EQ(clock.ScaledTime(), frozenAt) << "the wait keeps the level still";
    EXPECT_EQ(clock.TimeScale(), 0.0f);
    // The changer remembers the level's 1.5 while the clock itself stands at 0; the figure leaves
    // out double speed.
    EXPECT_FLOAT_EQ(changer->TimeScale(), 1.5f);

    overlay->Hide(waiting);
    EXPECT_EQ(clock.TimeScale(), 1.0f);  // hiding starts time at the plain speed
    frames(6);
    // Six frames of 1/60 s at scale 1 make 0.1 s; at the level's 1.5 they would have made 0.15 s.
    EXPECT_NEAR(clock.ScaledTime() - frozenAt, 0.1f, 1e-4f);
    // Double speed was already enabled during the wait, so this repeated call matters only because
    // it makes the changer apply its scale again.
    changer->SetDoubleSpeedEnabled(true);  // the level's own speed returns with its next change
    EXPECT_FLOAT_EQ(clock.TimeScale(), 1.5f * TimeChanger::kDefaultDoubleSpeedMultiplier);
}

}  // namespace
}  // namespace Harrowdel
