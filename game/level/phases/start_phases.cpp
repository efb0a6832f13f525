#include "game/level/phases/start_phases.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(StartPhase, Phase);
PLAT_REGISTER(FirstTurnPhase, Phase);

}  // namespace Harrowdel
