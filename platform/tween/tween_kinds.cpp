/*
 * Builds tweens that move, turn, scale, resize or recolour scene objects by handing the engine a
 * pair of functions, begin and apply. Most kinds read their start value in begin, once the delay
 * is over, and write a mix of start and end on each apply; path moves and axis turns work without
 * a start value. The functions hold refs and test them before use, so an update after the target
 * is gone writes nothing. Each tween is owned by a game object, and the returned handle takes
 * easing, loops and callbacks.
 */
#include "platform/tween/tween_kinds.h"

#include <memory>

namespace plat::tween {

namespace {

// At exactly 1 the end value is returned as given, since the sum can round: in floats, from
// 100000000 to 1 the formula yields 0. Above 1 it goes past the end, as overshooting curves need:
// 0 to 10 at 1.1 gives 11.
template <class T>
T Mix(T from, T to, float e) {
    return e == 1.0f ? to : from + (to - from) * e;
}

// A tween on a transform: read the start at begin, write a mix on each update.
template <class V, class Get, class Set>
Tween Between(TweenEngine& engine, Transform& target, V to, float time, Get get, Set set) {
    Ref<Transform> ref(&target);
    // Begin and apply are separate function objects with their own captures, so the start value
    // lives on the heap where both reach the same one.
    auto from = std::make_shared<V>();
    TweenAction action;
    // The engine calls begin once per tween, not once per loop, so each loop runs from the same
    // start value.
    action.begin = [ref, from, get] {
        if (ref) *from = get(*ref);
    };
    action.apply = [ref, from, to, set](float e) {
        if (ref) set(*ref, Mix(*from, to, e));
    };
    // The owner is the game object, not the transform: cancelling by the transform's pointer does
    // not find this tween.
    return engine.Start(&target.GameObject(), time, std::move(action));
}

template <int Axis>
Tween MoveAxis(TweenEngine& engine, Transform& target, float to, float time, bool local) {
    return Between(
        engine, target, to, time, [local](Transform& t) { return (local ? t.LocalPosition() : t.Position())[Axis]; },
        [local](Transform& t, float v) {
            // The whole position is read afresh on each update and one component replaced, so
            // tweens on different axes can run together: MoveX to 5 and MoveY to 3 end at x 5, y
            // 3.
            glm::vec3 p = local ? t.LocalPosition() : t.Position();
            p[Axis] = v;
            local ? t.SetLocalPosition(p) : t.SetPosition(p);
        });
}

template <int Axis>
Tween RotateAxis(TweenEngine& engine, Transform& target, float to, float time) {
    // Angles are mixed as plain numbers, with no search for the shorter way round: a start read as
    // 350 and an end of 10 pass through 180 at half way.
    return Between(
        engine, target, to, time, [](Transform& t) { return t.LocalEulerAngles()[Axis]; },
        [](Transform& t, float v) {
            glm::vec3 e = t.LocalEulerAngles();
            e[Axis] = v;
            t.SetLocalEulerAngles(e);
        });
}

template <int Axis>
Tween ScaleAxis(TweenEngine& engine, Transform& target, float to, float time) {
    return Between(
        engine, target, to, time, [](Transform& t) { return t.LocalScale()[Axis]; },
        [](Transform& t, float v) {
            glm::vec3 s = t.LocalScale();
            s[Axis] = v;
            t.SetLocalScale(s);
        });
}

// Needs no begin, because the path's points are absolute: the first update puts the target on the
// path wherever it stood before. Sharing the path lets the function be copied without copying the
// points.
template <class P>
Tween Along(TweenEngine& engine, Transform& target, P path, float time, bool local) {
    Ref<Transform> ref(&target);
    auto shared = std::make_shared<P>(std::move(path));
    TweenAction action;
    action.apply = [ref, shared, local](float e) {
        if (!ref) return;
        const glm::vec3 p = shared->Point(e);
        local ? ref->SetLocalPosition(p) : ref->SetPosition(p);
    };
    return engine.Start(&target.GameObject(), time, std::move(action));
}

}  // namespace

Tween Move(TweenEngine& engine, Transform& target, glm::vec3 to, float time) {
    return Between(
        engine, target, to, time, [](Transform& t) { return t.Position(); },
        [](Transform& t, glm::vec3 v) { t.SetPosition(v); });
}

Tween MoveX(TweenEngine& engine, Transform& target, float to, float time) {
    return MoveAxis<0>(engine, target, to, time, false);
}
Tween MoveY(TweenEngine& engine, Transform& target, float to, float time) {
    return MoveAxis<1>(engine, target, to, time, false);
}
Tween MoveZ(TweenEngine& engine, Transform& target, float to, float time) {
    return MoveAxis<2>(engine, target, to, time, false);
}

Tween MoveLocal(TweenEngine& engine, Transform& target, glm::vec3 to, float time) {
    return Between(
        engine, target, to, time, [](Transform& t) { return t.LocalPosition(); },
        [](Transform& t, glm::vec3 v) { t.SetLocalPosition(v); });
}

Tween MoveLocalX(TweenEngine& engine, Transform& target, float to, float time) {
    return MoveAxis<0>(engine, target, to, time, true);
}
Tween MoveLocalY(TweenEngine& engine, Transform& target, float to, float time) {
    return MoveAxis<1>(engine, target, to, time, true);
}
Tween MoveLocalZ(TweenEngine& engine, Transform& target, float to, float time) {
    return MoveAxis<2>(engine, target, to, time, true);
}

// The start is fixed at begin but the destination is read on each update, so a moving one is
// followed: from 0 toward 10, half way is 5; if it has moved to 20 by 0.75, the target is at 15.
// If the destination is destroyed, the target stops where it is while the tween runs on to its
// completion.
Tween MoveToward(TweenEngine& engine, Transform& target, Transform& destination, float time) {
    Ref<Transform> ref(&target);
    Ref<Transform> to(&destination);
    auto from = std::make_shared<glm::vec3>();
    TweenAction action;
    action.begin = [ref, from] {
        if (ref) *from = ref->Position();
    };
    action.apply = [ref, to, from](float e) {
        if (ref && to) ref->SetPosition(Mix(*from, to->Position(), e));
    };
    return engine.Start(&target.GameObject(), time, std::move(action));
}

Tween MoveAlong(TweenEngine& engine, Transform& target, BezierPath path, float time, bool local) {
    return Along(engine, target, std::move(path), time, local);
}

Tween MoveAlong(TweenEngine& engine, Transform& target, Spline spline, float time, bool local) {
    return Along(engine, target, std::move(spline), time, local);
}

Tween Rotate(TweenEngine& engine, Transform& target, glm::vec3 eulerTo, float time) {
    return Between(
        engine, target, eulerTo, time, [](Transform& t) { return t.LocalEulerAngles(); },
        [](Transform& t, glm::vec3 v) { t.SetLocalEulerAngles(v); });
}

Tween RotateX(TweenEngine& engine, Transform& target, float to, float time) {
    return RotateAxis<0>(engine, target, to, time);
}
Tween RotateY(TweenEngine& engine, Transform& target, float to, float time) {
    return RotateAxis<1>(engine, target, to, time);
}
Tween RotateZ(TweenEngine& engine, Transform& target, float to, float time) {
    return RotateAxis<2>(engine, target, to, time);
}

// Turns by the difference from the angle already applied instead of setting a rotation, so full
// turns work and other rotation of the target is kept. For 720 degrees, progress 0.25 turns 180,
// and 0.5 turns another 180.
Tween RotateAround(TweenEngine& engine, Transform& target, glm::vec3 axis, float degrees, float time, bool worldAxis) {
    Ref<Transform> ref(&target);
    auto applied = std::make_shared<float>(0.0f);
    TweenAction action;
    action.begin = [applied] { *applied = 0.0f; };
    action.apply = [ref, applied, axis, degrees, worldAxis](float e) {
        if (!ref) return;
        // When progress falls, the difference is negative. After a 90 degree leg that restarts at
        // 0.1, it is 9 - 90 = -81, which brings the target back to 9 degrees from its start.
        const float now = degrees * e;
        ref->Rotate(axis, now - *applied, worldAxis);
        *applied = now;
    };
    return engine.Start(&target.GameObject(), time, std::move(action));
}

Tween Scale(TweenEngine& engine, Transform& target, glm::vec3 to, float time) {
    return Between(
        engine, target, to, time, [](Transform& t) { return t.LocalScale(); },
        [](Transform& t, glm::vec3 v) { t.SetLocalScale(v); });
}

Tween ScaleX(TweenEngine& engine, Transform& target, float to, float time) {
    return ScaleAxis<0>(engine, target, to, time);
}
Tween ScaleY(TweenEngine& engine, Transform& target, float to, float time) {
    return ScaleAxis<1>(engine, target, to, time);
}
Tween ScaleZ(TweenEngine& engine, Transform& target, float to, float time) {
    return ScaleAxis<2>(engine, target, to, time);
}

// The casts hold because the parameter is already a RectTransform; Between merely passes it on as
// its base.
Tween MoveRect(TweenEngine& engine, RectTransform& target, glm::vec2 to, float time) {
    return Between(
        engine, target, to, time, [](Transform& t) { return static_cast<RectTransform&>(t).AnchoredPosition(); },
        [](Transform& t, glm::vec2 v) { static_cast<RectTransform&>(t).SetAnchoredPosition(v); });
}

Tween SizeRect(TweenEngine& engine, RectTransform& target, glm::vec2 to, float time) {
    return Between(
        engine, target, to, time, [](Transform& t) { return static_cast<RectTransform&>(t).SizeDelta(); },
        [](Transform& t, glm::vec2 v) { static_cast<RectTransform&>(t).SetSizeDelta(v); });
}

// The component is looked up at the call, not after the delay, so one added later is not picked
// up. With an empty ref the tween still runs its time and completes.
Tween Alpha(TweenEngine& engine, GameObject& target, float to, float time) {
    Ref<ITweenAlpha> graphic = target.GetComponent<ITweenAlpha>();
    auto from = std::make_shared<float>();
    TweenAction action;
    action.begin = [graphic, from] {
        if (graphic) *from = graphic->TweenAlpha();
    };
    action.apply = [graphic, from, to](float e) {
        if (graphic) graphic->SetTweenAlpha(Mix(*from, to, e));
    };
    return engine.Start(&target, time, std::move(action));
}

// All four components are mixed, so a caller that wants to keep the present alpha must pass it in
// the end colour.
Tween Color(TweenEngine& engine, GameObject& target, glm::vec4 to, float time) {
    Ref<ITweenColor> graphic = target.GetComponent<ITweenColor>();
    auto from = std::make_shared<glm::vec4>();
    TweenAction action;
    action.begin = [graphic, from] {
        if (graphic) *from = graphic->TweenColor();
    };
    action.apply = [graphic, from, to](float e) {
        if (graphic) graphic->SetTweenColor(Mix(*from, to, e));
    };
    return engine.Start(&target, time, std::move(action));
}

}  // namespace plat::tween
