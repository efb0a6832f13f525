// Easing curves between two values, in single precision, chosen by the tween settings' easing value.
#pragma once

#include <cstdint>

namespace kestrel::util {

// Stored by number in content: keep the values. Note that 2 is out-quad and 3 in-quad.
enum class EaseType : std::int32_t {
    notUsed = 0,
    linear = 1,
    easeOutQuad = 2,
    easeInQuad = 3,
    easeInOutQuad = 4,
    easeInCubic = 5,
    easeOutCubic = 6,
    easeInOutCubic = 7,
    easeInQuart = 8,
    easeOutQuart = 9,
    easeInOutQuart = 10,
    easeInQuint = 11,
    easeOutQuint = 12,
    easeInOutQuint = 13,
    easeInSine = 14,
    easeOutSine = 15,
    easeInOutSine = 16,
    easeInExpo = 17,
    easeOutExpo = 18,
    easeInOutExpo = 19,
    easeInCirc = 20,
    easeOutCirc = 21,
    easeInOutCirc = 22,
    easeInBounce = 23,
    easeOutBounce = 24,
    easeInOutBounce = 25,
    easeInBack = 26,
    easeOutBack = 27,
    easeInOutBack = 28,
    easeInElastic = 29,
    easeOutElastic = 30,
    easeInOutElastic = 31,
    easeSpring = 32,
    easeShake = 33,
    punch = 34,
    once = 35,
    clamp = 36,
    pingPong = 37,
    animationCurve = 38,
};

namespace TweenLibEasings {
// The curve from `from` to `to` at ratioPassed (not clamped, except by the spring). notUsed jumps to `to`; the loop
// styles and anything above 38 ease linearly; easeShake and punch throw std::logic_error.
float Tween(float from, float to, float ratioPassed, EaseType tweenType);
// Angles in degrees, the short way round; not wrapped into 0..360.
float Clerp(float start, float end, float value);
}  // namespace TweenLibEasings

}  // namespace kestrel::util
