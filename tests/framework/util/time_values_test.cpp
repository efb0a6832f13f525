/*
 * Checks the date and span types, which count ticks of 100 nanoseconds from 1 January of year 1.
 * The tests go from Unix conversions through week starts to the wrappers used for serialised
 * values and the display formats. Results are mostly compared as text, so a change in a format
 * shows up here as well as a change in the arithmetic.
 */
#include <gtest/gtest.h>

#include "framework/util/time_values.h"

namespace kestrel::util {
namespace {

using namespace std::chrono_literals;

TEST(TimeValues, UnixConversions) {
    EXPECT_EQ(TimeUtil::DateTimeToUnixTimestamp(TimeUtil::Zero()), 0);
    DateTime later = TimeUtil::UnixTimestampToDateTime(1500);
    // A fraction is printed with seven digits, one per tick place, and is left out when it is
    // zero, as in the next-day case below.
    EXPECT_EQ(ToString(later), "1970-01-01 00:00:01.5000000");
    EXPECT_EQ(later.kind, DateTimeKind::Utc);
    // Whole seconds are cut, not rounded: 1500 ms gives 1.
    EXPECT_EQ(TimeUtil::DateTimeToUnixTimestampSeconds(later), 1);
    EXPECT_EQ(ToString(TimeUtil::UnixTimestampSecondsToDateTime(86400)), "1970-01-02 00:00:00");
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1).ticks, 0);
    EXPECT_EQ(WeekDay(DateTime::FromCivil(1, 1, 1)), DayOfWeek::Monday);
    // Far dates hold in ticks, beyond what a nanosecond clock can count.
    EXPECT_EQ(ToString(DateTime::FromCivil(9999, 12, 31, 23, 59, 59)), "9999-12-31 23:59:59");
    DateTime now = UtcNow();
    // A lower bound is enough to show that the result is in milliseconds; the same moment in
    // seconds would be a thousand times smaller.
    EXPECT_GT(TimeUtil::DateTimeToUnixTimestamp(now), 1'700'000'000'000);
}

TEST(TimeValues, StartOfWeek) {
    DateTime wednesday = DateTime::FromCivil(2026, 12, 23, 15, 30, 0);
    ASSERT_EQ(WeekDay(wednesday), DayOfWeek::Wednesday);
    EXPECT_EQ(TimeUtil::StartOfWeek(wednesday, DayOfWeek::Monday), DateTime::FromCivil(2026, 12, 21));
    // The first day of the week maps to its own midnight, not to the week before.
    EXPECT_EQ(TimeUtil::StartOfWeek(DateTime::FromCivil(2026, 12, 21, 8), DayOfWeek::Monday),
              DateTime::FromCivil(2026, 12, 21));
    // The 27th is a Sunday, the last day of a week that starts on Monday, so the result lies six
    // days back.
    EXPECT_EQ(TimeUtil::StartOfWeek(DateTime::FromCivil(2026, 12, 27, 8), DayOfWeek::Monday),
              DateTime::FromCivil(2026, 12, 21));
}

TEST(TimeValues, SerialisedForms) {
    DateTime afternoon = DateTime::FromCivil(2026, 5, 4, 15, 30, 0, DateTimeKind::Unspecified);
    // The conversion drops the time of day but must keep the kind.
    DateTime day = DateVar(afternoon);
    EXPECT_EQ(day, DateTime::FromCivil(2026, 5, 4));
    EXPECT_EQ(day.kind, DateTimeKind::Unspecified);
    EXPECT_EQ(DateVar(afternoon).ToString(), "2026-05-04");
    TimeSpanVar span(90s);
    EXPECT_EQ(TimeSpan(span), TimeSpan(90s));
    EXPECT_EQ(span.ToString(), "00:01:30");
    // 26 hours split into 1 day and 2 hours, and the sign is written once in front of the whole
    // text.
    EXPECT_EQ(ToString(-(26h + 1s + 5ms)), "-1.02:00:01.0050000");
    DateTimeVar stamp;
    EXPECT_EQ(stamp.kind, DateTimeKind::Utc);
    EXPECT_EQ(DateTime(DateTimeVar(afternoon)).kind, DateTimeKind::Unspecified);
}

TEST(TimeValues, SpanTexts) {
    // Hours are a running total and do not wrap at 24; minutes below likewise pass 60.
    EXPECT_EQ(ToHourString(25h + 3min + 4s), "25:03:04");
    EXPECT_EQ(ToMinuteString(1h + 2min + 3s), "62:03");
    // The hour format applies only above one hour, so exactly one hour is shown as 60 minutes.
    EXPECT_EQ(ToHourString(1h, "{}h {}m", "{}m {}s"), "60m 0s");
    EXPECT_EQ(ToHourString(1h + 1s, "{}h {}m", "{}m {}s"), "1h 0m");
    EXPECT_EQ(ClampToZero(-5s), TimeSpan(0));
    EXPECT_EQ(Multiply(TimeSpan(3s), std::int64_t{4}), TimeSpan(12s));
    EXPECT_EQ(Multiply(TimeSpan(10s), 0.5f), TimeSpan(5s));
    EXPECT_EQ(GetTotalSeconds(1500ms), 1.5f);
}

}  // namespace
}  // namespace kestrel::util
