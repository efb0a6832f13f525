// Dates as 64-bit counts of 100 ns ticks since 0001-01-01 00:00, with an ISO-8601 text form in whole seconds.
#pragma once

#include <charconv>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace plat {

struct DateTime {
    // Whether the ticks count UTC time; records treat unspecified dates (the year-1 default) as no time zone.
    enum class Kind : std::uint8_t { Unspecified, Utc };

    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = TicksPerSecond * 86'400;
    // 1970-01-01 in days since 0001-01-01.
    static constexpr std::int64_t UnixEpochDays = 719'162;
    static constexpr std::int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;  // 9999-12-31 23:59:59.9999999

    std::int64_t ticks = 0;
    Kind kind = Kind::Unspecified;

    // The days since 0001-01-01 of a date in the proleptic Gregorian calendar.
    static constexpr std::int64_t DaysFromCivil(int year, int month, int day) {
        year -= month <= 2;
        const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
        const unsigned yoe = static_cast<unsigned>(year - era * 400);
        const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + UnixEpochDays;
    }

    static constexpr DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                        Kind kind = Kind::Utc) {
        std::int64_t seconds = std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
        return DateTime{DaysFromCivil(year, month, day) * TicksPerDay + seconds * TicksPerSecond, kind};
    }

    struct Civil {
        int year, month, day, hour, minute, second;
    };

    constexpr Civil ToCivil() const {
        std::int64_t days = ticks / TicksPerDay;
        std::int64_t rest = (ticks % TicksPerDay) / TicksPerSecond;
        std::int64_t z = days - UnixEpochDays + 719468;
        const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
        const unsigned doe = static_cast<unsigned>(z - era * 146097);
        const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const unsigned mp = (5 * doy + 2) / 153;
        const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
        const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
        const int year = static_cast<int>(yoe + era * 400 + (month <= 2));
        return Civil{year,
                     month,
                     day,
                     static_cast<int>(rest / 3600),
                     static_cast<int>(rest / 60 % 60),
                     static_cast<int>(rest % 60)};
    }

    // Sunday 0 to Saturday 6; 0001-01-01 was a Monday.
    constexpr int DayOfWeek() const { return static_cast<int>((ticks / TicksPerDay + 1) % 7); }

    // "2024-03-05T07:08:09Z": fractions of a second are dropped, and an unspecified date has no Z.
    std::string ToIsoText() const {
        Civil c = ToCivil();
        return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}", c.year, c.month, c.day, c.hour, c.minute, c.second,
                           kind == Kind::Utc ? "Z" : "");
    }

    // Reads "YYYY-MM-DDTHH:MM:SS" with an optional fraction and an optional "Z" (UTC), or a date alone.
    static std::optional<DateTime> ParseIso(std::string_view text) {
        auto number = [&](std::size_t at, std::size_t digits, int low, int high) -> std::optional<int> {
            if (at + digits > text.size()) return std::nullopt;
            int value = 0;
            auto [end, error] = std::from_chars(text.data() + at, text.data() + at + digits, value);
            if (error != std::errc() || end != text.data() + at + digits || value < low || value > high)
                return std::nullopt;
            return value;
        };
        auto year = number(0, 4, 1, 9999), month = number(5, 2, 1, 12), day = number(8, 2, 1, 31);
        if (!year || !month || !day || text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
        static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
        if (*day > monthDays[*month - 1] || (*month == 2 && *day == 29 && !leap)) return std::nullopt;
        DateTime result = FromCivil(*year, *month, *day, 0, 0, 0, Kind::Unspecified);
        std::size_t at = 10;
        if (at < text.size()) {
            if (text[at] != 'T' && text[at] != ' ') return std::nullopt;
            auto hour = number(11, 2, 0, 23), minute = number(14, 2, 0, 59), second = number(17, 2, 0, 59);
            if (!hour || !minute || !second || text[13] != ':' || text[16] != ':') return std::nullopt;
            result.ticks += (std::int64_t{*hour} * 3600 + std::int64_t{*minute} * 60 + *second) * TicksPerSecond;
            at = 19;
            if (at < text.size() && text[at] == '.') {
                std::int64_t scale = TicksPerSecond / 10, fraction = 0;
                for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10)
                    fraction += (text[at] - '0') * scale;
                result.ticks += fraction;
            }
            if (at < text.size() && text[at] == 'Z') {
                result.kind = Kind::Utc;
                ++at;
            }
            if (at != text.size()) return std::nullopt;
        }
        return result;
    }

    constexpr auto operator<=>(const DateTime& other) const { return ticks <=> other.ticks; }
    constexpr bool operator==(const DateTime& other) const { return ticks == other.ticks; }
};

}  // namespace plat
