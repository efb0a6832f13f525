#include "game/level/phases/monster_skill_phase.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(MonsterSkillPhase, Phase, skillDelay, activationDelay, activateSkillCharge, activateIndicatorEffect);

}  // namespace Harrowdel
