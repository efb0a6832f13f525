// Recipes that fired become fillable again.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class RecipeRefreshPhase : public Phase, public virtual IRecipeRefreshPhase {
  public:
};

}  // namespace Harrowdel
