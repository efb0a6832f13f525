// Heckle: raises the skill countdown of the monster aimed at and, at higher stages, of other visible monsters with
// skill counters picked at random, one after another, so their skills come later.
#pragma once

#include <string>

#include "framework/util/rlist_wrapper.h"
#include "game/level/core/monster_view.h"
#include "game/level/skills/effect_waits.h"
#include "game/level/skills/staggered_skill_executor.h"

namespace Harrowdel {

class IHeckleLevel {
  public:
    virtual ~IHeckleLevel() = default;
    virtual int CountdownIncrease() const = 0;
    // Monsters heckled besides the one aimed at, at most.
    virtual int ExtraIncreases() const = 0;
};
struct HeckleLevel : PlayerSkillLevel, IHeckleLevel {
    int countdownIncrease = 0;
    int extraIncreases = 0;
    int CountdownIncrease() const override { return countdownIncrease; }
    int ExtraIncreases() const override { return extraIncreases; }
};
using HeckleLevelWrapper = kestrel::util::RListWrapper<HeckleLevel>;

class IHeckle : public virtual IGridTargetingSkill {
  public:
    virtual float HeckleDelay() const = 0;
    virtual plat::Ref<Effect> IncreaseCountdownEffect() const = 0;
};

class Heckle : public GridTargetingSkillOf<HeckleLevel>, public virtual IHeckle {
  public:
    std::string TextName() const override { return "Heckle"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;
    float HeckleDelay() const override { return heckleDelay; }
    plat::Ref<Effect> IncreaseCountdownEffect() const override;

    float heckleDelay = 0.0f;
    EffectHandle increaseCountdownEffect;
};

class HeckleExecutor : public StaggeredSkillExecutor<IHeckle> {
  protected:
    bool Takes(const plat::Ref<IMonsterView>& monster) const override;
    int ExtraTargets() const override;
    float Delay() const override { return Skill()->HeckleDelay(); }
    void ActOn(const plat::Ref<IMonsterView>& monster, const plat::Ref<plat::Promise<>>& promise) override;
};

}  // namespace Harrowdel
