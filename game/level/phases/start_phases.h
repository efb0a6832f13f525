// The start of every turn and the level's first turn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/dice/dice_info.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/cascader.h"
#include "game/level/core/dice_curses.h"
#include "game/level/core/dice_result.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class StartPhase : public Phase, public virtual IStartPhase {
  public:
};

class FirstTurnPhase : public Phase, public virtual IFirstTurnPhase {
  public:
};

// Every turn begins here: where occupants stand, which monsters attack, an automatic target, the dice cleared.
class StartPhaseExecutor : public PhaseExecutor<IStartPhase> {
  public:
    plat::Inject<IGridController> gridController;
    plat::Inject<IBattleRules> battleRules;
    plat::Inject<IGameRecorder> gameRecorder;

  protected:
    plat::Routine DoStart(plat::Ref<IStartPhase> phase) override;
};

// The cells the board falls into when a level starts: the row below the lowest occupant and every other empty
// tile, so an occupant the layout placed above a gap comes down onto its tile with the rest.
std::vector<kestrel::geom::Coordinate> LevelStartVacancies(const IGridController& grid);

// The level's first turn, once per level start: the board falls in and the opening roll lands.
class FirstTurnPhaseExecutor : public PhaseExecutor<IFirstTurnPhase> {
  public:
    plat::Inject<IGridController> gridController;
    plat::Inject<PhaseYieldSignal> yieldSignal;
    plat::Inject<ICascader> cascader;
    plat::Inject<ISwipeRoller> swipeRoller;
    plat::Inject<IGameRecorder> gameRecorder;
    plat::InjectOptional<IResultForcer> resultForcer;
    plat::InjectOptional<IDiceInfoContainer> diceInfoContainer;
    // A stage's first turn lifts the curses that the stage before it laid.
    plat::InjectOptional<ICurseDiceController> curseDiceController;

    void OnLevelStart() override { turn_ = 0; }
    bool Intercept() override { return turn_ == 0; }

  protected:
    plat::Routine DoStart(plat::Ref<IFirstTurnPhase> phase) override;

  private:
    void SetImmuneToStun(bool immune);

    int turn_ = 0;
};

}  // namespace Harrowdel
