/*
 * Runs a routine on its parent component inside a wrapper that records a natural end, and keeps
 * pausing as a flag apart from the state, so that Pause also works before Start.
 */
#include "framework/core/pauseable_coroutine.h"

#include <fmt/format.h>

namespace kestrel::context {

plat::RoutineHandle PauseableCoroutine::Start() {
    if (IsStarted()) throw std::logic_error("a pauseable routine starts once");
    if (!parent_) throw plat::StaleReference("the routine's component is gone");
    state_ = CoroutineState::Running;
    handle_ = parent_->StartRoutine(Wrap(plat::Ref<PauseableCoroutine>(this), std::move(routine_)));
    // A Pause made before the start had no handle to act on, so the kept flag is applied here.
    if (handle_.IsReadable()) handle_->SetPaused(paused_);
    return handle_;
}

void PauseableCoroutine::Pause() {
    paused_ = true;
    if (handle_.IsReadable()) handle_->SetPaused(true);
}

void PauseableCoroutine::Continue() {
    paused_ = false;
    if (handle_.IsReadable()) handle_->SetPaused(false);
}

void PauseableCoroutine::Stop() {
    // Set even before a start, after which Start throws.
    state_ = CoroutineState::Stopped;
    if (parent_.IsReadable() && handle_.IsReadable()) parent_->StopRoutine(handle_);
}

std::string PauseableCoroutine::Describe() const {
    static const char* names[] = {"Created", "Running", "Paused", "Finished", "Stopped"};
    return fmt::format("State: {}, Paused: {}", names[static_cast<int>(state_)], paused_ ? "True" : "False");
}

plat::Routine PauseableCoroutine::Wrap(plat::Ref<PauseableCoroutine> self, plat::Routine inner) {
    co_await std::move(inner);
    // Only a routine still marked Running becomes Finished, so an earlier Stop keeps its state.
    if (self.IsReadable() && self->state_ == CoroutineState::Running) self->state_ = CoroutineState::Finished;
}

}  // namespace kestrel::context
