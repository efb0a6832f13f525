// Drives the turn: before every main phase a pass over the sub-phases (repeated while any of them ran), then the
// main phase, then the next one, the last handing back to the first. A running phase may yield: a pass then runs in
// the middle of it, after which it goes on, or the cycle continues at another main phase.
#pragma once

#include <functional>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "game/data/executor.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/phase.h"
#include "game/level/phases/level_end_latch.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class PhaseSwitcher : public plat::Object, public IPhaseSwitcher {
  public:
    using PhaseProvider = IExecutorProvider<IPhaseExecutor, IPhase>;

    // Passes that stop by themselves at this count: a sub-phase that intercepts for ever cannot hold the cycle.
    static constexpr int kPassLimit = 100;

    plat::Inject<IExecutionOrder> executionOrder;
    plat::Inject<PhaseStartBlockers> startBlockers;
    plat::Inject<LevelStartSignal> levelStartSignal;
    plat::Inject<PhaseSignals> phaseSignals;
    plat::Inject<PhaseProvider> phaseProvider;
    plat::Inject<kestrel::context::ICoroutineStarter> routineStarter;
    // A phase ends only once no occupant is still emerging; without a grid nothing holds it.
    plat::InjectOptional<IGridController> gridController;
    // Once the level has ended, the cycle finishes its next sub-phase pass and then stands still.
    plat::InjectOptional<LevelEndLatch> levelEndLatch;

    void PostConstruct();

    plat::Ref<IPhase> CurrentPhase();
    int CurrentIndex() const { return currentIndex_; }
    bool InSubPhasePass() const { return subPhase_; }
    bool Parked() const { return parked_; }
    const std::vector<plat::Ref<IPhase>>& ActivePhases() const { return activePhases_; }

    void OnStarted();
    void OnPhaseYield(const Resume& resume, const plat::Ref<IPhase>& phase);

  protected:
    void OnDestroyed() override;

  private:
    plat::Routine MainRoutine();
    plat::Routine SubPhasePass(Resume resume, plat::Ref<IPhase> toPhase);
    plat::Routine PhaseRoutine();
    void DoPhaseEnd();
    bool IsSubPhase(const plat::Ref<IPhase>& phase);
    bool CanEnd() const;
    void RemoveActive(const plat::Ref<IPhase>& phase);
    bool IsActive(const plat::Ref<IPhase>& phase) const;
    void StartMainRoutine();
    void StopMainRoutine();

    int currentIndex_ = 0;
    plat::RoutineHandle currentRoutine_;
    bool jump_ = false;
    bool subPhase_ = false;
    bool parked_ = false;
    std::vector<plat::Ref<IPhase>> activePhases_;
    // The frame in which the main routine last began a phase; a cycle that never waits is given a frame.
    int lastFrame_ = -1;
    std::size_t phasesThisFrame_ = 0;
    // The waits are made once and shared by every pass.
    plat::Wait whileBlocked_;
    plat::Wait untilCanEnd_;
    plat::Wait whileInPass_;
};

}  // namespace Harrowdel
