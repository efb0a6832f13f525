#include "game/level/skills/skill_bindings.h"

namespace Harrowdel {

void BindRangedSkills(plat::InjectionBinder& binder) {
    // TODO(step8): the ray, arrows, fire shield, spark, evil eye and web, each skill class bound to its executor.
    (void)binder;
}

}  // namespace Harrowdel
