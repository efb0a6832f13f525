#include "platform/tween/tween_driver.h"

namespace plat {

TweenEngine& Tweens() {
    static TweenEngine engine(650);
    return engine;
}

Ref<TweenDriver> TweenDriver::Install(Engine& engine) {
    Ref<TweenDriver> driver = NewIn<TweenDriver>(Scope::Root());
    driver->engine_ = &engine;
    Tweens().CancelAll(false);
    engine.AddFrameStep(FramePhase::AfterUpdate, driver.Get(), &TweenDriver::OnFrame);
    engine.Scenes().beforeSingleLoad.AddListener(driver.Get(), &TweenDriver::OnSingleLoad);
    return driver;
}

void TweenDriver::OnFrame() {
    const Time& time = engine_->Time();
    Tweens().Step(time.DeltaTime(), time.UnscaledDeltaTime());
}

// Tweens of the old scene would write to objects about to be freed.
void TweenDriver::OnSingleLoad() {
    Tweens().CancelAll(false);
}

}  // namespace plat
