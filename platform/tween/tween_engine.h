// The tween engine: many tweens at once, each with an id, an owner, a delay, a duration, an easing, loops and
// callbacks.
//
// A tween is started by one of the kinds in tween_kinds.h; the starter returns a Tween handle on which the caller
// sets easing, delay, loops and callbacks. A tween never completes inside the call that starts it, even at length
// 0: its first step is the next Step of the engine. Completions that fall within one step run in the order of the
// moments they fall on, ties in start order, whatever the length of the step; a tween started by a completion
// starts at that moment and may finish in the same step, unless it takes no time (then it waits for the next). When the
// owner is destroyed (also during the delay) the tween ends with its destroyed-callback and without completion.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/object.h"
#include "platform/tween/ease.h"

namespace plat {

class TweenEngine;

// Names one tween. The generation tells a tween apart from a later one in the same slot, so a stale id is inert.
struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a tween

    bool IsNone() const { return generation == 0; }
    // One integer for storage: generation in the high half.
    std::uint64_t Packed() const { return (std::uint64_t(generation) << 32) | index; }
    static TweenId FromPacked(std::uint64_t packed) {
        return {static_cast<std::uint32_t>(packed & 0xffffffffu), static_cast<std::uint32_t>(packed >> 32)};
    }
    bool operator==(const TweenId&) const = default;
};

enum class LoopType {
    Restart,   // each loop runs from the start again
    PingPong,  // each loop runs there and back
};

// What a tween kind supplies: Begin runs when the delay is over (a move takes its start point there), Apply gets
// the eased progress, 0..1 (beyond for overshooting curves).
struct TweenAction {
    std::function<void()> begin;
    std::function<void(float eased)> apply;
};

// A handle to a running tween, for its settings. Every setter does nothing once the tween has ended.
class Tween {
  public:
    Tween() = default;
    Tween(TweenEngine* engine, TweenId id) : engine_(engine), id_(id) {}

    TweenId Id() const { return id_; }
    // True while the tween runs (also while it is paused or in its delay).
    bool IsRunning() const;

    Tween& SetEase(Ease ease);
    // Eases by a keyed curve over 0..1.
    Tween& SetCurve(KeyedCurve curve);
    Tween& SetDelay(float seconds);
    Tween& SetDuration(float seconds);
    // Plays count times in all (count < 0: for ever). For ping-pong, one loop is there and back.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetPingPong(int count = -1) { return SetLoops(count, LoopType::PingPong); }
    // Runs on real time, so it goes on at time scale 0.
    Tween& SetRealTime(bool realTime = true);
    // Ties the tween to an object: cancelling by that object cancels it, and destroying the object ends it.
    Tween& SetOwner(Object* owner);

    // The one completion slot: a later call replaces the earlier callback.
    template <class O, class F>
    Tween& OnComplete(O* owner, F&& fn) {
        return SetComplete(Callback<>(owner, std::forward<F>(fn)));
    }
    // Runs when the delay is over, before the first update.
    template <class O, class F>
    Tween& OnStart(O* owner, F&& fn) {
        return SetStart(Callback<>(owner, std::forward<F>(fn)));
    }
    // Runs after each update with the eased progress.
    template <class O, class F>
    Tween& OnUpdate(O* owner, F&& fn) {
        return SetUpdate(Callback<float>(owner, std::forward<F>(fn)));
    }
    // Runs instead of completion when the tween's owner was destroyed.
    template <class O, class F>
    Tween& OnOwnerDestroyed(O* owner, F&& fn) {
        return SetOwnerDestroyed(Callback<>(owner, std::forward<F>(fn)));
    }

    void Pause();
    void Resume();
    void Cancel(bool callComplete = false);

  private:
    Tween& SetComplete(Callback<> callback);
    Tween& SetStart(Callback<> callback);
    Tween& SetUpdate(Callback<float> callback);
    Tween& SetOwnerDestroyed(Callback<> callback);

    TweenEngine* engine_ = nullptr;
    TweenId id_;
};

class TweenEngine {
  public:
    explicit TweenEngine(std::size_t capacity = 650);
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // Starts a tween of the given duration; kinds call this.
    Tween Start(Object* owner, float duration, TweenAction action);
    // A call after a delay, as a tween of length 0; a negative delay means the next step.
    template <class O, class F>
    Tween DelayedCall(float delay, O* owner, F&& fn) {
        Tween tween = Start(AsObject(owner), 0.0f, {});
        tween.SetDelay(delay < 0.0f ? 0.0f : delay).OnComplete(owner, std::forward<F>(fn));
        return tween;
    }
    // The same, owned by another object than the callback's.
    template <class O, class F>
    Tween DelayedCall(Object& target, float delay, O* owner, F&& fn) {
        Tween tween = DelayedCall(delay, owner, std::forward<F>(fn));
        tween.SetOwner(&target);
        return tween;
    }

    // Advances every tween by the scaled or, for real-time tweens, unscaled seconds.
    void Step(float deltaTime, float unscaledDeltaTime);

    bool Cancel(TweenId id, bool callComplete = false);
    // Cancels every tween owned by the object; returns how many.
    int Cancel(const Object* owner, bool callComplete = false);
    void CancelAll(bool callComplete = false);
    void Pause(TweenId id);
    void Pause(const Object* owner);
    void PauseAll();
    void Resume(TweenId id);
    void Resume(const Object* owner);
    void ResumeAll();

    bool IsRunning(TweenId id) const;
    bool IsTweening(const Object* owner) const;
    // The ids of an object's tweens, in start order.
    std::vector<TweenId> TweensOf(const Object* owner) const;
    // Running tweens, paused ones included.
    int Count() const { return count_; }
    // The most tweens that ran at once.
    int PeakCount() const { return peak_; }

  private:
    friend class Tween;
    struct Record;
    Record* Find(TweenId id);
    const Record* Find(TweenId id) const;
    void End(Record& record, bool callComplete);
    void Advance(TweenId id, float deltaTime);
    float FinishShare(const Record& record, float deltaTime, float unscaledDeltaTime) const;
    static bool TakesNoTime(const Record& record);

    std::vector<std::unique_ptr<Record>> records_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<TweenId> order_;          // live tweens in start order; ended ones are dropped after a step
    std::vector<TweenAction> graveyard_;  // actions of tweens that ended during the step
    int count_ = 0;
    int peak_ = 0;
    bool stepping_ = false;
    float stepShare_ = 0.0f;  // the moment the running step has reached, as a share of it
};

}  // namespace plat
