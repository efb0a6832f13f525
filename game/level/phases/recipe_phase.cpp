#include "game/level/phases/recipe_phase.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(RecipePhase, Phase, recipePhaseSound, recipePhaseMatchSound, recipeFullEffect, unmatchDelay,
              fullRecipeDelay, recipeExecutionDelay, notMatchedDimDelay);

}  // namespace Harrowdel
