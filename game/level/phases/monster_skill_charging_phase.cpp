#include "game/level/phases/monster_skill_charging_phase.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(MonsterSkillChargingPhase, Phase, countdownEffect);

}  // namespace Harrowdel
