// Small phases of the turn: the health bar catches up, full skill dice light up, a titan takes its turn.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/cascader.h"
#include "game/level/core/dice_container.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/occupant_creator.h"
#include "game/level/core/occupant_mover.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/core/titan_view.h"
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

// A titan's turn: while the cell in front of the far edge is free, it steps towards it and spawns a new column
// behind itself; it grows stronger unless stunned; its target areas move on. It never runs the first time.
class TitanPhaseExecutor : public PhaseExecutor<ITitanPhase> {
  public:
    plat::Inject<IGridController> gridController;
    plat::Inject<IOccupantCreator> occupantCreator;
    plat::Inject<ICascader> cascader;

    // The first titan of the grid, or none.
    plat::Ref<ITitanView> Titan() const;
    bool Intercept() override;
    int Round() const { return round_; }

  protected:
    plat::Routine DoStart(plat::Ref<ITitanPhase>) override;

  private:
    int round_ = 0;
};

}  // namespace Harrowdel
