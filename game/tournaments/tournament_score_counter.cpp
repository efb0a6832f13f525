/*
 * Turns the recorded evidence of played levels into points. Event identifiers are first matched to
 * an occupant or recipe, then priced from the tournament's own rules or, failing that, the
 * feature's defaults; combo events carry their size as text. Prices are scaled by the shared
 * multiplier and the level's progress, and Count adds up the parts. Nothing is cached, so a
 * changed multiplier or a late arrival of the defaults affects the next call, and the multiplier
 * has to be set before counting.
 */
#include "game/tournaments/tournament_score_counter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Harrowdel {

// Until the promise delivers, feature_ stays empty and pricing rests on the tournament's rules
// alone.
TournamentScoreCounter::TournamentScoreCounter(FeaturePromise feature) {
    feature->Then(this, [this](const plat::Ref<ITournamentFeature>& value) { feature_ = value; });
}

// The order is the priority: callers take the first match, so the tournament's entry wins over a
// default one. The pointers refer into the tournament and the feature and must not be kept beyond
// them.
std::vector<const TournamentScoring*> TournamentScoreCounter::Rules(const ITournament& tournament) const {
    std::vector<const TournamentScoring*> rules{&tournament.Scoring()};
    if (feature_) rules.push_back(&feature_->DefaultScoring());
    return rules;
}

// Takes the getter as a member pointer so that one lookup serves all the single-number rules. The
// feature's value is handed over as the fallback for the tournament's own rule; before the feature
// arrives the fallback is 0.
int TournamentScoreCounter::Effective(const OverridingInt& (ITournamentScoring::*rule)() const,
                                      const ITournament& tournament) const {
    const OverridingInt& own = (tournament.Scoring().*rule)();
    if (!feature_) return own.GetValue(0);
    return own.GetValue((feature_->DefaultScoring().*rule)().Value());
}

// Rounds up once, after both factors: a base of 10 with multiplier 1.25 and progress 1 gives 12.5,
// so 13. Each event is rounded by itself, so three such kills make 39, not 38. Regrouping the
// factors can change a float result just enough to move it by a point.
int TournamentScoreCounter::Scale(float base, float progress) const {
    const float scaled = multiplier_ * base;
    return static_cast<int>(std::ceil(progress * scaled));
}

// The first rule set that overrides the progress rule decides, and its value grows with the level
// number: 0.5 on level 3 gives 1.5. Without an override, levels weigh the same.
float TournamentScoreCounter::GetProgressMultiplier(const ScoreEvidence& evidence,
                                                    const ITournament& tournament) const {
    for (const TournamentScoring* rules : Rules(tournament))
        if (rules->ProgressMultiplier().Override())
            return rules->ProgressMultiplier().Value() * static_cast<float>(evidence.LevelNum());
    return 1.0f;
}

int TournamentScoreCounter::GetKillScore(const std::string& occupant, const ScoreEvidence& evidence,
                                         const ITournament& tournament) const {
    const std::vector<const TournamentScoring*> rules = Rules(tournament);
    // Both sets are searched before any price is chosen. If only the defaults list an occupant, at
    // 20, and the tournament overrides its default kill score with 5, the occupant still earns 20
    // while an unlisted one earns 5.
    const bool listed =
        std::any_of(rules.begin(), rules.end(), [&](const TournamentScoring* set) { return set->Contains(occupant); });
    const bool anyOccupant = occupant.empty() || !listed;
    const float progress = GetProgressMultiplier(evidence, tournament);
    for (const TournamentScoring* set : rules) {
        if (anyOccupant && set->DefaultKillScore().Override())
            return Scale(static_cast<float>(set->DefaultKillScore().Value()), progress);
        for (const MonsterScore& entry : set->MonsterScores())
            if (entry.Monster() == occupant) return Scale(static_cast<float>(entry.Score()), progress);
    }
    return 0;
}

// Falls back to the default occupant, so an unknown identifier is still passed on for pricing,
// unlike an unknown recipe, which is skipped.
std::string TournamentScoreCounter::FindOccupant(const std::string& identifier, const ITournament& tournament) const {
    for (const TournamentScoring* set : Rules(tournament))
        for (const MonsterScore& entry : set->MonsterScores())
            if (entry.Evidence() == identifier) return entry.Monster();
    return TournamentScoring::DefaultOccupant;
}

std::string TournamentScoreCounter::FindRecipe(const std::string& identifier, const ITournament& tournament) const {
    for (const TournamentScoring* set : Rules(tournament))
        for (const RecipeScore& entry : set->RecipeScores())
            if (entry.Evidence() == identifier) return entry.Recipe();
    return {};
}

// Item events are priced as kills too. This is the plain price without the streak multiplier,
// whose extra share comes from GetOverkillScore.
int TournamentScoreCounter::GetKillScores(const ScoreEvidence& evidence, const ITournament& tournament) const {
    int sum = 0;
    for (ScoreEventType type : {ScoreEventType::Kill, ScoreEventType::Item})
        for (const ScoreEvent& event : evidence.GetEvents(type))
            sum += GetKillScore(FindOccupant(event.Identifier(), tournament), evidence, tournament);
    return sum;
}

int TournamentScoreCounter::GetRecipeScore(const std::string& recipe, const ScoreEvidence& evidence,
                                           const ITournament& tournament) const {
    const float progress = GetProgressMultiplier(evidence, tournament);
    for (const TournamentScoring* set : Rules(tournament))
        for (const RecipeScore& entry : set->RecipeScores())
            if (entry.Recipe() == recipe) return Scale(static_cast<float>(entry.Score()), progress);
    return 0;
}

int TournamentScoreCounter::GetRecipeScores(const ScoreEvidence& evidence, const ITournament& tournament) const {
    int sum = 0;
    // Identifier and price are looked up separately. The defaults can supply the recipe's name
    // while the tournament, listing the same recipe, sets its price.
    for (const ScoreEvent& event : evidence.GetEvents(ScoreEventType::Recipe)) {
        const std::string recipe = FindRecipe(event.Identifier(), tournament);
        if (!recipe.empty()) sum += GetRecipeScore(recipe, evidence, tournament);
    }
    return sum;
}

int TournamentScoreCounter::GetRollScore(int ofAKind, const ScoreEvidence& evidence,
                                         const ITournament& tournament) const {
    const float progress = GetProgressMultiplier(evidence, tournament);
    // The count must match exactly: a combo of 5 earns nothing from an entry for 4.
    for (const TournamentScoring* set : Rules(tournament))
        for (const CountScore& entry : set->OfAKinds())
            if (entry.Count() == ofAKind) return Scale(static_cast<float>(entry.Score()), progress);
    return 0;
}

int TournamentScoreCounter::GetRollScores(const ScoreEvidence& evidence, const ITournament& tournament) const {
    int sum = 0;
    for (const ScoreEvent& event : evidence.GetEvents(ScoreEventType::Combo)) {
        const std::string& text = event.Identifier();
        int count = 0;
        // A combo size that is not a number scores nothing.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        // The end check refuses text such as "3x", of which from_chars would accept the 3.
        if (error != std::errc() || end != text.data() + text.size()) continue;
        sum += GetRollScore(count, evidence, tournament);
    }
    return sum;
}

// A single bonus for the level, however many events it holds.
int TournamentScoreCounter::GetUnscathedScore(const ScoreEvidence& evidence, const ITournament& tournament) const {
    if (!evidence.Unscathed()) return 0;
    return Scale(static_cast<float>(Effective(&ITournamentScoring::UnscathedScore, tournament)),
                 GetProgressMultiplier(evidence, tournament));
}

int TournamentScoreCounter::GetLevelClearScore(const ScoreEvidence& evidence, const ITournament& tournament) const {
    if (!evidence.LevelCleared()) return 0;
    return Scale(static_cast<float>(Effective(&ITournamentScoring::LevelClearScore, tournament)),
                 GetProgressMultiplier(evidence, tournament));
}

int TournamentScoreCounter::GetHealthScore(const ScoreEvidence& evidence, const ITournament& tournament) const {
    // A level without a maximum health has no share of it to reward.
    if (evidence.MaxHealth() <= 0) return 0;
    // Both sides become floats before dividing, or any share below 1 would be cut to 0. With 30 of
    // 40 health and a maximum score of 100, the base is 75 before scaling.
    const float share = static_cast<float>(evidence.Health()) / static_cast<float>(evidence.MaxHealth());
    const float base = share * static_cast<float>(Effective(&ITournamentScoring::HealthScoreMax, tournament));
    // Keeps a negative health value from taking points away from the level.
    return std::max(0, Scale(base, GetProgressMultiplier(evidence, tournament)));
}

// Only the cap is settled here; the evidence works out the multiplier itself.
int TournamentScoreCounter::GetKillMultiplier(const ScoreEvidence& evidence, const ITournament& tournament) const {
    return evidence.GetEndMultiplier(Effective(&ITournamentScoring::MaxMultiplier, tournament));
}

int TournamentScoreCounter::GetOverkillScore(const ScoreEvidence& evidence, const ITournament& tournament) const {
    // A cap of at least 1 keeps kills from pushing the multiplier down to 0 when no rule gives a
    // value.
    const int maxMultiplier = std::max(1, Effective(&ITournamentScoring::MaxMultiplier, tournament));
    int multiplier = evidence.StartMultiplier();
    int sum = 0;
    // Replays the events in their recorded order, since a reset affects only the kills after it.
    // The starting multiplier comes from the evidence and need not be 1.
    for (const ScoreEvent& event : evidence.ScoreEvents()) {
        if (ScoreEventTypeExtension::ResetMultiplier(event.EventType())) {
            multiplier = 1;
        } else if (ScoreEventTypeExtension::IsKillScore(event.EventType())) {
            const int kill = GetKillScore(FindOccupant(event.Identifier(), tournament), evidence, tournament);
            // Only the part above the plain price is added, because GetKillScores already counts
            // the rest. Starting at 1 with a cap of 3, four kills of 10 use 1, 2, 3, 3 and add 0 +
            // 10 + 20 + 20 = 50. The multiplier rises after the kill, so the first one after a
            // reset adds nothing.
            sum += multiplier * kill - kill;
            multiplier = std::min(maxMultiplier, multiplier + 1);
        }
    }
    return sum;
}

// The kill and overkill parts belong together: their sum is the full multiplied kill score.
int TournamentScoreCounter::Count(const ScoreEvidence* evidence, const ITournament& tournament) const {
    if (!evidence) return 0;
    return GetKillScores(*evidence, tournament) + GetRecipeScores(*evidence, tournament) +
           GetRollScores(*evidence, tournament) + GetUnscathedScore(*evidence, tournament) +
           GetOverkillScore(*evidence, tournament) + GetHealthScore(*evidence, tournament) +
           GetLevelClearScore(*evidence, tournament);
}

// Levels are priced independently, each with its own level number, and an empty list gives 0.
int TournamentScoreCounter::Count(const std::vector<ScoreEvidence>& evidences, const ITournament& tournament) const {
    int sum = 0;
    for (const ScoreEvidence& evidence : evidences) sum += Count(&evidence, tournament);
    return sum;
}

}  // namespace Harrowdel
