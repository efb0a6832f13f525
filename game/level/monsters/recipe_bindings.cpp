#include "game/level/monsters/monster_bindings.h"
#include "game/level/monsters/recipe_kinds.h"

namespace Harrowdel {

void BindRecipes(plat::InjectionBinder& binder) {
    // Plain bindings: every holder, and every firing of a charge indicator, gets an executor of its own.
    binder.Bind(typeid(CriticalHitRecipe)).To<CriticalHitRecipeExecutorRaw>();
    binder.Bind(typeid(DisableSkillCriticalHitRecipe)).To<DisableSkillCriticalHitRecipeExecutor>();
    binder.Bind(typeid(DestroyRecipe)).To<DestroyRecipeExecutor>();
    binder.Bind(typeid(ArmorRecipe)).To<ArmorRecipeExecutor>();
    binder.Bind(typeid(SilenceRecipe)).To<SilenceRecipeExecutor>();
    binder.Bind(typeid(VulnerabilityRecipe)).To<VulnerabilityRecipeExecutor>();
    binder.Bind(typeid(DisableSkillRecipe)).To<DisableSkillRecipeExecutor>();
    binder.Bind(typeid(StunRecipe)).To<StunRecipeExecutor>();
    binder.Bind(typeid(TitanCritRecipe)).To<TitanCritRecipeExecutor>();
    binder.Bind(typeid(SkillChargeRecipe)).To<SkillChargeRecipeExecutor>();
}

}  // namespace Harrowdel
