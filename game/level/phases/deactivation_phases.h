// Sword dice and shields are wound down after the fight.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/game_recorder.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class SwordsDeactivationPhase : public Phase, public virtual ISwordsDeactivationPhase {
  public:
    float deactivationDelay = 0.0f;

    float DeactivationDelay() const override { return deactivationDelay; }
};

class ShieldsDeactivationPhase : public Phase, public virtual IShieldsDeactivationPhase {
  public:
    float deactivationDelay = 0.0f;

    float DeactivationDelay() const override { return deactivationDelay; }
};

// The turn's sword dice rest again one after another.
class SwordsDeactivationPhaseExecutor : public PhaseExecutor<ISwordsDeactivationPhase> {
  public:
    plat::Inject<LevelDiceViews> dice;

  protected:
    plat::Routine DoStart(plat::Ref<ISwordsDeactivationPhase> phase) override;
};

// The turn's shields go, unless the level lets them pile up.
class ShieldsDeactivationPhaseExecutor : public PhaseExecutor<IShieldsDeactivationPhase> {
  public:
    plat::Inject<IHealthBar> healthBar;
    plat::Inject<IGameRecorder> gameRecorder;

  protected:
    plat::Routine DoStart(plat::Ref<IShieldsDeactivationPhase> phase) override;
};

}  // namespace Harrowdel
