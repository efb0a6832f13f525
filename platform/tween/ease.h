// Easing curves: how a tween's progress (0..1 of its time) maps to progress of its value.
#pragma once

#include <memory>
#include <vector>

namespace plat {

// The curve set of the tween engine: the classic polynomial, sine, exponential, circular, bounce, back and elastic
// curves, each in, out and in-out, a spring, and a keyed curve of one's own.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    Spring,
    Curve,  // the tween's keyed curve
};

// One key of a keyed curve: a value at a time, with the slopes on either side.
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A keyed curve, evaluated by cubic Hermite segments between its keys and held flat outside them.
class KeyedCurve {
  public:
    KeyedCurve() = default;
    explicit KeyedCurve(std::vector<CurveKey> keys);
    // A straight line from (t0, v0) to (t1, v1).
    static KeyedCurve Line(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    const std::vector<CurveKey>& Keys() const { return keys_; }
    void AddKey(CurveKey key);
    bool IsEmpty() const { return keys_.empty(); }
    // The time of the last key, 0 when empty.
    float Length() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  private:
    std::vector<CurveKey> keys_;
};

// The eased progress for progress t; t is not clamped, except by the spring. Ease::Curve evaluates as linear here.
float EaseValue(Ease ease, float t);

// A value between from and to at eased progress e; exactly to at e == 1.
inline float EaseLerp(float from, float to, float e) {
    return e == 1.0f ? to : from + (to - from) * e;
}

}  // namespace plat
