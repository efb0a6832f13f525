/*
 * Works out the tier ranges of a leaderboard, the per-level and per-weekday settings of a
 * tournament, and the names and pictures shown for them. Tier percentages become position ranges
 * for a given number of players, and a position is then matched against those ranges. The ranges
 * are written into the stored tiers, so the last leaderboard size asked for is the one they
 * describe. The list methods return new vectors of pointers to stored entries, which stay valid
 * only while the underlying list is not resized or replaced. Tier pictures can be read only after
 * their handles have been loaded.
 */
#include "game/data/tournament_feature.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/data/media_assets.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(MonsterScore, evidence, monster, score);
PLAT_RECORD(RecipeScore, evidence, recipe, score);
PLAT_RECORD(CountScore, evidence, count, score);
PLAT_RECORD(TournamentScoring, crypticString, defaultKillScore, monsterScores, recipesScores, ofAKinds, unscathedScore,
            levelClearScore, healthScoreMax, maxMultiplier, progressMultiplier);
PLAT_RECORD(TournamentDifficulty, scoreMultiplier, difficultyMultiplier);
PLAT_RECORD(TournamentDay, fortunesFavor, difficultyMultipler);
PLAT_RECORD(Tier, tier, shortName, percentage, resourceReward, spanResourceReward, gachaRolls, ornament, background,
            button, listItem, romanNumeral, nameColor, rankColor);
PLAT_REGISTER(Tournament, plat::Object, description, tournamentSize, spanningTournamentSize, logSize, spanningLogSize,
              background, backgroundBlurred, diceBackground, tileColor, occupantReplacements, occupantOverrides,
              diceLevel, cooldown, closingPeriod, energyCost, blacklistedEnergyCost, replayCost, startLocks, tiers,
              scoring, forceMultipliers, difficulty, rulesTitle, rules, monday, tuesday, wednesday, thursday, friday,
              saturday, sunday);
PLAT_RECORD(TournamentDef, tournamentName, description, blacklistedName, tournamentSpanName, blacklistedSpanName,
            tournamentTiming, span, tournaments);
PLAT_RECORD(MaxResources, gold, diamonds, shards, wyrdlots, energy);
PLAT_REGISTER(TournamentFeature, RunewardLiveFeature, inGameView, maxPlayerResources, maxDifficultyModifier,
              closingPeriod, cooldown, defaultScoring, startLocks, energyCost, replayCost, tournaments);

namespace {

// A handle's name with every ".asset" taken out, as the scoring rules name occupants and recipes.
std::string WithoutAssetSuffix(std::string name) {
    static constexpr std::string_view kSuffix = ".asset";
    // Removes the text wherever it stands, not just at the end, and searches on from the cut, so
    // "x.asset.asset" becomes "x".
    for (auto at = name.find(kSuffix); at != std::string::npos; at = name.find(kSuffix, at))
        name.erase(at, kSuffix.size());
    return name;
}

// The picture that a loaded sprite asset names, as the sprite library knows it.
std::string Picture(const kestrel::io::SpriteHandle& handle) {
    if (handle.Empty() || !handle.resource || !handle.resource->value) return {};
    std::string picture = handle.resource->value->image;
    // The 4 is the length of "art/": "art/tiers/gold" becomes "tiers/gold", and a name without
    // that start is returned as it is.
    if (picture.starts_with("art/")) picture = picture.substr(4);
    return picture;
}

}  // namespace

// Inside the initialiser list the moved evidence is the parameter, not the member of the same
// name. The given name is stored as the handle's path, and Monster() derives its result from the
// handle again.
MonsterScore::MonsterScore(const std::string& name, std::string evidence, int score)
    : evidence(std::move(evidence)), score(score) {
    monster.SetPath(name);
}

std::string MonsterScore::Monster() const {
    return WithoutAssetSuffix(monster.Name());
}

RecipeScore::RecipeScore(const std::string& name, std::string evidence, int score)
    : evidence(std::move(evidence)), score(score) {
    recipe.SetPath(name);
}

std::string RecipeScore::Recipe() const {
    return WithoutAssetSuffix(recipe.Name());
}

bool TournamentScoring::Contains(const std::string& key) const {
    // Compares names with ".asset" removed, so a key that still carries it never matches. The
    // evidence id is not looked at.
    return std::any_of(monsterScores.begin(), monsterScores.end(),
                       [&](const MonsterScore& entry) { return entry.Monster() == key; });
}

std::string Tier::Ornament() const {
    return Picture(ornament);
}
std::string Tier::Background() const {
    return Picture(background);
}
std::string Tier::ListItem() const {
    return Picture(listItem);
}
std::string Tier::RomanNumeral() const {
    return Picture(romanNumeral);
}
std::string Tier::Button() const {
    return Picture(button);
}

void Tier::LoadResources(kestrel::io::IResourceManager& resources) {
    // Pointers are used so that Load receives the tier's own handles, which are the ones the
    // picture getters read; empty handles are skipped.
    for (kestrel::io::SpriteHandle* handle : {&ornament, &background, &listItem, &romanNumeral, &button})
        if (!handle->Empty()) resources.Load(*handle);
}

std::string Tier::ToString() const {
    // Prints the stored tenths of a percent, so a maximum of 50 appears as 50 here while
    // MaxPercentage() gives 5.
    return fmt::format("Tier {}-{}", percentage.Min(), percentage.Max());
}

std::vector<ITier*> Tournament::Tiers() {
    std::vector<ITier*> list;
    list.reserve(tiers.list.size());
    for (Tier& tier : tiers.list) list.push_back(&tier);
    return list;
}

void Tournament::SetTiers(std::vector<Tier> replacement) {
    // Tier pointers handed out earlier must not be used after this. The new tiers carry whatever
    // positions the caller left in them until GetTiersWithPositions runs.
    tiers = TierWrapper(std::move(replacement));
}

std::vector<ITier*> Tournament::GetTiersWithPositions(int numPlayers) {
    for (std::size_t k = 0; k < tiers.list.size(); ++k) {
        Tier& tier = tiers.list[k];
        // Each range starts just after the previous one, so tiers must be listed best first and
        // handled in that order.
        tier.best = k == 0 ? 1 : tiers.list[k - 1].worst + 1;
        // Single precision, divided first, as the leaderboard's shares were always computed.
        float share = tier.percentage.Max() / 1000.0f;
        int reach = static_cast<int>(std::floor(share * static_cast<float>(numPlayers)));
        // Gives every tier at least one position, even when its share rounds down to none. With
        // maxima 50, 200 and 1000 and 10 players, the reaches are 0, 2 and 10 and the ranges 1 to
        // 1, 2 to 2 and 3 to 10. With very few players the ranges can run past the last player.
        tier.worst = std::max(reach, tier.best);
        tier.tierIndex = static_cast<int>(k);
    }
    return Tiers();
}

ITier* Tournament::GetTier(int position, int numPlayers) {
    // Recomputes the stored ranges for this leaderboard size, which also changes what earlier tier
    // pointers report.
    auto ranked = GetTiersWithPositions(numPlayers);
    if (ranked.empty()) return nullptr;
    // Going from the last tier upwards, the first start at or before the position decides; Worst()
    // is not consulted. With starts 1, 2 and 3, position 2 gets the second tier and position 40
    // the third. A position under 1 matches none and falls to the last tier.
    for (auto it = ranked.rbegin(); it != ranked.rend(); ++it)
        if ((*it)->Best() <= position) return *it;
    return ranked.back();
}

void Tournament::LoadResources(kestrel::io::IResourceManager& resources) {
    // Covers the tiers' pictures only; the tournament's own background handles are not loaded
    // here.
    for (Tier& tier : tiers.list) tier.LoadResources(resources);
}

float Tournament::GetForceMultiplier(int levelIndex) const {
    if (forceMultipliers.empty()) return 1.0f;
    auto last = static_cast<int>(forceMultipliers.size()) - 1;
    // Levels past the end keep the last multiplier: with 1, 1.5 and 2, index 5 gives 2 and index
    // -1 gives 1. The empty case has to return earlier, as there would be no valid index to clamp
    // to.
    return forceMultipliers[static_cast<std::size_t>(std::clamp(levelIndex, 0, last))];
}

TournamentDay Tournament::GetDayConfig(int index) const {
    switch (index) {
        case 0:
            return monday;
        case 1:
            return tuesday;
        case 2:
            return wednesday;
        case 3:
            return thursday;
        case 4:
            return friday;
        case 5:
            return saturday;
        case 6:
            return sunday;
        default:
            // A default day has a difficulty multiplier of 1, so an index outside 0 to 6 leaves
            // the strength as it is.
            return TournamentDay();
    }
}

std::vector<const ILevelDifficulty*> Tournament::Difficulties() const {
    std::vector<const ILevelDifficulty*> list;
    list.reserve(difficulty.list.size());
    // Keeps the authored order, so an index into this list is also an index into the stored one.
    for (const TournamentDifficulty& entry : difficulty.list) list.push_back(&entry);
    return list;
}

const std::string& TournamentDef::Name() const {
    // The flag is read on each call, so the name can change after SetBlacklisted. The returned
    // reference is to a member and lives as long as the definition.
    return blacklisted && !blacklistedName.empty() ? blacklistedName : tournamentName;
}

const std::string& TournamentDef::SpanName() const {
    return blacklisted && !blacklistedSpanName.empty() ? blacklistedSpanName : tournamentSpanName;
}

std::vector<TournamentDef*> TournamentFeature::Tournaments() {
    std::vector<TournamentDef*> list;
    list.reserve(tournaments.list.size());
    // The pointers are not const, so SetBlacklisted through one of them changes the stored
    // definition and shows in later lists too.
    for (TournamentDef& definition : tournaments.list) list.push_back(&definition);
    return list;
}

}  // namespace Harrowdel
