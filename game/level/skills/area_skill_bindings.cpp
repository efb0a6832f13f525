/*
 * Ties each area skill's asset class to the executor class that plays it, in a single function
 * that fills the binder it is given.
 */
#include "game/level/skills/area_attack.h"
#include "game/level/skills/bash.h"
#include "game/level/skills/cleave.h"
#include "game/level/skills/corrode.h"
#include "game/level/skills/drain_life.h"
#include "game/level/skills/fireball.h"
#include "game/level/skills/frost_breath.h"
#include "game/level/skills/lightning.h"
#include "game/level/skills/skill_bindings.h"
#include "game/level/skills/stomp.h"
#include "game/level/skills/swoop.h"

namespace Harrowdel {

// The frame bound to the abstract asset class; no asset is of that class itself.
class AreaAttackExecutorRaw : public AreaAttackExecutor<IAreaAttack> {};

// The keys are exact types: typeid(Bash) differs from typeid(AreaAttack), so the first binding
// does not stand in for the derived skills and each has its own line. The executor must fit its
// asset's interface, as BashExecutor is built on IBash.
void BindAreaSkills(plat::InjectionBinder& binder) {
    binder.Bind(typeid(AreaAttack)).To<AreaAttackExecutorRaw>();
    binder.Bind(typeid(Bash)).To<BashExecutor>();
    binder.Bind(typeid(Fireball)).To<FireballExecutor>();
    binder.Bind(typeid(DrainLife)).To<DrainLifeExecutor>();
    binder.Bind(typeid(Swoop)).To<SwoopExecutor>();
    binder.Bind(typeid(Stomp)).To<StompExecutor>();
    binder.Bind(typeid(Cleave)).To<CleaveExecutor>();
    binder.Bind(typeid(Corrode)).To<CorrodeExecutor>();
    binder.Bind(typeid(FrostBreath)).To<FrostBreathExecutor>();
    binder.Bind(typeid(Lightning)).To<LightningExecutor>();
}

}  // namespace Harrowdel
