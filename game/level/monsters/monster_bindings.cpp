/*
 * Fills the level's binder so that occupants' skills, recipes and loot can be turned into
 * executors on request. The three providers are bound as ready-made values that hold the binder,
 * while the looter and the recipe creator are built by a lambda and then kept as singletons.
 */
#include "game/level/monsters/monster_bindings.h"

#include "game/level/core/monster_skill.h"
#include "game/level/monsters/loot.h"
#include "game/level/monsters/recipe_executor.h"

namespace Harrowdel {

void BindLevelMonsters(kestrel::context::GameContext& context) {
    plat::InjectionBinder& binder = context.Injection();
    // The lambdas below capture this reference and run after this function has returned, so they
    // cannot lean on its locals by reference.
    plat::Ref<plat::InjectionBinder> self(&binder);
    // Every request makes a fresh executor: no executor here is kept between uses.
    binder.Bind<MonsterSkillExecutorProvider>().ToValue(plat::Ref<MonsterSkillExecutorProvider>(
        plat::New<ExecutorProvider<IMonsterSkillExecutor, IMonsterSkill>>(self)));
    binder.Bind<RecipeExecutorProvider>().ToValue(
        plat::Ref<RecipeExecutorProvider>(plat::New<ExecutorProvider<IRecipeExecutor, IRecipe>>(self)));
    binder.Bind<LootCollectorProvider>().ToValue(
        plat::Ref<LootCollectorProvider>(plat::New<ExecutorProvider<ILootCollector, ILoot>>(self)));
    BindMonsterSkills(binder);
    BindRecipes(binder);
    binder.Bind(typeid(ResourceLoot)).To<ResourceLootCollector>();

    binder.Bind<ILooter>()
        .ToProvider([self] {
            // The reward settings are handed over as a promise, so the looter can be built before
            // they have arrived.
            return plat::New<Looter>(self->GetInstance<LootCollectorProvider>(),
                                     self->GetInstance<plat::Promise<plat::Ref<IRewardSettings>>>());
        })
        .ToSingleton();
    binder.Bind<IRecipeCreator>()
        .ToProvider([self] {
            return plat::New<RecipeCreator>(self->GetInstance<IFaceSettings>(),
                                            self->GetInstance<RecipeExecutorProvider>(),
                                            self->GetInstance<kestrel::io::IResourceManager>());
        })
        .ToSingleton();
}

}  // namespace Harrowdel
