#include "game/level/skills/skill_bindings.h"

namespace Harrowdel {

void BindAreaSkills(plat::InjectionBinder& binder) {
    // TODO(step8): the area attacks, each skill class bound to its executor.
    (void)binder;
}

}  // namespace Harrowdel
