/*
 * Makes the spawner step back one row and fills the row it leaves with new occupants. DoExecute
 * turns its direction to Up and reports the row behind as vacated; the state listener then starts
 * SpawnRoutine once the step is finished. If no step has begun by the time the phase resumes,
 * OnResume undoes the preparations and completes, so the skill ends either way.
 */
#include "game/level/monsters/spawn_monsters.h"

#include "game/data/occupant_effects.h"
#include "game/effects/effector.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_mover.h"

namespace Harrowdel {

using kestrel::geom::Coordinate;

// A smaller y lies further back. A spawner of width 2 at (3, 5) gives (3, 4) and (4, 4); the cells
// are not checked against the grid here.
std::vector<Coordinate> SpawnMonstersExecutor::CoordsAbove() const {
    std::vector<Coordinate> cells;
    plat::Ref<ITileOccupantView> spawner = Occupant();
    if (!spawner) return cells;
    const Coordinate at = spawner->Location();
    for (int x = at.x; x < at.x + spawner->Width(); ++x) cells.push_back(Coordinate::Get(x, at.y - 1));
    return cells;
}

bool SpawnMonstersExecutor::Enableable() {
    std::vector<Coordinate> cells = CoordsAbove();
    // Without a spawner there are no cells, and the loop below would then pass without testing
    // anything.
    if (cells.empty()) return false;
    for (const Coordinate& cell : cells) {
        plat::Ref<ITileView> tile = gridController->GetTile(cell);
        if (!tile || !tile->Empty()) return false;
    }
    return true;
}

void SpawnMonstersExecutor::DoExecute() {
    plat::Ref<ITileOccupantView> spawner = Occupant();
    if (!spawner) {
        Complete();
        return;
    }
    gameRecorder->SetTarget({}, false);
    // Must be read before the direction is overwritten, since Restore puts this value back.
    originalMoveDirection = spawner->Mover().MoveDirection();
    spawner->Mover().SetMoveDirection(kestrel::geom::Direction::Up);
    // Restore does not undo this, so OnResume and SpawnRoutine each lift the immunity themselves.
    spawner->SetImmuneToStun(true);
    // Registered before the cascader is told of the cells, so that a state change raised during
    // that call is not missed.
    spawner->OccupantStateChange().AddListener(this, &SpawnMonstersExecutor::OnOccupantState);
    cascader->Vacated(CoordsAbove(), false);
    phases->Yield()->Dispatch(Resume(this, &SpawnMonstersExecutor::OnResume), plat::Ref<IPhase>());
}

void SpawnMonstersExecutor::Restore() {
    plat::Ref<ITileOccupantView> spawner = Occupant();
    if (!spawner) return;
    spawner->OccupantStateChange().RemoveListener(this, &SpawnMonstersExecutor::OnOccupantState);
    spawner->Mover().SetMoveDirection(originalMoveDirection);
}

void SpawnMonstersExecutor::OnOccupantState(plat::Ref<ITileOccupantView>, OccupantState from, OccupantState to) {
    if (to == OccupantState::Moving) moving_ = true;
    if (from != OccupantState::Moving || to != OccupantState::TileReached) return;
    // Has to come before the routine starts: SpawnCells takes the current move direction as the
    // way forward, and it would still be Up.
    Restore();
    spawning_ = true;
    coroutineStarter->Start(SpawnRoutine(plat::Ref<SpawnMonstersExecutor>(this)));
}

void SpawnMonstersExecutor::OnResume() {
    // Another occupant may have taken the row behind: the spawner never moved, so nothing is spawned.
    if (spawning_ || moving_) return;
    Restore();
    if (plat::Ref<ITileOccupantView> spawner = Occupant()) spawner->SetImmuneToStun(false);
    Complete();
}

std::vector<Coordinate> SpawnMonstersExecutor::SpawnCells() const {
    std::vector<Coordinate> cells;
    plat::Ref<ITileOccupantView> spawner = Occupant();
    if (!spawner) return cells;
    const Coordinate at = spawner->Location();
    const kestrel::geom::Direction forward = spawner->Mover().MoveDirection();
    for (int x = at.x; x < at.x + spawner->Width(); ++x) {
        // The spawner has already moved. With height 2 it went from y 5 to y 4 and now covers rows
        // 4 and 5, so the row it left is 4 + 2 = 6.
        const Coordinate cell = Coordinate::Get(x, at.y + spawner->Height());
        plat::Ref<ITileView> next = gridController->GetTile(cell.GetAdjacent(forward));
        if (!next || next->Empty())
            cells.push_back(cell);
        else
            cells.insert(cells.begin(), cell);
    }
    return cells;
}

plat::Routine SpawnMonstersExecutor::SpawnRoutine(plat::Ref<SpawnMonstersExecutor> self) {
    std::vector<plat::Ref<plat::Promise<>>> effects;
    // The cells are worked out once, before the first creation, so the new occupants cannot change
    // the order.
    for (const Coordinate& cell : self->SpawnCells()) {
        if (!self->gridController->GetTile(cell)) continue;
        plat::Ref<ITileOccupantView> spawned = self->occupantCreator->Create(self->Skill()->SpawnHandle(), cell);
        if (spawned) {
            self->occupantCreated->Dispatch(spawned);
            plat::Ref<ITileOccupantSettings> settings = spawned->Settings();
            plat::Ref<OccupantEffects> occupantEffects = settings ? settings->Effects() : nullptr;
            if (plat::Ref<IEffect> effect = occupantEffects ? occupantEffects->SpawnEffect() : nullptr)
                if (plat::Ref<IEffector> effector = effect->Play(spawned->Effectee()))
                    effects.push_back(effector->Promise());
        }
        // Waited after each cell on the grid, the last one included, even when nothing was created
        // there.
        co_await plat::WaitSeconds(self->Skill()->PlopDelay());
    }
    if (plat::Ref<ITileOccupantView> spawner = self->Occupant()) spawner->SetImmuneToStun(false);
    co_await plat::WaitUntil(self.Get(), [effects] {
        for (const auto& effect : effects)
            if (effect && effect->IsPending()) return false;
        return true;
    });
    self->Complete();
}

}  // namespace Harrowdel
