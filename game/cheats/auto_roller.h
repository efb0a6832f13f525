// The scripted roller: plays a level's scripted turns, one a roll phase, with their forced faces and skill shots, and
// wins through the level-end cheat where a turn says so. Level parameters name it as their roller ("AutoRoller").
#pragma once

#include <memory>
#include <vector>

#include "game/cheats/level_cheats.h"
#include "game/data/level_meta.h"
#include "game/level/board/dice/auto_play.h"
#include "game/level/board/dice/swipe_rollers.h"
#include "game/level/core/dice_examiner.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/level_signals.h"

namespace Harrowdel::Cheat {

class AutoRoller : public BatchSwipeRoller {
  public:
    plat::Inject<LevelEndCheater> ender;
    plat::Inject<IDiceExaminer> diceExaminer;
    plat::Inject<IGridController> gridController;
    plat::Listen<LevelLoadedSignal> levelLoaded{this, &AutoRoller::OnLevel};

    void OnLevel(plat::Ref<IEpisode> episode, plat::Ref<LevelMeta> level, std::shared_ptr<Player> player);
    void OnPhase(plat::Ref<IPhase> phase, PhaseLifecycle lifecycle) override;
    // Fires the entries one after another, each at its tile; stops at a die that cannot fire.
    plat::Ref<plat::Promise<>> ExecuteSkills(std::vector<ExecuteSkill> skillExecutions);
    void RollDice();

    int Rolls() const { return rolls_; }

  protected:
    // The script rolls, never a touch.
    void DoTouchBegin(plat::Ref<IDiceView>) override {}
    void DoTouchMove(plat::Ref<IDiceView>) override {}
    void DoTouchEnd(plat::Ref<IDiceView>) override {}

  private:
    void Fire(std::vector<ExecuteSkill> entries, plat::Ref<plat::Promise<>> done);
    void Aim(const ExecuteSkill& entry);

    plat::Ref<LevelMeta> level_;
    int rolls_ = 0;
    bool warned_ = false;
    // A scripted turn asked the level-end cheat for the win, which has not come yet.
    bool winning_ = false;
};

}  // namespace Harrowdel::Cheat
