/*
 * Registers the grid skill data and lets a grid skill run beside another only if that one fails
 * the grid interface cast.
 */
#include "game/level/skills/grid_skill_executor.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(GridTargetingSkill, PlayerSkill, maxDistance, targetingColor);
PLAT_REGISTER(GridPlayerSkillLevel, PlayerSkillLevel);

bool GridTargetingSkill::CanCoActivate(const IPlayerSkill& other) const {
    return dynamic_cast<const IGridTargetingSkill*>(&other) == nullptr;
}

}  // namespace Harrowdel
