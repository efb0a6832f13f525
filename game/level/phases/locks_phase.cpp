#include "game/level/phases/locks_phase.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(LocksPhase, Phase, locksToGive, chargeToGive);

}  // namespace Harrowdel
