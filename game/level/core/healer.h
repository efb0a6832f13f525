// Healing the player with a stream of particles to the health bar, the reverse stream for monsters that drain the
// player, and the modifiers a recipe or a skill hangs on an occupant to change how it is hit and how far it reaches.
#pragma once

#include <functional>

#include "framework/engine/particle_helpers.h"
#include "game/level/core/level_views_fwd.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace plat {
class GameObject;
}  // namespace plat

namespace Harrowdel {

class IEffect;

class IHealer {
  public:
    virtual ~IHealer() = default;
    // Heals the ceiling of the bar's maximum times maxHealthPercentage; with particles, when they arrive.
    virtual plat::Ref<plat::IPromise<>> Heal(plat::GameObject* origin,
                                             const plat::Ref<plat::ParticleSystem>& healParticles,
                                             float maxHealthPercentage, std::function<void()> onDone = {}) = 0;
    // Shows particles flowing from the health bar to the attractor; the caller applies the gain in onDone.
    virtual plat::Ref<IParticleAttractor> HealOccupant(const plat::Ref<IParticleAttractor>& particleAttractor,
                                                       const plat::Ref<plat::ParticleSystem>& particleSystem,
                                                       int healAmount, std::function<void()> onDone = {}) = 0;
    // Heal points started and not yet applied.
    virtual int PlayerHealPending() const = 0;
};

class IAttackModifier {
  public:
    virtual ~IAttackModifier() = default;
    // The factor of a player hit on the occupant.
    virtual float AttackMultiplier() const = 0;
    virtual void SetAttackMultiplier(float multiplier) = 0;
    // The occupant cannot be hit by swords.
    virtual bool Shielded() const = 0;
    // Added to the occupant's attack range.
    virtual int RangeModifier() const = 0;
    // Played on the occupant at every hit, or none.
    virtual plat::Ref<IEffect> OnHitEffect() const = 0;
};

// Leaves hits alone; a multiplier of 0 shields.
class AttackModifier : public plat::Object, public virtual IAttackModifier {
  public:
    float AttackMultiplier() const override { return 1.0f; }
    void SetAttackMultiplier(float) override {}
    bool Shielded() const override { return AttackMultiplier() == 0.0f; }
    int RangeModifier() const override { return 0; }
    plat::Ref<IEffect> OnHitEffect() const override { return {}; }
};

// Changes the reach only: the silence recipe brings a monster's reach down to adjacent cells.
class Silence : public AttackModifier {
  public:
    explicit Silence(int rangeModifier) : rangeModifier(rangeModifier) {}
    int RangeModifier() const override { return rangeModifier; }
    int rangeModifier = 0;
};

// Multiplies hits and plays an effect on each: the vulnerability recipe's mark.
class StrengthModifier : public AttackModifier {
  public:
    StrengthModifier(float strength, plat::Ref<IEffect> onHitEffect)
        : strength(strength), onHitEffect(std::move(onHitEffect)) {}
    float AttackMultiplier() const override { return strength; }
    void SetAttackMultiplier(float multiplier) override { strength = multiplier; }
    plat::Ref<IEffect> OnHitEffect() const override { return onHitEffect; }
    float strength = 1.0f;
    plat::Ref<IEffect> onHitEffect;
};

}  // namespace Harrowdel
