// Spark: wherever it is released, the die glows and burns, throws one-step sparks one after another at monsters
// drawn at random among the visible ones (never more than cover a monster's health and armour), then smokes and
// stuns as many other randomly drawn monsters, and hands the turn back once every thrown effect has landed.
#pragma once

#include <string>
#include <vector>

#include "framework/util/random.h"
#include "game/level/skills/area_attack.h"
#include "game/level/skills/rain_of_arrows.h"
#include "game/level/skills/skill_templates.h"
#include "platform/particles/gradient.h"

namespace Harrowdel {

class ISparkLevel : public virtual IAreaAttackLevel {
  public:
    virtual int Targets() const = 0;
};

struct SparkLevel : AreaAttackLevel, virtual ISparkLevel {
    // Sparks thrown, and the most monsters stunned, at this stage.
    int targets = 0;
    int Targets() const override { return targets; }
};

using SparkLevelWrapper = kestrel::util::RListWrapper<SparkLevel>;

class ISpark : public virtual IAreaAttack {
  public:
    virtual float AttackDelay() const = 0;
    virtual float StunDelay() const = 0;
    virtual float AttackDuration() const = 0;
    virtual plat::Ref<Effect> SparkSmoking() const = 0;
    virtual ParticleSystemHandle& DiceBurning() = 0;
    virtual ParticleSystemHandle& DiceSmoking() = 0;
    virtual const plat::Gradient& GlowGradient() const = 0;
    virtual plat::Ref<Effect> SmokePuff() const = 0;
};

class Spark : public AreaAttackOf<SparkLevel>, public virtual ISpark {
  public:
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string TextName() const override { return "Spark"; }
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    float AttackDelay() const override { return attackDelay; }
    float StunDelay() const override { return stunDelay; }
    float AttackDuration() const override { return attackDuration; }
    plat::Ref<Effect> SparkSmoking() const override;
    ParticleSystemHandle& DiceBurning() override { return diceBurning; }
    ParticleSystemHandle& DiceSmoking() override { return diceSmoking; }
    const plat::Gradient& GlowGradient() const override { return glowGradient; }
    plat::Ref<Effect> SmokePuff() const override;

    float attackDelay = 0.5f;
    float stunDelay = 0.3f;
    float attackDuration = 0.2f;
    EffectHandle sparkSmoking;
    ParticleSystemHandle diceBurning;
    ParticleSystemHandle diceSmoking;
    plat::Gradient glowGradient;
    EffectHandle smokePuff;
};

class SparkExecutor : public AreaAttackExecutor<ISpark> {
  public:
    plat::Inject<kestrel::util::IRandomizer> random;

    // Whether a spark or a stun can still do anything to the occupant.
    static bool CanAffectTarget(const plat::Ref<ITileOccupantView>& occupant);
    void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeUntargetable) override;

    // The sparks of one firing: at most `count`, one bar step each, drawn from the damageable tiles.
    std::vector<RainDamage> AssignSparks(std::vector<plat::Ref<ITileView>> damageable, int count);
    // The visible tiles of monsters a spark can hurt: once per monster, every tile of one with separate targets.
    void DamageableTiles(std::vector<plat::Ref<ITileView>>& result) const;
    // The first visible tile of each monster that can still be stunned.
    void StunnableTiles(std::vector<plat::Ref<ITileView>>& result) const;

  protected:
    bool ValidTarget(const plat::Ref<ITileView>& tile) override;
    void GetAffectedArea(Coordinate location, AffectedArea& result) override;
    void ExecuteSkill() override;

  private:
    plat::Routine DoSpark();
    plat::Routine HaltAndDestroyParticles(plat::Ref<plat::ParticleSystem> particles);
    plat::Ref<IEffector> Damage(const RainDamage& spark);
    plat::Ref<IEffector> Stun(const plat::Ref<IMonsterView>& monster);
    void Glow(float from, float to, float duration);
    void SetGlow(float value);
    void AffectableTiles(std::vector<plat::Ref<ITileView>>& result) const;

    std::shared_ptr<int> waiting = std::make_shared<int>(0);
};

}  // namespace Harrowdel
