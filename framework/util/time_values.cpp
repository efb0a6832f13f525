/*
 * Turns counts of 100 ns ticks into dates and text and does the span arithmetic that goes with
 * them. Text comes from integer division and remainder on the count, with calendar fields taken
 * from DateTime::ToCivil. No state is kept, and apart from UtcNow, which reads the system clock,
 * results depend on the arguments alone.
 */
#include "framework/util/time_values.h"

#include <fmt/format.h>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"

namespace kestrel::util {

PLAT_ENUM(DateTimeKind, Unspecified, Utc);
PLAT_RECORD(TimeSpanVar, ticks);
PLAT_RECORD(DateTimeVar, ticks, kind);
PLAT_RECORD(DateVar, ticks, kind);

namespace {
std::string DateText(DateTime value) {
    DateTime::Civil c = value.ToCivil();
    return fmt::format("{:04}-{:02}-{:02}", c.year, c.month, c.day);
}
}  // namespace

DateTime UtcNow() {
    // The cast to ticks must come before the epoch is added: the roughly 6.2e17 ticks up to 1970
    // would be 6.2e19 ns, too large for a signed 64-bit count.
    auto now = std::chrono::time_point_cast<TimeSpan>(std::chrono::system_clock::now());
    return {kUnixEpochTicks + now.time_since_epoch().count(), DateTimeKind::Utc};
}

std::string ToString(DateTime value) {
    DateTime::Civil c = value.ToCivil();
    // A tick is 1e-7 s, hence seven zero-padded digits: 5 ticks past the second print as
    // ".0000005".
    std::int64_t fraction = value.ticks % kTicksPerSecond;
    return fmt::format("{} {:02}:{:02}:{:02}{}", DateText(value), c.hour, c.minute, c.second,
                       fraction ? fmt::format(".{:07}", fraction) : std::string());
}

std::string DateVar::ToString() const {
    return DateText(DateTime{ticks, kind});
}

std::string ToString(TimeSpan span) {
    std::int64_t ticks = span.count();
    bool negative = ticks < 0;
    // Negating as unsigned also works for the smallest int64, whose magnitude has no signed form.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    std::uint64_t seconds = magnitude / kTicksPerSecond;
    std::uint64_t days = seconds / 86400;
    std::uint64_t fraction = magnitude % kTicksPerSecond;
    std::string text = negative ? "-" : "";
    // For -864,015,000,000 ticks there are 86,401 whole seconds and 5,000,000 ticks over, giving
    // "-1.00:00:01.5000000".
    if (days) text += fmt::format("{}.", days);
    text += fmt::format("{:02}:{:02}:{:02}", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    if (fraction) text += fmt::format(".{:07}", fraction);
    return text;
}

namespace TimeUtil {
DateTime StartOfWeek(DateTime dateTime, DayOfWeek startOfWeek) {
    int diff = dateTime.DayOfWeek() - static_cast<int>(startOfWeek);
    // With weeks starting on Monday (1), Sunday (0) gives -1 and so goes back 6 days, while
    // Wednesday (3) goes back 2.
    if (diff < 0) diff += 7;
    return DateOf(Add(dateTime, TimeSpan(-diff * kTicksPerDay)));
}
}  // namespace TimeUtil

namespace {
std::int64_t WholeHours(TimeSpan span) {
    return span.count() / (3600 * kTicksPerSecond);
}
std::int64_t WholeMinutes(TimeSpan span) {
    return span.count() / (60 * kTicksPerSecond);
}
std::int64_t MinutesPart(TimeSpan span) {
    return WholeMinutes(span) % 60;
}
std::int64_t SecondsPart(TimeSpan span) {
    return span.count() / kTicksPerSecond % 60;
}
}  // namespace

std::string ToHourString(TimeSpan span, std::string_view format) {
    return fmt::format(fmt::runtime(format), WholeHours(span), MinutesPart(span), SecondsPart(span));
}

std::string ToMinuteString(TimeSpan span) {
    // Minutes are not wrapped into hours: 75 minutes print as "75:00".
    return fmt::format("{:02}:{:02}", WholeMinutes(span), SecondsPart(span));
}

std::string ToHourString(TimeSpan span, std::string_view format0, std::string_view format1) {
    // Exactly one hour still takes format1, with 60 minutes and 0 seconds; 90 minutes take format0
    // with 1 and 30.
    if (span.count() > 3600 * kTicksPerSecond)
        return fmt::format(fmt::runtime(format0), WholeHours(span), MinutesPart(span));
    return fmt::format(fmt::runtime(format1), WholeMinutes(span), SecondsPart(span));
}

TimeSpan Multiply(TimeSpan span, std::int64_t multiplier) {
    // Multiplied as unsigned because signed overflow is undefined behaviour.
    return TimeSpan(
        static_cast<std::int64_t>(static_cast<std::uint64_t>(span.count()) * static_cast<std::uint64_t>(multiplier)));
}

TimeSpan Multiply(TimeSpan span, float multiplier) {
    // A float holds 24 significant bits, so counts above 16,777,216 ticks (about 1.68 s) may be
    // rounded before multiplying.
    return TimeSpan(static_cast<std::int64_t>(static_cast<float>(span.count()) * multiplier));
}

float GetTotalSeconds(TimeSpan span) {
    return static_cast<float>(static_cast<double>(span.count()) / kTicksPerSecond);
}

TimeSpan ClampToZero(TimeSpan span) {
    return span.count() < 0 ? TimeSpan(0) : span;
}

}  // namespace kestrel::util
