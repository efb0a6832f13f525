// The spawner's skill: it backs away by one row, and new occupants pop out of the row it has left.
#pragma once

#include <vector>

#include "framework/core/coroutine_starter.h"
#include "game/level/core/cascader.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/occupant_creator.h"
#include "game/level/monsters/monster_skill_executor.h"
#include "game/level/monsters/monster_skills.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

class SpawnMonstersExecutor : public MonsterSkillExecutor<ISpawnMonsters, ITileOccupantView> {
  public:
    plat::Inject<IGridController> gridController;
    plat::Inject<ICascader> cascader;
    plat::Inject<PhaseSignals> phases;
    plat::Inject<kestrel::context::ICoroutineStarter> coroutineStarter;
    plat::Inject<IOccupantCreator> occupantCreator;
    plat::Inject<IGameRecorder> gameRecorder;
    plat::Inject<OccupantCreatedSignal> occupantCreated;

    // Only while the row behind the spawner lies on the grid and is empty across its width.
    bool Enableable() override;
    void SetReady() override { Pending(); }
    // The row directly behind the spawner, across its width.
    std::vector<kestrel::geom::Coordinate> CoordsAbove() const;
    // The cells of the row the spawner has left, those whose way forward is blocked first.
    std::vector<kestrel::geom::Coordinate> SpawnCells() const;

  protected:
    void DoExecute() override;

  private:
    void OnOccupantState(plat::Ref<ITileOccupantView> occupant, OccupantState from, OccupantState to);
    void OnResume();
    void Restore();
    static plat::Routine SpawnRoutine(plat::Ref<SpawnMonstersExecutor> self);

    kestrel::geom::Direction originalMoveDirection = kestrel::geom::Direction::Down;
    bool moving_ = false;
    bool spawning_ = false;
};

}  // namespace Harrowdel
