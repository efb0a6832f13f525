#include "game/level/phases/end_phases.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(WinPhase, Phase, victoryDelay);
PLAT_REGISTER(LosePhase, Phase, defeatDelay);

}  // namespace Harrowdel
