// Monster skill counters count down each turn.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class MonsterSkillChargingPhase : public Phase, public virtual IMonsterSkillChargingPhase {
  public:
    EffectHandle countdownEffect;

    plat::Ref<IEffect> CountDownEffect() const override { return RefOf(countdownEffect); }
};

}  // namespace Harrowdel
