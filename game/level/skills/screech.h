// Screech: stuns the monster aimed at, then one after another a number of other visible monsters picked at random,
// each stun carried by its own play of the activate effect from the die.
#pragma once

#include <string>

#include "framework/util/rlist_wrapper.h"
#include "game/level/core/monster_view.h"
#include "game/level/skills/effect_waits.h"
#include "game/level/skills/staggered_skill_executor.h"

namespace Harrowdel {

class IScreechLevel {
  public:
    virtual ~IScreechLevel() = default;
    // Monsters stunned besides the one aimed at.
    virtual int ExtraStuns() const = 0;
};
struct ScreechLevel : PlayerSkillLevel, IScreechLevel {
    int extraStuns = 0;
    int ExtraStuns() const override { return extraStuns; }
};
using ScreechLevelWrapper = kestrel::util::RListWrapper<ScreechLevel>;

class IScreech : public virtual IGridTargetingSkill {
  public:
    virtual float ScreechDelay() const = 0;
};

class Screech : public GridTargetingSkillOf<ScreechLevel>, public virtual IScreech {
  public:
    std::string TextName() const override { return "Screech"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    float ScreechDelay() const override { return screechDelay; }

    float screechDelay = 0.0f;
};

class ScreechExecutor : public StaggeredSkillExecutor<IScreech> {
  protected:
    bool Takes(const plat::Ref<IMonsterView>& monster) const override;
    int ExtraTargets() const override;
    float Delay() const override { return Skill()->ScreechDelay(); }
    void ActOn(const plat::Ref<IMonsterView>& monster, const plat::Ref<plat::Promise<>>& promise) override;
};

// A monster a skill may stun now.
bool StunnableBySkill(const plat::Ref<IMonsterView>& monster);

}  // namespace Harrowdel
