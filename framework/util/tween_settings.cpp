/*
 * Starts tweens on the run's engine from a stored easing, duration and delay. A typical starter
 * picks the matching engine function, hands it the object and a duration, and passes the resulting
 * handle through Apply, which sets the curve and the delay. The handle then goes back to the
 * caller, who can set more on it. The starters only read the settings, so one settings object can
 * drive tweens on many objects. AlphaCanvas and the two Scale overloads with a third argument go
 * round Apply, because each treats the curve or the delay differently.
 */
#include "framework/util/tween_settings.h"

#include <memory>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/tween/tween_driver.h"

namespace kestrel::util {

PLAT_RECORD(Tween, easing, duration, delay);
PLAT_REGISTER(FloatTween, Tween, value);

std::optional<plat::Ease> ToEngineEase(EaseType easing) {
    using E = plat::Ease;
    switch (easing) {
        case EaseType::notUsed:
            // No value is not the same as Linear: ApplyEase then skips SetEase, and the tween
            // keeps the curve the engine gave it.
            return std::nullopt;
        case EaseType::easeOutQuad:
            return E::OutQuad;
        case EaseType::easeInQuad:
            return E::InQuad;
        case EaseType::easeInOutQuad:
            return E::InOutQuad;
        case EaseType::easeInCubic:
            return E::InCubic;
        case EaseType::easeOutCubic:
            return E::OutCubic;
        case EaseType::easeInOutCubic:
            return E::InOutCubic;
        case EaseType::easeInQuart:
            return E::InQuart;
        case EaseType::easeOutQuart:
            return E::OutQuart;
        case EaseType::easeInOutQuart:
            return E::InOutQuart;
        case EaseType::easeInQuint:
            return E::InQuint;
        case EaseType::easeOutQuint:
            return E::OutQuint;
        case EaseType::easeInOutQuint:
            return E::InOutQuint;
        case EaseType::easeInSine:
            return E::InSine;
        case EaseType::easeOutSine:
            return E::OutSine;
        case EaseType::easeInOutSine:
            return E::InOutSine;
        case EaseType::easeInExpo:
            return E::InExpo;
        case EaseType::easeOutExpo:
            return E::OutExpo;
        case EaseType::easeInOutExpo:
            return E::InOutExpo;
        case EaseType::easeInCirc:
            return E::InCirc;
        case EaseType::easeOutCirc:
            return E::OutCirc;
        case EaseType::easeInOutCirc:
            return E::InOutCirc;
        case EaseType::easeInBounce:
            return E::InBounce;
        case EaseType::easeOutBounce:
            return E::OutBounce;
        case EaseType::easeInOutBounce:
            return E::InOutBounce;
        case EaseType::easeInBack:
            return E::InBack;
        case EaseType::easeOutBack:
            return E::OutBack;
        case EaseType::easeInOutBack:
            return E::InOutBack;
        case EaseType::easeInElastic:
            return E::InElastic;
        case EaseType::easeOutElastic:
            return E::OutElastic;
        case EaseType::easeInOutElastic:
            return E::InOutElastic;
        case EaseType::easeSpring:
            return E::Spring;
        default:
            // EaseType::linear has no case of its own and lands here with the kinds the engine
            // does not draw. A new easing value also plays linearly until it gets a case above,
            // and nothing reports it.
            return E::Linear;
    }
}

// The parameter is a handle, so a change made through this copy reaches the running tween. Apply
// relies on that when it drops the value returned from here.
plat::Tween Tween::ApplyEase(plat::Tween tween) const {
    if (std::optional<plat::Ease> ease = ToEngineEase(easing)) tween.SetEase(*ease);
    return tween;
}

// Replaces any delay set on the tween before; a starter that needs another delay calls ApplyEase
// and sets its own.
plat::Tween Tween::Apply(plat::Tween tween) const {
    ApplyEase(tween);
    tween.SetDelay(delay);
    return tween;
}

// Builds its own action from two callbacks: begin records the alpha the group has at that moment,
// and apply blends from it to the target. The fade therefore starts from the group's alpha when
// begin runs, not when this method is called.
plat::Tween Tween::AlphaCanvas(plat::CanvasGroup& group, float to) const {
    // The group's own alpha: an object's first fading component may be a graphic next to the group.
    plat::Ref<plat::CanvasGroup> target(&group);
    // Shared because begin writes the value and apply reads it, and each lambda holds its own copy
    // of the pointer. It is 0 until begin has run.
    auto from = std::make_shared<float>();
    plat::TweenAction action;
    action.begin = [target, from] {
        // Both callbacks test the target first, so without one a step changes nothing.
        if (target) *from = target->Alpha();
    };
    action.apply = [target, from, to](float eased) {
        // From 0.2 to 1.0, an eased value of 0.5 gives 0.2 + 0.8 * 0.5 = 0.6.
        if (target) target->SetAlpha(*from + (to - *from) * eased);
    };
    plat::Tween tween = plat::Tweens().Start(&group.GameObject(), duration, std::move(action));
    // Only the delay is set here; going through Apply would also replace the curve.
    tween.SetDelay(delay);
    return tween;
}

plat::Tween Tween::Color(plat::GameObject& object, glm::vec4 to) const {
    return Apply(plat::tween::Color(plat::Tweens(), object, to, duration));
}

// Works on the rectangle's game object, so it gives the same tween as the overload above.
plat::Tween Tween::Color(plat::RectTransform& rect, glm::vec4 to) const {
    return Apply(plat::tween::Color(plat::Tweens(), rect.GameObject(), to, duration));
}

plat::Tween Tween::Rotate(plat::GameObject& object, glm::vec3 eulerAngles) const {
    return Apply(plat::tween::Rotate(plat::Tweens(), object.Transform(), eulerAngles, duration));
}

plat::Tween Tween::RotateX(plat::GameObject& object, float angle) const {
    return Apply(plat::tween::RotateX(plat::Tweens(), object.Transform(), angle, duration));
}

plat::Tween Tween::RotateY(plat::GameObject& object, float angle) const {
    return Apply(plat::tween::RotateY(plat::Tweens(), object.Transform(), angle, duration));
}

plat::Tween Tween::RotateZ(plat::GameObject& object, float angle) const {
    return Apply(plat::tween::RotateZ(plat::Tweens(), object.Transform(), angle, duration));
}

plat::Tween Tween::RotateAround(plat::GameObject& object, glm::vec3 axis, float degrees) const {
    return Apply(plat::tween::RotateAround(plat::Tweens(), object.Transform(), axis, degrees, duration));
}

// The empty callback only fills the engine's update argument: the tween runs for its full time,
// but its values go nowhere until the caller sets an update. The vector overloads below work the
// same way.
plat::Tween Tween::Value(plat::GameObject& object, float from, float to) const {
    return Apply(plat::tween::Value(plat::Tweens(), &object, from, to, duration, [](float) {}));
}

plat::Tween Tween::Value(plat::GameObject& object, glm::vec3 from, glm::vec3 to) const {
    return Apply(plat::tween::Value(plat::Tweens(), &object, from, to, duration, [](glm::vec3) {}));
}

plat::Tween Tween::Value(plat::GameObject& object, glm::vec4 from, glm::vec4 to) const {
    return Apply(plat::tween::Value(plat::Tweens(), &object, from, to, duration, [](glm::vec4) {}));
}

plat::Tween Tween::Move(plat::GameObject& object, glm::vec3 to) const {
    return Move(object, to, duration);
}

// The given time replaces duration only; easing and delay still come from the settings.
// TotalDuration does not know about it: with duration 0.5, delay 0.25 and a time of 2, the move
// ends after 2.25 seconds while TotalDuration says 0.75.
plat::Tween Tween::Move(plat::GameObject& object, glm::vec3 to, float time) const {
    return Apply(plat::tween::Move(plat::Tweens(), object.Transform(), to, time));
}

// Hands the engine the target transform itself rather than a position read from it. It is not part
// of ITween, so callers need a Tween to reach it.
plat::Tween Tween::Move(plat::GameObject& object, plat::Transform& toward) const {
    return Apply(plat::tween::MoveToward(plat::Tweens(), object.Transform(), toward, duration));
}

plat::Tween Tween::Move(plat::RectTransform& rect, glm::vec2 to) const {
    return Move(rect, to, duration);
}

// As with objects, a given time leaves easing and delay to the settings; the two-argument form
// passes the stored duration through here.
plat::Tween Tween::Move(plat::RectTransform& rect, glm::vec2 to, float time) const {
    return Apply(plat::tween::MoveRect(plat::Tweens(), rect, to, time));
}

plat::Tween Tween::MoveX(plat::GameObject& object, float to) const {
    return Apply(plat::tween::MoveX(plat::Tweens(), object.Transform(), to, duration));
}

plat::Tween Tween::MoveY(plat::GameObject& object, float to) const {
    return Apply(plat::tween::MoveY(plat::Tweens(), object.Transform(), to, duration));
}

plat::Tween Tween::MoveZ(plat::GameObject& object, float to) const {
    return MoveZ(object, to, duration);
}

plat::Tween Tween::MoveZ(plat::GameObject& object, float to, float time) const {
    return Apply(plat::tween::MoveZ(plat::Tweens(), object.Transform(), to, time));
}

plat::Tween Tween::MoveLocal(plat::GameObject& object, glm::vec3 to) const {
    return Apply(plat::tween::MoveLocal(plat::Tweens(), object.Transform(), to, duration));
}

plat::Tween Tween::MoveLocalX(plat::GameObject& object, float to) const {
    return MoveLocalX(object, to, duration);
}

// Not part of ITween, unlike the form without a time, which forwards to it.
plat::Tween Tween::MoveLocalX(plat::GameObject& object, float to, float time) const {
    return Apply(plat::tween::MoveLocalX(plat::Tweens(), object.Transform(), to, time));
}

plat::Tween Tween::MoveLocalY(plat::GameObject& object, float to) const {
    return Apply(plat::tween::MoveLocalY(plat::Tweens(), object.Transform(), to, duration));
}

plat::Tween Tween::Scale(plat::RectTransform& rect, glm::vec3 to) const {
    return Apply(plat::tween::Scale(plat::Tweens(), rect, to, duration));
}

// The type of the last argument picks the overload: 2 is a delay multiplier, 2.0f is a time, and a
// plain 2.0 is ambiguous and does not compile. A multiplier that counts up staggers a row of
// objects: with a delay of 0.1, multiplier 3 starts after 0.3 seconds and multiplier 0 without any
// delay.
plat::Tween Tween::Scale(plat::GameObject& object, glm::vec3 to, int delayMultiplier) const {
    // ApplyEase rather than Apply, so that the delay is set just once, already multiplied.
    plat::Tween tween = ApplyEase(plat::tween::Scale(plat::Tweens(), object.Transform(), to, duration));
    tween.SetDelay(delay * static_cast<float>(delayMultiplier));
    return tween;
}

// Takes only the easing from the settings; duration and delay are both left out.
plat::Tween Tween::Scale(plat::GameObject& object, glm::vec3 to, float time) const {
    return ApplyEase(plat::tween::Scale(plat::Tweens(), object.Transform(), to, time));
}

plat::Tween Tween::ScaleX(plat::GameObject& object, float to) const {
    return Apply(plat::tween::ScaleX(plat::Tweens(), object.Transform(), to, duration));
}

plat::Tween Tween::ScaleY(plat::GameObject& object, float to) const {
    return Apply(plat::tween::ScaleY(plat::Tweens(), object.Transform(), to, duration));
}

// The points come by value and are moved into the spline, so a caller that no longer needs its
// vector can move it in and avoid a copy.
plat::Tween Tween::MoveAlongSpline(plat::GameObject& object, std::vector<glm::vec3> points, bool constantSpeed) const {
    return Apply(plat::tween::MoveAlong(plat::Tweens(), object.Transform(),
                                        plat::Spline(std::move(points), constantSpeed), duration));
}

}  // namespace kestrel::util
