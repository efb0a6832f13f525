// Fixed durations as text with unit names in the player's language ("2d 5h", "0min 45s"), for patrols and the
// energy shop.
#pragma once

#include <string>
#include <string_view>

#include "framework/util/counter_format.h"
#include "framework/util/time_values.h"

namespace Harrowdel {

enum class CounterUnit { Second = 0, Minute = 1, Hour = 2, Day = 3 };

// The texts of the unit keys ("CounterUnitSecond" ...) in the current language: the language service's
// (LangUnitTexts), or the English ones where no language service runs.
class IUnitTexts {
  public:
    virtual ~IUnitTexts() = default;
    virtual std::string Language() const = 0;
    virtual std::string Get(std::string_view key) const = 0;
};

class EnglishUnitTexts : public IUnitTexts {
  public:
    std::string Language() const override { return "en"; }
    std::string Get(std::string_view key) const override;
};

namespace CounterFormatterUtil {

struct Values {
    int majorValue = 0;
    CounterUnit majorUnit = CounterUnit::Minute;
    int minorValue = 0;
    CounterUnit minorUnit = CounterUnit::Second;
};

// Minutes and seconds below an hour, hours and minutes below a day, then days and hours; nothing is rounded up.
Values ExtractValues(kestrel::util::TimeSpan span);
// The unit's text, cached until the language changes.
std::string LocalizeUnit(CounterUnit unit, const IUnitTexts& lang);
// Always the four-value form, also when the major value is 0; the shared default formatter when none is given.
std::string GetTimeString(kestrel::util::TimeSpan duration, const kestrel::util::ICounterFormatter* formatter,
                          const IUnitTexts& lang);

}  // namespace CounterFormatterUtil

}  // namespace Harrowdel
