#include "framework/util/counter_format.h"

#include <fmt/format.h>

namespace kestrel::util {

CounterUnits DefaultCounterValueExtractor::Extract(double remaining) const {
    if (remaining < 3'600'000.0) return {1'000, 60'000, std::string(SecondsUnit), std::string(MinutesUnit)};
    if (remaining < 86'400'000.0) return {60'000, 3'600'000, std::string(MinutesUnit), std::string(HoursUnit)};
    if (remaining < 604'800'000.0) return {3'600'000, 86'400'000, std::string(HoursUnit), std::string(DaysUnit)};
    return {86'400'000, 604'800'000, std::string(DaysUnit), std::string(WeeksUnit)};
}

std::string DefaultCounterFormatter::Format(int majorValue, std::string_view majorUnit, int minorValue,
                                            std::string_view minorUnit) const {
    return fmt::format("{}{} {}{}", majorValue, majorUnit, minorValue, minorUnit);
}
std::string DefaultCounterFormatter::Format(int minorValue, std::string_view minorUnit) const {
    return fmt::format("{}{}", minorValue, minorUnit);
}

std::string DigitalCounterFormatter::Format(int majorValue, std::string_view, int minorValue, std::string_view) const {
    return fmt::format("{:02}:{:02}", majorValue, minorValue);
}
std::string DigitalCounterFormatter::Format(int minorValue, std::string_view) const {
    return fmt::format("00:{:02}", minorValue);
}

std::string ScaledCounterFormatter::Format(int majorValue, std::string_view majorUnit, int minorValue,
                                           std::string_view minorUnit) const {
    return fmt::format("{0}<size={1}>{2}</size> {3}<size={1}>{4}</size>", majorValue, unitSize, majorUnit, minorValue,
                       minorUnit);
}
std::string ScaledCounterFormatter::Format(int minorValue, std::string_view minorUnit) const {
    return fmt::format("{}<size={}>{}</size>", minorValue, unitSize, minorUnit);
}

namespace CounterFormatterUtil {
std::string Format(int major, std::string_view majorUnit, int minor, std::string_view minorUnit,
                   const ICounterFormatter& formatter) {
    return major < 1 ? formatter.Format(minor, minorUnit) : formatter.Format(major, majorUnit, minor, minorUnit);
}
}  // namespace CounterFormatterUtil

}  // namespace kestrel::util
