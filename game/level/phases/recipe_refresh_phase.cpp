/*
 * One predicate decides both whether the phase runs and which occupants it resets, so the reset
 * loop can use the active recipe without a null check.
 */
#include "game/level/phases/recipe_refresh_phase.h"

#include "game/level/core/occupant_view.h"
#include "game/level/core/recipe.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(RecipeRefreshPhase, Phase);

bool RecipeRefreshPhaseExecutor::RecipeFilter(const plat::Ref<ITileOccupantView>& occupant) {
    if (!occupant) return false;
    plat::Ref<IRecipeExecutor> recipe = occupant->ActiveRecipe();
    if (!recipe) return false;
    // A forced refresh skips the conditions below, so even an uncompleted or single-use recipe
    // passes.
    if (recipe->ForceRefresh()) return true;
    plat::Ref<IRecipe> data = recipe->RecipeBase();
    return recipe->Completed() && data && data->MultiUse() && recipe->CanActivate();
}

plat::Routine RecipeRefreshPhaseExecutor::DoStart(plat::Ref<IRecipeRefreshPhase>) {
    gridController->ForEach<ITileOccupantView>(
        [](const plat::Ref<ITileOccupantView>& occupant) {
            plat::Ref<IRecipeExecutor> recipe = occupant->ActiveRecipe();
            // Makes the force one-shot: left set, it would let this recipe through the filter
            // again next time.
            recipe->SetForceRefresh(false);
            recipe->Refresh();
            recipe->SetCompleted(false);
        },
        &RecipeFilter);
    co_return;
}

}  // namespace Harrowdel
