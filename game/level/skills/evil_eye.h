// Evil eye: aimed at a living occupant, the die charges up and then sweeps the whole row of that occupant with a
// laser, from the leftmost tile to the rightmost. Every occupant the eye passes is hurt once per cell it covers in
// the row, and every monster with a skill countdown has it pushed back once. Cells freed by the kills are handed to
// the cascader before the turn goes on.
#pragma once

#include <functional>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/core/range.h"
#include "framework/util/tween_settings.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/cascader.h"
#include "game/level/core/level_signals.h"
#include "game/level/skills/grid_skill_executor.h"
#include "game/level/skills/skill_templates.h"

namespace Harrowdel {

class IEvilEyeLevel : public virtual IGridPlayerSkillLevel {
  public:
    virtual int CountdownMod() const = 0;
    virtual const kestrel::util::Range& DamageRange() const = 0;
};

struct EvilEyeLevel : GridPlayerSkillLevel, virtual IEvilEyeLevel {
    // Turns added to the skill countdown of each monster the eye passes; 0 or less adds none.
    int coundownMod = 0;
    // The damage of one hit, in steps of the team's attack.
    kestrel::util::Range damageRange;

    int CountdownMod() const override { return coundownMod; }
    const kestrel::util::Range& DamageRange() const override { return damageRange; }
};

using EvilEyeLevelWrapper = kestrel::util::RListWrapper<EvilEyeLevel>;

class IEvilEye : public virtual IGridTargetingSkill {
  public:
    virtual plat::Ref<Effect> IncreaseCountdownEffect() const = 0;
    // The activate effect when it is a targeting effect; nothing of the sweep reads it.
    virtual plat::Ref<Effect> LaserTargetingEffect() const = 0;
    virtual const kestrel::util::Tween& TargetMoveTween() const = 0;
    virtual ParticleSystemHandle& TargetPrefab() = 0;
    virtual LineRendererHandle& LaserPrefab() = 0;
    virtual ParticleSystemHandle& LoadingPrefab() = 0;
    virtual ParticleSystemHandle& FirePrefab() = 0;
    virtual glm::vec3 LaserStartOffset() const = 0;
};

class EvilEye : public GridTargetingSkillOf<EvilEyeLevel>, public virtual IEvilEye {
  public:
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string TextName() const override { return "EvilEye"; }
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    plat::Ref<Effect> IncreaseCountdownEffect() const override;
    plat::Ref<Effect> LaserTargetingEffect() const override;
    const kestrel::util::Tween& TargetMoveTween() const override { return targetMoveTween; }
    ParticleSystemHandle& TargetPrefab() override { return targetPrefab; }
    LineRendererHandle& LaserPrefab() override { return laserPrefab; }
    ParticleSystemHandle& LoadingPrefab() override { return loadingPrefab; }
    ParticleSystemHandle& FirePrefab() override { return firePrefab; }
    glm::vec3 LaserStartOffset() const override { return laserStartOffset; }

    EffectHandle increaseCountdownEffect;
    kestrel::util::Tween targetMoveTween;
    ParticleSystemHandle targetPrefab;
    glm::vec3 laserStartOffset{0.0f, 0.0f, 0.0f};
    LineRendererHandle laserPrefab;
    ParticleSystemHandle loadingPrefab;
    ParticleSystemHandle firePrefab;
};

class EvilEyeExecutor : public GridPlayerSkillExecutor<IEvilEye> {
    using Base = GridPlayerSkillExecutor<IEvilEye>;

  public:
    plat::Inject<IBattleRules> battleRules;
    plat::Inject<PhaseYieldSignal> phaseYield;
    plat::Inject<ICascader> cascader;
    plat::Inject<kestrel::context::ICoroutineStarter> coroutiner;

    // The aimable tiles are those the last target search listed; readying lists them, so that a die fired without
    // a highlight of the board (a tutorial's own) can still aim.
    void Ready(const plat::Ref<IDiceView>& die) override;
    void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeUntargetable) override;

  protected:
    bool ValidDistance(const plat::Ref<ITileView>& tile) override;
    void GetAffectedArea(Coordinate coordinate, AffectedArea& result) override;
    void ExecuteSkill() override;

  private:
    struct Sweep;
    plat::Routine ParticlesRoutine(plat::Ref<plat::ParticleSystem> particles, std::function<void()> then);
    void Shoot(plat::Ref<plat::ParticleSystem> loading);
    void MoveTarget(std::shared_ptr<Sweep> sweep, Coordinate coordinate);
    void HitCell(Sweep& sweep, Coordinate coordinate);
    void EndSweep(std::shared_ptr<Sweep> sweep);
    void Finish(const std::vector<Coordinate>& vacated);

    std::vector<plat::Ref<ITileView>> targets;
};

}  // namespace Harrowdel
