// Small phases of the turn: the health bar catches up, full skill dice light up, a titan takes its turn.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/dice_container.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class HealthPhase : public Phase, public virtual IHealthPhase {
  public:
};

class SkillActivationPhase : public Phase, public virtual ISkillActivationPhase {
  public:
};

class TitanPhase : public Phase, public virtual ITitanPhase {
  public:
};

// The health bar shows the damage and heals it has recorded but not yet shown.
class HealthPhaseExecutor : public PhaseExecutor<IHealthPhase> {
  public:
    plat::Inject<IHealthBar> healthBar;

    bool Intercept() override { return healthBar->PendingDamage() != 0; }

  protected:
    plat::Routine DoStart(plat::Ref<IHealthPhase>) override {
        healthBar->UpdateHealth();
        co_return;
    }
};

// Lights up every unique skill die whose charge indicator has filled.
class SkillActivationPhaseExecutor : public PhaseExecutor<ISkillActivationPhase> {
  public:
    struct PendingActivation {
        plat::Ref<IDiceView> dice;
        int charge = 0;
    };

    plat::Inject<ISkillChargeIndicators> indicators;
    plat::Inject<SkillChargedSignal> skillCharged;
    plat::Inject<LevelDiceViews> dice;

    bool Intercept() override { return !Pending().empty(); }
    std::vector<PendingActivation> Pending();

  protected:
    plat::Routine DoStart(plat::Ref<ISkillActivationPhase> phase) override;
};

// A titan's turn: it moves, spawns and grows stronger.
// TODO(titans): moving, spawning and the stronger hits belong to the titan's view, which comes with the titans; the
// phase already counts the times it is asked, and never runs the first time.
class TitanPhaseExecutor : public PhaseExecutor<ITitanPhase> {
  public:
    bool Intercept() override {
        ++round_;
        return false;
    }
    int Round() const { return round_; }

  protected:
    plat::Routine DoStart(plat::Ref<ITitanPhase>) override { co_return; }

  private:
    int round_ = 0;
};

}  // namespace Harrowdel
