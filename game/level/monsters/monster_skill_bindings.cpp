#include "game/level/monsters/monster_bindings.h"

namespace Harrowdel {

void BindMonsterSkills(plat::InjectionBinder& binder) {
    // TODO(step8): the monster skill kinds, each bound to its executor.
    (void)binder;
}

}  // namespace Harrowdel
