// What the content check knows of the tournaments beyond their fields' forms: definitions that cut time into daily
// periods and weeks with names that tell the daily, weekly and restricted boards apart, caps above nothing, and
// tournaments whose legs, difficulties, tiers and weekdays a run needs, with more map levels to play than legs.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <regex>

#include "platform/doc/asset_database.h"
#include "platform/doc/content_check.h"

namespace Harrowdel {
namespace {

// Converts the closing period, given in seconds, to the ticks that durations and intervals are
// stored in: 60 seconds become 600,000,000 ticks.
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// Gives null for a document that is not a map as well as for a missing key, so the helpers built
// on it work on a node of any kind.
const plat::Doc* Field(const plat::Doc& doc, std::string_view name) {
    return doc.IsMap() ? doc.Find(name) : nullptr;
}

// A missing field and one that is not a number both read as the given default. The default
// therefore decides whether absence passes: 0 fails a "below 1" check, while 1 or 1000 passes it.
double Number(const plat::Doc& doc, std::string_view name, double otherwise) {
    const plat::Doc* found = Field(doc, name);
    return found && found->IsNumber() ? found->AsFloat() : otherwise;
}

// A missing field or one that is not a string reads as empty, which the callers treat as not
// given.
std::string Text(const plat::Doc& doc, std::string_view name) {
    const plat::Doc* found = Field(doc, name);
    return found && found->IsString() ? found->AsString() : std::string();
}

// Missing, of another kind and empty all fail alike. The returned reference points into the
// document, so the document must outlive its use.
const plat::Doc::List& NonEmptyList(const plat::Doc& doc, std::string_view name, std::string_view what) {
    const plat::Doc* list = Field(doc, name);
    if (!list || !list->IsList() || list->AsList().empty())
        throw plat::DocError(list ? list->Place() : doc.Place(), fmt::format("a tournament needs {}", what));
    return list->AsList();
}

// Points an error at the field itself, or at its parent when the field is absent and has no place
// of its own.
plat::SourcePlace Place(const plat::Doc& doc, std::string_view name) {
    const plat::Doc* found = Field(doc, name);
    return found ? found->Place() : doc.Place();
}

// Only a real boolean counts: the number 1 or the text "true" reads as false.
bool Flag(const plat::Doc& doc, std::string_view name) {
    const plat::Doc* found = Field(doc, name);
    return found && found->GetKind() == plat::Doc::Kind::Bool && found->AsBool();
}

// Stops at the first broken rule by throwing. The closing time belongs to the whole feature, so
// the same value is held against the duration of each definition.
void CheckDefinition(const plat::Doc& definition, double closingSeconds) {
    const std::string daily = Text(definition, "tournamentName");
    const std::string weekly = Text(definition, "tournamentSpanName");
    if (daily.empty() || weekly.empty())
        throw plat::DocError(definition.Place(), "a tournament definition needs a daily and a weekly name");
    // The names are the boards' ids: a weekly board named as a daily one would share its buckets.
    const std::string restricted = Text(definition, "blacklistedName");
    const std::string restrictedWeekly = Text(definition, "blacklistedSpanName");
    // The two restricted names are optional and join the list only when set, or two absent ones
    // would count as equal names.
    std::vector<std::string> names{daily, weekly};
    for (const std::string& name : {restricted, restrictedWeekly})
        if (!name.empty()) names.push_back(name);
    // Sorting puts equal names side by side, the only place where adjacent_find looks. Names B, A,
    // B become A, B, B and are refused.
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end())
        throw plat::DocError(definition.Place(), "a definition's daily, weekly and restricted names must all differ");
    if (Number(definition, "span", 0) < 1)
        throw plat::DocError(Place(definition, "span"), "a week holds at least one daily period (span)");
    NonEmptyList(definition, "tournaments", "at least one tournament in its rotation");

    const plat::Doc* timing = Field(definition, "tournamentTiming");
    if (!timing) throw plat::DocError(definition.Place(), "a tournament definition needs its timing");
    if (Flag(*timing, "neverEnding"))
        throw plat::DocError(Place(*timing, "neverEnding"), "a daily tournament must end: neverEnding is not allowed");
    const plat::Doc* duration = Field(*timing, "duration");
    const plat::Doc* interval = Field(*timing, "periodInterval");
    // A missing part, or one without numeric ticks, counts as 0. A missing duration then fails the
    // check for a value above 0, and a missing interval is shorter than any valid duration.
    const double durationTicks = duration ? Number(*duration, "ticks", 0) : 0;
    const double intervalTicks = interval ? Number(*interval, "ticks", 0) : 0;
    if (durationTicks <= 0) throw plat::DocError(Place(*timing, "duration"), "a daily period needs a duration above 0");
    // An interval equal to the duration is allowed and makes the periods follow each other without
    // a gap; a longer one leaves a pause between them.
    if (intervalTicks < durationTicks)
        throw plat::DocError(Place(*timing, "periodInterval"), "daily periods must not overlap (periodInterval)");
    // Equality is refused too. For a duration of 864,000,000,000 ticks, a closing period of 86,400
    // seconds fails and one of 86,399 passes.
    if (closingSeconds * kTicksPerSecond >= durationTicks)
        throw plat::DocError(definition.Place(), "the closing period covers the whole day: no run could start");
}

// The map's normal levels that a tournament may play: the levels of the numbered episodes, less those marked out.
int EligibleLevels(plat::AssetDatabase& packaged) {
    // Built once and kept for later calls. The whole path has to match, and the last part may hold
    // no slash: LiveFeatures/E3/levels/a counts, LiveFeatures/E3/levels/a/b does not.
    static const std::regex normal(R"(LiveFeatures/E[0-9]+/levels/[^/]+)");
    int count = 0;
    for (const std::string& path : packaged.Paths()) {
        // The path is tested first, so the type is asked only for paths that match, and a document
        // is fetched only for a LevelMeta.
        if (!std::regex_match(path, normal) || packaged.TypeNameOf(path) != "LevelMeta") continue;
        if (!Flag(packaged.Document(path), "skipTournament")) ++count;
    }
    return count;
}

void CheckTournament(const plat::Doc& doc, plat::AssetDatabase& packaged) {
    const plat::Doc::List& legs = NonEmptyList(doc, "forceMultipliers", "a strength multiplier per leg");
    for (const plat::Doc& multiplier : legs)
        if (!multiplier.IsNumber() || multiplier.AsFloat() <= 0)
            throw plat::DocError(multiplier.Place(), "a leg's strength multiplier is above 0");
    const int eligible = EligibleLevels(packaged);
    // Strictly more levels than legs are needed: with 5 legs, 5 eligible levels fail and 6 pass.
    if (eligible <= static_cast<int>(legs.size()))
        throw plat::DocError(Place(doc, "forceMultipliers"),
                             fmt::format("{} legs need more than {} eligible normal levels", legs.size(), eligible));
    // A multiplier left out counts as 1 and passes; one written as 0 or below is refused.
    for (const plat::Doc& difficulty : NonEmptyList(doc, "difficulty", "at least one difficulty"))
        if (Number(difficulty, "scoreMultiplier", 1) <= 0 || Number(difficulty, "difficultyMultiplier", 1) <= 0)
            throw plat::DocError(difficulty.Place(), "a difficulty's multipliers are above 0");
    double previous = 0;
    const plat::Doc::List& tiers = NonEmptyList(doc, "tiers", "at least one tier");
    for (const plat::Doc& tier : tiers) {
        const plat::Doc* percentage = Field(tier, "percentage");
        const double max = percentage ? Number(*percentage, "max", 0) : 0;
        // Each bound must be above the one before, and the first above 0. Bounds of 10, 50, 1000
        // pass; 50, 50 fails at the second tier, and a tier without a percentage reads as 0 and
        // fails as well.
        if (max <= previous || max > 1000)
            throw plat::DocError(tier.Place(), "tiers come best first, each reaching further down the board (max)");
        previous = max;
        // Rolls, gold and diamonds from both rewards go into one sum, so a single kind of payment
        // is enough. Other fields of a reward do not count towards it.
        double paid = Number(tier, "gachaRolls", 0);
        for (const char* reward : {"resourceReward", "spanResourceReward"})
            if (const plat::Doc* amounts = Field(tier, reward))
                paid += Number(*amounts, "gold", 0) + Number(*amounts, "diamonds", 0);
        if (paid <= 0) throw plat::DocError(tier.Place(), "a tier pays a reward");
    }
    // The list is not empty, so this holds the last tier's bound. As bounds rise and stay within
    // 1000, no earlier tier can have reached the end.
    if (previous != 1000)
        throw plat::DocError(tiers.back().Place(), "the last tier reaches the end of the board (max 1000)");
    // Only the presence of each weekday is checked, not what it holds.
    for (const char* day : {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"})
        if (!Field(doc, day)) throw plat::DocError(doc.Place(), fmt::format("a tournament needs its {}", day));
    // A size left out reads as 1000 and passes, so only a written size below 1 fails.
    for (const char* size : {"tournamentSize", "spanningTournamentSize"})
        if (Number(doc, size, 1000) < 1) throw plat::DocError(Place(doc, size), "a board holds at least one player");
}

// The variable exists to run the lambda during static initialisation, which adds both rules
// without a call from elsewhere.
[[maybe_unused]] const bool registered = [] {
    plat::AddContentRule("TournamentFeature", [](const plat::Doc& doc, plat::AssetDatabase&) {
        const double closing = Number(doc, "closingPeriod", 0);
        if (closing < 0) throw plat::DocError(Place(doc, "closingPeriod"), "a closing period is never below 0");
        for (const plat::Doc& definition : NonEmptyList(doc, "tournaments", "at least one definition"))
            CheckDefinition(definition, closing);
        const plat::Doc* caps = Field(doc, "maxPlayerResources");
        if (!caps) throw plat::DocError(doc.Place(), "the tournaments need their resource caps");
        // A cap left out reads as 0 and fails, so all five have to be written down.
        for (const char* cap : {"gold", "diamonds", "shards", "wyrdlots", "energy"})
            if (Number(*caps, cap, 0) < 1)
                throw plat::DocError(Place(*caps, cap), fmt::format("a cap of no {} restricts every player", cap));
        // The default scoring may be left out, but once present it must carry a maxMultiplier
        // whose number is at least 1.
        if (const plat::Doc* scoring = Field(doc, "defaultScoring")) {
            const plat::Doc* max = Field(*scoring, "maxMultiplier");
            if (!max || Number(*max, "number", 0) < 1)
                throw plat::DocError(max ? max->Place() : scoring->Place(),
                                     "the default kill multiplier is at least 1");
        }
    });
    plat::AddContentRule("Tournament",
                         [](const plat::Doc& doc, plat::AssetDatabase& packaged) { CheckTournament(doc, packaged); });
    return true;
}();

}  // namespace
}  // namespace Harrowdel
