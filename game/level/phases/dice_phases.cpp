#include "game/level/phases/dice_phases.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(ReadyDicePhase, Phase, readyDelay);
PLAT_REGISTER(RollPhase, Phase);

}  // namespace Harrowdel
