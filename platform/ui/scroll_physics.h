// The motion of a scroll view along one axis, apart from any scene object: dragging with rubber-banding past the
// ends, the spring back, and the glide after a fling.
//
// `position` is how far the content is scrolled, 0 at the start and Range() at the end; it may go outside that while
// stretched.
#pragma once

namespace plat {

enum class ScrollMovement {
    Unrestricted,  // the content goes anywhere
    Elastic,       // it may be pulled past an end and springs back
    Clamped,       // it stops at the ends
};

struct ScrollSettings {
    ScrollMovement movement = ScrollMovement::Elastic;
    float elasticity = 0.1f;  // seconds the spring back takes, roughly
    bool inertia = true;
    // The fraction of velocity kept after one second of gliding.
    float decelerationRate = 0.135f;
};

// Moves `current` towards `target` like a critically damped spring that takes about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

// How far the content shows when pulled `overstretch` past an end of a view `viewSize` long: less and less.
float RubberBand(float overstretch, float viewSize);

class ScrollAxis {
  public:
    // The scrollable distance: content longer than the view, else 0.
    void SetExtent(float contentSize, float viewSize);
    float Range() const { return range_; }
    float ViewSize() const { return viewSize_; }

    float Position() const { return position_; }
    void SetPosition(float position);
    float Velocity() const { return velocity_; }
    void SetVelocity(float velocity) { velocity_ = velocity; }
    // 0 at the start, 1 at the end; outside 0..1 while stretched. 0 when there is nothing to scroll.
    float Normalized() const { return range_ > 0.0f ? position_ / range_ : 0.0f; }
    void SetNormalized(float value) { SetPosition(value * range_); }
    // How far the position lies outside 0..Range(): negative before the start, positive past the end.
    float Overshoot() const;

    void BeginDrag();
    // The drag moved the pointer so that, unstretched, the content would sit at `rawPosition`.
    void Drag(float rawPosition, float deltaTime, const ScrollSettings& settings);
    void EndDrag() { dragging_ = false; }
    bool Dragging() const { return dragging_; }

    // Advances one frame when not dragging: the spring back and the glide.
    void Step(float deltaTime, const ScrollSettings& settings);
    void Stop() { velocity_ = 0.0f; }

  private:
    float range_ = 0.0f;
    float viewSize_ = 0.0f;
    float position_ = 0.0f;
    float velocity_ = 0.0f;
    bool dragging_ = false;
};

}  // namespace plat
