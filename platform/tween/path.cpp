/*
 * Evaluates points along chained cubic Bezier segments and along a spline through its inner
 * points. The constructors sample the curve into a table of cumulative arc lengths, and Point
 * looks a fraction up in it, so that equal steps of the fraction cover nearly equal distances.
 * Spline skips the lookup when constant speed is off. The table describes the points as they were
 * at construction, so later changes to them would need a new table.
 */
#include "platform/tween/path.h"

#include <algorithm>

namespace plat {

namespace {

// More steps follow the arc length more closely, at the cost of a longer table: two segments give
// 48 steps and 49 entries.
constexpr int kStepsPerSegment = 24;

// Arc lengths at evenly spaced parameters of a curve given by point(u), u in 0..1.
template <class F>
std::vector<float> BuildTable(int steps, F&& point, float& length) {
    std::vector<float> table(static_cast<std::size_t>(steps) + 1, 0.0f);
    glm::vec3 previous = point(0.0f);
    for (int i = 1; i <= steps; ++i) {
        const glm::vec3 next = point(static_cast<float>(i) / static_cast<float>(steps));
        table[static_cast<std::size_t>(i)] = table[static_cast<std::size_t>(i) - 1] + glm::length(next - previous);
        previous = next;
    }
    length = table.back();
    return table;
}

// The parameter at which the arc length reaches fraction of the whole.
float ParamAt(const std::vector<float>& table, float length, float fraction) {
    // With no table or no length there is nothing to search, so the fraction serves as the
    // parameter.
    if (table.size() < 2 || length <= 0.0f) return fraction;
    const float target = std::clamp(fraction, 0.0f, 1.0f) * length;
    // The table never decreases, so it can be searched. For {0, 1, 3} and fraction 2/3, the target
    // 2 lies halfway between entries 1 and 2, giving (1 + 0.5) / 2 = 0.75.
    auto at = std::lower_bound(table.begin(), table.end(), target);
    if (at == table.begin()) return 0.0f;
    if (at == table.end()) return 1.0f;
    const auto i = static_cast<std::size_t>(at - table.begin());
    const float span = table[i] - table[i - 1];
    const float within = span > 0.0f ? (target - table[i - 1]) / span : 0.0f;
    return (static_cast<float>(i - 1) + within) / static_cast<float>(table.size() - 1);
}

}  // namespace

BezierPath::BezierPath(std::vector<glm::vec3> points) : points_(std::move(points)) {
    const int segments = SegmentCount();
    if (segments == 0) return;
    table_ = BuildTable(
        segments * kStepsPerSegment,
        [&](float u) {
            const float scaled = u * static_cast<float>(segments);
            // At u = 1 the product equals the segment count; the min keeps the last segment, with
            // a local parameter of 1.
            const int segment = std::min(static_cast<int>(scaled), segments - 1);
            return SegmentPoint(segment, scaled - static_cast<float>(segment));
        },
        length_);
}

glm::vec3 BezierPath::SegmentPoint(int segment, float t) const {
    // Neighbouring segments share an end point, so each starts three points after the one before.
    const auto base = static_cast<std::size_t>(segment) * 3;
    const glm::vec3& p0 = points_[base];
    const glm::vec3& c0 = points_[base + 1];
    const glm::vec3& c1 = points_[base + 2];
    const glm::vec3& p1 = points_[base + 3];
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * c0 + 3.0f * u * t * t * c1 + t * t * t * p1;
}

glm::vec3 BezierPath::Point(float fraction) const {
    const int segments = SegmentCount();
    if (segments == 0) return points_.empty() ? glm::vec3(0.0f) : points_.front();
    // Gives the end point exactly, without rounding from the table.
    if (fraction >= 1.0f) return points_[static_cast<std::size_t>(segments) * 3];
    const float u = ParamAt(table_, length_, fraction) * static_cast<float>(segments);
    const int segment = std::min(static_cast<int>(u), segments - 1);
    return SegmentPoint(segment, u - static_cast<float>(segment));
}

Spline::Spline(std::vector<glm::vec3> points, bool constantSpeed)
    : points_(std::move(points)), constantSpeed_(constantSpeed) {
    if (points_.size() < 4) return;
    // Each segment needs a point on either side of it, so five points give two segments.
    const int segments = static_cast<int>(points_.size()) - 3;
    table_ = BuildTable(segments * kStepsPerSegment, [&](float u) { return ParamPoint(u); }, length_);
}

// The point at parameter u over all segments, each an equal share.
glm::vec3 Spline::ParamPoint(float u) const {
    const int segments = static_cast<int>(points_.size()) - 3;
    const float scaled = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(segments);
    const int segment = std::min(static_cast<int>(scaled), segments - 1);
    const float t = scaled - static_cast<float>(segment);
    const auto s = static_cast<std::size_t>(segment);
    const glm::vec3& a = points_[s];
    const glm::vec3& b = points_[s + 1];
    const glm::vec3& c = points_[s + 2];
    const glm::vec3& d = points_[s + 3];
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Catmull-Rom form: t = 0 gives b and t = 1 gives c, while a and d only shape the tangents.
    return 0.5f *
           (2.0f * b + (c - a) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 + (3.0f * b - a - 3.0f * c + d) * t3);
}

glm::vec3 Spline::Point(float fraction) const {
    if (points_.empty()) return glm::vec3(0.0f);
    // Too few points for a segment: a straight blend from first to last, passing over a middle
    // one.
    if (points_.size() < 4) return glm::mix(points_.front(), points_.back(), std::clamp(fraction, 0.0f, 1.0f));
    // The curve runs from the second point to the last but one; the outermost points are not
    // reached as ends.
    if (fraction >= 1.0f) return points_[points_.size() - 2];
    if (fraction <= 0.0f) return points_[1];
    return ParamPoint(constantSpeed_ ? ParamAt(table_, length_, fraction) : fraction);
}

}  // namespace plat
