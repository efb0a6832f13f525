/*
 * Advances game time from a replaceable clock: BeginFrame measures each frame, and NextFixedStep
 * then lets fixed time catch up with scaled time.
 */
#include "platform/scene/time.h"

#include <algorithm>
#include <chrono>

namespace plat {

void Time::SetClock(std::function<double()> clock) {
    if (!clock) {
        clock = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    }
    clock_ = std::move(clock);
    startReal_ = clock_();
    lastReal_ = startReal_;
}

double Time::RealTime() const {
    return clock_ ? clock_() - startReal_ : 0.0;
}

void Time::BeginFrame() {
    double now = clock_ ? clock_() : lastReal_;
    double elapsed = std::max(0.0, now - lastReal_);
    lastReal_ = now;
    ++frameCount_;
    // A long stall is cut to the maximum, so unscaledTime_ can fall behind RealTime.
    unscaledDeltaTime_ = static_cast<float>(std::min(elapsed, static_cast<double>(maximumDeltaTime_)));
    deltaTime_ = Held() ? 0.0f : unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    scaledTime_ += deltaTime_;
}

bool Time::NextFixedStep() {
    if (fixedDeltaTime_ <= 0.0f) return false;
    // A small tolerance keeps a 0.02 s step from slipping a frame on rounding.
    if (fixedTime_ + fixedDeltaTime_ > scaledTime_ + 1e-7) return false;
    fixedTime_ += fixedDeltaTime_;
    return true;
}

}  // namespace plat
