#include "game/level/phases/attack_phase.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(AttackPhase, Phase, attackDelay, criticalAttackDelay, endOnKill, attackEffect, criticalEffect, speedUp,
              titanOffset);

}  // namespace Harrowdel
