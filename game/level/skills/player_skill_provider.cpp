/*
 * Makes the executor for a skill by looking up the skill's run-time class in the table, having the
 * injection binder build the class listed there, and giving it the skill.
 */
#include "game/level/skills/player_skill_provider.h"

#include <typeinfo>

namespace Harrowdel {

plat::Ref<IPlayerSkillExecutor> PlayerSkillProvider::GetExecutorFor(const plat::Ref<IPlayerSkill>& skill) {
    if (!skill.IsReadable() || !injectionBinder) return {};
    const IPlayerSkill& data = *skill.Get();
    // The match is on the exact class, so a subclass of a listed skill finds no rule.
    auto rule = rulesToSkills.find(typeid(data));
    if (rule == rulesToSkills.end()) return {};
    plat::Ref<plat::Object> made = injectionBinder->GetInstance(rule->second, {});
    if (!made.IsReadable()) return {};
    plat::Ref<IPlayerSkillExecutor> executor = plat::Cast<IPlayerSkillExecutor>(made);
    if (!executor) throw std::bad_cast();
    executor->SetExecutable(plat::Ref<IExecutable>(skill));
    return executor;
}

}  // namespace Harrowdel
