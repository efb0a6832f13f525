// The player's progress per mode, as the level data reads it; the player record owns and stores it.
#pragma once

#include <optional>

#include "game/data/feature_records.h"

namespace Harrowdel {

struct Progression {
    ProgressionMode mode = ProgressionMode::Normal;
    std::optional<ProgressionMode> temporaryMode;
    int completedLevels = 0;
    int hardProgress = 0;
    int tutorialProgress = 0;

    ProgressionMode GetMode() const { return temporaryMode.value_or(mode); }
    int GetTotalProgress(ProgressionMode of) const {
        switch (of) {
            case ProgressionMode::Hard:
                return hardProgress;
            case ProgressionMode::Tutorial:
                return tutorialProgress;
            default:
                return completedLevels < 0 ? 0 : completedLevels;
        }
    }
    int GetTotalProgress() const { return GetTotalProgress(GetMode()); }
};

}  // namespace Harrowdel
