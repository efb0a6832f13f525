// The player's own tournament progress, stored in the player record: the daily run last joined and the weekly
// tournament last joined.
#pragma once

#include "platform/core/codec.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/util/time_values.h"
#include "game/tournaments/score_evidence.h"

namespace Harrowdel {

class TournamentProgress {
  public:
    std::optional<std::string> TournamentName;
    std::optional<std::string> TournamentId;
    int Period = 0;
    // Unix milliseconds when the last level of a run was cleared.
    plat::WideInt LastPlayed = 0;
    int DifficultyIndex = 0;
    int Attempts = 1;
    int Damage = 0;
    int Rolls = 0;
    int Highscore = 0;
    int CurrentScore = 0;
    int Locks = 0;
    std::vector<int> Charges = std::vector<int>(6, 0);
    int HealingPotions = 0;
    int ChargeMagic = 0;
    int ChargePower = 0;
    int ChargeSpirit = 0;
    int ChargeLuck = 0;
    std::vector<int> LevelsPlayed;
    bool CheckpointObsolete = true;

    // The stored view of the evidences: their text forms, in order.
    std::vector<std::string> ScoresEvidences() const;
    void SetScoresEvidences(std::vector<std::string> texts);

    std::vector<ScoreEvidence>& Scores() { return scores_; }
    const std::vector<ScoreEvidence>& Scores() const { return scores_; }
    // The last evidence; only valid once started.
    ScoreEvidence& CurrentEvidence() { return scores_.back(); }
    bool Started() const { return !scores_.empty(); }
    int Progress() const;
    bool Checkpoint() const { return scores_.empty() || scores_.back().LevelCleared(); }
    int BestScore() const { return Highscore > CurrentScore ? Highscore : CurrentScore; }
    int Restarts() const;
    bool Joined() const { return TournamentId && !TournamentId->empty(); }
    kestrel::util::DateTime LastPlayedDate() const;

    // A new run within the same daily tournament.
    void Start(int locks, int difficultyIndex);
    // Opens the evidence of the level about to be played, or resets the unfinished one.
    void StartLevel(bool checkpointed, int maxMultiplier, int maxHealth);

  private:
    std::vector<ScoreEvidence> scores_;
};

class SpanningTournamentProgress {
  public:
    std::optional<std::string> Id;
    std::optional<std::string> Name;
    int Period = 0;
    int Score = 0;
    int SinglePeriod = 0;
    std::optional<std::string> SingleName;
    std::vector<int> Results;

    bool Joined() const { return Id && !Id->empty(); }
    // Pads the results with -1 up to the day, then stores the tier.
    void SetResult(int spanningIndex, int rewardTier);
};

}  // namespace Harrowdel
