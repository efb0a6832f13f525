#include "game/level/monsters/monster_bindings.h"

namespace Harrowdel {

void BindRecipes(plat::InjectionBinder& binder) {
    // TODO(step8): the recipe kinds, each bound to its executor.
    (void)binder;
}

}  // namespace Harrowdel
