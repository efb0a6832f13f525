/*
 * Pairs each defensive skill type with the executor class that runs it, in the binder it is given.
 * The key is the type id of the concrete skill class, so a lookup has to use that same class, not
 * an interface or base of it. The pairs do not depend on one another, so their order is free.
 */
#include "game/level/skills/charge_skill.h"
#include "game/level/skills/constriction.h"
#include "game/level/skills/growl.h"
#include "game/level/skills/heal_player.h"
#include "game/level/skills/heal_shield.h"
#include "game/level/skills/heckle.h"
#include "game/level/skills/rebirth.h"
#include "game/level/skills/regenerate.h"
#include "game/level/skills/screech.h"
#include "game/level/skills/shield.h"
#include "game/level/skills/skill_bindings.h"

namespace Harrowdel {

void BindDefensiveSkills(plat::InjectionBinder& binder) {
    binder.Bind(typeid(Growl)).To<GrowlExecutor>();
    binder.Bind(typeid(Shield)).To<ShieldExecutor>();
    binder.Bind(typeid(Constriction)).To<ConstrictionExecutor>();
    binder.Bind(typeid(Screech)).To<ScreechExecutor>();
    binder.Bind(typeid(Regenerate)).To<RegenerateExecutor>();
    binder.Bind(typeid(HealPlayer)).To<HealPlayerExecutor>();
    binder.Bind(typeid(HealShield)).To<HealShieldExecutor>();
    binder.Bind(typeid(Heckle)).To<HeckleExecutor>();
    binder.Bind(typeid(Rebirth)).To<RebirthExecutor>();
    binder.Bind(typeid(ChargeSkill)).To<ChargeSkillExecutor>();
}

}  // namespace Harrowdel
