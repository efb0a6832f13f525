// Curses on the player's dice: a monster skill curses dice with a lightning chain from the health bar; a curse
// lasts through the next turn and is lifted in the ready-dice phase of the turn after; at most five at once.
#pragma once

#include <vector>

#include "framework/core/coroutine_starter.h"
#include "game/dice/dice_view.h"
#include "game/effects/effect.h"
#include "game/level/core/dice_container.h"
#include "game/level/core/dice_curses.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/targeting.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

class CurseDiceController : public plat::Object, public ICurseDiceController {
  public:
    static constexpr int kMaxCurses = 5;

    plat::Inject<LevelDiceViews> dice;
    plat::InjectOptional<ISkillChargeIndicators> chargeIndicators;
    plat::InjectOptional<IHealthBar> healthBar;
    plat::Inject<kestrel::context::ICoroutineStarter> routineStarter;
    plat::InjectOptional<ITargeting> targeting;

    plat::Ref<plat::Promise<>> AddCurses(const ICurseDice& curseSkill) override;
    void AddCurse() override;
    bool RemoveCurse(plat::Ref<IDiceView> die) override;
    bool IsOlderCurse(plat::Ref<IDiceView> die) const override;
    void RemoveAllCurses() override;

    bool CursesFull() const { return static_cast<int>(cursedDice_.size() + newlyCursedDice_.size()) >= kMaxCurses; }

  private:
    void Curse(const plat::Ref<IDiceView>& die);
    plat::Ref<IDiceView> PickFree();
    // Where the lightning leaves the health bar: on the dice plane, under the bar as the board's camera sees it.
    void PlaceOnHealthBar(plat::GameObject& step) const;
    // A step over a die: one unit from it towards the board's camera, facing that way.
    void PlaceOverDie(plat::GameObject& step, const IDiceView& die) const;
    plat::Routine Chain(std::vector<plat::Ref<IDiceView>> cursed, plat::Ref<plat::Promise<>> done);

    std::vector<plat::Ref<IDiceView>> cursedDice_;
    std::vector<plat::Ref<IDiceView>> newlyCursedDice_;
    // The chain of the first curse skill of the level serves the rest of it.
    plat::Ref<IEffect> curseTargetingEffect_;
    float chainCurseDelay_ = 0.0f;
};

}  // namespace Harrowdel
