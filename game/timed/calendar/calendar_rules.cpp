// What the content check knows of the calendar's records: a calendar has slots and rewards to fill them, and a
// special reward names a slot that exists.
#include <fmt/format.h>

#include "platform/doc/asset_database.h"
#include "platform/doc/content_check.h"

namespace Harrowdel {
namespace {

const plat::Doc* Field(const plat::Doc& doc, std::string_view name) {
    return doc.IsMap() ? doc.Find(name) : nullptr;
}

[[maybe_unused]] const bool registered = [] {
    plat::AddContentRule("CalendarFeature", [](const plat::Doc& doc, plat::AssetDatabase&) {
        const plat::Doc* size = Field(doc, "calendarSize");
        if (size && size->IsNumber() && size->AsInt() < 1)
            throw plat::DocError(size->Place(), "a calendar needs at least one slot");
        if (!Field(doc, "defaultCalendar")) throw plat::DocError(doc.Place(), "the calendar names no defaultCalendar");
    });
    plat::AddContentRule("Calendar", [](const plat::Doc& doc, plat::AssetDatabase&) {
        const plat::Doc* rewards = Field(doc, "rewards");
        if (!rewards || !rewards->IsList() || rewards->AsList().empty())
            throw plat::DocError(rewards ? rewards->Place() : doc.Place(), "a calendar needs at least one reward");
        if (const plat::Doc* special = Field(doc, "specialRewards"); special && special->IsList())
            for (const plat::Doc& entry : special->AsList())
                if (const plat::Doc* day = Field(entry, "day"); !day || !day->IsNumber() || day->AsInt() < 1)
                    throw plat::DocError(day ? day->Place() : entry.Place(), "a special reward names its slot, from 1");
    });
    return true;
}();

}  // namespace
}  // namespace Harrowdel
