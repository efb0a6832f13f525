/*
 * Runs the phase switcher over scripted phases and compares the order of events in one shared log.
 * Executors write their runs to that log and the lifecycle signal writes the starts, ends, yields
 * and resumes, so the two interleave as they happened. A test fills in the order and the script,
 * calls StartLevel(), which already runs up to the first wait, and then advances frame by frame.
 * Script entries changed after StartLevel() therefore affect later passes only.
 */
#include "switcher_fixture.h"

#include <gmock/gmock.h>

namespace Harrowdel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Answers with its flag each time it is asked, so a test can lift the block between two frames.
class CountingBlocker : public plat::Object, public IPhaseStartBlocker {
  public:
    bool blocking = true;
    bool Block() override { return blocking; }
};

class PhaseSwitcherTest : public SwitcherFixture {};

TEST_F(PhaseSwitcherTest, WithoutSubPhasesEachMainPhaseIsResumedStartedAndEndedAndTheLastWrapsToTheFirst) {
    order->subPhases = {Make<1>()};
    order->phases = {Make<2>(), Make<3>()};
    // The entry is needed: an executor without one intercepts every time, and the sub-phase would
    // fill the log.
    script->intercepts[1] = -1;
    script->frames[2] = 1;
    script->frames[3] = 1;
    StartLevel();
    Frames(3);
    EXPECT_THAT(Log(10), ElementsAre("Resume2", "Start2", "run2", "End2", "Resume3", "Start3", "run3", "End3",
                                     "Resume2", "Start2"));
    // The level start reaches the executor of the sub-phase too, although that phase never runs.
    EXPECT_EQ(script->levelStarts[1], 1);
    EXPECT_EQ(script->levelStarts[2], 1);
}

TEST_F(PhaseSwitcherTest, SubPhasesRunInOrderAndThePassRepeatsWhileOneRan) {
    order->subPhases = {Make<1>(), Make<2>()};
    order->phases = {Make<3>()};
    script->intercepts[1] = 1;
    // The first pass runs both sub-phases, the second only phase 2, and the third finds nobody
    // willing, which lets the main phase begin.
    script->intercepts[2] = 2;
    script->frames[3] = 5;
    StartLevel();
    EXPECT_THAT(Log(11), ElementsAre("Start1", "run1", "End1", "Start2", "run2", "End2", "Start2", "run2", "End2",
                                     "Resume3", "Start3"));
}

// Phase 1 has no intercept entry and waits no frames, so all its passes finish inside
// StartLevel().
TEST_F(PhaseSwitcherTest, ASubPhaseThatAlwaysInterceptsRunsAHundredPassesThenTheMainPhaseRuns) {
    order->subPhases = {Make<1>()};
    order->phases = {Make<2>()};
    script->frames[2] = 3;
    StartLevel();
    EXPECT_EQ(script->runs[1], PhaseSwitcher::kPassLimit);
    EXPECT_EQ(script->runs[2], 1);
}

TEST_F(PhaseSwitcherTest, AMainPhaseThatDoesNotInterceptIsSkippedWithoutSignalsAfterItsResume) {
    order->subPhases = {Make<1>()};
    order->phases = {Make<2>(), Make<3>()};
    script->intercepts[1] = -1;
    script->intercepts[2] = -1;
    script->frames[3] = 2;
    StartLevel();
    // Resume is announced before the executor is asked to intercept, hence Resume2 without a
    // Start2 or End2.
    EXPECT_THAT(Log(3), ElementsAre("Resume2", "Resume3", "Start3"));
}

TEST_F(PhaseSwitcherTest, ABlockerHoldsTheNextSubPhaseAndTheNextMainPhase) {
    order->subPhases = {Make<1>()};
    order->phases = {Make<2>()};
    script->intercepts[1] = 1;
    script->frames[2] = 10;
    auto blocker = plat::New<CountingBlocker>();
    blockers->Add(plat::Ref<IPhaseStartBlocker>(blocker));
    StartLevel();
    Frames(3);
    EXPECT_TRUE(script->log.empty());
    blocker->blocking = false;
    Frames(1);
    EXPECT_THAT(Log(5), ElementsAre("Start1", "run1", "End1", "Resume2", "Start2"));
}

TEST_F(PhaseSwitcherTest, AYieldRunsAPassInsideThePhaseAndThenResumesIt) {
    order->subPhases = {Make<1>()};
    order->phases = {Make<2>()};
    script->intercepts[1] = 0;
    script->yields[2] = 1;
    script->frames[2] = 1;
    StartLevel();
    // Set only now, after the pass before phase 2 has gone by; set earlier, the one run would be
    // used up there and not inside the yield.
    script->intercepts[1] = 1;
    Frames(3);
    EXPECT_THAT(Log(9),
                ElementsAre("Resume2", "Start2", "run2", "Yield2", "Start1", "run1", "End1", "Resume2", "resumed2"));
    EXPECT_EQ(script->log[9], "End2");
}

TEST_F(PhaseSwitcherTest, AYieldToAMainPhaseAbandonsTheCurrentOneWhichStaysActive) {
    order->subPhases = {Make<1>()};
    plat::Ref<Phase> target = Make<4>();
    order->phases = {Make<2>(), Make<3>(), target};
    script->intercepts[1] = -1;
    script->yields[2] = 1;
    // With a jump target the executor yields to that phase instead of passing a resume callback,
    // then waits until its routine is dropped.
    script->jumpTo = plat::Ref<IPhase>(target);
    script->frames[4] = 5;
    StartLevel();
    Frames(2);
    EXPECT_THAT(Log(6), ElementsAre("Resume2", "Start2", "run2", "Yield2", "Resume4", "Start4"));
    EXPECT_EQ(switcher->CurrentPhase(), plat::Ref<IPhase>(target));
    ASSERT_EQ(switcher->ActivePhases().size(), 2u);
    EXPECT_EQ(IdOf(switcher->ActivePhases()[0]), 2);
    // The abandoned phase's next run is announced as a resume.
    script->log.clear();
    Frames(8);
    // Phase 4 is last in the order, so its end wraps to phase 2. The first Resume2 is the one
    // before any main phase; the second stands where Start2 would.
    EXPECT_THAT(Log(3), ElementsAre("End4", "Resume2", "Resume2"));
}

TEST_F(PhaseSwitcherTest, ASecondLevelStartBeginsAgainAtTheFirstMainPhase) {
    order->subPhases = {};
    order->phases = {Make<2>(), Make<3>()};
    script->frames[2] = 1;
    // Long enough that phase 3 is still waiting when the level starts again, so its run is cut off
    // without an End3.
    script->frames[3] = 50;
    StartLevel();
    Frames(3);
    EXPECT_EQ(switcher->CurrentIndex(), 1);
    script->log.clear();
    StartLevel();
    EXPECT_EQ(script->levelStarts[2], 2);
    EXPECT_THAT(Log(3), ElementsAre("Resume2", "Start2", "run2"));
    EXPECT_TRUE(switcher->ActivePhases().size() == 1);
}

TEST_F(PhaseSwitcherTest, AnEndedLevelFinishesTheNextPassThenParksUntilTheNextLevelStart) {
    order->subPhases = {Make<1>()};
    order->phases = {Make<2>(), Make<3>()};
    script->intercepts[1] = 0;
    script->frames[2] = 1;
    script->frames[3] = 1;
    script->endsLevel[2] = 1;
    StartLevel();
    script->intercepts[1] = 1;
    Frames(2);
    // Far more frames than phase 3 would need, to show that nothing is logged once the switcher is
    // parked.
    Frames(20);
    EXPECT_THAT(Log(8), ElementsAre("Resume2", "Start2", "run2", "End2", "Start1", "run1", "End1", "Resume3"));
    EXPECT_EQ(script->log.size(), 8u);
    EXPECT_TRUE(switcher->Parked());
    EXPECT_EQ(script->runs[3], 0);

    script->log.clear();
    StartLevel();
    Frames(1);
    EXPECT_FALSE(switcher->Parked());
    EXPECT_THAT(Log(3), ElementsAre("Resume2", "Start2", "run2"));
}

// Neither phase waits a frame, so the cycle could go round forever within one frame. The run count
// must stay small after StartLevel() and grow again with later frames.
TEST_F(PhaseSwitcherTest, ACycleInWhichNoPhaseWaitsGivesUpTheFrame) {
    order->phases = {Make<2>(), Make<3>()};
    StartLevel();
    const int runs = script->runs[2];
    EXPECT_LE(runs, 2);
    Frames(2);
    EXPECT_GT(script->runs[2], runs);
}

TEST_F(PhaseSwitcherTest, DelaysBeforeAndAfterWaitInScaledTimeAndNothingAtZero) {
    plat::Ref<Phase> main = Make<2>();
    main->delayBefore = 0.25f;
    main->delayAfter = -1.0f;
    order->phases = {main};
    StartLevel();
    EXPECT_EQ(script->runs[2], 0);
    // Two frames make 0.2 s, short of the 0.25 s delay; the third reaches 0.3 s and lets the phase
    // run.
    Frames(2);
    EXPECT_EQ(script->runs[2], 0);
    Frames(1);
    EXPECT_EQ(script->runs[2], 1);
    // A negative delay reads back as zero.
    EXPECT_EQ(main->DelayAfter(), 0.0f);
}

}  // namespace
}  // namespace Harrowdel::testing
