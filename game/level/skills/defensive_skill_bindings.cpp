#include "game/level/skills/skill_bindings.h"

namespace Harrowdel {

void BindDefensiveSkills(plat::InjectionBinder& binder) {
    // TODO(step8): shields, heals, rebirth, charge, screech, growl and heckle, each skill class bound to its executor.
    (void)binder;
}

}  // namespace Harrowdel
