/*
 * Runs a phase's interceptors, keeps the list of start blockers and answers order queries over the
 * turn's phases. An executor awaits Intercept between starting the phase's own routine and
 * awaiting it, so the promise returned here decides when that work goes on. The order queries
 * share two internal lists, filled from the authored ones on first use. SubPhases does the
 * filling, and the other queries reach it before they read either list.
 */
#include "game/level/core/phase.h"

#include <algorithm>

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_ENUM(PhaseTime, TimeSensitive, Unaffected);
PLAT_ENUM(PhaseLifecycle, Start, End, Yield, Resume);
PLAT_REGISTER(Phase, void, delayBefore, delayAfter, phaseTime);
PLAT_REGISTER(ExecutionOrder, void, subPhases, phases);

void Phase::Add(plat::Ref<PhaseInterceptor> interceptor) {
    interceptors_.push_back(std::move(interceptor));
}

plat::Ref<plat::IPromise<>> Phase::Intercept() {
    // A fresh combinator per run: the last run's may still be held by a routine that waits on it.
    intercepts_.clear();
    // Walks a copy, so an interceptor that calls Add while it is asked cannot invalidate the loop.
    for (const auto& interceptor : std::vector(interceptors_)) {
        plat::Ref<plat::IPromise<>> promise = interceptor.IsReadable() ? interceptor->Intercept() : nullptr;
        // An interceptor that is no longer readable, or that hands back no promise, counts as
        // already finished and cannot hold the phase up.
        if (promise.IsEmpty()) {
            promise = plat::MakePromise<>();
            promise->Resolve();
        }
        intercepts_.push_back(std::move(promise));
    }
    plat::Ref<kestrel::promise::All<>> all = kestrel::promise::All<>::Of(intercepts_);
    // Every interceptor acts on one run only; one that failed stays attached for the next.
    all->Then(this, [this] { interceptors_.clear(); });
    interceptPromise_ = all;
    return interceptPromise_;
}

void PhaseStartBlockers::Add(plat::Ref<IPhaseStartBlocker> blocker) {
    // Since a blocker stands here at most once, a single Remove lifts it completely.
    if (blocker.IsEmpty() || Contains(blocker)) return;
    blockers_.push_back(std::move(blocker));
}

void PhaseStartBlockers::Remove(const plat::Ref<IPhaseStartBlocker>& blocker) {
    auto found = std::find(blockers_.begin(), blockers_.end(), blocker);
    if (found != blockers_.end()) blockers_.erase(found);
}

bool PhaseStartBlockers::Contains(const plat::Ref<IPhaseStartBlocker>& blocker) const {
    return std::find(blockers_.begin(), blockers_.end(), blocker) != blockers_.end();
}

bool PhaseStartBlockers::AnyBlocks() const {
    // A blocker may remove itself while asked, so ask a copy.
    for (const auto& blocker : std::vector(blockers_))
        if (blocker && blocker->Block()) return true;
    return false;
}

const std::vector<plat::Ref<IPhase>>& ExecutionOrder::SubPhases() {
    // Both lists are built together and only once, so changes to the authored lists after the
    // first query are not picked up. CompareList relies on this, as it hands out pointers to these
    // vectors.
    if (!built_) {
        for (const auto& phase : subPhases) subPhasesInternal_.emplace_back(phase);
        for (const auto& phase : phases) phasesInternal_.emplace_back(phase);
        built_ = true;
    }
    return subPhasesInternal_;
}

const std::vector<plat::Ref<IPhase>>& ExecutionOrder::Phases() {
    SubPhases();
    return phasesInternal_;
}

const std::vector<plat::Ref<IPhase>>* ExecutionOrder::CompareList(const plat::Ref<IPhase>& phase) {
    // Turned away first, as an empty phase could otherwise match an empty entry in a list.
    if (phase.IsEmpty()) return nullptr;
    const auto& sub = SubPhases();
    if (std::find(sub.begin(), sub.end(), phase) != sub.end()) return &sub;
    const auto& main = Phases();
    if (std::find(main.begin(), main.end(), phase) != main.end()) return &main;
    return nullptr;
}

std::int32_t ExecutionOrder::IndexOf(const plat::Ref<IPhase>& phase) {
    const auto* list = CompareList(phase);
    if (!list) return -1;
    return static_cast<std::int32_t>(std::find(list->begin(), list->end(), phase) - list->begin());
}

plat::Ref<IPhase> ExecutionOrder::Next(const plat::Ref<IPhase>& phase) {
    const auto* list = CompareList(phase);
    if (!list) return {};
    std::size_t index = static_cast<std::size_t>(IndexOf(phase));
    // In a list of three, index 1 leads to 2, and index 2 wraps to 0; a phase alone in its list
    // follows itself.
    return (*list)[index + 1 == list->size() ? 0 : index + 1];
}

plat::Ref<IPhase> ExecutionOrder::Previous(const plat::Ref<IPhase>& phase) {
    const auto* list = CompareList(phase);
    if (!list) return {};
    std::size_t index = static_cast<std::size_t>(IndexOf(phase));
    // Index 0 is tested before subtracting because the unsigned index would wrap to a huge value;
    // in a list of three it leads to 2.
    return (*list)[index == 0 ? list->size() - 1 : index - 1];
}

plat::Ref<IPhase> ExecutionOrder::FindPhase(const std::function<bool(const IPhase&)>& matches) {
    for (const auto* list : {&SubPhases(), &Phases()})
        for (const auto& phase : *list)
            if (phase.IsReadable() && matches(*phase.Get())) return phase;
    return {};
}

}  // namespace Harrowdel
