// Each turn grants locks and skill charge.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/dice_container.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class LocksPhase : public Phase, public virtual ILocksPhase {
  public:
    std::int32_t locksToGive = 0;
    std::int32_t chargeToGive = 0;

    std::int32_t LocksToGive() const override { return locksToGive; }
    std::int32_t ChargeToGive() const override { return chargeToGive; }
};

// Gives the turn's locks and adds skill charge to every uncharged unique die.
class LocksPhaseExecutor : public PhaseExecutor<ILocksPhase> {
  public:
    plat::Inject<IGameRecorder> gameRecorder;
    plat::Inject<LevelDiceViews> dice;
    plat::Inject<ISkillChargeIndicators> skillChargeIndicators;
    plat::Inject<SkillChargedSignal> skillChargedSignal;

    // The level's locks per turn when it overrides them, else the phase's.
    int LocksToGive() const;
    bool Intercept() override;

  protected:
    plat::Routine DoStart(plat::Ref<ILocksPhase> phase) override;
};

}  // namespace Harrowdel
