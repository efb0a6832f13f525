/*
 * Runs the turn as one long coroutine that alternates a pass over the sub-phases with one main
 * phase, using currentIndex_ as its place in the order. The level start resets the state and
 * launches the routine; a yield starts a separate pass beside it, which ends by resuming the phase
 * or by relaunching the main routine at another index. The subPhase_ flag keeps the two apart:
 * whoever wants to begin a pass first waits for it to clear. A phase runs only if its executor
 * intercepts.
 */
#include "game/level/phases/phase_switcher.h"

#include <algorithm>

#include "game/level/core/occupant_view.h"
#include "platform/scene/engine.h"

namespace Harrowdel {

void PhaseSwitcher::PostConstruct() {
    levelStartSignal->AddListener(this, &PhaseSwitcher::OnStarted);
    phaseSignals->Yield()->AddListener(this, &PhaseSwitcher::OnPhaseYield);
    // The conditions are read again whenever a wait is used, so one wait object can serve every
    // phase.
    whileBlocked_ = plat::WaitWhile(this, [this] { return startBlockers->AnyBlocks(); });
    untilCanEnd_ = plat::WaitUntil(this, [this] { return CanEnd(); });
    whileInPass_ = plat::WaitWhile(this, [this] { return subPhase_; });
}

void PhaseSwitcher::OnDestroyed() {
    StopMainRoutine();
    plat::Object::OnDestroyed();
}

bool PhaseSwitcher::CanEnd() const {
    return !gridController || !gridController->Exists(OccupantState::Emerging);
}

plat::Ref<IPhase> PhaseSwitcher::CurrentPhase() {
    const auto& phases = executionOrder->Phases();
    // Also covers an order without main phases, where index 0 is already out of range.
    if (currentIndex_ < 0 || static_cast<std::size_t>(currentIndex_) >= phases.size()) return {};
    return phases[static_cast<std::size_t>(currentIndex_)];
}

bool PhaseSwitcher::IsSubPhase(const plat::Ref<IPhase>& phase) {
    const auto& subs = executionOrder->SubPhases();
    return phase && std::find(subs.begin(), subs.end(), phase) != subs.end();
}

void PhaseSwitcher::OnStarted() {
    currentIndex_ = 0;
    activePhases_.clear();
    // The old routine has to stop before the executors are reset, or it could go on running a
    // phase of the previous level.
    StopMainRoutine();
    // Copies: an executor's start may not change the lists, but nothing here relies on that.
    for (const auto* list : {&executionOrder->SubPhases(), &executionOrder->Phases()})
        for (const auto& phase : std::vector(*list))
            if (plat::Ref<IPhaseExecutor> executor = phaseProvider->Executor(phase)) executor->OnLevelStart();
    // A routine stopped in the middle of a pass leaves this flag set, and the new main routine
    // would then wait on it for ever.
    subPhase_ = false;
    parked_ = false;
    // Whichever hears the level start first, the new level is not over.
    if (levelEndLatch) levelEndLatch->Reset();
    StartMainRoutine();
}

void PhaseSwitcher::StartMainRoutine() {
    jump_ = false;
    currentRoutine_ = routineStarter->Start(MainRoutine());
}

void PhaseSwitcher::StopMainRoutine() {
    if (currentRoutine_ && routineStarter) routineStarter->Stop(currentRoutine_);
    currentRoutine_.Reset();
}

void PhaseSwitcher::OnPhaseYield(const Resume& resume, const plat::Ref<IPhase>& phase) {
    // Directly on the signals: the per-type end listeners are for real ends only.
    plat::Ref<IPhase> current = CurrentPhase();
    phaseSignals->Lifecycle()->Dispatch(current, PhaseLifecycle::Yield);
    phaseSignals->End()->Dispatch(current);
    // Started on its own and not as part of the main routine, so the pass survives when a jump
    // stops that routine.
    routineStarter->Start(SubPhasePass(resume, phase));
}

plat::Routine PhaseSwitcher::MainRoutine() {
    const auto& phases = executionOrder->Phases();
    if (phases.empty()) co_return;
    while (true) {
        co_await whileInPass_;
        jump_ = false;
        co_await SubPhasePass(Resume(), {});
        if (levelEndLatch && levelEndLatch->Ended()) {
            // Parked until the next level start, which begins a new main routine.
            parked_ = true;
            co_await plat::WaitUntil(this, [] { return false; });
        }
        // A whole cycle in which nothing waited would spin within one frame; give it a frame instead.
        const int frame = plat::Engine::Exists() ? plat::Engine::Current().Time().FrameCount() : 0;
        if (frame != lastFrame_) {
            lastFrame_ = frame;
            phasesThisFrame_ = 0;
        }
        // With three main phases, three may begin in one frame; the fourth attempt waits for the
        // next frame and then repeats the sub-phase pass.
        if (++phasesThisFrame_ > phases.size()) {
            co_await plat::NextFrame();
            continue;
        }
        co_await PhaseRoutine();
    }
}

plat::Routine PhaseSwitcher::SubPhasePass(Resume resume, plat::Ref<IPhase> toPhase) {
    co_await whileInPass_;
    subPhase_ = true;
    // Only a target that is a sub-phase narrows the pass; a main target gets a full pass before the jump.
    const bool toSub = IsSubPhase(toPhase);
    bool intercepted = true;
    // A round in which any sub-phase ran is followed by another, as its effects may make others
    // due. If one intercepts in the first round and none in the second, the pass ends after two.
    for (int cycle = 0; intercepted && !IsSubPhase(CurrentPhase()) && cycle < kPassLimit; ++cycle) {
        intercepted = false;
        for (const auto& sub : std::vector(executionOrder->SubPhases())) {
            co_await whileBlocked_;
            if (toSub && sub != toPhase) continue;
            plat::Ref<IPhaseExecutor> executor = phaseProvider->Executor(sub);
            if (!executor || !executor->Intercept()) continue;
            intercepted = true;
            phaseSignals->Dispatch(sub, PhaseLifecycle::Start);
            activePhases_.push_back(sub);
            co_await executor->Start();
            co_await untilCanEnd_;
            RemoveActive(sub);
            phaseSignals->Dispatch(sub, PhaseLifecycle::End);
        }
    }
    subPhase_ = false;
    if (toPhase.IsEmpty() || toSub) {
        // The main routine's own pass ends here too, so listeners hear Resume for the coming phase
        // ahead of its Start.
        phaseSignals->Dispatch(CurrentPhase(), PhaseLifecycle::Resume);
        if (!resume.IsEmpty()) resume.Invoke();
        co_return;
    }
    // A jump: the abandoned phase's routine is dropped with the main routine, which begins again at the target.
    const int index = executionOrder->IndexOf(toPhase);
    if (index < 0) co_return;
    currentIndex_ = index;
    jump_ = true;
    StopMainRoutine();
    StartMainRoutine();
}

plat::Routine PhaseSwitcher::PhaseRoutine() {
    co_await whileBlocked_;
    plat::Ref<IPhase> phase = CurrentPhase();
    plat::Ref<IPhaseExecutor> executor = phaseProvider->Executor(phase);
    // A phase that does not intercept sends no Start or End, but the index still moves on.
    if (!executor || !executor->Intercept()) {
        DoPhaseEnd();
        co_return;
    }
    // A phase abandoned by a jump never reached RemoveActive, so it still counts as active and
    // coming back to it is announced as Resume.
    phaseSignals->Dispatch(phase, IsActive(phase) ? PhaseLifecycle::Resume : PhaseLifecycle::Start);
    activePhases_.push_back(phase);
    co_await executor->Start();
    co_await untilCanEnd_;
    phase = CurrentPhase();
    RemoveActive(phase);
    phaseSignals->Dispatch(phase, PhaseLifecycle::End);
    DoPhaseEnd();
}

void PhaseSwitcher::DoPhaseEnd() {
    const auto count = static_cast<int>(executionOrder->Phases().size());
    // With five phases, index 2 leads to 3 and index 4 wraps to 0.
    currentIndex_ = currentIndex_ + 1 >= count ? 0 : currentIndex_ + 1;
}

void PhaseSwitcher::RemoveActive(const plat::Ref<IPhase>& phase) {
    auto found = std::find(activePhases_.begin(), activePhases_.end(), phase);
    if (found != activePhases_.end()) activePhases_.erase(found);
}

bool PhaseSwitcher::IsActive(const plat::Ref<IPhase>& phase) const {
    return std::find(activePhases_.begin(), activePhases_.end(), phase) != activePhases_.end();
}

}  // namespace Harrowdel
