#include "game/level/skills/skill_bindings.h"

namespace Harrowdel {

void BindTrickSkills(plat::InjectionBinder& binder) {
    // TODO(step8): hypnotize, panda roll, polymorph, swallow and wind, each skill class bound to its executor.
    (void)binder;
}

}  // namespace Harrowdel
