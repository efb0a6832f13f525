/*
 * Fills the level's binder with the skill families, then binds one provider value that holds a
 * reference to that same binder.
 */
#include "game/level/skills/skill_bindings.h"

#include "game/level/skills/player_skill_executor.h"

namespace Harrowdel {

void BindLevelSkills(kestrel::context::GameContext& context) {
    plat::InjectionBinder& binder = context.Injection();
    BindDefensiveSkills(binder);
    BindAreaSkills(binder);
    BindRangedSkills(binder);
    BindTrickSkills(binder);
    binder.Bind<PlayerSkillExecutorProvider>().ToValue(plat::Ref<PlayerSkillExecutorProvider>(
        plat::New<ExecutorProvider<IPlayerSkillExecutor, IPlayerSkill>>(plat::Ref<plat::InjectionBinder>(&binder))));
}

}  // namespace Harrowdel
