/*
 * Runs actions after a wait and counts expected callbacks down to a completion. Callbacks from a
 * CallbackCounter all lower its one count, and the step from 1 to 0 fires the stored completion.
 */
#include "framework/util/deferred.h"

namespace kestrel::util {

namespace DeferredExecution::detail {

plat::Routine AfterWait(plat::Wait wait, plat::Callback<> action) {
    co_await wait;
    action.Invoke();
}

plat::Routine AfterFrames(int frameCount, bool atEndOfFrame, plat::Callback<> action) {
    // With frameCount 3 this waits two frames and the line below makes the third wait.
    for (int i = 1; i < frameCount; ++i) co_await plat::NextFrame();
    co_await (atEndOfFrame ? CachedYield::WaitForEndOfFrame() : plat::NextFrame());
    action.Invoke();
}

plat::Routine AfterPredicate(plat::Ref<plat::Object> owner, std::function<bool()> predicate, plat::Callback<> action) {
    while (true) {
        // Tested before the predicate each time, so a freed owner ends the polling and its
        // predicate is not called again.
        if (!owner) co_return;
        if (!predicate()) break;
        co_await plat::NextFrame();
    }
    action.Invoke();
}

}  // namespace DeferredExecution::detail

plat::Callback<> CallbackCounter::Callback() {
    return plat::Callback<>(this, [this] { Arrive(); });
}

void CallbackCounter::OnComplete(plat::Callback<> onComplete) {
    // A second completion set while waiting replaces the first.
    if (waiting_ != 0) {
        onComplete_ = std::move(onComplete);
        return;
    }
    onComplete_.reset();
    onComplete.Invoke();
}

void CallbackCounter::Arrive() {
    const bool last = waiting_ == 1;
    --waiting_;
    if (!last || !onComplete_) return;
    // Taken out before it runs, so the completion can register a new one without losing it.
    plat::Callback<> complete = std::move(*onComplete_);
    onComplete_.reset();
    complete.Invoke();
}

WaitForCallbacks::WaitForCallbacks() : counter_(plat::New<CallbackCounter>()) {}

WaitForCallbacks::WaitForCallbacks(int count) : WaitForCallbacks() {
    counter_->Add(count);
}

}  // namespace kestrel::util
