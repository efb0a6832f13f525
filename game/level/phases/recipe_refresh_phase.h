// Recipes that fired become fillable again.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/grid_controller.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class RecipeRefreshPhase : public Phase, public virtual IRecipeRefreshPhase {
  public:
};

// Recipes that fired and may fire again (or are forced to) become fillable again.
class RecipeRefreshPhaseExecutor : public PhaseExecutor<IRecipeRefreshPhase> {
  public:
    plat::Inject<IGridController> gridController;

    static bool RecipeFilter(const plat::Ref<ITileOccupantView>& occupant);
    bool Intercept() override { return gridController->Exists<ITileOccupantView>(&RecipeFilter); }

  protected:
    plat::Routine DoStart(plat::Ref<IRecipeRefreshPhase> phase) override;
};

}  // namespace Harrowdel
