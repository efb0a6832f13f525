// Time windows: an active part from Start to End, then a quiet part that ends at EndTotal. Plain values, outside the
// frame loop. Dates are 100 ns ticks since 0001-01-01.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/date_time.h"

namespace kestrel::timer {

// A span of 100 ns ticks.
using TickSpan = std::int64_t;
inline constexpr TickSpan kTicksPerSecond = plat::DateTime::TicksPerSecond;

class ITimeInterval {
  public:
    virtual ~ITimeInterval() = default;
    virtual TickSpan TotalDuration() const = 0;
    virtual TickSpan Duration() const = 0;
    virtual TickSpan QuietTime() const = 0;
    virtual plat::DateTime End() const = 0;
    virtual plat::DateTime EndTotal() const = 0;
    virtual plat::DateTime Start() const = 0;
    virtual bool IsActive(plat::DateTime date) const = 0;
    virtual bool HasEnded(plat::DateTime date) const = 0;
    virtual bool HasEndedTotal(plat::DateTime date) const = 0;
    virtual bool HasStarted(plat::DateTime date) const = 0;
};

// The tests shared by every window; all bounds are inclusive.
class TimeIntervalBase : public ITimeInterval {
  public:
    TickSpan TotalDuration() const override { return QuietTime() + Duration(); }
    bool IsActive(plat::DateTime date) const override { return HasStarted(date) && !HasEnded(date); }
    bool HasEnded(plat::DateTime date) const override { return date.ticks >= End().ticks; }
    bool HasEndedTotal(plat::DateTime date) const override { return date.ticks >= EndTotal().ticks; }
    bool HasStarted(plat::DateTime date) const override { return date.ticks >= Start().ticks; }

  protected:
    // A date of this many ticks; beyond the calendar's range it is an error.
    static plat::DateTime At(std::int64_t ticks);
};

// A window anchored at the zero date, in whole seconds.
class TimeInterval : public TimeIntervalBase {
  public:
    TimeInterval() = default;
    TimeInterval(std::int64_t durationSeconds, std::int64_t quietTimeSeconds)
        : duration(durationSeconds), quietTime(quietTimeSeconds) {}

    TickSpan Duration() const override { return duration * kTicksPerSecond; }
    TickSpan QuietTime() const override { return quietTime * kTicksPerSecond; }
    plat::DateTime Start() const override { return At(0); }
    plat::DateTime End() const override { return At(Duration()); }
    plat::DateTime EndTotal() const override { return At(Duration() + QuietTime()); }

    std::int64_t duration = 0;
    std::int64_t quietTime = 0;
};

// An untimed window placed at a start date.
class TimedTimeInterval : public TimeIntervalBase {
  public:
    TimedTimeInterval(std::shared_ptr<const ITimeInterval> untimed, std::int64_t startTicks);

    TickSpan Duration() const override { return untimed_->Duration(); }
    TickSpan QuietTime() const override { return untimed_->QuietTime(); }
    plat::DateTime Start() const override { return At(start_); }
    plat::DateTime End() const override { return At(start_ + Duration()); }
    plat::DateTime EndTotal() const override { return At(start_ + Duration() + QuietTime()); }

  private:
    std::shared_ptr<const ITimeInterval> untimed_;
    std::int64_t start_;
};

// A stored list of windows.
struct TimeIntervalWrapper {
    std::vector<TimeInterval> list;
};

}  // namespace kestrel::timer
