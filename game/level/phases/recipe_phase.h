// Rolled faces fill the ingredients of the occupants' recipes, and full recipes fire.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class RecipePhase : public Phase, public virtual IRecipePhase {
  public:
    EffectHandle recipePhaseSound;
    EffectHandle recipePhaseMatchSound;
    EffectHandle recipeFullEffect;
    float unmatchDelay = 0.0f;
    float fullRecipeDelay = 0.0f;
    float recipeExecutionDelay = 0.0f;
    float notMatchedDimDelay = 0.0f;

    float UnmatchDelay() const override { return unmatchDelay; }
    float FullRecipeDelay() const override { return fullRecipeDelay; }
    plat::Ref<IEffect> RecipeFullEffect() const override { return RefOf(recipeFullEffect); }
    plat::Ref<IEffect> RecipePhaseSound() const override { return RefOf(recipePhaseSound); }
    plat::Ref<IEffect> RecipePhaseMatchSound() const override { return RefOf(recipePhaseMatchSound); }
    float RecipeExecutionDelay() const override { return recipeExecutionDelay; }
    float NotMatchedDimDelay() const override { return notMatchedDimDelay; }
};

}  // namespace Harrowdel
