/*
 * Ties the ranged skills to the executors that play them, through one call on the injection
 * binder.
 */
#include "game/level/skills/evil_eye.h"
#include "game/level/skills/fire_shield.h"
#include "game/level/skills/fling_web.h"
#include "game/level/skills/prismatic_ray.h"
#include "game/level/skills/rain_of_arrows.h"
#include "game/level/skills/skill_bindings.h"
#include "game/level/skills/spark.h"

namespace Harrowdel {

// The key is the exact class: typeid of a subclass is a different key, so a derived skill needs a
// line of its own.
void BindRangedSkills(plat::InjectionBinder& binder) {
    // Each skill class to its executor, a fresh one for every use.
    binder.Bind(typeid(RainOfArrows)).To<RainOfArrowsExecutor>();
    binder.Bind(typeid(FireShield)).To<FireShieldExecutor>();
    binder.Bind(typeid(EvilEye)).To<EvilEyeExecutor>();
    binder.Bind(typeid(Spark)).To<SparkExecutor>();
    binder.Bind(typeid(PrismaticRay)).To<PrismaticRayExecutor>();
    binder.Bind(typeid(FlingWeb)).To<FlingWebExecutor>();
}

}  // namespace Harrowdel
