// Drain life: every monster whose armour the hit breaks through gives the player back a share of their health.
#pragma once

#include <memory>

#include "framework/io/resource_handle.h"
#include "game/level/core/healer.h"
#include "game/level/core/targeting.h"
#include "game/level/skills/area_attack.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

class IDrainLife : public virtual IAreaAttack {
  public:
    // A new instance of the heal particles, owned by the caller.
    virtual plat::Ref<plat::ParticleSystem> HealthParticles() = 0;
};

class IDrainLifeLevel {
  public:
    virtual ~IDrainLifeLevel() = default;
    // Percent of the player's maximum health healed per hit that reaches health.
    virtual int DrainAmount() const = 0;
};

struct DrainLifeLevel : AreaAttackLevel, virtual IDrainLifeLevel {
    int DrainAmount() const override { return drainAmount; }
    int drainAmount = 0;
};
using DrainLifeLevelWrapper = kestrel::util::RListWrapper<DrainLifeLevel>;

class DrainLife : public AreaAttackOf<DrainLifeLevel>, public virtual IDrainLife {
  public:
    std::string TextName() const override { return "DrainLife"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    plat::Ref<plat::ParticleSystem> HealthParticles() override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    kestrel::io::PrefabHandle<plat::ParticleSystem> healthParticles;
};

class DrainLifeExecutor : public AreaAttackExecutor<IDrainLife> {
  public:
    plat::Inject<IHealer> healer;
    plat::InjectOptional<ITargeting> targeting;
    // The heal of the latest hit, which the skill waits for before it ends.
    plat::Ref<plat::IPromise<>> suckPromise;
    // The longest the skill waits for the heal's motes to reach the health bar: motes that are lost on the way (the
    // bar hidden, the flight cut short) still heal when they land, but the turn goes on without them.
    float maxHealWait = 3.0f;

  protected:
    void onExecute(const plat::Ref<ITileOccupantView>& occupant, int damage, int healthBefore) override;
    void Resume() override;

  private:
    plat::Routine HealDeadline(plat::Ref<DrainLifeExecutor> self, std::shared_ptr<bool> resumed);
    void ResumeOnce(const std::shared_ptr<bool>& resumed);
};

}  // namespace Harrowdel
