// The player's map progress per mode. The level data reads it and the player record stores it, under the keys
// listed in progression.cpp.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/data/feature_records.h"
#include "platform/core/ordered_map.h"

namespace Harrowdel {

// A saga level reached by an old client: one entry per level.
struct LevelAttempt {
    int Completions = 0;
    int Attempts = 0;

    LevelAttempt() = default;
    LevelAttempt(int completions, int attempts) : Completions(completions), Attempts(attempts) {}
    bool Completed() const { return Completions > 0; }
};

class Progression {
  public:
    std::vector<LevelAttempt> Attempts;
    std::vector<std::string> CollectedRewards;
    bool FirstTimeFlowCompleted = false;
    int LevelsCompleted = 0;
    plat::OrderedMap<std::string, int> EventProgression;
    std::optional<std::string> RecurringEvent;
    int RecurringEventPeriod = 0;
    int RecurringEventProgression = 0;
    int hardModeProgress = -1;
    ProgressionMode mode = ProgressionMode::Normal;
    int tutorialLevelProgress = 0;

    // The temporary mode of this run when one is set, else the stored one.
    ProgressionMode GetMode() const { return tempMode_.value_or(mode); }
    void SetMode(ProgressionMode to, bool temporary);
    int GetTotalProgress(ProgressionMode of) const;
    int GetTotalProgress() const { return GetTotalProgress(GetMode()); }
    // The greater of the Normal and Hard totals.
    int GetMaxProgress() const;
    void IncreaseProgress() { IncreaseProgress(GetMode()); }
    void IncreaseProgress(ProgressionMode of);
    void SetProgress(ProgressionMode of, int progress);
    // A new player's start: tutorial mode, nothing completed, hard mode locked.
    void Reset();

  private:
    std::optional<ProgressionMode> tempMode_;
};

}  // namespace Harrowdel
