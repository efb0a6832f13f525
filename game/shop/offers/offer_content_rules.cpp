// What the content check knows of the offer configuration beyond its fields' forms: every group and offer has an
// id of its own, and every entry of a set names one of them.
#include <set>
#include <string>

#include "game/shop/offers/offer_records.h"
#include "platform/doc/asset_database.h"
#include "platform/doc/content_check.h"

namespace Harrowdel::Offers {
namespace {

const plat::Doc* Field(const plat::Doc& doc, std::string_view field) {
    return doc.IsMap() ? doc.Find(field) : nullptr;
}

// The id of a group or an offer, which must be set and be no other's.
void TakeId(const plat::Doc& record, std::set<std::string>& ids, std::string_view kind) {
    const plat::Doc* id = Field(record, "id");
    if (!id || !id->IsString() || id->AsString().empty())
        throw plat::DocError(record.Place(), fmt::format("the {} has no id", kind));
    if (!ids.insert(id->AsString()).second)
        throw plat::DocError(id->Place(),
                             fmt::format("the id \"{}\" is used twice among groups and offers", id->AsString()));
}

void CheckSet(const plat::Doc* set, const std::set<std::string>& ids) {
    if (!set || !set->IsMap()) return;
    const plat::Doc* entries = Field(*set, "entries");
    if (!entries || !entries->IsList()) return;
    for (const plat::Doc& entry : entries->AsList())
        if (entry.IsString() && !ids.contains(entry.AsString()))
            throw plat::DocError(entry.Place(),
                                 fmt::format("the entry \"{}\" names no group or offer", entry.AsString()));
    const plat::Doc* durations = Field(*set, "durations");
    if (durations && durations->IsList() && durations->AsList().size() > entries->AsList().size())
        throw plat::DocError(durations->Place(), "the set has more durations than entries");
}

[[maybe_unused]] const bool registered = [] {
    plat::AddContentRule("OfferFeature", [](const plat::Doc& doc, plat::AssetDatabase&) {
        std::set<std::string> ids;
        if (const plat::Doc* groups = Field(doc, "groups"); groups && groups->IsList()) {
            for (const plat::Doc& group : groups->AsList()) {
                TakeId(group, ids, "group");
                if (const plat::Doc* offers = Field(group, "offers"); offers && offers->IsList())
                    for (const plat::Doc& offer : offers->AsList()) TakeId(offer, ids, "offer");
            }
        }
        CheckSet(Field(doc, "firstTimeSet"), ids);
        if (const plat::Doc* sets = Field(doc, "timedSets"); sets && sets->IsList())
            for (const plat::Doc& set : sets->AsList()) CheckSet(&set, ids);
    });
    return true;
}();

}  // namespace
}  // namespace Harrowdel::Offers
