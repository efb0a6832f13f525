/*
 * Maps a tween's progress to eased progress through closed formulas, and interpolates values
 * between timed keys. EaseValue picks the formula; the in and in-out forms of bounce and elastic
 * are built by mirroring and halving their out form, so a change to OutBounce or OutElastic
 * changes all three. KeyedCurve works separately from that switch and depends on its keys being
 * sorted by time, which the constructor and AddKey maintain and Evaluate's binary search needs.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
// A larger overshoot for the in-out form, about 2.595.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    // The ends are returned exactly because the decaying wave has not quite died out at t = 1,
    // where its factor is still 2^-10.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // A quarter period of shift makes the sine -1 at t = 0, so the formula starts at -1 + 1 = 0.
    const float s = kElasticPeriod / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / kElasticPeriod) + 1.0f;
}

float Power(float t, int n) {
    float result = 1.0f;
    for (int i = 0; i < n; ++i) result *= t;
    return result;
}

float InPower(float t, int n) {
    return Power(t, n);
}
float OutPower(float t, int n) {
    return 1.0f - Power(1.0f - t, n);
}
// Two half-size copies that meet at 0.5. With n = 2, t = 0.25 gives 0.5 * 0.25 = 0.125, and t =
// 0.75 gives 0.875.
float InOutPower(float t, int n) {
    if (t < 0.5f) return 0.5f * Power(2.0f * t, n);
    return 1.0f - 0.5f * Power(2.0f - 2.0f * t, n);
}

}  // namespace

float EaseValue(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
        // The keys are not available here, so progress passes through unchanged.
        case Ease::Curve:
            return t;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InExpo:
            // The power alone would give 2^-10 at t = 0, not 0.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            // Progress may lie outside 0..1, and the max keeps the square root from getting a
            // negative number.
            return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::OutCirc:
            return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
        case Ease::InOutCirc:
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t)));
            return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f))) + 1.0f);
        case Ease::InBounce:
            // Runs the out curve backwards and upside down: in(t) = 1 - out(1 - t).
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
            return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case Ease::InBack:
            // Dips below 0 before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
            return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
        }
        case Ease::InOutBack: {
            float u = 2.0f * t;
            // Both halves give 0.5 at u = 1, so the curve has no jump there.
            if (u < 1.0f) return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
            u -= 2.0f;
            return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
        }
        case Ease::InElastic:
            return 1.0f - OutElastic(1.0f - t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            if (t < 0.5f) return 0.5f * (1.0f - OutElastic(1.0f - 2.0f * t));
            return 0.5f * OutElastic(2.0f * t - 1.0f) + 0.5f;
        case Ease::Spring: {
            // The clamp is needed because a negative base with the exponent 2.2 would give NaN.
            const float r = std::clamp(t, 0.0f, 1.0f);
            return (std::sin(r * kPi * (0.2f + 2.5f * r * r * r)) * std::pow(1.0f - r, 2.2f) + r) *
                   (1.0f + 1.2f * (1.0f - r));
        }
    }
    // Reached only when ease holds a value that is none of the enumerators.
    return t;
}

KeyedCurve::KeyedCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    // Keys with equal times may end up in either order, since std::sort is not stable.
    std::sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

KeyedCurve KeyedCurve::Line(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope is 0 then. Otherwise both tangents equal the
    // line's slope, which makes the cubic straight: (0, 0) to (2, 10) gives 5.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return KeyedCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

void KeyedCurve::AddKey(CurveKey key) {
    // Places the key after those with the same time, so the order stays sorted.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float time, const CurveKey& k) { return time < k.time; });
    keys_.insert(at, key);
}

float KeyedCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // These two returns also ensure that the search below finds a key with another before it.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights for the two values and two slopes. Slopes are per unit of time while s runs
    // from 0 to 1, so they are scaled by span. At s = 0.5 the values weigh 0.5 each and the slopes
    // 0.125 and -0.125.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace plat
