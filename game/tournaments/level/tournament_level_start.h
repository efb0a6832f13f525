// The start of a tournament leg in the level scene: the ordinary start, then, once the level is ready, what the run
// carries over from its last leg: the health lost, the skills' charges and the locks left.
#pragma once

#include "game/app/level/level_start.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/dice_container.h"
#include "game/level/core/health_bar.h"

namespace Harrowdel {

class TournamentLevelStartCommand : public LevelSceneStartCommand {
  public:
    plat::Inject<IHealthBar> HealthBar;
    plat::Inject<IDiceContainer> DiceContainer;
    plat::Inject<SkillChargedSignal> SkillCharged;

  protected:
    void DoExecute(Harrowdel::Player& player) override;

  private:
    void OnLevelReady();
    void ChargeSkill(int index, int charge);

    bool restored_ = false;
};

// The charge a skill slot of the run starts its leg with: the stored charge, or the run's floor for the slot when
// that is higher (spirit, magic and luck for the first three slots, none for the others).
int TournamentStartCharge(const TournamentProgress& run, int index);

}  // namespace Harrowdel
