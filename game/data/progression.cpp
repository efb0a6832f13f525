/*
 * Registers the stored progress fields and keeps the counters of the three modes. Normal progress
 * has two sources, the Attempts list and LevelsCompleted, and GetTotalProgress() decides which one
 * counts. Hard and tutorial progress are one number each.
 */
#include "game/data/progression.h"

#include <algorithm>

#include "platform/core/reflect.h"

namespace Harrowdel {

namespace {
[[maybe_unused]] const bool registered = [] {
    plat::TypeInfo& attempt = plat::detail::RegisterType<LevelAttempt, void>(plat::TypeName<LevelAttempt>());
    attempt.AddField<LevelAttempt>("completions", &LevelAttempt::Completions);
    attempt.AddField<LevelAttempt>("attempts", &LevelAttempt::Attempts);
    plat::TypeInfo& info = plat::detail::RegisterType<Progression, void>(plat::TypeName<Progression>());
    // The keys are the stored names and differ from the members: "completions" is the Attempts
    // list here but a number inside LevelAttempt. Changing a key cuts off values stored under the
    // old one.
    info.AddField<Progression>("completions", &Progression::Attempts);
    info.AddField<Progression>("collectedRewards", &Progression::CollectedRewards);
    info.AddField<Progression>("firstTimeFlowCompleted", &Progression::FirstTimeFlowCompleted);
    info.AddField<Progression>("levelsCompleted", &Progression::LevelsCompleted);
    info.AddField<Progression>("eventProgression", &Progression::EventProgression);
    info.AddField<Progression>("recEvent", &Progression::RecurringEvent);
    info.AddField<Progression>("recPeriod", &Progression::RecurringEventPeriod);
    info.AddField<Progression>("recEventP", &Progression::RecurringEventProgression);
    info.AddField<Progression>("hardModeProgress", &Progression::hardModeProgress);
    info.AddField<Progression>("mode", &Progression::mode);
    info.AddField<Progression>("tutorialLevelProgress", &Progression::tutorialLevelProgress);
    return true;
}();
}  // namespace

void Progression::SetMode(ProgressionMode to, bool temporary) {
    if (temporary) {
        tempMode_ = to;
    } else {
        // GetMode() prefers the temporary mode, so one left set would hide the new stored mode.
        tempMode_.reset();
        mode = to;
    }
}

int Progression::GetTotalProgress(ProgressionMode of) const {
    if (of == ProgressionMode::Hard) return hardModeProgress;
    if (of != ProgressionMode::Normal) return tutorialLevelProgress;
    // The plain counter is used only while the list is empty; otherwise the list decides.
    if (LevelsCompleted >= 0 && Attempts.empty()) return LevelsCompleted;
    // The last entry counts only once completed: five entries give 5, or 4 if the last has no
    // completions. An empty list gives -1, which max raises to 0.
    int unfinished = Attempts.empty() || Attempts.back().Completions < 1 ? 1 : 0;
    return std::max(0, static_cast<int>(Attempts.size()) - unfinished);
}

int Progression::GetMaxProgress() const {
    // The Normal total is at least 0, so hard mode's locked value of -1 never comes out.
    return std::max(GetTotalProgress(ProgressionMode::Normal), GetTotalProgress(ProgressionMode::Hard));
}

void Progression::IncreaseProgress(ProgressionMode of) {
    if (of == ProgressionMode::Normal) {
        ++LevelsCompleted;
    } else if (of == ProgressionMode::Hard) {
        ++hardModeProgress;
    } else {
        ++tutorialLevelProgress;
    }
}

void Progression::SetProgress(ProgressionMode of, int progress) {
    if (of == ProgressionMode::Hard) {
        hardModeProgress = progress;
    } else if (of == ProgressionMode::Normal) {
        LevelsCompleted = progress;
        // Without this, a filled list would go on overruling the number just set.
        Attempts.clear();
    } else {
        tutorialLevelProgress = progress;
    }
}

void Progression::Reset() {
    Attempts.clear();
    CollectedRewards.clear();
    tutorialLevelProgress = 0;
    LevelsCompleted = 0;
    FirstTimeFlowCompleted = false;
    hardModeProgress = -1;
    mode = ProgressionMode::Tutorial;
}

}  // namespace Harrowdel
