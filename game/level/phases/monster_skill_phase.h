// Due monster skills fire in priority order.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class MonsterSkillPhase : public Phase, public virtual IMonsterSkillPhase {
  public:
    float skillDelay = 0.0f;
    float activationDelay = 0.0f;
    std::int32_t activateSkillCharge = 0;
    EffectHandle activateIndicatorEffect;

    float SkillDelay() const override { return skillDelay; }
    float ActivationDelay() const override { return activationDelay; }
    std::int32_t ActivateSkillCharge() const override { return activateSkillCharge; }
    plat::Ref<IEffect> ActivateIndicatorEffect() const override { return RefOf(activateIndicatorEffect); }
};

}  // namespace Harrowdel
