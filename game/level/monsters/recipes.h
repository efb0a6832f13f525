// The recipe kinds as designers write them: each record says what its full recipe does, and the executor bound to
// its class does it. Effects are played on the holder's icons, body, frame or counter as each kind says.
#pragma once

#include <vector>

#include "framework/engine/overriding.h"
#include "game/data/board_records.h"
#include "game/dice/player_skill.h"
#include "game/level/core/recipe.h"

namespace Harrowdel {

// The interfaces here inherit their bases virtually, so a record that reaches the same base by
// several of these paths holds one copy of it. A new kind that inherits without virtual would
// bring a second copy, and conversions to that base would turn ambiguous.
class IArmorRecipe : public virtual IReusableRecipe {
  public:
    // The look of the armour bar emptying.
    virtual plat::Ref<Effect> MonsterHealthDamageEffect() const = 0;
};

// CriticalHitRecipeExecutor reads this interface for the plain hit and for the hit that also
// switches off a counter. Its CanActivate refuses an armour-only recipe while the holder is a
// monster whose armour is zero or less.
class ICriticalHitRecipe : public virtual IRecipe {
  public:
    // Health-bar steps.
    virtual float Damage() const = 0;
    // The hit takes armour only, never more than is left.
    virtual bool ArmorOnly() const = 0;
    virtual plat::Ref<Effect> RecipeRefreshEffect() const = 0;
    virtual plat::Ref<Effect> HitOccupantEffect() const = 0;
    virtual plat::Ref<Effect> HitFrameEffect() const = 0;
    virtual plat::Ref<Effect> MonsterHealthDamageEffect() const = 0;
};

class IDisableSkillRecipe : public virtual IReusableRecipe {
  public:
    // Played on the skill counter, which switches off at its return.
    virtual plat::Ref<Effect> SkillIndicatorEffect() const = 0;
};

// Joins a hit with a switched-off counter, so one executor can run both from a single record. The
// using-declaration makes an unqualified RecipeRefreshEffect() on this type mean the critical
// hit's, whatever another base declares under that name.
class IDisableSkillCriticalHitRecipe : public virtual ICriticalHitRecipe,
                                       public virtual IDisableSkillRecipe,
                                       public virtual IReusableRecipe {
  public:
    using ICriticalHitRecipe::RecipeRefreshEffect;
};

class IDestroyRecipe : public virtual IRecipe {
  public:
    // The occupant may still turn into its replacement.
    virtual bool AllowReplace() const = 0;
    // Health-bar steps dealt to each neighbouring monster.
    virtual int AdjacentDamage() const = 0;
    virtual float PulseDelay() const = 0;
    virtual float PulseSpeed() const = 0;
    virtual bool AutoRetarget() const = 0;
    virtual plat::Ref<Effect> OverrideDeathEffect() const = 0;
};

class ISilenceRecipe : public virtual IRecipe {
  public:
    virtual plat::Ref<Effect> SkillSilenceEffect() const = 0;
};

// Adds no members: the distinct type is what ties a record to StunRecipeExecutor, so it cannot be
// folded into its base.
class IStunRecipe : public virtual IReusableRecipe {};

class ITitanCritRecipe : public virtual IReusableRecipe {
  public:
    virtual bool ExposeAll() const = 0;
    // Has a meaning only while ExposeAll() is false, so a caller asks that first.
    virtual int ExposeCount() const = 0;
    virtual plat::Ref<Effect> AnticipationEffect() const = 0;
};

class IVulnerabilityRecipe : public virtual IRecipe {
  public:
    virtual plat::Ref<Effect> VulnerabilityEffect() const = 0;
    virtual plat::Ref<Effect> UnvulnerabilityEffect() const = 0;
    virtual plat::Ref<Effect> RecipeRefreshEffect() const = 0;
    virtual plat::Ref<Effect> HitWeakEffect() const = 0;
    // The factor of the player's hits on the marked holder.
    virtual float AttackBoostMultiplier() const = 0;
};

// Wraps what the handle gives at the moment of the call; nothing is cached, so the getters below
// follow a handle that changes. No check for a lacking effect is made here; PlayOn is the function
// that plays only when there is one.
inline plat::Ref<Effect> EffectOf(const EffectHandle& handle) {
    return plat::Ref<Effect>(handle.Get());
}

class ArmorRecipe : public ReusableRecipe, public virtual IArmorRecipe {
  public:
    // The designer's flag decides here, whereas StunRecipe and DisableSkillRecipe leave the answer
    // to ReusableRecipe.
    bool MultiUse() const override { return multiUse; }
    plat::Ref<Effect> MonsterHealthDamageEffect() const override { return EffectOf(monsterHealthDamageEffect); }

    bool multiUse = false;
    EffectHandle monsterHealthDamageEffect;
};

class CriticalHitRecipe : public Recipe, public virtual ICriticalHitRecipe {
  public:
    bool MultiUse() const override { return multiUse; }
    // Counted in health-bar steps and allowed to hold a fraction. The executor keeps its own int
    // in hit points, so the two numbers must not be compared or swapped.
    float Damage() const override { return damage; }
    bool ArmorOnly() const override { return armorOnly; }
    plat::Ref<Effect> RecipeRefreshEffect() const override { return EffectOf(recipeRefreshEffect); }
    plat::Ref<Effect> HitOccupantEffect() const override { return EffectOf(hitOccupantEffect); }
    plat::Ref<Effect> HitFrameEffect() const override { return EffectOf(hitFrameEffect); }
    plat::Ref<Effect> MonsterHealthDamageEffect() const override { return EffectOf(monsterHealthDamageEffect); }

    bool multiUse = false;
    float damage = 0.0f;
    bool armorOnly = false;
    EffectHandle hitOccupantEffect;
    EffectHandle hitFrameEffect;
    EffectHandle recipeRefreshEffect;
    EffectHandle monsterHealthDamageEffect;
};

class DisableSkillCriticalHitRecipe : public CriticalHitRecipe, public virtual IDisableSkillCriticalHitRecipe {
  public:
    // Returns the flag inherited from CriticalHitRecipe rather than a second one, so the hit and
    // the counter share one setting.
    bool MultiUse() const override { return multiUse; }
    // Overrides the function for each base that declares it, so a call through any of the
    // interfaces reads the one handle stored in CriticalHitRecipe.
    plat::Ref<Effect> RecipeRefreshEffect() const override { return EffectOf(recipeRefreshEffect); }
    plat::Ref<Effect> SkillIndicatorEffect() const override { return EffectOf(skillIndicatorEffect); }

    EffectHandle skillIndicatorEffect;
};

class DestroyRecipe : public Recipe, public virtual IDestroyRecipe {
  public:
    // Fixed instead of being a field, so no record can make a destruction repeatable.
    bool MultiUse() const override { return false; }
    bool AllowReplace() const override { return allowReplace; }
    int AdjacentDamage() const override { return adjacentDamage; }
    float PulseDelay() const override { return pulseDelay; }
    float PulseSpeed() const override { return pulseSpeed; }
    bool AutoRetarget() const override { return autoRetarget; }
    plat::Ref<Effect> OverrideDeathEffect() const override { return EffectOf(overrideDeathEffect); }

    bool allowReplace = false;
    // Zero steps until a designer sets it, so a fresh record describes no loss for the neighbours.
    int adjacentDamage = 0;
    float pulseSpeed = 0.0f;
    float pulseDelay = 0.0f;
    bool autoRetarget = false;
    EffectHandle overrideDeathEffect;
};

class DisableSkillRecipe : public ReusableRecipe, public virtual IDisableSkillRecipe {
  public:
    plat::Ref<Effect> SkillIndicatorEffect() const override { return EffectOf(skillIndicatorEffect); }

    EffectHandle skillIndicatorEffect;
};

class SilenceRecipe : public Recipe, public virtual ISilenceRecipe {
  public:
    bool MultiUse() const override { return false; }
    plat::Ref<Effect> SkillSilenceEffect() const override { return EffectOf(skillSilenceEffect); }

    EffectHandle skillSilenceEffect;
};

class SkillChargeRecipe : public ReusableRecipe, public virtual ISkillChargeRecipe {
  public:
    // Hands out the record's own list by reference: it stays valid only as long as the record
    // lives, and a caller that keeps the faces longer has to copy them.
    const std::vector<FaceType>& ChargeFaces() const override { return chargeFaces; }
    SkillChargeType ChargeType() const override { return chargeType; }

    std::vector<FaceType> chargeFaces;
    // A record that leaves the type unset charges Spirit.
    SkillChargeType chargeType = SkillChargeType::Spirit;
};

class StunRecipe : public ReusableRecipe, public virtual IStunRecipe {};

class TitanCritRecipe : public ReusableRecipe, public virtual ITitanCritRecipe {
  public:
    // Without the override every critical area is exposed; with it, the given number.
    bool ExposeAll() const override { return !limit.overriding; }
    // Returns the number even when it is not in force. With overriding set and number 2,
    // ExposeAll() is false and two areas are meant; with overriding off and the same number,
    // ExposeAll() is true and this still returns 2.
    int ExposeCount() const override { return limit.number; }
    plat::Ref<Effect> AnticipationEffect() const override { return EffectOf(anticipationEffect); }

    kestrel::engine::OverridingInt limit;
    EffectHandle anticipationEffect;
};

class VulnerabilityRecipe : public Recipe, public virtual IVulnerabilityRecipe {
  public:
    // Fixed to true, unlike the flag of a critical hit, so no record can limit it to one use.
    bool MultiUse() const override { return true; }
    plat::Ref<Effect> VulnerabilityEffect() const override { return EffectOf(vulnerabilityEffect); }
    plat::Ref<Effect> UnvulnerabilityEffect() const override { return EffectOf(unvulnerabilityEffect); }
    plat::Ref<Effect> RecipeRefreshEffect() const override { return EffectOf(recipeRefreshEffect); }
    plat::Ref<Effect> HitWeakEffect() const override { return EffectOf(hitWeakEffect); }
    float AttackBoostMultiplier() const override { return attackBoostMultiplier; }

    EffectHandle vulnerabilityEffect;
    EffectHandle unvulnerabilityEffect;
    EffectHandle recipeRefreshEffect;
    EffectHandle hitWeakEffect;
    // One is the neutral factor: a record left at the default marks the holder without making the
    // hits on it stronger. A factor of 1.5 stands for half as much again.
    float attackBoostMultiplier = 1.0f;
};

}  // namespace Harrowdel
