// The toads' leap: every toad of the phase whose top row is on one of the two front rows leaps back over the
// monsters behind it, at most two rows behind the front, and those monsters advance into the cells it left.
// One executor runs all toads of a phase; it plans the jumps at once, then plays them out over frames.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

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

class ToadJumpExecutor : public MonsterSkillExecutor<IToadJump, ITileOccupantView> {
  public:
    using Coordinate = kestrel::geom::Coordinate;
    using Occupants = std::vector<plat::Ref<ITileOccupantView>>;
    // Keys keep the order in which they were first set.
    using Targets = std::vector<std::pair<plat::Ref<ITileOccupantView>, Coordinate>>;

    static constexpr int MaxJumpDistance = 2;

    plat::Inject<PhaseSignals> phases;
    plat::Inject<IGridController> gridController;
    plat::Inject<ICascader> cascader;
    plat::Inject<IOccupantSorter> occupantSorter;
    plat::Inject<kestrel::context::ICoroutineStarter> coroutineStarter;
    plat::Inject<IGameRecorder> gameRecorder;

    bool MultiExecute() const override { return true; }
    bool Enableable() override { return true; }

    // No toad lands farther back than this row.
    int TargetRow() const { return gridController->Height() - 1 - MaxJumpDistance; }

    // The whole plan: which toads jump where. Runs at the start of the jump; tests call it on its own.
    void Plan();
    const Targets& TargetTiles() const { return targetTiles; }
    const Occupants& Movers() const { return movers; }

  protected:
    void DoExecute() override;

  private:
    struct Flags {
        bool readied = false;
        bool cascading = false;
        bool jumpReady = false;
    };

    static plat::Routine JumpRoutine(plat::Ref<ToadJumpExecutor> self);

    // Planning.
    plat::Ref<ITileOccupantView> OccupantAt(Coordinate cell) const;
    bool TileEmpty(Coordinate cell) const;
    static bool Contains(const Occupants& list, const plat::Ref<ITileOccupantView>& occupant);
    const Coordinate* TargetOf(const plat::Ref<ITileOccupantView>& jumper) const;
    void SetTarget(const plat::Ref<ITileOccupantView>& jumper, Coordinate target);
    void EraseTarget(const plat::Ref<ITileOccupantView>& jumper);
    Occupants GetOccupantsAbove(const std::vector<Coordinate>& cells) const;
    int JumpToRecursive(const plat::Ref<ITileOccupantView>& jumper, int currentRow, const Occupants& toBeMovers,
                        int depth) const;
    int JumpTo(const plat::Ref<ITileOccupantView>& jumper, const Occupants& toBeMovers) const;
    void CollectTargets(const Occupants& toBeMovers);
    void CollectMovers();
    bool CascadeCollision() const;
    bool CascadeBlocked();
    void CheckForCollitions(const plat::Ref<ITileOccupantView>& jumper);
    void JumpCollitions();
    void DropOverlappingTargets();
    std::vector<Coordinate> Landing(const plat::Ref<ITileOccupantView>& jumper, Coordinate target) const;

    // Playing out.
    void Cascade(const std::vector<Coordinate>& cells, const std::shared_ptr<Flags>& flags);
    bool TargetsCleared() const;
    // Where each jumper lands: its target when every target is clear; otherwise, once the falls have stopped short,
    // a free place of its own for each. Empty while some jumper has nowhere to stand.
    Targets LandingPlaces() const;
    void OnJump();
    plat::Ref<IEffect> PickSound() const;

    Targets targetTiles;
    std::vector<plat::Ref<plat::Promise<>>> effectPromises;
    std::vector<plat::Ref<plat::Promise<>>> readyJumpPromises;
    std::vector<Coordinate> vacated;
    Occupants emptyList;
    Occupants collision;
    Occupants movers;
    std::vector<std::pair<plat::Ref<ITileOccupantView>, glm::vec3>> locations;
    std::vector<std::pair<plat::Ref<ITileOccupantView>, float>> jumpDelays;
};

}  // namespace Harrowdel
