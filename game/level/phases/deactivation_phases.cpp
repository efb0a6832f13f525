#include "game/level/phases/deactivation_phases.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(SwordsDeactivationPhase, Phase, deactivationDelay);
PLAT_REGISTER(ShieldsDeactivationPhase, Phase, deactivationDelay);

}  // namespace Harrowdel
