#include "game/level/phases/defend_phase.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(DefendPhase, Phase, monsterAttackDelay);

}  // namespace Harrowdel
