// The unit names of durations ("CounterUnitDay" ...) as the language service gives them, for formatted counters, and
// the units of the countdowns in the player's language.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "framework/util/counter_format.h"
#include "framework/util/counter_units.h"
#include "game/localization/lang_base.h"
#include "platform/core/object.h"

namespace Harrowdel {

class LangUnitTexts : public IUnitTexts {
  public:
    explicit LangUnitTexts(kestrel::ILangBase& lang) : lang_(&lang) {}
    std::string Language() const override { return lang_->Language(); }
    std::string Get(std::string_view key) const override { return lang_->Get(key); }

  private:
    kestrel::ILangBase* lang_;
};

// A countdown's units named in the current language, in the steps the fixed durations take: minutes and seconds
// below an hour, hours and minutes below a day, then days and hours.
class LangCounterValueExtractor : public kestrel::util::ICounterValueExtractor {
  public:
    explicit LangCounterValueExtractor(plat::Ref<kestrel::ILangBase> lang) : lang_(std::move(lang)) {}

    kestrel::util::CounterUnits Extract(double remainingTimeMS) const override {
        constexpr double kSecond = 1'000.0, kMinute = 60'000.0, kHour = 3'600'000.0, kDay = 86'400'000.0;
        const LangUnitTexts texts(*lang_);
        auto units = [&](double minorMS, CounterUnit minor, double majorMS, CounterUnit major) {
            return kestrel::util::CounterUnits{minorMS, majorMS, CounterFormatterUtil::LocalizeUnit(minor, texts),
                                               CounterFormatterUtil::LocalizeUnit(major, texts)};
        };
        if (remainingTimeMS < kHour) return units(kSecond, CounterUnit::Second, kMinute, CounterUnit::Minute);
        if (remainingTimeMS < kDay) return units(kMinute, CounterUnit::Minute, kHour, CounterUnit::Hour);
        return units(kHour, CounterUnit::Hour, kDay, CounterUnit::Day);
    }

  private:
    plat::Ref<kestrel::ILangBase> lang_;
};

}  // namespace Harrowdel
