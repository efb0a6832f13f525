// The level's bindings of occupant behaviour: the executor providers of monster skills, recipes and loot collectors,
// the looter and the recipe creator, and the resource loot's collector.
#pragma once

#include "framework/core/game_context.h"
#include "platform/inject/injection_binder.h"

namespace Harrowdel {

// Call once in the level context; IFaceSettings, IRandomizer, the reward settings' promise, IResourceManager, the
// game recorder and the inventory are asked for when the first occupant is made.
void BindLevelMonsters(kestrel::context::GameContext& context);

// The monster skill kinds and the recipe kinds bind their classes to their executors in their own files.
void BindMonsterSkills(plat::InjectionBinder& binder);
void BindRecipes(plat::InjectionBinder& binder);

}  // namespace Harrowdel
