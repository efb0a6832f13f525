// Timers: countdowns in seconds that the frame loop drives through a runner, each by scaled or unscaled frame time.
//
// Timers are objects, so a caller keeps the one it made and stops it by identity. Completion callbacks name their
// owner like every other callback.
#pragma once

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/object.h"

namespace kestrel::timer {

enum class TimerUpdateMode { Scaled = 0, Normal = 1 };

// A progress callback every interval seconds, with the seconds left.
class TimerUpdate {
  public:
    TimerUpdate(plat::Callback<float> onUpdate, float interval) : onUpdate_(std::move(onUpdate)), interval_(interval) {
        if (onUpdate_.IsEmpty()) throw std::invalid_argument("a timer update needs a callback");
    }
    template <class O, class M>
    TimerUpdate(O* owner, M&& method, float interval)
        : TimerUpdate(plat::Callback<float>(owner, std::forward<M>(method)), interval) {}

    const plat::Callback<float>& OnUpdate() const { return onUpdate_; }
    float Interval() const { return interval_; }

  private:
    plat::Callback<float> onUpdate_;
    float interval_;
};

class Timer : public plat::Object {
  public:
    explicit Timer(float time, std::optional<TimerUpdate> update = std::nullopt);

    float Duration() const { return max_; }
    float Left() const { return current_; }
    float Elapsed() const { return max_ - current_; }

    void Reset() { current_ = max_; }
    // Runs the timer out at once; its completion runs unless it had already run out.
    void Zero();
    // Advances by the frame time; true once the timer has finished.
    virtual bool Tick(float dt);
    std::string Describe() const override;

  protected:
    virtual void OnZeroReached() {}
    // The countdown shared by every kind of timer.
    bool BaseTick(float dt);
    void Restart() { current_ = max_; }

  private:
    std::optional<TimerUpdate> update_;
    float max_;
    float current_;
    float updateTime_ = 0.0f;
};

// Calls its completion, with stored arguments when it has any, once it runs out.
template <class... Args>
class ActionTimer : public Timer {
  public:
    ActionTimer(float time, plat::Callback<Args...> onComplete, Args... args,
                std::optional<TimerUpdate> update = std::nullopt)
        : Timer(time, std::move(update)), onComplete_(std::move(onComplete)), args_(std::move(args)...) {}

    template <class O, class M>
    static plat::Ref<ActionTimer> Make(float time, O* owner, M&& method, Args... args,
                                       std::optional<TimerUpdate> update = std::nullopt) {
        return plat::New<ActionTimer>(time, plat::Callback<Args...>(owner, std::forward<M>(method)), std::move(args)...,
                                      std::move(update));
    }

  protected:
    void OnZeroReached() override {
        if (onComplete_.IsEmpty()) return;
        plat::Ref<Timer> keep(this);
        std::apply([&](const Args&... args) { onComplete_.Invoke(args...); }, args_);
    }

  private:
    plat::Callback<Args...> onComplete_;
    std::tuple<Args...> args_;
};

// Fires every interval seconds until stopped.
class IntervalTimer : public Timer {
  public:
    IntervalTimer(float interval, plat::Callback<> onComplete, std::optional<TimerUpdate> update = std::nullopt)
        : Timer(interval, std::move(update)), onComplete_(std::move(onComplete)) {}
    template <class O, class M>
    static plat::Ref<IntervalTimer> Make(float interval, O* owner, M&& method,
                                         std::optional<TimerUpdate> update = std::nullopt) {
        return plat::New<IntervalTimer>(interval, plat::Callback<>(owner, std::forward<M>(method)), std::move(update));
    }

    bool Tick(float dt) override;
    // Fires every period that falls inside the given seconds, each once.
    void Advance(float seconds);
    // Ends the timer without firing; it reports finished at its next tick.
    void Stop();
    bool IsRunning() const { return running_; }

  protected:
    void OnZeroReached() override;

  private:
    plat::Callback<> onComplete_;
    bool running_ = true;
};

struct TimerJob {
    plat::Ref<Timer> timer;
    TimerUpdateMode updateMode = TimerUpdateMode::Scaled;
};

class ITimerRunner {
  public:
    virtual ~ITimerRunner() = default;
    // A copy of the current jobs, finished ones included.
    virtual std::vector<TimerJob> Jobs() const = 0;
    virtual void Add(plat::Ref<Timer> timer, TimerUpdateMode mode) = 0;
    virtual void Stop(const plat::Ref<Timer>& timer) = 0;
    virtual void Tick(float scaledTime, float normalTime) = 0;
    virtual void Clear() = 0;
};

// Ticks its jobs in the order they were added. Finished and stopped jobs are only flagged during a pass and removed
// at the start of the next one, so callbacks may add and stop timers freely.
class TimerRunner : public ITimerRunner {
  public:
    TimerRunner();
    std::vector<TimerJob> Jobs() const override { return jobs_; }
    void Add(plat::Ref<Timer> timer, TimerUpdateMode mode) override;
    void Stop(const plat::Ref<Timer>& timer) override;
    void Tick(float scaledTime, float normalTime) override;
    void Clear() override;

  private:
    std::vector<TimerJob> jobs_;
    std::vector<bool> expired_;
    // Bumped by Clear, so that a pass interrupted by it touches no job.
    unsigned generation_ = 0;
};

class ITimerService {
  public:
    virtual ~ITimerService() = default;
    virtual void Add(plat::Ref<Timer> timer, TimerUpdateMode mode) = 0;
    virtual void Stop(const plat::Ref<Timer>& timer) = 0;
};

}  // namespace kestrel::timer
