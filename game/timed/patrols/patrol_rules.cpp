// What the content check knows of the patrols' record: slots to fill, a duration for every category, patrol types
// whose element chests fit their chests, and chest rewards of the kinds a chest pays.
#include <fmt/format.h>

#include "platform/doc/asset_database.h"
#include "platform/doc/content_check.h"

namespace Harrowdel {
namespace {

// Looks a field up only in a map, so a caller may pass an entry of any kind and gets null when it
// has no such field.
const plat::Doc* Field(const plat::Doc& doc, std::string_view name) {
    return doc.IsMap() ? doc.Find(name) : nullptr;
}

// Throws alike for a missing, mistyped or empty list, pointing at the list if there is one and at
// the record if not. The returned list belongs to doc and must not outlive it.
const plat::Doc::List& NonEmptyList(const plat::Doc& doc, std::string_view name, std::string_view what) {
    const plat::Doc* list = Field(doc, name);
    if (!list || !list->IsList() || list->AsList().empty())
        throw plat::DocError(list ? list->Place() : doc.Place(), fmt::format("the patrols need {}", what));
    return list->AsList();
}

// The fallback should equal the default in the settings struct, so that an omitted field is judged
// by the value the game will use.
std::int64_t Int(const plat::Doc& doc, std::string_view name, std::int64_t fallback) {
    const plat::Doc* value = Field(doc, name);
    return value && value->IsNumber() ? value->AsInt() : fallback;
}

// Initialising this constant is what adds the rule; the bool itself is not read. The rule throws
// at the first problem it meets, unlike CheckPatrols, which gathers them.
[[maybe_unused]] const bool registered = [] {
    plat::AddContentRule("PatrolFeature", [](const plat::Doc& doc, plat::AssetDatabase&) {
        // Called only for its throw; the list itself is not needed.
        NonEmptyList(doc, "slots", "at least one slot");
        const plat::Doc::List& durations = NonEmptyList(doc, "patrolDurations", "a duration per category");
        // PatrolCategory runs from 0 to 2 and indexes this list, so three entries are the least
        // that cover it.
        if (durations.size() < 3)
            throw plat::DocError(Field(doc, "patrolDurations")->Place(),
                                 "the patrols need a duration for each of Short, Medium and Long");
        for (const plat::Doc& minutes : durations)
            if (!minutes.IsNumber() || minutes.AsInt() < 1)
                throw plat::DocError(minutes.Place(), "a patrol lasts at least a minute");
        for (const plat::Doc& entry : NonEmptyList(doc, "patrolTypes", "at least one patrol type")) {
            const plat::Doc* type = Field(entry, "value");
            if (!type) throw plat::DocError(entry.Place(), "a weighted patrol type has no value");
            if (Int(*type, "dice", 1) < 1) throw plat::DocError(type->Place(), "a patrol sends at least one die");
            // The defaults take part: 2 elements with no chests written are refused, since 2 is
            // more than the default 1.
            if (Int(*type, "elements", 0) > Int(*type, "chests", 1))
                throw plat::DocError(type->Place(), "a patrol asks for elements on more chests than it has");
        }
        for (const plat::Doc& entry : NonEmptyList(doc, "rewards", "at least one chest reward")) {
            const plat::Doc* reward = Field(entry, "value");
            // A reward without a type passes, as it defaults to Gold.
            const plat::Doc* kind = reward ? Field(*reward, "type") : nullptr;
            if (kind && kind->IsString() && kind->AsString() != "Gold" && kind->AsString() != "Diamond" &&
                kind->AsString() != "Shard")
                throw plat::DocError(kind->Place(), fmt::format("a patrol chest pays gold, diamonds or shards, not {}",
                                                                kind->AsString()));
        }
        if (const plat::Doc* groups = Field(doc, "localizationKeyGroups"); groups && groups->IsList())
            for (const plat::Doc& group : groups->AsList())
                if (Int(group, "count", 1) < 1)
                    throw plat::DocError(group.Place(), "a name group holds at least one key");
    });
    return true;
}();

}  // namespace
}  // namespace Harrowdel
