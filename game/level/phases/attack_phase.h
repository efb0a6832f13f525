// The sword dice's hits on the monsters.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class AttackPhase : public Phase, public virtual IAttackPhase {
  public:
    float attackDelay = 0.0f;
    float criticalAttackDelay = 0.0f;
    bool endOnKill = false;
    EffectHandle attackEffect;
    EffectHandle criticalEffect;
    float speedUp = 0.0f;
    float titanOffset = 0.0f;

    float AttackDelay() const override { return attackDelay > 0.0f ? attackDelay : 0.0f; }
    float CriticalAttackDelay() const override { return criticalAttackDelay > 0.0f ? criticalAttackDelay : 0.0f; }
    bool EndOnKill() const override { return endOnKill; }
    plat::Ref<IEffect> GetEffect(bool critical) const override {
        return RefOf(critical ? criticalEffect : attackEffect);
    }
    float SpeedUp() const override { return speedUp; }
    float TitanOffset() const override { return titanOffset; }
};

}  // namespace Harrowdel
