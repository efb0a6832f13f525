/*
 * Works out which occurrence of a repeating event applies at a given time, and how far away its
 * start and end are. GetCurrentPeriod is the base: the period's start, both time spans and the
 * status derive from it. The arithmetic is done in ticks, and results turned back into dates pass
 * a range check that throws.
 */
#include "game/data/event_timing.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(EventTiming, startDate, neverEnding, duration, periodInterval, periodCount);

namespace {

DateTime AtTicks(std::int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks) throw std::out_of_range("the time lies outside the calendar");
    return DateTime{ticks, DateTime::Kind::Unspecified};
}

}  // namespace

EventTiming::EventTiming(DateTime start, TimeSpan duration, int periodCount, TimeSpan periodInterval)
    : startDate(start.ticks), duration(duration), periodInterval(periodInterval), periodCount(periodCount) {}

EventTiming::EventTiming(const IEventTiming& other, int multiplier)
    : startDate(other.Start()),
      duration(other.Duration() * multiplier),
      periodInterval(other.PeriodInterval() * multiplier),
      periodCount(other.PeriodCount()) {}

// A period stays current until its end has passed. With start 0, duration 2 and interval 10, time
// 2 gives ceil(0 / 10) = 0 and time 3 gives ceil(1 / 10) = 1, the next period.
int EventTiming::GetCurrentPeriod(DateTime time) const {
    std::int64_t numerator = time.ticks - startDate - duration.ticks;
    double q = std::ceil(static_cast<double>(numerator) / static_cast<double>(periodInterval.ticks));
    int period = 0;
    // An interval of 0 divides to infinity or NaN, which leaves period 0. The clamp keeps the cast
    // within the range of int.
    if (std::isfinite(q)) {
        q = std::clamp(q, static_cast<double>(std::numeric_limits<int>::min()),
                       static_cast<double>(std::numeric_limits<int>::max()));
        period = static_cast<int>(q);
    }
    period = std::max(0, period);
    // A periodCount below 1 sets no upper limit.
    if (periodCount >= 1) period = std::min(period, periodCount - 1);
    return period;
}

DateTime EventTiming::GetCurrentPeriodStart(DateTime time) const {
    return AtTicks(startDate + periodInterval.ticks * GetCurrentPeriod(time));
}

TimeSpan EventTiming::GetTimeToStart(DateTime time) const {
    return TimeSpan(GetCurrentPeriodStart(time).ticks - time.ticks);
}

TimeSpan EventTiming::GetTimeToEnd(DateTime time) const {
    if (neverEnding) return TimeSpan::max();
    return TimeSpan(GetCurrentPeriodStart(time).ticks + duration.ticks - time.ticks);
}

EventStatus EventTiming::GetStatus(DateTime time) const {
    // Scheduled also covers the gap between two periods. At the exact end of a period the time
    // left is zero, which gives Passive.
    if (GetTimeToStart(time) > TimeSpan::zero()) return EventStatus::Scheduled;
    if (GetTimeToEnd(time) > TimeSpan::zero()) return EventStatus::Active;
    return EventStatus::Passive;
}

DateTime EventTiming::GetEndTime(int period, int multiplier) const {
    // The multiplier stretches duration and interval but not the start: start 100, duration 2,
    // interval 10, period 3 and multiplier 2 give 100 + 2 * (2 + 30) = 164.
    return AtTicks(startDate + multiplier * (duration.ticks + periodInterval.ticks * period));
}

DateTime EventTiming::StartDate() const {
    return AtTicks(startDate);
}

}  // namespace Harrowdel
