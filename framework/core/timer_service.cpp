/*
 * Update reads both frame deltas from the current engine, so timers in either mode advance in one
 * tick.
 */
#include "framework/core/timer_service.h"

#include "platform/core/reflect.h"
#include "platform/scene/engine.h"

namespace kestrel::timer {

PLAT_REGISTER(TimerService, plat::Component);

void TimerService::Update() {
    const plat::Time& time = plat::Engine::Current().Time();
    runner_.Tick(time.DeltaTime(), time.UnscaledDeltaTime());
}

}  // namespace kestrel::timer
