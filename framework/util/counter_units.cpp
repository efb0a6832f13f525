/*
 * Splits a span into two neighbouring units, looks up their names in the player's language and
 * lets a formatter join them. GetTimeString drives this: ExtractValues does the arithmetic,
 * LocalizeUnit supplies each name. The names sit in a cache shared by the whole process and not
 * locked, so calls must not overlap between threads.
 */
#include "framework/util/counter_units.h"

#include <array>
#include <optional>

namespace Harrowdel {

// A key outside these four comes back as its own text.
std::string EnglishUnitTexts::Get(std::string_view key) const {
    if (key == "CounterUnitSecond") return "s";
    if (key == "CounterUnitMinute") return "min";
    if (key == "CounterUnitHour") return "h";
    if (key == "CounterUnitDay") return "d";
    return std::string(key);
}

namespace CounterFormatterUtil {

namespace {
// Indexed by the value of CounterUnit, like the cache below, so the order must match the enum.
constexpr std::array<std::string_view, 4> kUnitNames{"Second", "Minute", "Hour", "Day"};
std::array<std::optional<std::string>, 5> cachedUnits;
std::optional<std::string> cachedLanguage;
}  // namespace

// Divisions cut the remainder: 3725 s gives 1 hour 2 minutes and drops the last 5 s.
Values ExtractValues(kestrel::util::TimeSpan span) {
    using kestrel::util::kTicksPerSecond;
    std::int64_t seconds = span.count() / kTicksPerSecond;
    if (span.count() <= 0) return {};
    if (seconds < 3600)
        return {static_cast<int>(seconds / 60), CounterUnit::Minute, static_cast<int>(seconds % 60),
                CounterUnit::Second};
    if (seconds < 86400)
        return {static_cast<int>(seconds / 3600), CounterUnit::Hour, static_cast<int>(seconds / 60 % 60),
                CounterUnit::Minute};
    return {static_cast<int>(seconds / 86400), CounterUnit::Day, static_cast<int>(seconds / 3600 % 24),
            CounterUnit::Hour};
}

std::string LocalizeUnit(CounterUnit unit, const IUnitTexts& lang) {
    std::string language = lang.Language();
    // Entries carry no language of their own, so a switch has to empty them together.
    if (!cachedLanguage || *cachedLanguage != language) {
        cachedUnits.fill(std::nullopt);
        cachedLanguage = language;
    }
    auto& entry = cachedUnits[static_cast<std::size_t>(unit)];
    // An empty text is asked for again next time: the language may not have loaded its texts yet.
    if (!entry || entry->empty())
        entry = lang.Get("CounterUnit" + std::string(kUnitNames[static_cast<std::size_t>(unit)]));
    return *entry;
}

std::string GetTimeString(kestrel::util::TimeSpan duration, const kestrel::util::ICounterFormatter* formatter,
                          const IUnitTexts& lang) {
    static const kestrel::util::DefaultCounterFormatter defaultInstance;
    if (!formatter) formatter = &defaultInstance;
    Values values = ExtractValues(duration);
    // The unit names are temporaries that live until Format returns; a formatter must not keep the
    // views.
    return formatter->Format(values.majorValue, LocalizeUnit(values.majorUnit, lang), values.minorValue,
                             LocalizeUnit(values.minorUnit, lang));
}

}  // namespace CounterFormatterUtil

}  // namespace Harrowdel
