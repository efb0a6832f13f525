/*
 * Keeps one single-speed scale and derives from it the scale handed to the engine, so every change
 * of speed runs through SetTimeScale. Phase starts choose the single-speed value from the level's
 * settings, while the double-speed switches and the roll wait only change flags and then reapply
 * the stored value.
 */
#include "game/level/board/dice/time_changer.h"

#include "game/level/core/phase_kinds.h"

namespace Harrowdel {

void TimeChanger::PostConstruct() {
    originalTimeScale_ = 1.0f;
    SetTimeScale(1.0f);
    doubleSpeedDisabler_ = false;
}

float TimeChanger::DoubleSpeedMultiplier() const {
    return autoPlayFeature ? autoPlayFeature->DoubleSpeedMultiplier() : kDefaultDoubleSpeedMultiplier;
}

// Double speed multiplies only what the engine gets: 1.5 is stored as 1.5 and sent as 3.0 with the
// default multiplier, so reapplying the stored value never compounds.
void TimeChanger::SetTimeScale(float value) {
    singleSpeedTimescale_ = value;
    bool doubled = doubleSpeedEnabled_ && !doubleSpeedDisabler_ && !waitingForRoll_;
    time->SetTimeScale(doubled ? value * DoubleSpeedMultiplier() : value);
    // The unmultiplied value is compared, so double speed alone never counts as explicit.
    explicitTime_ = value != originalTimeScale_;
}

void TimeChanger::SetDoubleSpeedEnabled(bool enabled) {
    doubleSpeedEnabled_ = enabled;
    SetTimeScale(singleSpeedTimescale_);
}

void TimeChanger::DisableDoubleSpeed(bool disable) {
    doubleSpeedDisabler_ = disable;
    SetTimeScale(singleSpeedTimescale_);
}

void TimeChanger::OnPhase(plat::Ref<IPhase> phase, PhaseLifecycle step) {
    if (explicitTime_ || !phase) return;
    if (step == PhaseLifecycle::Start) {
        bool allPhases = level_ && level_->ChangeTimeAllPhases();
        float change = level_ ? level_->ChangeTime() : 0.0f;
        if (phase->PhaseTime() == PhaseTime::Unaffected && !allPhases)
            SetTimeScale(originalTimeScale_);
        else if (phase->PhaseTime() == PhaseTime::TimeSensitive)
            SetTimeScale(originalTimeScale_ + change);
    }
    if (plat::Cast<IRollPhase>(phase)) {
        waitingForRoll_ = step == PhaseLifecycle::Start || step == PhaseLifecycle::Resume;
        SetTimeScale(singleSpeedTimescale_);
    }
}

void TimeChanger::OnRollStart() {
    waitingForRoll_ = false;
    SetTimeScale(singleSpeedTimescale_);
}

}  // namespace Harrowdel
