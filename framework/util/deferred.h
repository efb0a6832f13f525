// Shared routine waits, routines that run an action later, and counters of expected callbacks.
//
// Waits are values that carry no per-routine state, so any number of routines may await the same one; they need no
// cache. A DeferredExecution routine does nothing until it is started on a component, and runs its action at most
// once; stopped before its wait ends, it never runs it. Actions name their owner, and a freed owner skips them.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "platform/core/callback.h"
#include "platform/core/object.h"
#include "platform/scene/routine.h"

namespace kestrel::util {

namespace CachedYield {
inline plat::Wait WaitForEndOfFrame() {
    return plat::EndOfFrame();
}
inline plat::Wait WaitForFixedUpdate() {
    return plat::NextFixedStep();
}
// Seconds of game time, which the time scale slows.
inline plat::Wait WaitForSeconds(float seconds) {
    return plat::WaitSeconds(seconds);
}
inline plat::Wait WaitForSeconds(double seconds) {
    return plat::WaitSeconds(static_cast<float>(seconds));
}
template <class Rep, class Period>
plat::Wait WaitForTime(std::chrono::duration<Rep, Period> span) {
    return WaitForSeconds(std::chrono::duration<double>(span).count());
}
inline plat::Wait WaitForSecondsRealtime(float seconds) {
    return plat::WaitRealSeconds(seconds);
}
inline plat::Wait WaitForSecondsRealtime(double seconds) {
    return plat::WaitRealSeconds(static_cast<float>(seconds));
}
}  // namespace CachedYield

namespace DeferredExecution {

namespace detail {
plat::Routine AfterWait(plat::Wait wait, plat::Callback<> action);
plat::Routine AfterFrames(int frameCount, bool atEndOfFrame, plat::Callback<> action);
plat::Routine AfterPredicate(plat::Ref<plat::Object> owner, std::function<bool()> predicate, plat::Callback<> action);
}  // namespace detail

template <class O, class F>
plat::Routine ExecuteOnNextFrame(O* owner, F&& action) {
    return detail::AfterWait(plat::NextFrame(), plat::Callback<>(owner, std::forward<F>(action)));
}
template <class O, class F>
plat::Routine ExecuteAtEndOfFrame(O* owner, F&& action) {
    return detail::AfterWait(CachedYield::WaitForEndOfFrame(), plat::Callback<>(owner, std::forward<F>(action)));
}
template <class O, class F>
plat::Routine ExecuteOnFixedUpdate(O* owner, F&& action) {
    return detail::AfterWait(CachedYield::WaitForFixedUpdate(), plat::Callback<>(owner, std::forward<F>(action)));
}
template <class O, class F>
plat::Routine ExecuteAfterSeconds(float seconds, O* owner, F&& action) {
    return detail::AfterWait(CachedYield::WaitForSeconds(seconds), plat::Callback<>(owner, std::forward<F>(action)));
}
// frameCount - 1 frames, then to the end of that frame or one frame more; a count below 1 counts as 1.
template <class O, class F>
plat::Routine ExecuteAfterFrames(int frameCount, bool atEndOfFrame, O* owner, F&& action) {
    return detail::AfterFrames(frameCount, atEndOfFrame, plat::Callback<>(owner, std::forward<F>(action)));
}
// Asks the predicate at once and then once a frame; runs the action as soon as it answers false.
template <class O, class P, class F>
plat::Routine ExecuteAfterPredicate(O* owner, P predicate, F&& action) {
    return detail::AfterPredicate(plat::Ref<plat::Object>(plat::AsObject(owner)),
                                  std::function<bool()>(std::move(predicate)),
                                  plat::Callback<>(owner, std::forward<F>(action)));
}

}  // namespace DeferredExecution

class ICallbackCounter {
  public:
    virtual ~ICallbackCounter() = default;
    // A new callback that counts one arrival each time it runs.
    virtual plat::Callback<> Callback() = 0;
    virtual bool Waiting() const = 0;
    virtual void Add(int newExpected = 1) = 0;
    virtual void OnComplete(plat::Callback<> onComplete) = 0;
};

// Counts expected callbacks and runs the completion once, when the last expected one arrives. Later arrivals take
// the count below 0, where a completion is kept and never runs.
class CallbackCounter : public plat::Object, public ICallbackCounter {
  public:
    plat::Callback<> Callback() override;
    bool Waiting() const override { return waiting_ > 0; }
    void Add(int newExpected = 1) override { waiting_ += newExpected; }
    void OnComplete(plat::Callback<> onComplete) override;
    template <class O, class F>
    void OnComplete(O* owner, F&& fn) {
        OnComplete(plat::Callback<>(owner, std::forward<F>(fn)));
    }
    int Count() const { return waiting_; }

  private:
    void Arrive();
    int waiting_ = 0;
    std::optional<plat::Callback<>> onComplete_;
};

// Waits until every expected callback arrived.
class WaitForCallbacks : public plat::Object {
  public:
    WaitForCallbacks();
    explicit WaitForCallbacks(int count);
    plat::Callback<> Callback() { return counter_->Callback(); }
    void Add(int newExpected = 1) { counter_->Add(newExpected); }
    bool KeepWaiting() const { return counter_->Waiting(); }
    // What a routine awaits.
    plat::Wait AsWait() {
        return plat::WaitWhile(this, [this] { return KeepWaiting(); });
    }

  private:
    plat::Ref<CallbackCounter> counter_;
};

// Waits until told to complete.
class WaitUntilCompleted : public plat::Object {
  public:
    void Complete() { complete_ = true; }
    void Reset() { complete_ = false; }
    bool KeepWaiting() const { return !complete_; }
    plat::Wait AsWait() {
        return plat::WaitUntil(this, [this] { return complete_; });
    }

  private:
    bool complete_ = false;
};

}  // namespace kestrel::util
