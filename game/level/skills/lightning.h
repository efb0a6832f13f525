// Lightning: a volley of one-step bolts from the die at one monster, until the volley's length is reached or the
// monster dies. After the first bolt the lightning may chain: hop by hop, while the chances hold, to other visible
// monsters picked at random, each hop with its own damage. The chain plays on beside the volley.
#pragma once

#include <optional>

#include "framework/util/random.h"
#include "game/level/core/targeting.h"
#include "game/level/skills/area_attack.h"

namespace Harrowdel {

class ILightning : public virtual IAreaAttack {
  public:
    virtual float ChainDelay() const = 0;
    virtual plat::Ref<IEffect> ChainEffect() const = 0;
};

// One possible hop of the chain.
struct ChainLightning {
    float Probability() const { return probability; }
    const kestrel::util::Range& Damage() const { return damage; }

    // The chance that the chain goes on with this hop.
    float probability = 0.0f;
    // The hop's damage in health-bar steps.
    kestrel::util::Range damage;
};
using ChainLightningWrapper = kestrel::util::RListWrapper<ChainLightning>;

class ILightningLevel {
  public:
    virtual ~ILightningLevel() = default;
    virtual const std::vector<ChainLightning>& Chain() const = 0;
};

// The epicentre damage is the volley's length in bolts; the reductions and range are not read.
struct LightningLevel : AreaAttackLevel, virtual ILightningLevel {
    const std::vector<ChainLightning>& Chain() const override { return chain.list; }
    ChainLightningWrapper chain;
};
using LightningLevelWrapper = kestrel::util::RListWrapper<LightningLevel>;

class Lightning : public AreaAttackOf<LightningLevel>, public virtual ILightning {
  public:
    std::string TextName() const override { return "Lightning"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;
    float ChainDelay() const override { return chainDelay; }
    plat::Ref<IEffect> ChainEffect() const override;

    EffectHandle chainEffectHandle;
    float chainDelay = 0.0f;
};

class LightningExecutor : public AreaAttackExecutor<ILightning> {
  public:
    // One end of the chain: a placeholder on the monster that the hop effects start from and aim at.
    class LightningStep {
      public:
        LightningStep(plat::Ref<IMonsterView> monster, plat::Ref<EffectView> placeholder, int damage)
            : monster(std::move(monster)), placeholder(std::move(placeholder)), damage(damage) {}
        const plat::Ref<IMonsterView>& Monster() const { return monster; }
        const plat::Ref<EffectView>& Placeholder() const { return placeholder; }
        int Damage() const { return damage; }
        bool Completed() const { return completed; }
        void SetCompleted(bool value) { completed = value; }
        // Destroys the placeholder's object when it still exists.
        void Destroy();

      private:
        plat::Ref<IMonsterView> monster;
        plat::Ref<EffectView> placeholder;
        int damage = 0;
        bool completed = false;
    };

    plat::Inject<kestrel::util::IRandomizer> random;

    // Fires bolt n (from 1) and, through its landing, the rest of the volley; true when the target died.
    plat::Ref<plat::IPromise<bool>> ShootLightning(int n);
    // Chooses the hops once per firing and starts the chain from the struck occupant.
    void ChainLightning(const plat::Ref<ITileOccupantView>& occupant);
    LightningStep CreateLightningStep(const plat::Ref<IMonsterView>& monster, int damage);

    const std::optional<std::vector<LightningStep>>& ChainTargets() const { return chainTargets; }
    bool Chaining() const { return chaining; }

  protected:
    void ExecuteSkill() override;
    bool ReadyToYield() override { return !chaining; }

  private:
    void Land(int n, const plat::Ref<plat::IPromise<bool>>& bolt);
    plat::Routine ChainRoutine(plat::Ref<IMonsterView> origin);
    void DealDamage(std::size_t hop);

    std::optional<std::vector<LightningStep>> chainTargets;
    bool chaining = false;
};

}  // namespace Harrowdel
