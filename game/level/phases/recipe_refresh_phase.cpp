#include "game/level/phases/recipe_refresh_phase.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(RecipeRefreshPhase, Phase);

}  // namespace Harrowdel
