/*
 * Counts timers down by frame time and calls back when they reach zero. BaseTick is the shared
 * step, and each kind of timer reacts in OnZeroReached, where a running interval timer refills
 * itself. The runner picks the frame time for each job and flags it once Tick returns true; jobs
 * and flags are parallel lists that must change together.
 */
#include "framework/core/timer.h"

#include <algorithm>

namespace kestrel::timer {

// A negative time becomes 0, and such a timer counts as already run out: its ticks return true
// without a completion.
Timer::Timer(float time, std::optional<TimerUpdate> update)
    : update_(std::move(update)), max_(std::max(time, 0.0f)), current_(max_) {}

void Timer::Zero() {
    if (current_ <= 0.0f) return;
    current_ = 0.0f;
    OnZeroReached();
}

bool Timer::Tick(float dt) {
    return BaseTick(dt);
}

bool Timer::BaseTick(float dt) {
    if (current_ <= 0.0f) return true;
    // A callback may drop the last other reference to this timer.
    plat::Ref<Timer> keep(this);
    current_ = std::max(current_ - dt, 0.0f);
    if (update_) {
        updateTime_ += dt;
        // At most one update per tick, with the rest carried over: at interval 1, a dt of 2.5
        // calls once and leaves 1.5 for the next tick.
        if (updateTime_ >= update_->Interval()) {
            updateTime_ -= update_->Interval();
            update_->OnUpdate().Invoke(current_);
        }
    }
    if (current_ != 0.0f) return false;
    OnZeroReached();
    return true;
}

std::string Timer::Describe() const {
    // At least one and at most two decimals.
    auto number = [](float value) {
        std::string text = fmt::format("{:.2f}", value);
        if (text.back() == '0') text.pop_back();
        return text;
    };
    return fmt::format("Timer (duration: {}, elapsed: {}, left: {})", number(Duration()), number(Elapsed()),
                       number(Left()));
}

bool IntervalTimer::Tick(float dt) {
    BaseTick(dt);
    // BaseTick also returns true when a period ends, which must not finish a timer that has just
    // refilled.
    return !running_;
}

void IntervalTimer::Advance(float seconds) {
    plat::Ref<Timer> keep(this);
    while (running_ && seconds > 0.0f) {
        // Stops at each zero so no period is lost: a full timer of 2 given 5 seconds fires twice
        // and has 1 left, while a single Tick of 5 fires once.
        float step = std::min(seconds, Left());
        if (step <= 0.0f) return;  // a period of 0 never fires
        seconds -= step;
        BaseTick(step);
    }
}

void IntervalTimer::Stop() {
    // Cleared before Zero, so that OnZeroReached neither fires nor refills.
    running_ = false;
    Zero();
}

void IntervalTimer::OnZeroReached() {
    if (!running_) return;
    if (!onComplete_.IsEmpty()) onComplete_.Invoke();
    // Refilled after the callback, so a Zero or Tick made inside it sees 0 left and returns at
    // once.
    Restart();
}

TimerRunner::TimerRunner() {
    jobs_.reserve(8);
    expired_.reserve(8);
}

void TimerRunner::Add(plat::Ref<Timer> timer, TimerUpdateMode mode) {
    if (timer.IsEmpty()) throw std::invalid_argument("no timer to add");
    jobs_.push_back({std::move(timer), mode});
    expired_.push_back(false);
}

void TimerRunner::Stop(const plat::Ref<Timer>& timer) {
    for (std::size_t i = jobs_.size(); i-- > 0;)
        if (jobs_[i].timer == timer) expired_[i] = true;
}

void TimerRunner::Tick(float scaledTime, float normalTime) {
    // Backwards, so that an erase does not shift entries still to be checked.
    for (std::size_t i = jobs_.size(); i-- > 0;) {
        if (!expired_[i]) continue;
        jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
        expired_.erase(expired_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    const unsigned generation = generation_;
    // Fixed before the loop, so timers added by a callback get their first tick in the next pass.
    const std::size_t count = jobs_.size();
    for (std::size_t i = 0; i < count && generation == generation_; ++i) {
        if (expired_[i]) continue;
        plat::Ref<Timer> timer = jobs_[i].timer;  // by value: a callback may grow the list
        if (!timer.IsReadable()) {
            expired_[i] = true;
            continue;
        }
        float dt = jobs_[i].updateMode == TimerUpdateMode::Normal ? normalTime : scaledTime;
        bool finished = timer->Tick(dt);
        // After a Clear, index i may be gone or belong to a newly added job.
        if (finished && generation == generation_) expired_[i] = true;
    }
}

void TimerRunner::Clear() {
    jobs_.clear();
    expired_.clear();
    ++generation_;
}

}  // namespace kestrel::timer
