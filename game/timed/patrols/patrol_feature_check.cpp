/*
 * Reads the patrol records of the given bundles as raw documents and gathers the settings that the
 * patrol screens or draws could not handle. CheckPatrols finds the records, CheckRecord goes
 * through one of them, and Checker adds each finding to the shared list under the bundle's key.
 * Nothing stops at the first problem. Fields that are missing or of the wrong kind are mostly
 * passed over, so each check first tests the shape of what it reads.
 */
#include "game/timed/patrols/patrol_feature_check.h"

#include <fmt/format.h>

#include <set>

#include "platform/doc/asset_database.h"

namespace Harrowdel {
namespace {

// The int of a field, or none when it is missing or mistyped (told where the record's fields are checked).
const plat::Doc* Number(const plat::Doc& record, std::string_view field) {
    const plat::Doc* value = record.IsMap() ? record.Find(field) : nullptr;
    return value && value->IsNumber() ? value : nullptr;
}

// Missing, mistyped and empty text all come back empty. Callers read an empty category as Short,
// which is the default in PatrolType and LocalizationKeyGroup.
std::string Text(const plat::Doc& record, std::string_view field) {
    const plat::Doc* value = record.IsMap() ? record.Find(field) : nullptr;
    return value && value->IsString() ? value->AsString() : std::string();
}

// Keeps a reference to the caller's list, so it must not outlive that list.
class Checker {
  public:
    Checker(std::string key, std::vector<BundleProblem>& problems) : key_(std::move(key)), problems_(problems) {}

    // The place comes from the node passed in, so pass the offending field rather than its record.
    void Tell(const plat::Doc& at, const std::string& what) {
        problems_.push_back({key_, plat::DocError(at.Place(), what)});
    }

    // A patrol type's dice, chests and conditions as a panel and the reward dialog show them.
    void Type(const plat::Doc& type, const std::string& what) {
        const plat::Doc* dice = Number(type, "dice");
        const plat::Doc* chests = Number(type, "chests");
        const plat::Doc* elements = Number(type, "elements");
        // Both ends are allowed: 1 and 5 dice pass, 0 and 6 are told.
        if (dice && (dice->AsInt() < 1 || dice->AsInt() > kPatrolMaxDice))
            Tell(*dice,
                 fmt::format("{} has {} dice slots: a panel shows 1 to {}", what, dice->AsInt(), kPatrolMaxDice));
        if (chests && (chests->AsInt() < 1 || chests->AsInt() > kPatrolMaxChests))
            Tell(*chests, fmt::format("{} has {} chests: a panel and the reward dialog show 1 to {}", what,
                                      chests->AsInt(), kPatrolMaxChests));
        // Zero elements and as many as there are chests both pass: 3 elements on 3 chests is fine,
        // 4 is told.
        if (elements && chests && (elements->AsInt() < 0 || elements->AsInt() > chests->AsInt()))
            Tell(*elements,
                 fmt::format("{} puts an element on {} of its {} chests", what, elements->AsInt(), chests->AsInt()));
        // Zero energy is allowed; only a negative cost is told.
        if (const plat::Doc* energy = Number(type, "energy"); energy && energy->AsInt() < 0)
            Tell(*energy, fmt::format("{} costs {} energy", what, energy->AsInt()));
    }

  private:
    std::string key_;
    std::vector<BundleProblem>& problems_;
};

// Collects the categories in use while it checks the first patrol and the drawn ones, and at the
// end compares them with the name groups. The group check therefore has to stay last.
void CheckRecord(const std::string& key, const plat::Doc& doc, std::vector<BundleProblem>& problems) {
    Checker check(key, problems);
    if (const plat::Doc* durations = doc.Find("patrolDurations"); durations && durations->IsList()) {
        // Their number is told where the record's fields are checked.
        for (const plat::Doc& minutes : durations->AsList())
            if (minutes.IsNumber() && minutes.AsInt() < 1)
                check.Tell(minutes, fmt::format("a patrol of {} minutes is over before it starts", minutes.AsInt()));
    }
    if (const plat::Doc* slots = doc.Find("slots");
        slots && slots->IsList() && (slots->Size() < 1 || slots->Size() > kPatrolMaxSlots))
        check.Tell(*slots, fmt::format("{} patrol slots: the main menu holds 1 to {}", slots->Size(), kPatrolMaxSlots));
    // Categories that some patrol can have; a set, so that a length shared by several types is
    // told only once.
    std::set<std::string> lengths;
    if (const plat::Doc* tutorial = doc.Find("tutorialPatrol"); tutorial && tutorial->IsMap()) {
        check.Type(*tutorial, "the first patrol");
        // A first patrol without a category is a Short one, so it needs a Short name group too.
        lengths.insert(Text(*tutorial, "category").empty() ? "Short" : Text(*tutorial, "category"));
        const plat::Doc* elements = doc.Find("tutorialElements");
        const plat::Doc* count = Number(*tutorial, "elements");
        // InitTutorialPatrol passes tutorialElements on whole and ignores the count, so the two
        // must agree. With 3 chests, a count of 1 and 2 elements listed, UnconditionalChests gives
        // 1 instead of the expected 2.
        if (elements && elements->IsList() && count && static_cast<std::int64_t>(elements->Size()) != count->AsInt())
            check.Tell(*elements, fmt::format("the first patrol names {} chest elements for its {} conditional chests",
                                              elements->Size(), count->AsInt()));
    }
    if (const plat::Doc* types = doc.Find("patrolTypes"); types && types->IsList()) {
        if (types->Size() == 0) check.Tell(*types, "there is no patrol to draw");
        int n = 0;
        for (const plat::Doc& entry : types->AsList()) {
            // Counted before the entry can be skipped, so the number in a message is the entry's
            // position in the list, starting at 1.
            ++n;
            const plat::Doc* type = entry.IsMap() ? entry.Find("value") : nullptr;
            if (!type || !type->IsMap()) continue;
            check.Type(*type, fmt::format("patrol {}", n));
            lengths.insert(Text(*type, "category").empty() ? "Short" : Text(*type, "category"));
        }
    }
    if (const plat::Doc* rewards = doc.Find("rewards"); rewards && rewards->IsList()) {
        if (rewards->Size() == 0) check.Tell(*rewards, "a chest has no reward to draw");
        for (const plat::Doc& entry : rewards->AsList()) {
            const plat::Doc* reward = entry.IsMap() ? entry.Find("value") : nullptr;
            if (!reward || !reward->IsMap()) continue;
            const std::string type = Text(*reward, "type");
            // A missing type passes because PatrolReward defaults to Gold. A non-empty text proves
            // that the field exists, so the Find below can be dereferenced.
            if (!type.empty() && type != "Gold" && type != "Diamond" && type != "Shard")
                check.Tell(*reward->Find("type"), fmt::format("a chest pays gold, diamonds or shards, not {}", type));
            if (const plat::Doc* amount = Number(*reward, "amount"); amount && amount->AsInt() < 1)
                check.Tell(*amount, fmt::format("a chest reward of {} pays nothing", amount->AsInt()));
            const plat::Doc* range = reward->Find("amountMultiplier");
            const plat::Doc* min = range ? Number(*range, "min") : nullptr;
            const plat::Doc* max = range ? Number(*range, "max") : nullptr;
            // Equal ends pass and simply give a fixed multiplier.
            if (min && max && min->AsFloat() > max->AsFloat())
                check.Tell(*range,
                           fmt::format("the multiplier runs from {} down to {}", min->AsFloat(), max->AsFloat()));
        }
    }
    // Every length a patrol can have needs a name; a group of another length is never drawn from.
    const plat::Doc* groups = doc.Find("localizationKeyGroups");
    // Without the field this is skipped, but an empty list is checked and every collected length
    // is told.
    if (groups && groups->IsList()) {
        std::set<std::string> named;
        for (const plat::Doc& group : groups->AsList()) {
            named.insert(Text(group, "category").empty() ? "Short" : Text(group, "category"));
            // A count of 0 would still make RandomKey produce suffix 0, a key the group does not
            // claim to hold.
            if (const plat::Doc* count = Number(group, "count"); count && count->AsInt() < 1)
                check.Tell(*count, fmt::format("the name group \"{}\" holds no name", Text(group, "prefix")));
        }
        // With Long and Short in use and only Short named, this tells Long once, at the list of
        // groups.
        for (const std::string& length : lengths)
            if (!named.count(length)) check.Tell(*groups, fmt::format("no name group for the {} patrols", length));
    }
}

}  // namespace

// Problems come in the order of the keys, then of the paths within each folder. A key for which
// bundle returns null is skipped, and records of other types are ignored.
std::vector<BundleProblem> CheckPatrols(const std::vector<std::string>& keys,
                                        const std::function<plat::AssetDatabase*(const std::string&)>& bundle) {
    std::vector<BundleProblem> problems;
    for (const std::string& key : keys) {
        plat::AssetDatabase* folder = bundle(key);
        if (!folder) continue;
        for (const std::string& path : folder->Paths())
            if (folder->TypeNameOf(path) == "PatrolFeature") CheckRecord(key, folder->Document(path), problems);
    }
    return problems;
}

}  // namespace Harrowdel
