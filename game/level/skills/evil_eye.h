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
#include "platform/particles/particle_system.h"
#include "platform/world/line_renderer.h"

namespace Harrowdel {

struct EvilEyeLevel : GridPlayerSkillLevel {
    // Turns added to the skill countdown of each monster the eye passes; 0 or less adds none.
    int coundownMod = 0;
    // The damage of one hit, in steps of the team's attack.
    kestrel::util::Range damageRange;

    int CountdownMod() const { return coundownMod; }
    const kestrel::util::Range& DamageRange() const { return damageRange; }
};

using ParticleTemplate = kestrel::io::PrefabHandle<plat::ParticleSystem>;
using LineTemplate = kestrel::io::PrefabHandle<plat::LineRenderer>;

class IEvilEye : public virtual IGridTargetingSkill {
  public:
    virtual plat::Ref<Effect> IncreaseCountdownEffect() const = 0;
    virtual const kestrel::util::Tween& TargetMoveTween() const = 0;
    virtual ParticleTemplate& TargetPrefab() = 0;
    virtual LineTemplate& LaserPrefab() = 0;
    virtual ParticleTemplate& LoadingPrefab() = 0;
    virtual ParticleTemplate& FirePrefab() = 0;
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
    const kestrel::util::Tween& TargetMoveTween() const override { return targetMoveTween; }
    ParticleTemplate& TargetPrefab() override { return targetPrefab; }
    LineTemplate& LaserPrefab() override { return laserPrefab; }
    ParticleTemplate& LoadingPrefab() override { return loadingPrefab; }
    ParticleTemplate& FirePrefab() override { return firePrefab; }
    glm::vec3 LaserStartOffset() const override { return laserStartOffset; }

    EffectHandle increaseCountdownEffect;
    kestrel::util::Tween targetMoveTween;
    ParticleTemplate targetPrefab;
    glm::vec3 laserStartOffset{0.0f, 0.0f, 0.0f};
    LineTemplate laserPrefab;
    ParticleTemplate loadingPrefab;
    ParticleTemplate firePrefab;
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
