// When a timed feature runs: a first start, how long each occurrence lasts, the distance between the starts of
// successive occurrences (periods) and how many there are. Times are tick counts compared without time zones.
#pragma once

#include <cstdint>

#include "framework/util/time_values.h"

namespace Harrowdel {

using kestrel::util::DateTime;
using kestrel::util::TimeSpan;
using kestrel::util::TimeSpanVar;

enum class EventStatus { Scheduled, Active, Completed, Passive };

class IEventTiming {
  public:
    virtual ~IEventTiming() = default;
    virtual DateTime GetCurrentPeriodStart(DateTime time) const = 0;
    virtual TimeSpan GetTimeToStart(DateTime time) const = 0;
    virtual TimeSpan GetTimeToEnd(DateTime time) const = 0;
    virtual int GetCurrentPeriod(DateTime time) const = 0;
    virtual EventStatus GetStatus(DateTime time) const = 0;
    virtual TimeSpan Duration() const = 0;
    virtual TimeSpan PeriodInterval() const = 0;
    virtual std::int64_t Start() const = 0;
    virtual int PeriodCount() const = 0;
    virtual DateTime GetEndTime(int period, int multiplier) const = 0;
};

class EventTiming : public IEventTiming {
  public:
    EventTiming() = default;
    EventTiming(DateTime start, TimeSpan duration, int periodCount, TimeSpan periodInterval);
    // A timing whose duration and interval are the other's times multiplier.
    EventTiming(const IEventTiming& other, int multiplier);

    DateTime GetCurrentPeriodStart(DateTime time) const override;
    TimeSpan GetTimeToStart(DateTime time) const override;
    TimeSpan GetTimeToEnd(DateTime time) const override;
    int GetCurrentPeriod(DateTime time) const override;
    EventStatus GetStatus(DateTime time) const override;
    TimeSpan Duration() const override { return duration; }
    TimeSpan PeriodInterval() const override { return periodInterval; }
    std::int64_t Start() const override { return startDate; }
    int PeriodCount() const override { return periodCount; }
    DateTime GetEndTime(int period, int multiplier) const override;
    DateTime StartDate() const;

    std::int64_t startDate = 0;
    bool neverEnding = false;
    TimeSpanVar duration;
    TimeSpanVar periodInterval;
    int periodCount = 1;
};

}  // namespace Harrowdel
