// Time values: spans are signed counts of 100 ns ticks, dates are the platform's ticks since 0001-01-01 00:00 with
// a kind. The tick range reaches far beyond what a nanosecond clock holds, so conversions from the system clock go
// through ticks and never the other way round.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/date_time.h"

namespace kestrel::util {

using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using DateTime = plat::DateTime;
using DateTimeKind = plat::DateTime::Kind;

// Sunday 0 to Saturday 6.
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

inline constexpr std::int64_t kTicksPerSecond = DateTime::TicksPerSecond;
inline constexpr std::int64_t kTicksPerMillisecond = 10'000;
inline constexpr std::int64_t kTicksPerDay = DateTime::TicksPerDay;
// The ticks of 1970-01-01 00:00.
inline constexpr std::int64_t kUnixEpochTicks = DateTime::UnixEpochDays * DateTime::TicksPerDay;

DateTime UtcNow();
// Midnight of the same day, same kind.
constexpr DateTime DateOf(DateTime value) {
    return {value.ticks - value.ticks % kTicksPerDay, value.kind};
}
constexpr DayOfWeek WeekDay(DateTime value) {
    return static_cast<DayOfWeek>(value.DayOfWeek());
}
constexpr DateTime Add(DateTime value, TimeSpan span) {
    return {value.ticks + span.count(), value.kind};
}
// The span from one date to another.
constexpr TimeSpan Between(DateTime from, DateTime to) {
    return TimeSpan(to.ticks - from.ticks);
}
// "yyyy-MM-dd HH:mm:ss", with ".fffffff" when there is a fraction.
std::string ToString(DateTime value);
// "[-][d.]hh:mm:ss[.fffffff]".
std::string ToString(TimeSpan span);

// Serialised forms held by records and content.
struct TimeSpanVar {
    std::int64_t ticks = 0;

    TimeSpanVar() = default;
    TimeSpanVar(TimeSpan span) : ticks(span.count()) {}
    explicit TimeSpanVar(std::int64_t ticks) : ticks(ticks) {}
    operator TimeSpan() const { return TimeSpan(ticks); }
    std::string ToString() const { return util::ToString(TimeSpan(ticks)); }
};

struct DateTimeVar {
    std::int64_t ticks = UtcNow().ticks;
    DateTimeKind kind = DateTimeKind::Utc;

    DateTimeVar() = default;
    DateTimeVar(DateTime value) : ticks(value.ticks), kind(value.kind) {}
    explicit DateTimeVar(std::int64_t ticks) : ticks(ticks), kind(DateTimeKind::Unspecified) {}
    operator DateTime() const { return {ticks, kind}; }
    std::string ToString() const { return util::ToString(DateTime{ticks, kind}); }
};

// Only the date is kept.
struct DateVar {
    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    DateVar() = default;
    DateVar(DateTime value) : ticks(DateOf(value).ticks), kind(value.kind) {}
    explicit DateVar(std::int64_t ticks) : ticks(ticks) {}
    operator DateTime() const { return DateOf(DateTime{ticks, kind}); }
    std::string ToString() const;
};

namespace TimeUtil {
// 1970-01-01 00:00, UTC.
constexpr DateTime Zero() {
    return {kUnixEpochTicks, DateTimeKind::Utc};
}
constexpr DateTime UnixTimestampToDateTime(std::int64_t milliseconds) {
    return {kUnixEpochTicks + milliseconds * kTicksPerMillisecond, DateTimeKind::Utc};
}
constexpr DateTime UnixTimestampSecondsToDateTime(std::int64_t seconds) {
    return {kUnixEpochTicks + seconds * kTicksPerSecond, DateTimeKind::Utc};
}
// The ticks are taken as they are, whatever the kind.
constexpr std::int64_t DateTimeToUnixTimestamp(DateTime dt) {
    return (dt.ticks - kUnixEpochTicks) / kTicksPerMillisecond;
}
constexpr std::int64_t DateTimeToUnixTimestampSeconds(DateTime dt) {
    return (dt.ticks - kUnixEpochTicks) / kTicksPerSecond;
}
// Midnight of the last day on or before dateTime that falls on startOfWeek.
DateTime StartOfWeek(DateTime dateTime, DayOfWeek startOfWeek);
}  // namespace TimeUtil

// Clock-style texts and arithmetic of spans. Formats are fmt formats with the values in order.
std::string ToHourString(TimeSpan span, std::string_view format = "{:02}:{:02}:{:02}");
std::string ToMinuteString(TimeSpan span);
// Above one hour: format0 with hours and minutes, else format1 with minutes and seconds.
std::string ToHourString(TimeSpan span, std::string_view format0, std::string_view format1);
// Wraps on overflow.
TimeSpan Multiply(TimeSpan span, std::int64_t multiplier);
// Computed in float and truncated to whole ticks.
TimeSpan Multiply(TimeSpan span, float multiplier);
float GetTotalSeconds(TimeSpan span);
TimeSpan ClampToZero(TimeSpan span);

}  // namespace kestrel::util
