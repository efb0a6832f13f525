// Monster skill counters count down each turn.
#pragma once

#include <cstdint>
#include <string>

#include <vector>

#include "game/level/core/grid_controller.h"
#include "game/level/core/monster_skill.h"
#include "game/level/core/occupant_frame.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

// Holds the effect played on a counter when it is switched on, refilled or counted down; with none
// set, the change shows at once.
class MonsterSkillChargingPhase : public Phase, public virtual IMonsterSkillChargingPhase {
  public:
    EffectHandle countdownEffect;

    plat::Ref<IEffect> CountDownEffect() const override { return RefOf(countdownEffect); }
};

// Counts the visible monsters' skill counters down once a turn, and switches counters on and off.
class MonsterSkillChargingPhaseExecutor : public PhaseExecutor<IMonsterSkillChargingPhase> {
  public:
    plat::Inject<IGridController> gridController;
    // Asked for its activation limit, so that the limit for pulsing and refilling comes from the
    // phase that fires the skills.
    plat::Inject<IMonsterSkillPhase> skillPhase;
    plat::Inject<MonsterSkillExecutorProvider> monsterSkillProvider;

    bool Intercept() override;
    int Turns() const { return turns_; }

  protected:
    plat::Routine DoStart(plat::Ref<IMonsterSkillChargingPhase> phase) override;

  private:
    int Threshold() const { return skillPhase->ActivateSkillCharge(); }
    // DoStart tries these four checks in this order and acts on the first that is true.
    bool ShouldEnableSkill(const plat::Ref<ITileOccupantView>& occupant, IMonsterSkillExecutor& executor);
    bool ShouldDisableSkill(const plat::Ref<ITileOccupantView>& occupant, IMonsterSkillExecutor& executor);
    bool ShouldResetSkill(const plat::Ref<ITileOccupantView>& occupant);
    bool ShouldCountdown(const plat::Ref<ITileOccupantView>& occupant);
    void GetOccupantsWithSkills(std::vector<plat::Ref<ITileOccupantView>>& result);
    void Pulse(const plat::Ref<ITileOccupantView>& occupant);

    // The number of Intercept calls so far; a countdown needs it to be at least 2.
    int turns_ = 0;
};

}  // namespace Harrowdel
