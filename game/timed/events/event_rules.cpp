// What the content check knows of the events beyond their fields' forms: a rotation to draw from, a timetable that
// does not run out (an ended one would leave the hub counting down to nothing), and, for every event, one level of
// its episode for each difficulty slot of its ladder.
#include <fmt/format.h>

#include <filesystem>
#include <string>

#include "platform/doc/asset_database.h"
#include "platform/doc/content_check.h"

namespace Harrowdel {
namespace {

const plat::Doc* Field(const plat::Doc& doc, std::string_view name) {
    return doc.IsMap() ? doc.Find(name) : nullptr;
}

// The bundle folder ("LiveFeatures/event_faire") of a record read from a bundle, whose place names only the file
// inside it: the bundle whose file of that name holds the same id.
std::string BundleOf(const plat::Doc& doc, plat::AssetDatabase& assets) {
    const auto& file = doc.Place().file;
    if (!file) return {};
    std::string name = *file;
    if (name.ends_with(".yaml")) name.resize(name.size() - 5);
    const plat::Doc* id = Field(doc, "shortId");
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(assets.DataDir() / "LiveFeatures", error)) {
        if (!entry.is_directory()) continue;
        const std::string bundle = "LiveFeatures/" + entry.path().filename().string();
        if (!assets.Exists(bundle + "/" + name)) continue;
        const plat::Doc* other = Field(assets.Document(bundle + "/" + name), "shortId");
        if (!id || (other && other->IsString() && id->IsString() && other->AsString() == id->AsString())) return bundle;
    }
    return {};
}

// The document a bundle reference names, or null when it cannot be found (the loader reports that itself).
const plat::Doc* Referenced(const plat::Doc& owner, const plat::Doc* reference, plat::AssetDatabase& assets) {
    if (!reference || !reference->IsString()) return nullptr;
    const std::string bundle = BundleOf(owner, assets);
    if (bundle.empty()) return nullptr;
    const std::string path = bundle + "/" + reference->AsString();
    return assets.Exists(path) ? &assets.Document(path) : nullptr;
}

std::size_t ListSize(const plat::Doc* doc, std::string_view name) {
    const plat::Doc* list = doc ? Field(*doc, name) : nullptr;
    return list && list->IsList() ? list->AsList().size() : 0;
}

// An event needs its episode and one of its levels for every slot of its ladder.
void CheckLevelsPerSlot(const plat::Doc& owner, const plat::Doc& event, plat::AssetDatabase& assets) {
    const plat::Doc* episodeField = Field(event, "episode");
    if (!episodeField || episodeField->IsNull()) throw plat::DocError(event.Place(), "an event needs its episode");
    const plat::Doc* config = Field(event, "eventConfig");
    const plat::Doc* ladder = config ? Referenced(owner, Field(*config, "config"), assets) : nullptr;
    if (!config || !Field(*config, "config"))
        throw plat::DocError(event.Place(), "an event needs its ladder (eventConfig: {config: ...})");
    const plat::Doc* episode = Referenced(owner, episodeField, assets);
    if (!episode || !ladder) return;
    const std::size_t levels = ListSize(episode, "levels");
    const std::size_t slots = ListSize(ladder, "dailyLevelSlots");
    if (levels != slots)
        throw plat::DocError(
            episodeField->Place(),
            fmt::format("the event's episode has {} levels for its {} slots: one level per slot", levels, slots));
}

[[maybe_unused]] const bool registered = [] {
    plat::AddContentRule("SpecialEventFeature", [](const plat::Doc& doc, plat::AssetDatabase& assets) {
        const plat::Doc* id = Field(doc, "shortId");
        if (!id || !id->IsString() || id->AsString().empty())
            throw plat::DocError(doc.Place(), "a special event needs its shortId, its progression's key");
        const plat::Doc* duration = Field(doc, "duration");
        const plat::Doc* ticks = duration ? Field(*duration, "ticks") : nullptr;
        if (!ticks || !ticks->IsNumber() || ticks->AsInt() <= 0)
            throw plat::DocError(duration ? duration->Place() : doc.Place(), "a special event lasts more than no time");
        CheckLevelsPerSlot(doc, doc, assets);
    });
    plat::AddContentRule("RecurringEventFeature", [](const plat::Doc& doc, plat::AssetDatabase& assets) {
        const plat::Doc* events = Field(doc, "events");
        if (!events || !events->IsList() || events->AsList().empty())
            throw plat::DocError(events ? events->Place() : doc.Place(),
                                 "the recurring event needs at least one event");
        const plat::Doc* timing = Field(doc, "timing");
        if (!timing) throw plat::DocError(doc.Place(), "the recurring event needs its timing");
        const plat::Doc* count = Field(*timing, "periodCount");
        if (count && count->IsNumber() && count->AsInt() >= 1)
            throw plat::DocError(count->Place(),
                                 "the recurring event's periods must not run out (periodCount below 1): an ended "
                                 "rotation has no period to count down to");
        const plat::Doc* interval = Field(*timing, "periodInterval");
        const plat::Doc* ticks = interval ? Field(*interval, "ticks") : nullptr;
        if (!ticks || !ticks->IsNumber() || ticks->AsInt() <= 0)
            throw plat::DocError(interval ? interval->Place() : timing->Place(),
                                 "the recurring event's periods need an interval above 0");
        for (const plat::Doc& event : events->AsList()) CheckLevelsPerSlot(doc, event, assets);
    });
    return true;
}();

}  // namespace
}  // namespace Harrowdel
