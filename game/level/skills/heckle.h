// Heckle: raises the skill countdown of the monster aimed at and, at higher stages, of other visible monsters with
// skill counters picked at random, one after another, so their skills come later.
#pragma once

#include <string>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/util/rlist_wrapper.h"
#include "game/level/core/monster_view.h"
#include "game/level/skills/effect_waits.h"
#include "game/level/skills/grid_skill_executor.h"
#include "platform/scene/routine.h"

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

// One planned heckle.
struct HeckleData {
    plat::Ref<IMonsterView> monster;
    int increase = 0;
};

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

class HeckleExecutor : public GridPlayerSkillExecutor<IHeckle> {
  public:
    plat::Inject<kestrel::context::ICoroutineStarter> coroutineStarter;

    void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) override;

  protected:
    bool ValidTarget(const plat::Ref<ITileView>& tile) override;
    void GetAffectedArea(Coordinate coordinate, AffectedArea& result) override;
    void ExecuteSkill() override;

  private:
    static plat::Routine HeckleRoutine(plat::Ref<HeckleExecutor> self);
    void HeckleEffect(const HeckleData& heckle, const plat::Ref<plat::Promise<>>& promise);
};

}  // namespace Harrowdel
