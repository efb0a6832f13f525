// The kinds of tween: moves, rotations, scales, values, paths, UI rectangles, alpha and colour.
//
// Each starter returns the Tween handle; its owner is the target's object, so Cancel(object) stops it and
// destroying the object ends it. The start value is read when the delay is over, not when the tween is made.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/path.h"
#include "platform/tween/tween_engine.h"

namespace plat {

// What the UI toolkit's canvas groups and graphics implement so that alpha and colour tweens reach them.
class ITweenAlpha {
  public:
    virtual ~ITweenAlpha() = default;
    virtual float TweenAlpha() const = 0;
    virtual void SetTweenAlpha(float alpha) = 0;
};

class ITweenColor {
  public:
    virtual ~ITweenColor() = default;
    virtual glm::vec4 TweenColor() const = 0;
    virtual void SetTweenColor(glm::vec4 color) = 0;
};

namespace tween {

// World position.
Tween Move(TweenEngine& engine, Transform& target, glm::vec3 to, float time);
Tween MoveX(TweenEngine& engine, Transform& target, float to, float time);
Tween MoveY(TweenEngine& engine, Transform& target, float to, float time);
Tween MoveZ(TweenEngine& engine, Transform& target, float to, float time);
// Local position.
Tween MoveLocal(TweenEngine& engine, Transform& target, glm::vec3 to, float time);
Tween MoveLocalX(TweenEngine& engine, Transform& target, float to, float time);
Tween MoveLocalY(TweenEngine& engine, Transform& target, float to, float time);
Tween MoveLocalZ(TweenEngine& engine, Transform& target, float to, float time);
// World position towards another transform, which may move meanwhile.
Tween MoveToward(TweenEngine& engine, Transform& target, Transform& destination, float time);
// Along a path or spline, in world or local space.
Tween MoveAlong(TweenEngine& engine, Transform& target, BezierPath path, float time, bool local = false);
Tween MoveAlong(TweenEngine& engine, Transform& target, Spline spline, float time, bool local = false);

// Local Euler angles, each component from its start value to its end value.
Tween Rotate(TweenEngine& engine, Transform& target, glm::vec3 eulerTo, float time);
Tween RotateX(TweenEngine& engine, Transform& target, float to, float time);
Tween RotateY(TweenEngine& engine, Transform& target, float to, float time);
Tween RotateZ(TweenEngine& engine, Transform& target, float to, float time);
// Turns by degrees about an axis (the object's own, or the world's), step by step, so that it adds to any other
// rotation running on the same object.
Tween RotateAround(TweenEngine& engine, Transform& target, glm::vec3 axis, float degrees, float time,
                   bool worldAxis = false);

// Local scale.
Tween Scale(TweenEngine& engine, Transform& target, glm::vec3 to, float time);
Tween ScaleX(TweenEngine& engine, Transform& target, float to, float time);
Tween ScaleY(TweenEngine& engine, Transform& target, float to, float time);
Tween ScaleZ(TweenEngine& engine, Transform& target, float to, float time);

// A UI rectangle's anchored position and size.
Tween MoveRect(TweenEngine& engine, RectTransform& target, glm::vec2 to, float time);
Tween SizeRect(TweenEngine& engine, RectTransform& target, glm::vec2 to, float time);

// The alpha or colour of an object's first ITweenAlpha or ITweenColor component (a canvas group, a graphic).
Tween Alpha(TweenEngine& engine, GameObject& target, float to, float time);
Tween Color(TweenEngine& engine, GameObject& target, glm::vec4 to, float time);

// A value from one end to the other, passed to fn on every update; the last update passes exactly `to`.
// T is float, glm::vec2, glm::vec3 or glm::vec4 (a colour). The tween belongs to owner.
template <class T, class O, class F>
Tween Value(TweenEngine& engine, O* owner, T from, T to, float time, F&& fn) {
    Callback<T> callback(owner, std::forward<F>(fn));
    TweenAction action;
    action.apply = [from, to, callback](float e) { callback.Invoke(e == 1.0f ? to : from + (to - from) * e); };
    return engine.Start(AsObject(owner), time, std::move(action));
}

}  // namespace tween
}  // namespace plat
