// What the content check knows of the daily levels beyond their fields' forms: a ladder that can be climbed and
// paid, and a week whose every day has one.
#include <fmt/format.h>

#include "platform/doc/content_check.h"

namespace Harrowdel {
namespace {

// Null both for a document that is no map and for a missing field, so callers test one pointer for
// either case.
const plat::Doc* Field(const plat::Doc& doc, std::string_view name) {
    return doc.IsMap() ? doc.Find(name) : nullptr;
}

// The fallback decides what a missing or non-numeric field means to a rule: an absent energyCost
// reads as 0 and passes, while an absent levelPool reads as 0 and is refused.
double Number(const plat::Doc& doc, std::string_view name, double otherwise) {
    const plat::Doc* found = Field(doc, name);
    return found && found->IsNumber() ? found->AsFloat() : otherwise;
}

void CheckSlot(const plat::Doc& slot, std::size_t index) {
    const int number = static_cast<int>(index) + 1;
    if (Number(slot, "energyCost", 0) < 0)
        throw plat::DocError(slot.Place(), fmt::format("daily slot {} costs less than no energy", number));
    // A missing maxReward reads as 0, so a minReward of 5 on its own is refused, while 5 and 5
    // pass.
    const double min = Number(slot, "minReward", 0);
    const double max = Number(slot, "maxReward", 0);
    // The amount is drawn below maxReward; equal ends pay minReward.
    if (min < 0 || max < min)
        throw plat::DocError(
            slot.Place(), fmt::format("daily slot {} pays from {} to below {}: the range is empty", number, min, max));
    if (Number(slot, "goldMultiplier", 1) <= 0 || Number(slot, "forceMultiplier", 1) <= 0)
        throw plat::DocError(slot.Place(), fmt::format("daily slot {} needs multipliers above 0", number));
}

// The rules are added during static initialization; the constant exists only to make that call
// run.
[[maybe_unused]] const bool registered = [] {
    plat::AddContentRule("DailyLevelConfiguration", [](const plat::Doc& doc, plat::AssetDatabase&) {
        const plat::Doc* slots = Field(doc, "dailyLevelSlots");
        if (!slots || !slots->IsList() || slots->AsList().empty())
            throw plat::DocError(doc.Place(), "a daily ladder needs at least one slot");
        for (std::size_t i = 0; i < slots->AsList().size(); ++i) CheckSlot(slots->AsList()[i], i);
    });
    plat::AddContentRule("DailyLevelFeature", [](const plat::Doc& doc, plat::AssetDatabase&) {
        // The first day without a config stops the check, and the error points at the day's entry
        // or, without one, at the whole document.
        for (const char* day : {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"}) {
            const plat::Doc* entry = Field(doc, day);
            const plat::Doc* config = entry ? Field(*entry, "config") : nullptr;
            if (!config || config->IsNull())
                throw plat::DocError(entry ? entry->Place() : doc.Place(),
                                     fmt::format("{} has no daily ladder (config)", day));
        }
        // A pool of exactly 1 passes; a missing one does not.
        const double pool = Number(doc, "levelPool", 0);
        if (pool <= 0 || pool > 1)
            throw plat::DocError(doc.Place(), fmt::format("levelPool {} is no fraction of the map above 0", pool));
        // The span has to be a map with ticks: a bare number has no such field, reads as 0 and is
        // refused.
        const plat::Doc* refresh = Field(doc, "refreshTime");
        if (!refresh || Number(*refresh, "ticks", 0) <= 0)
            throw plat::DocError(refresh ? refresh->Place() : doc.Place(), "a won daily level needs a rest above 0");
    });
    return true;
}();

}  // namespace
}  // namespace Harrowdel
