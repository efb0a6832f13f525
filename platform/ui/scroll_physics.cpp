/*
 * Keeps one axis of scrolling as a position, a velocity and a range. The owner sets the extent and
 * position first, then calls Drag while the pointer holds the content, or Step once a frame
 * otherwise. Drag leaves a smoothed velocity behind, which Step spends on the glide or feeds into
 * the spring.
 */
#include "platform/ui/scroll_physics.h"

#include <algorithm>
#include <cmath>

namespace plat {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps the division below finite when the smooth time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A Padé approximation of exp(-x), exact enough for frame steps and never overshooting.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    // With current 100, target 0, no velocity, smoothTime 0.1 and a 0.016 s step, omega is 20,
    // temp 32 and decay about 0.726: the result is about 95.9 and the velocity about -465.
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never pass the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = deltaTime > 0.0f ? (result - target) / deltaTime : 0.0f;
    }
    return result;
}

float RubberBand(float overstretch, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // Approaches viewSize but never reaches it: in a view of 500, a pull of 100 shows about 49.5.
    float shown = (1.0f - 1.0f / (std::fabs(overstretch) * 0.55f / viewSize + 1.0f)) * viewSize;
    return overstretch < 0.0f ? -shown : shown;
}

void ScrollAxis::SetExtent(float contentSize, float viewSize) {
    viewSize_ = viewSize;
    range_ = std::max(0.0f, contentSize - viewSize);
}

void ScrollAxis::SetPosition(float position) {
    // Not clamped, since a stretched position is valid; the velocity is left alone.
    position_ = position;
}

float ScrollAxis::Overshoot() const {
    if (position_ < 0.0f) return position_;
    if (position_ > range_) return position_ - range_;
    return 0.0f;
}

void ScrollAxis::BeginDrag() {
    dragging_ = true;
    velocity_ = 0.0f;
}

void ScrollAxis::Drag(float rawPosition, float deltaTime, const ScrollSettings& settings) {
    float previous = position_;
    float next = rawPosition;
    if (settings.movement == ScrollMovement::Elastic) {
        if (next < 0.0f)
            next = RubberBand(next, viewSize_);
        else if (next > range_)
            next = range_ + RubberBand(next - range_, viewSize_);
    } else if (settings.movement == ScrollMovement::Clamped) {
        next = std::clamp(next, 0.0f, range_);
    }
    position_ = next;
    // The velocity follows the drag smoothly, so one jerky frame does not fling the list.
    if (deltaTime > 0.0f) {
        float measured = (position_ - previous) / deltaTime;
        // At 1/60 s a sixth of the difference is taken, so a jump from 0 to 600 gives 100; from
        // 0.1 s up the measured value is taken whole.
        velocity_ += (measured - velocity_) * std::min(1.0f, deltaTime * 10.0f);
    }
}

void ScrollAxis::Step(float deltaTime, const ScrollSettings& settings) {
    if (dragging_ || deltaTime <= 0.0f) return;
    float over = Overshoot();
    // The spring comes before the inertia test, so stretched content returns even with inertia
    // off. It starts with the velocity of the glide, which may carry it further out first.
    if (settings.movement == ScrollMovement::Elastic && over != 0.0f) {
        float target = position_ - over;
        position_ = SmoothDamp(position_, target, velocity_, settings.elasticity, deltaTime);
        if (std::fabs(position_ - target) < 0.01f) {
            position_ = target;
            velocity_ = 0.0f;
        }
        return;
    }
    if (!settings.inertia) {
        velocity_ = 0.0f;
        return;
    }
    if (velocity_ == 0.0f) return;
    // Raising the rate to the elapsed time makes the decay independent of frame rate: 0.135 keeps
    // about 0.967 over 1/60 s.
    velocity_ *= std::pow(settings.decelerationRate, deltaTime);
    if (std::fabs(velocity_) < 1.0f) velocity_ = 0.0f;
    position_ += velocity_ * deltaTime;
    if (settings.movement == ScrollMovement::Clamped) {
        float clamped = std::clamp(position_, 0.0f, range_);
        if (clamped != position_) velocity_ = 0.0f;
        position_ = clamped;
    }
}

}  // namespace plat
