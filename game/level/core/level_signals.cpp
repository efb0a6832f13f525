/*
 * Fans each phase step out to the step's own signal, then, for a start or an end, to the callbacks
 * registered for the phase's type, and last to the general lifecycle signal. Callbacks may change
 * their own list while it is being walked. The end of a level goes a separate way, straight to the
 * win or the fail dialog.
 */
#include "game/level/core/level_signals.h"

#include <algorithm>

#include "game/issues/end_of_level_issue_tracker.h"
#include "game/level/core/level_end_dialogs.h"

namespace Harrowdel {

void PhaseSignals::Dispatch(const plat::Ref<IPhase>& phase, PhaseLifecycle lifecycleStep,
                            const ::Harrowdel::Resume& resumeCall, const plat::Ref<IPhase>& yieldPhase) {
    switch (lifecycleStep) {
        case PhaseLifecycle::Start:
            start->Dispatch(phase);
            Invoke(phase, onStarts_);
            break;
        case PhaseLifecycle::End:
            end->Dispatch(phase);
            Invoke(phase, onEnds_);
            break;
        // Per-type listeners have no part in a yield, and the yielding phase itself reaches only
        // the lifecycle signal below.
        case PhaseLifecycle::Yield:
            yield->Dispatch(resumeCall, yieldPhase);
            break;
        case PhaseLifecycle::Resume:
            resume->Dispatch(phase);
            break;
    }
    lifecycle->Dispatch(phase, lifecycleStep);
}

void PhaseSignals::Invoke(const plat::Ref<IPhase>& phase, std::vector<TypeList>& lists) {
    if (!phase.IsReadable()) return;
    const IPhase& value = *phase.Get();
    // Only the first registered key type that the phase is counts; keys are never removed, so the index holds.
    std::size_t listIndex = lists.size();
    for (std::size_t i = 0; i < lists.size(); ++i)
        if (lists[i].matches(value)) {
            listIndex = i;
            break;
        }
    if (listIndex == lists.size()) return;
    std::vector<PhaseAction> called;
    // By index, reading the length anew: a callback may register another one, which runs in this same dispatch.
    for (std::size_t i = 0; i < lists[listIndex].actions.size(); ++i) {
        // Copied, because a callback that registers another may reallocate the vector and leave a
        // reference dangling.
        PhaseAction action = lists[listIndex].actions[i];
        if (action.once) called.push_back(action);
        action.action.Invoke(phase);
    }
    auto& actions = lists[listIndex].actions;
    // One-shot entries go only after the loop, so that erasing them shifts no index during it;
    // each is looked up again because a callback may already have removed it.
    for (const auto& once : called) {
        auto found = std::find(actions.begin(), actions.end(), once);
        if (found != actions.end()) actions.erase(found);
    }
    // Callbacks whose owners are gone never run again.
    std::erase_if(actions, [](const PhaseAction& action) { return action.action.OwnerFreed(); });
}

// Compares the exact key type, unlike Invoke, which also accepts derived phases; an unknown type
// or key changes nothing.
void PhaseSignals::RemoveFrom(std::vector<TypeList>& lists, std::type_index type, const plat::CallbackKey& key) {
    for (auto& list : lists) {
        if (list.type != type) continue;
        auto found = std::find_if(list.actions.begin(), list.actions.end(),
                                  [&](const PhaseAction& action) { return action.action.Key() == key; });
        if (found != list.actions.end()) list.actions.erase(found);
        return;
    }
}

void LevelEndSignals::Dispatch(bool won, bool autoClose) {
    if (endOfLevelIssueTracker) endOfLevelIssueTracker->RecordWinPhase("n7");
    if (won) {
        win->DirectOpen(autoClose);
    } else {
        fail->DirectOpen(autoClose);
    }
}

}  // namespace Harrowdel
