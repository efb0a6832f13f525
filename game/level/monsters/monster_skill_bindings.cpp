/*
 * Maps the class of each monster skill to the class that carries it out, using the skill's exact
 * runtime type as the key. A class derived from one of these has a type of its own and is not
 * covered by its base's line.
 */
#include "game/level/monsters/monster_bindings.h"
#include "game/level/monsters/monster_skill_executors.h"
#include "game/level/monsters/spawn_monsters.h"
#include "game/level/monsters/toad_jump.h"

namespace Harrowdel {

void BindMonsterSkills(plat::InjectionBinder& binder) {
    // Each kind's class to its executor, a new executor per request.
    binder.Bind(typeid(Charge)).To<ChargeExecutor>();
    binder.Bind(typeid(CurseDice)).To<CurseDiceExecutor>();
    binder.Bind(typeid(DrainPlayerLife)).To<DrainPlayerLifeExecutor>();
    binder.Bind(typeid(GiveLocks)).To<GiveLocksExecutor>();
    binder.Bind(typeid(Heal)).To<HealExecutor>();
    binder.Bind(typeid(HealMonsters)).To<HealMonstersExecutor>();
    binder.Bind(typeid(HexRevert)).To<HexRevertExecutor>();
    binder.Bind(typeid(LightningBolt)).To<LightningBoltExecutorRaw>();
    // This executor asks the provider for one executor per child skill and sets occupants on each,
    // so it relies on the children getting separate instances.
    binder.Bind(typeid(MultiSkill)).To<MultiSkillExecutor>();
    binder.Bind(typeid(Rage)).To<RageExecutor>();
    binder.Bind(typeid(RefreshArmor)).To<RefreshArmorExecutor>();
    binder.Bind(typeid(ReplaceDice)).To<ReplaceDiceExecutor>();
    binder.Bind(typeid(SelfDestruction)).To<SelfDestructionExecutor>();
    binder.Bind(typeid(SpawnMonsters)).To<SpawnMonstersExecutor>();
    binder.Bind(typeid(TitanRecoverShields)).To<TitanRecoverShieldsExecutor>();
    // The executor enters its skill in the level state before reading the damage, so the executors
    // must share one state.
    binder.Bind(typeid(TitanSkill)).To<TitanSkillExecutor>();
    // The titan skills' counts of firings start again in every level.
    binder.Bind<TitanSkillLevelState>().ToSingleton();
    binder.Bind(typeid(ToadJump)).To<ToadJumpExecutor>();
    binder.Bind(typeid(TotemHeal)).To<TotemHealExecutor>();
}

}  // namespace Harrowdel
