/*
 * Holds the checks behind time windows: dates must lie within the calendar and a timed window must
 * have a window to place.
 */
#include "framework/core/time_interval.h"

#include <stdexcept>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"

namespace kestrel::timer {

PLAT_RECORD(TimeInterval, duration, quietTime);
PLAT_RECORD(TimeIntervalWrapper, list);

plat::DateTime TimeIntervalBase::At(std::int64_t ticks) {
    // Both limits are valid dates; 0 is where an untimed window starts.
    if (ticks < 0 || ticks > plat::DateTime::MaxTicks) throw std::out_of_range("the date is outside the calendar");
    return plat::DateTime{ticks, plat::DateTime::Kind::Unspecified};
}

TimedTimeInterval::TimedTimeInterval(std::shared_ptr<const ITimeInterval> untimed, std::int64_t startTicks)
    : untimed_(std::move(untimed)), start_(startTicks) {
    // Tests the member, since the parameter has already been moved from.
    if (!untimed_) throw std::invalid_argument("a timed window needs a window to place");
}

}  // namespace kestrel::timer
