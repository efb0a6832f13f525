// How a countdown's remaining time becomes text: the extractor picks the units for the remaining time, the
// formatter writes a major and a minor value with their units.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kestrel::util {

struct CounterUnits {
    double minorUnitMS = 1000;
    double majorUnitMS = 60000;
    std::string minorUnit;
    std::string majorUnit;
};

class ICounterValueExtractor {
  public:
    virtual ~ICounterValueExtractor() = default;
    virtual CounterUnits Extract(double remainingTimeMS) const = 0;
};

// Seconds and minutes below an hour, minutes and hours below a day, hours and days below a week, then days and
// weeks. The unit names are English whatever the language.
class DefaultCounterValueExtractor : public ICounterValueExtractor {
  public:
    static constexpr std::string_view SecondsUnit = "s";
    static constexpr std::string_view MinutesUnit = "min";
    static constexpr std::string_view HoursUnit = "h";
    static constexpr std::string_view DaysUnit = "d";
    static constexpr std::string_view WeeksUnit = "w";
    CounterUnits Extract(double remainingTimeMS) const override;
};

class ICounterFormatter {
  public:
    virtual ~ICounterFormatter() = default;
    virtual std::string Format(int majorValue, std::string_view majorUnit, int minorValue,
                               std::string_view minorUnit) const = 0;
    virtual std::string Format(int minorValue, std::string_view minorUnit) const = 0;
};

// "5min 3s", "3s".
class DefaultCounterFormatter : public ICounterFormatter {
  public:
    std::string Format(int majorValue, std::string_view majorUnit, int minorValue,
                       std::string_view minorUnit) const override;
    std::string Format(int minorValue, std::string_view minorUnit) const override;
};

// "05:03", "00:03"; units ignored.
class DigitalCounterFormatter : public ICounterFormatter {
  public:
    std::string Format(int majorValue, std::string_view majorUnit, int minorValue,
                       std::string_view minorUnit) const override;
    std::string Format(int minorValue, std::string_view minorUnit) const override;
};

// Rich text with the unit names smaller than the digits: "5<size=30>min</size> 3<size=30>s</size>".
class ScaledCounterFormatter : public ICounterFormatter {
  public:
    explicit ScaledCounterFormatter(int valueSize, int offset = -10) : unitSize(valueSize + offset) {}
    std::string Format(int majorValue, std::string_view majorUnit, int minorValue,
                       std::string_view minorUnit) const override;
    std::string Format(int minorValue, std::string_view minorUnit) const override;

    int unitSize;
};

namespace CounterFormatterUtil {
// The minor-only form when major is below 1.
std::string Format(int major, std::string_view majorUnit, int minor, std::string_view minorUnit,
                   const ICounterFormatter& formatter);
}  // namespace CounterFormatterUtil

}  // namespace kestrel::util
