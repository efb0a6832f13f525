/*
 * Ties four skill classes to the executors that carry them out, keyed by the skill's type, so that
 * the injection binder can supply the matching executor.
 */
#include "game/level/skills/hypnotize.h"
#include "game/level/skills/polymorph.h"
#include "game/level/skills/skill_bindings.h"
#include "game/level/skills/swallow.h"
#include "game/level/skills/wind.h"

namespace Harrowdel {

void BindTrickSkills(plat::InjectionBinder& binder) {
    binder.Bind(typeid(Hypnotize)).To<HypnotizeExecutor>();
    binder.Bind(typeid(Polymorph)).To<PolymorphExecutor>();
    binder.Bind(typeid(Swallow)).To<SwallowExecutor>();
    binder.Bind(typeid(Wind)).To<WindExecutor>();
    // TODO(step8): panda roll.
}

}  // namespace Harrowdel
