/*
 * Computes eased values between two numbers and blends angles. Tween picks a formula by ease type,
 * and helpers carry the bounce and the two-sided elastic curves. It keeps no state, so a result
 * depends on the arguments alone.
 */
#include "framework/util/easing.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/codec.h"

namespace kestrel::util {

PLAT_ENUM(EaseType, notUsed, linear, easeOutQuad, easeInQuad, easeInOutQuad, easeInCubic, easeOutCubic, easeInOutCubic,
          easeInQuart, easeOutQuart, easeInOutQuart, easeInQuint, easeOutQuint, easeInOutQuint, easeInSine, easeOutSine,
          easeInOutSine, easeInExpo, easeOutExpo, easeInOutExpo, easeInCirc, easeOutCirc, easeInOutCirc, easeInBounce,
          easeOutBounce, easeInOutBounce, easeInBack, easeOutBack, easeInOutBack, easeInElastic, easeOutElastic,
          easeInOutElastic, easeSpring, easeShake, punch, once, clamp, pingPong, animationCurve);

namespace TweenLibEasings {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kPeriod = 0.3f;
// A quarter of kPeriod, which puts the sine at -1 where an elastic curve meets its full amplitude.
constexpr float kPhase = 0.075f;

float Pow2(float exponent) {
    return std::pow(2.0f, exponent);
}

// Four parabolas of equal steepness, each shifted to its own low point and lifted to that height.
// For x = 0.5 the second applies: 7.5625 * 0.04545² + 0.75 is about 0.766, times c. At x = 1 the
// last one gives exactly the full c, apart from rounding.
float Bounce(float c, float x) {
    if (x < 0.36363637f) return c * (7.5625f * x * x);
    if (x < 0.72727275f) {
        x -= 0.54545456f;
        return c * (7.5625f * x * x + 0.75f);
    }
    // Compared in double, so the limit is not rounded to float first.
    if (static_cast<double>(x) < 0.9090909090909091) {
        x -= 0.8181818f;
        return c * (7.5625f * x * x + 0.9375f);
    }
    x -= 0.95454544f;
    return c * (7.5625f * x * x + 0.984375f);
}

float InOutElastic(float from, float to, float r) {
    float d = to - from;
    // The ends are returned directly because the decaying power never reaches zero and would leave
    // a small offset.
    if (r == 0) return from;
    float t = r * 2;
    if (t == 2) return to;
    float s = kPeriod / 4;
    // Both halves meet in the middle: at t = 1 the sine is -1, so this form and the next give from
    // + d / 2.
    if (t < 1) return from - (d / 2) * Pow2(10 * (t - 1)) * std::sin((t - 1 - s) * kTwoPi / kPeriod);
    return to + (d / 2) * Pow2(-10 * (t - 1)) * std::sin((t - 1 - s) * kTwoPi / kPeriod);
}

}  // namespace

float Tween(float from, float to, float r, EaseType tweenType) {
    float d = to - from;
    // In-out curves run on the doubled ratio: t below 1 is the first half, 1 to 2 the second, each
    // covering d / 2.
    float t = r * 2;
    switch (tweenType) {
        case EaseType::notUsed:
            return to;
        case EaseType::easeOutQuad:
            // r * (r - 2) falls from 0 to -1, hence the minus sign. Halfway it is -0.75, so three
            // quarters of the distance is done.
            return from - d * r * (r - 2);
        case EaseType::easeInQuad:
            return from + d * r * r;
        case EaseType::easeInOutQuad:
            if (t < 1) return from + (d / 2) * t * t;
            return from - (d / 2) * ((t - 1) * (t - 3) - 1);
        case EaseType::easeInCubic:
            return from + d * r * r * r;
        case EaseType::easeOutCubic: {
            // The out curves shift the ratio to run from -1 to 0, which mirrors the matching in
            // curve. At r = 0.5 the cube is -0.125 and the result 0.875 of the way.
            float u = r - 1;
            return from + d * (u * u * u + 1);
        }
        case EaseType::easeInOutCubic: {
            if (t < 1) return from + (d / 2) * t * t * t;
            float u = t - 2;
            return from + (d / 2) * (u * u * u + 2);
        }
        case EaseType::easeInQuart:
            return from + d * r * r * r * r;
        case EaseType::easeOutQuart: {
            float u = r - 1;
            // An even power loses the sign of u, so the term is subtracted here, where the cubic
            // and quintic forms add it.
            return from - d * (u * u * u * u - 1);
        }
        case EaseType::easeInOutQuart: {
            if (t < 1) return from + (d / 2) * t * t * t * t;
            float u = t - 2;
            return from - (d / 2) * (u * u * u * u - 2);
        }
        case EaseType::easeInQuint:
            return from + d * r * r * r * r * r;
        case EaseType::easeOutQuint: {
            float u = r - 1;
            return from + d * (u * u * u * u * u + 1);
        }
        case EaseType::easeInOutQuint: {
            if (t < 1) return from + (d / 2) * t * t * t * t * t;
            float u = t - 2;
            return from + (d / 2) * (u * u * u * u * u + 2);
        }
        case EaseType::easeInSine:
            return from + d - d * std::cos(r * kHalfPi);
        case EaseType::easeOutSine:
            return from + d * std::sin(r * kHalfPi);
        case EaseType::easeInOutSine:
            return from - (d / 2) * (std::cos(kPi * r) - 1);
        case EaseType::easeInExpo:
            // Starts at 2^-10 of the distance rather than at zero: from 0 to 100 the value at r =
            // 0 is about 0.098. easeOutExpo ends short of `to` by the same share.
            return from + d * Pow2(10 * (r - 1));
        case EaseType::easeOutExpo:
            return from + d * (1 - Pow2(-10 * r));
        case EaseType::easeInOutExpo:
            if (t < 1) return from + (d / 2) * Pow2(10 * (t - 1));
            return from + (d / 2) * (2 - Pow2(-10 * (t - 1)));
        case EaseType::easeInCirc:
            // The ratio must lie within -1 to 1; beyond that the root's operand is negative and
            // the result is NaN.
            return from - d * (std::sqrt(1 - r * r) - 1);
        case EaseType::easeOutCirc: {
            float u = r - 1;
            return from + d * std::sqrt(1 - u * u);
        }
        case EaseType::easeInOutCirc: {
            if (t < 1) return from - (d / 2) * (std::sqrt(1 - t * t) - 1);
            float u = t - 2;
            return from + (d / 2) * (std::sqrt(1 - u * u) + 1);
        }
        case EaseType::easeInBounce:
            // The out-bounce played backwards: the ratio and the distance are both mirrored.
            return from + d - Bounce(d, 1 - r);
        case EaseType::easeOutBounce:
            return from + Bounce(d, r);
        case EaseType::easeInOutBounce:
            if (r < 0.5f) return from + (d - Bounce(d, 1 - 2 * r)) * 0.5f;
            return from + d * 0.5f + Bounce(d, 2 * r - 1) * 0.5f;
        case EaseType::easeInBack:
            // The factors differ by 1, so the curve ends on `to`. Below r of about 0.63 the
            // bracket is negative and the value dips behind `from`: from 0 to 100, r = 0.5 gives
            // about -8.8.
            return from + d * r * r * (2.70158f * r - 1.70158f);
        case EaseType::easeOutBack: {
            float u = r - 1;
            return from + d * (u * u * (2.70158f * u + 1.70158f) + 1);
        }
        case EaseType::easeInOutBack: {
            // These factors also differ by 1, which brings the first half to the midpoint at t =
            // 1.
            if (t < 1) return from + (d / 2) * (t * t * (3.5949094f * t - 2.5949094f));
            float u = t - 2;
            return from + (d / 2) * (u * u * (3.5949094f * u + 2.5949094f) + 2);
        }
        case EaseType::easeInElastic:
            if (r == 0) return from;
            if (r == 1) return to;
            return from - d * Pow2(10 * (r - 1)) * std::sin((r - 1 - kPhase) * kTwoPi / kPeriod);
        case EaseType::easeOutElastic:
            if (r == 0) return from;
            if (r == 1) return to;
            return to + d * Pow2(-10 * r) * std::sin((r - kPhase) * kTwoPi / kPeriod);
        case EaseType::easeInOutElastic:
            return InOutElastic(from, to, r);
        case EaseType::easeSpring: {
            // The clamp keeps w from going negative, where the fractional power below would give
            // NaN.
            float v = r < 0 ? 0 : r > 1 ? 1 : r;
            float w = 1 - v;
            return from + d * (1 + 1.2f * w) * (v + std::pow(w, 2.2f) * std::sin(kPi * v * (0.2f + 2.5f * v * v * v)));
        }
        case EaseType::easeShake:
        case EaseType::punch:
            throw std::logic_error("not implemented");
        default:
            return from + d * r;
    }
}

// 350 to 10 takes the first branch and moves 20 degrees up, ending at 370; 10 to 350 ends at -10.
// A difference of exactly 180 goes straight. Only one turn is corrected, so the angles should lie
// within 360 degrees of each other.
float Clerp(float start, float end, float value) {
    if (end - start < -180) return start + (360 - start + end) * value;
    if (end - start > 180) return start - (360 - end + start) * value;
    return start + (end - start) * value;
}

}  // namespace TweenLibEasings

}  // namespace kestrel::util
