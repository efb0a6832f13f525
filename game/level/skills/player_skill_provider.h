// A provider of skill executors by a table from skill class to executor class. The level resolves its executors
// through the shared executor provider instead; this one stays for code that keeps its own table.
#pragma once

#include <map>
#include <typeindex>

#include "game/level/core/player_skill.h"
#include "platform/inject/injection_binder.h"

namespace Harrowdel {

class IPlayerSkillProvider {
  public:
    virtual ~IPlayerSkillProvider() = default;
    virtual plat::Ref<IPlayerSkillExecutor> GetExecutorFor(const plat::Ref<IPlayerSkill>& skill) = 0;
};

class PlayerSkillProvider : public plat::Object, public IPlayerSkillProvider {
  public:
    explicit PlayerSkillProvider(plat::Ref<plat::InjectionBinder> binder) : injectionBinder(std::move(binder)) {}

    // None for an unknown skill class or when the binder makes nothing; std::bad_cast when what it makes is no
    // skill executor.
    plat::Ref<IPlayerSkillExecutor> GetExecutorFor(const plat::Ref<IPlayerSkill>& skill) override;

    std::map<std::type_index, std::type_index> rulesToSkills;
    plat::Ref<plat::InjectionBinder> injectionBinder;
};

}  // namespace Harrowdel
