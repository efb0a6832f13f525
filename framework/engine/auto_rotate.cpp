/*
 * Turns the object on each update by its rate in degrees per second times the seconds gone by.
 */
#include "framework/engine/auto_rotate.h"

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"

namespace Harrowdel {

void AutoRotate::Start() {
    // Sets the starting point, so the first real-time step doesn't cover the whole time since
    // startup.
    lastRealTime = plat::Engine::Current().Time().RealtimeSinceStartup();
}

void AutoRotate::Update() {
    const plat::Time& time = plat::Engine::Current().Time();
    float dt = time.DeltaTime();
    // At 90 degrees per second, 0.5 s since the last update turns 45 degrees.
    if (ignoreTimescale) {
        float now = time.RealtimeSinceStartup();
        dt = now - lastRealTime;
        lastRealTime = now;
    }
    Transform().Rotate(rotateDegreesPerSecond.degrees * dt, rotateDegreesPerSecond.worldSpace);
}

PLAT_RECORD(AutoRotate::Rate, degrees, worldSpace);
PLAT_REGISTER(AutoRotate, plat::Component, rotateDegreesPerSecond, ignoreTimescale);

}  // namespace Harrowdel
