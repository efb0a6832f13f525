#include "game/level/phases/cascade_phases.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(CascadePhase, Phase, normalEffect, titanEffect);
PLAT_REGISTER(CollectPhase, Phase, collectDelay);

}  // namespace Harrowdel
