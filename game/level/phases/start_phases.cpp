#include "game/level/phases/start_phases.h"

#include <algorithm>

#include "game/data/level_meta.h"
#include "game/dice/dice_info.h"
#include "game/dice/dice_view.h"
#include "game/level/core/dice_result.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_view.h"
#include "game/level/core/swipe_roller.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(StartPhase, Phase);
PLAT_REGISTER(FirstTurnPhase, Phase);

plat::Routine StartPhaseExecutor::DoStart(plat::Ref<IStartPhase>) {
    const int height = gridController->Height();
    gridController->ForEach<ITileOccupantView>([&](const plat::Ref<ITileOccupantView>& occupant) {
        occupant->SetTurnStartDistance(height - occupant->Lowest().y);
        occupant->SetVisibleOnGrid(gridController->IsVisible(occupant, false));
    });
    const IBattleRules::Monsters attackers = battleRules->GetAttackers(true, true);
    gridController->ForEach<IMonsterView>([&](const plat::Ref<IMonsterView>& monster) {
        monster->Refresh(std::find(attackers.begin(), attackers.end(), monster) != attackers.end());
    });
    plat::Ref<IMonsterView> target = gameRecorder->Target();
    // A target the player chose stays whatever its threat; an automatic one that no longer threatens is replaced.
    if (!target || (!gameRecorder->PlayerTargeted() && battleRules->GetThreatLevel(target) == 0))
        gameRecorder->SetTarget(battleRules->FindTarget(-1, nullptr, 1), false);
    for (const auto& die : std::vector(gameRecorder->Dice())) {
        if (!die) continue;
        die->SetAttacks(0);
        die->RevertResult();
    }
    co_return;
}

std::vector<kestrel::geom::Coordinate> LevelStartVacancies(const IGridController& grid) {
    using kestrel::geom::Coordinate;
    int lowest = 0;
    grid.ForEach<ITileOccupantView>(
        [&](const plat::Ref<ITileOccupantView>& occupant) { lowest = std::max(lowest, occupant->Lowest().y); });
    std::vector<Coordinate> emptied;
    for (int x = 0; x < grid.Width(); ++x) emptied.push_back(Coordinate::Get(x, lowest + 1));
    // Without these, only the columns that reach the lowest row would move: one standing over a gap would hang
    // above its tile until a fall in front of it happened to pull it down.
    for (int y = grid.Height() - 1; y >= 0; --y)
        for (int x = 0; x < grid.Width(); ++x) {
            const Coordinate cell = Coordinate::Get(x, y);
            if (y == lowest + 1) continue;
            plat::Ref<ITileView> tile = grid.GetTile(cell);
            if (tile.IsReadable() && tile->Empty()) emptied.push_back(cell);
        }
    return emptied;
}

void FirstTurnPhaseExecutor::SetImmuneToStun(bool immune) {
    gridController->ForEach<IMonsterView>(
        [immune](const plat::Ref<IMonsterView>& monster) { monster->SetImmuneToStun(immune); });
}

plat::Routine FirstTurnPhaseExecutor::DoStart(plat::Ref<IFirstTurnPhase>) {
    ++turn_;
    co_await plat::NextFrame();
    // The dice go from one stage into the next. A curse laid in the last turns of the stage before would still hold
    // them: its roll would leave them cursed instead of resting, and this turn would wait for them for ever. The
    // monsters that laid it are gone, so the curse goes with them.
    if (curseDiceController) curseDiceController->RemoveAllCurses();
    for (const auto& die : std::vector(gameRecorder->Dice())) {
        if (!die) continue;
        if (plat::Ref<IFaceView> face = die->ResultFace()) face->SetHighlight(false);
        die->SetConsumed(false);
        die->SetState(DiceState::Resting);
    }
    const std::vector<kestrel::geom::Coordinate> emptied = LevelStartVacancies(*gridController);
    if (plat::Ref<LevelMeta> level = gameRecorder->Level())
        if (level->InitialRoll().Force() && resultForcer) resultForcer->Force(level->InitialRoll());
    plat::Ref<FirstTurnPhaseExecutor> self(this);
    swipeRoller->Roll(false)->Then(this, [self] {
        if (self->diceInfoContainer) self->diceInfoContainer->ShowLevelStartInfoLayer();
    });
    cascader->Vacated(emptied, false);
    SetImmuneToStun(true);
    // A pass of the sub-phases runs meanwhile: the cascade brings the board in.
    yieldSignal->Dispatch(Resume(), {});
    co_await plat::WaitWhile(this, [this] {
        return cascader->Cascading() || !swipeRoller->Is({DiceState::Resting}) || swipeRoller->Rolling();
    });
    SetImmuneToStun(false);
}

}  // namespace Harrowdel
