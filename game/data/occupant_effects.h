// The visual effects played at an occupant's moments (damage, death, spawn, attacks...). A view may name a second
// effects asset whose entries win over its settings' ones; the two are merged on read.
#pragma once

#include <memory>

#include "framework/io/resource_handle.h"
#include "game/effects/effect.h"

namespace Harrowdel {

// The read face that single assets and merged pairs have in common, so a reader need not know
// which one it holds. An empty Ref means that there is no effect for that moment.
class IOccupantEffects {
  public:
    virtual ~IOccupantEffects() = default;
    virtual plat::Ref<IEffect> ReplaceEffect() const = 0;
    virtual plat::Ref<IEffect> DeathEffect() const = 0;
    virtual plat::Ref<IEffect> DamageEffect() const = 0;
    virtual plat::Ref<IEffect> DeathSupportEffect() const = 0;
    virtual plat::Ref<IEffect> FrameDeathEffect() const = 0;
    virtual plat::Ref<IEffect> StopEffect() const = 0;
    virtual plat::Ref<IEffect> FrameStopEffect() const = 0;
    virtual plat::Ref<IEffect> SpawnEffect() const = 0;
    virtual plat::Ref<IEffect> RecipeRefreshEffect() const = 0;
    virtual plat::Ref<IEffect> RecipeActivationEffect() const = 0;
    virtual plat::Ref<IEffect> SkillActivationEffect() const = 0;
    // A merged record: this one as base, other's effects winning where it has them.
    virtual std::shared_ptr<IOccupantEffects> Combine(std::shared_ptr<IOccupantEffects> other) = 0;
};

// The base is virtual so that ItemEffects and MergedItemEffects, which reach IOccupantEffects by
// two routes, hold it once and the inherited getters implement both interfaces. The price is that
// going from IOccupantEffects down to this type takes a dynamic_cast.
class IItemEffects : public virtual IOccupantEffects {
  public:
    virtual plat::Ref<IEffect> CollectEffect() const = 0;
};

// A merged pair: each effect is the override's when it has one, else the base's.
template <class I>
class MergedOccupantEffects : public virtual IOccupantEffects {
  public:
    // Either pointer may be null, which Pick() treats as a source without effects. The parameters
    // hide the members of the same name, so std::move here empties the parameters.
    MergedOccupantEffects(std::shared_ptr<I> baseEffects, std::shared_ptr<I> overrideEffects)
        : baseEffects(std::move(baseEffects)), overrideEffects(std::move(overrideEffects)) {}

    // A call through a pointer to a virtual member still dispatches virtually, so a source that is
    // itself a merged pair runs its own Pick(). This is how chains of merges resolve.
    plat::Ref<IEffect> ReplaceEffect() const override { return Pick(&IOccupantEffects::ReplaceEffect); }
    plat::Ref<IEffect> DeathEffect() const override { return Pick(&IOccupantEffects::DeathEffect); }
    plat::Ref<IEffect> DamageEffect() const override { return Pick(&IOccupantEffects::DamageEffect); }
    plat::Ref<IEffect> DeathSupportEffect() const override { return Pick(&IOccupantEffects::DeathSupportEffect); }
    plat::Ref<IEffect> FrameDeathEffect() const override { return Pick(&IOccupantEffects::FrameDeathEffect); }
    plat::Ref<IEffect> StopEffect() const override { return Pick(&IOccupantEffects::StopEffect); }
    plat::Ref<IEffect> FrameStopEffect() const override { return Pick(&IOccupantEffects::FrameStopEffect); }
    plat::Ref<IEffect> SpawnEffect() const override { return Pick(&IOccupantEffects::SpawnEffect); }
    plat::Ref<IEffect> RecipeRefreshEffect() const override { return Pick(&IOccupantEffects::RecipeRefreshEffect); }
    plat::Ref<IEffect> RecipeActivationEffect() const override {
        return Pick(&IOccupantEffects::RecipeActivationEffect);
    }
    plat::Ref<IEffect> SkillActivationEffect() const override { return Pick(&IOccupantEffects::SkillActivationEffect); }
    std::shared_ptr<IOccupantEffects> Combine(std::shared_ptr<IOccupantEffects> other) override;

    // Shared ownership keeps both sources alive as long as the pair. Nothing is copied out of
    // them: each getter asks them again, so an effect changed on a source asset shows at the next
    // read.
    std::shared_ptr<I> baseEffects;
    std::shared_ptr<I> overrideEffects;

  protected:
    // M is deduced instead of being written as a member pointer of I, because C++ does not convert
    // a pointer to a member of a virtual base into one of the derived class. With I = IItemEffects
    // the getters of IOccupantEffects would not fit such a parameter.
    template <class M>
    plat::Ref<IEffect> Pick(M getter) const {
        // The choice is made for each effect, not for the whole record: an override that has only
        // a damage effect leaves the base's death effect in use.
        if (overrideEffects)
            if (auto effect = ((*overrideEffects).*getter)()) return effect;
        // Reached when the override is null or lacks this effect. Without a base as well, the
        // answer is an empty Ref.
        return baseEffects ? ((*baseEffects).*getter)() : plat::Ref<IEffect>();
    }
};

// An occupant's effects asset.
class OccupantEffects : public plat::Object, public virtual IOccupantEffects {
  public:
    plat::Ref<IEffect> ReplaceEffect() const override { return AsEffect(replaceEffect); }
    plat::Ref<IEffect> DeathEffect() const override { return AsEffect(deathEffect); }
    plat::Ref<IEffect> DamageEffect() const override { return AsEffect(damageEffect); }
    plat::Ref<IEffect> DeathSupportEffect() const override { return AsEffect(deathSupportEffect); }
    plat::Ref<IEffect> FrameDeathEffect() const override { return AsEffect(frameDeathEffect); }
    plat::Ref<IEffect> StopEffect() const override { return AsEffect(stopEffect); }
    plat::Ref<IEffect> FrameStopEffect() const override { return AsEffect(frameStopEffect); }
    plat::Ref<IEffect> SpawnEffect() const override { return AsEffect(spawnEffect); }
    plat::Ref<IEffect> RecipeRefreshEffect() const override { return AsEffect(recipeRefreshEffect); }
    plat::Ref<IEffect> RecipeActivationEffect() const override { return AsEffect(recipeActivationEffect); }
    plat::Ref<IEffect> SkillActivationEffect() const override { return AsEffect(skillActivationEffect); }
    std::shared_ptr<IOccupantEffects> Combine(std::shared_ptr<IOccupantEffects> other) override;

    // Each setter keeps the effect only when it is an effect asset.
    void SetReplaceEffect(const plat::Ref<IEffect>& e) { replaceEffect = AsAsset(e); }
    void SetDeathEffect(const plat::Ref<IEffect>& e) { deathEffect = AsAsset(e); }
    void SetDamageEffect(const plat::Ref<IEffect>& e) { damageEffect = AsAsset(e); }
    void SetDeathSupportEffect(const plat::Ref<IEffect>& e) { deathSupportEffect = AsAsset(e); }
    void SetFrameDeathEffect(const plat::Ref<IEffect>& e) { frameDeathEffect = AsAsset(e); }
    void SetStopEffect(const plat::Ref<IEffect>& e) { stopEffect = AsAsset(e); }
    void SetFrameStopEffect(const plat::Ref<IEffect>& e) { frameStopEffect = AsAsset(e); }
    void SetSpawnEffect(const plat::Ref<IEffect>& e) { spawnEffect = AsAsset(e); }
    void SetRecipeRefreshEffect(const plat::Ref<IEffect>& e) { recipeRefreshEffect = AsAsset(e); }
    void SetRecipeActivationEffect(const plat::Ref<IEffect>& e) { recipeActivationEffect = AsAsset(e); }
    void SetSkillActivationEffect(const plat::Ref<IEffect>& e) { skillActivationEffect = AsAsset(e); }

    // This asset as a shared interface; the asset stays owned by its database.
    std::shared_ptr<IOccupantEffects> Shared();

    // The fields hold the concrete Effect type while the getters hand out IEffect. PLAT_REGISTER
    // in the .cpp lists them by name, so a rename or a new reflected field has to be made in both
    // places.
    plat::Ref<Effect> replaceEffect;
    plat::Ref<Effect> deathEffect;
    plat::Ref<Effect> deathSupportEffect;
    plat::Ref<Effect> frameDeathEffect;
    plat::Ref<Effect> damageEffect;
    plat::Ref<Effect> stopEffect;
    plat::Ref<Effect> frameStopEffect;
    plat::Ref<Effect> spawnEffect;
    plat::Ref<Effect> recipeActivationEffect;
    plat::Ref<Effect> recipeRefreshEffect;
    plat::Ref<Effect> skillActivationEffect;

  protected:
    static plat::Ref<IEffect> AsEffect(const plat::Ref<Effect>& effect) {
        return effect ? plat::Ref<IEffect>(effect) : plat::Ref<IEffect>();
    }
    // An empty Ref is answered before the cast, so passing one to a setter clears the field.
    static plat::Ref<Effect> AsAsset(const plat::Ref<IEffect>& effect) {
        return effect ? plat::Cast<Effect>(effect) : plat::Ref<Effect>();
    }
};

// Takes the common getters from OccupantEffects and adds the collect effect. It overrides
// Combine() because the inherited one builds a pair that knows only IOccupantEffects and could not
// answer CollectEffect().
class ItemEffects : public OccupantEffects, public virtual IItemEffects {
  public:
    // Both sources are typed IItemEffects so that Pick() can call CollectEffect on them. The pair
    // also implements IItemEffects itself, so a reader can cast the merged record and ask for the
    // collect effect.
    class MergedItemEffects : public MergedOccupantEffects<IItemEffects>, public virtual IItemEffects {
      public:
        using MergedOccupantEffects::MergedOccupantEffects;
        plat::Ref<IEffect> CollectEffect() const override { return Pick(&IItemEffects::CollectEffect); }
    };

    plat::Ref<IEffect> CollectEffect() const override { return AsEffect(collectEffect); }
    std::shared_ptr<IOccupantEffects> Combine(std::shared_ptr<IOccupantEffects> other) override;

    plat::Ref<Effect> collectEffect;
};

// The attack getters are not virtual and belong to no interface, so a caller needs the
// MonsterEffects itself to reach them.
class MonsterEffects : public OccupantEffects {
  public:
    plat::Ref<IEffect> AttackEffect() const { return AsEffect(attackEffect); }
    plat::Ref<IEffect> AttackSupportEffect() const { return AsEffect(attackSupportEffect); }
    // The friendly-attack effect, or the attack effect when there is none.
    plat::Ref<IEffect> AttackFriendly() const { return AsEffect(attackFriendly ? attackFriendly : attackEffect); }

    plat::Ref<Effect> attackEffect;
    plat::Ref<Effect> attackSupportEffect;
    // Optional: while it is empty, AttackFriendly() gives attackEffect, and an empty Ref if that
    // is missing too.
    plat::Ref<Effect> attackFriendly;
};

using OccupantEffectsHandle = kestrel::io::ResourceHandle<OccupantEffects>;

// Nests instead of flattening: the new pair has this pair as base and other as override, and
// neither is changed. Merging A with B and the result with C looks an effect up in C, then B, then
// A.
template <class I>
std::shared_ptr<IOccupantEffects> MergedOccupantEffects<I>::Combine(std::shared_ptr<IOccupantEffects> other) {
    // The class has no shared_ptr to itself to pass on, so a new pair over the same two sources
    // stands in for it. Only the pointers are copied.
    auto self = std::make_shared<MergedOccupantEffects<I>>(baseEffects, overrideEffects);
    return std::make_shared<MergedOccupantEffects<IOccupantEffects>>(std::move(self), std::move(other));
}

}  // namespace Harrowdel
