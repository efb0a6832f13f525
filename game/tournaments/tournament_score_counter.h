// Prices a tournament level from its score evidence with the tournament's rules over the feature's defaults: kills,
// recipes, combos, the unscathed, multiplier, health and level-clear bonuses, each scaled by the difficulty's score
// multiplier and by the level's place in the run. All arithmetic is single precision.
#pragma once

#include <string>
#include <vector>

#include "game/data/tournament_feature.h"
#include "game/tournaments/score_evidence.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class ITournamentScoreCounter {
  public:
    virtual ~ITournamentScoreCounter() = default;
    // The difficulty's score multiplier.
    virtual float Multiplier() const = 0;
    virtual void SetMultiplier(float multiplier) = 0;
    // The whole score of one level; 0 for no evidence.
    virtual int Count(const ScoreEvidence* evidence, const ITournament& tournament) const = 0;
    virtual int Count(const std::vector<ScoreEvidence>& evidences, const ITournament& tournament) const = 0;
    // One kill of the occupant with that identity; an empty identity is any occupant without an entry.
    virtual int GetKillScore(const std::string& occupant, const ScoreEvidence& evidence,
                             const ITournament& tournament) const = 0;
    virtual int GetKillScores(const ScoreEvidence& evidence, const ITournament& tournament) const = 0;
    virtual int GetRecipeScore(const std::string& recipe, const ScoreEvidence& evidence,
                               const ITournament& tournament) const = 0;
    virtual int GetRecipeScores(const ScoreEvidence& evidence, const ITournament& tournament) const = 0;
    virtual int GetRollScore(int ofAKind, const ScoreEvidence& evidence, const ITournament& tournament) const = 0;
    virtual int GetRollScores(const ScoreEvidence& evidence, const ITournament& tournament) const = 0;
    virtual int GetHealthScore(const ScoreEvidence& evidence, const ITournament& tournament) const = 0;
    virtual int GetLevelClearScore(const ScoreEvidence& evidence, const ITournament& tournament) const = 0;
    virtual int GetUnscathedScore(const ScoreEvidence& evidence, const ITournament& tournament) const = 0;
    virtual float GetProgressMultiplier(const ScoreEvidence& evidence, const ITournament& tournament) const = 0;
    virtual int GetKillMultiplier(const ScoreEvidence& evidence, const ITournament& tournament) const = 0;
    virtual int GetOverkillScore(const ScoreEvidence& evidence, const ITournament& tournament) const = 0;
};

class TournamentScoreCounter : public plat::Object, public ITournamentScoreCounter {
  public:
    using FeaturePromise = plat::Ref<plat::Promise<plat::Ref<ITournamentFeature>>>;

    explicit TournamentScoreCounter(FeaturePromise feature);
    // Over the given default rules, for callers that hold the record itself.
    explicit TournamentScoreCounter(plat::Ref<ITournamentFeature> feature) : feature_(std::move(feature)) {}

    float Multiplier() const override { return multiplier_; }
    void SetMultiplier(float multiplier) override { multiplier_ = multiplier; }
    int Count(const ScoreEvidence* evidence, const ITournament& tournament) const override;
    int Count(const std::vector<ScoreEvidence>& evidences, const ITournament& tournament) const override;
    int GetKillScore(const std::string& occupant, const ScoreEvidence& evidence,
                     const ITournament& tournament) const override;
    int GetKillScores(const ScoreEvidence& evidence, const ITournament& tournament) const override;
    int GetRecipeScore(const std::string& recipe, const ScoreEvidence& evidence,
                       const ITournament& tournament) const override;
    int GetRecipeScores(const ScoreEvidence& evidence, const ITournament& tournament) const override;
    int GetRollScore(int ofAKind, const ScoreEvidence& evidence, const ITournament& tournament) const override;
    int GetRollScores(const ScoreEvidence& evidence, const ITournament& tournament) const override;
    int GetHealthScore(const ScoreEvidence& evidence, const ITournament& tournament) const override;
    int GetLevelClearScore(const ScoreEvidence& evidence, const ITournament& tournament) const override;
    int GetUnscathedScore(const ScoreEvidence& evidence, const ITournament& tournament) const override;
    float GetProgressMultiplier(const ScoreEvidence& evidence, const ITournament& tournament) const override;
    int GetKillMultiplier(const ScoreEvidence& evidence, const ITournament& tournament) const override;
    int GetOverkillScore(const ScoreEvidence& evidence, const ITournament& tournament) const override;

    // The occupant identity of an event's short id, "=O" without a match; the recipe name, or empty.
    std::string FindOccupant(const std::string& identifier, const ITournament& tournament) const;
    std::string FindRecipe(const std::string& identifier, const ITournament& tournament) const;

  private:
    // The tournament's rules, then the defaults (none before the feature arrived).
    std::vector<const TournamentScoring*> Rules(const ITournament& tournament) const;
    int Effective(const OverridingInt& (ITournamentScoring::*rule)() const, const ITournament& tournament) const;
    int Scale(float base, float progress) const;

    plat::Ref<ITournamentFeature> feature_;
    float multiplier_ = 1.0f;
};

}  // namespace Harrowdel
