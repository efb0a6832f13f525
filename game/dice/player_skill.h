// A die's skill as designers author it: what every evolution shares (charge, effects) and one record per evolution
// stage. The asset never acts; the level binds its class to an executor that reads it when the die fires.
#pragma once

#include <string>
#include <vector>

#include "framework/io/resource_handle.h"
#include "framework/util/rlist_wrapper.h"
#include "game/data/executable.h"
#include "game/effects/effect.h"

namespace kestrel {
class ILangBase;
}

namespace Harrowdel {

class IEffector;

// The kind of a skill-charge indicator and of its recipe.
enum class SkillChargeType { Spirit = 0, Magic = 1, Luck = 2 };

struct SkillChargeTypeComparer {
    bool operator()(SkillChargeType a, SkillChargeType b) const { return a == b; }
    std::size_t operator()(SkillChargeType type) const { return static_cast<std::size_t>(type); }
};

class IPlayerSkillLevel {
  public:
    virtual ~IPlayerSkillLevel() = default;
    virtual plat::Ref<Effect> ActivateEffect() const = 0;
    // The charge the die starts a level with at this stage; 0 or less is none.
    virtual int IntialCharge() const = 0;
    // Charge points this stage takes off the skill's charge.
    virtual int ReduceFullCharge() const = 0;
};

// The base of every stage record; each skill's record adds its numbers, and its getters through an interface that
// also derives virtually from IPlayerSkillLevel.
struct PlayerSkillLevel : virtual IPlayerSkillLevel {
    EffectHandle activateEffect;
    int initialCharge = 0;
    int reduceFullCharge = 0;

    plat::Ref<Effect> ActivateEffect() const override { return plat::Ref<Effect>(activateEffect.Get()); }
    int IntialCharge() const override { return initialCharge; }
    int ReduceFullCharge() const override { return reduceFullCharge; }
};

class IPlayerSkill : public virtual IExecutable {
  public:
    virtual int Charge() const = 0;
    virtual plat::Ref<Effect> CastEffect() const = 0;
    // The skill acts at once, without waiting for its cast effect.
    virtual bool TransientCastEffect() const = 0;
    virtual plat::Ref<Effect> ActivateEffect() const = 0;
    // One record per evolution stage, index 0 being evolution 1.
    virtual std::vector<const IPlayerSkillLevel*> Levels() const = 0;
    virtual std::string GetDescription(kestrel::ILangBase& lang, int level) const = 0;
    virtual std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const = 0;
    virtual std::string GetSkillName(kestrel::ILangBase& lang) const = 0;
    virtual void LoadResources(kestrel::io::IResourceManager& resources) = 0;
    // Plays the activate effect on the object; none without one.
    virtual plat::Ref<IEffector> ActivateSkill(const plat::Ref<plat::GameObject>& sceneObject) = 0;
};

class PlayerSkill : public plat::Object, public virtual IPlayerSkill {
  public:
    int Charge() const override { return charge; }
    plat::Ref<Effect> CastEffect() const override;
    bool TransientCastEffect() const override { return transientCastEffect; }
    plat::Ref<Effect> ActivateEffect() const override;
    plat::Ref<IEffector> ActivateSkill(const plat::Ref<plat::GameObject>& sceneObject) override;
    // Whether this skill may be active together with another one.
    virtual bool CanCoActivate(const IPlayerSkill& other) const;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    // The skill's text name: "<name>Skill" is its name, "<name>SkillDescription" its description.
    virtual std::string TextName() const = 0;

    int charge = 0;
    EffectHandle castEffectHandle;
    bool transientCastEffect = false;
    EffectHandle activateEffectHandle;
};

// A skill of the kind Base whose stages are records of type L.
template <class L, class Base>
class SkillWithStages : public Base {
  public:
    std::vector<const IPlayerSkillLevel*> Levels() const override {
        std::vector<const IPlayerSkillLevel*> result;
        for (const auto& level : levels.list) result.push_back(&level);
        return result;
    }
    // The stage record of a stage numbered from 1, or null outside the list.
    const L* Stage(int level) const {
        if (level < 1 || level > static_cast<int>(levels.list.size())) return nullptr;
        return &levels.list[static_cast<std::size_t>(level - 1)];
    }

    kestrel::util::RListWrapper<L> levels;
};

template <class L>
using PlayerSkillOf = SkillWithStages<L, PlayerSkill>;

using PlayerSkillHandle = kestrel::io::ResourceHandle<PlayerSkill>;

}  // namespace Harrowdel
