#include "game/level/phases/upkeep_phases.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(HealthPhase, Phase);
PLAT_REGISTER(SkillActivationPhase, Phase);
PLAT_REGISTER(TitanPhase, Phase);

}  // namespace Harrowdel
