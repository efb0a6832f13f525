/*
 * Computes scalar, vector, rectangle and box results from its arguments alone, with no shared
 * state and no required order of calls. The scalar functions reject reversed bounds or a negative
 * step by throwing before they compute. Vector comparison and two-component division work through
 * the small per-component helpers Close and Div, while the geometry functions build on glm's
 * matrices and products.
 */
#include "framework/util/math_util.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cfloat>
#include <cmath>
#include <limits>

namespace kestrel::util {

namespace MathUtil {

float MoveTowards(float from, float to, float maxDelta) {
    if (maxDelta < 0) throw std::invalid_argument("maxDelta");
    // With from equal to to, the second branch runs and max gives back to, so a reached target
    // stays put.
    return from < to ? std::min(from + maxDelta, to) : std::max(from - maxDelta, to);
}

int InverseClamp(int value, int min, int max) {
    if (max < min) throw std::invalid_argument("Max must be greater than min.");
    if (value <= min || value >= max) return value;
    // Widened to 64 bits because the distance between two ints can overflow an int. The strict
    // test sends a tie to max: 5 in (0, 10) compares 5 < 5 and gives 10.
    return static_cast<std::int64_t>(value) - min < static_cast<std::int64_t>(max) - value ? min : max;
}

float InverseClamp(float value, float min, float max) {
    if (max < min) throw std::invalid_argument("Max must be greater or equal to min.");
    if (value <= min || value >= max) return value;
    return std::abs(min - value) < max - value ? min : max;
}

int Wrap(int value, int min, int max) {
    if (max < min) throw std::invalid_argument("Max must be greater or equal to min.");
    std::int64_t range = static_cast<std::int64_t>(max) - min;
    if (range == 0) return min;
    std::int64_t v = value;
    // Rounds the number of steps up, so one pass lands in (min, max]. Wrap(11, 0, 4) takes (7 + 3)
    // / 4 = 2 steps of 4 and gives 3.
    if (v > max) v -= (v - max + range - 1) / range * range;
    if (v < min) v += (min - v + range - 1) / range * range;
    return static_cast<int>(v);
}

float Wrap(float value, float min, float max) {
    if (max < min) throw std::invalid_argument("Max must be greater or equal to min.");
    float range = max - min;
    // Must come before the loops: a step of 0 would never bring value nearer.
    if (range == 0) return min;
    while (value > max) value -= range;
    while (value < min) value += range;
    return value;
}

}  // namespace MathUtil

namespace VectorUtil {

namespace {
float Div(float a, float b) {
    if (b == 0) throw std::domain_error("division by zero");
    return a / b;
}
bool Close(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 near 1000. The tiny floor lets 0
    // equal 0, since the comparison is strict.
    return std::abs(b - a) <
           std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
}
}  // namespace

glm::vec2 Divide(glm::vec2 a, glm::vec2 b) {
    return {Div(a.x, b.x), Div(a.y, b.y)};
}
glm::vec2 Divide(glm::vec2 a, glm::vec3 b) {
    return {Div(a.x, b.x), Div(a.y, b.y)};
}
glm::vec3 Divide(glm::vec3 a, glm::vec3 b) {
    if (b.x == 0 || b.y == 0 || b.z == 0) throw std::domain_error("division by zero");
    return a / b;
}
bool Approximately(glm::vec2 a, glm::vec2 b) {
    return Close(a.x, b.x) && Close(a.y, b.y);
}
bool Approximately(glm::vec3 a, glm::vec3 b) {
    return Close(a.x, b.x) && Close(a.y, b.y) && Close(a.z, b.z);
}

int MaxDim(glm::vec3 v) {
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(v[i]) > std::abs(v[best])) best = i;
    return best;
}

}  // namespace VectorUtil

namespace RectUtil {
bool FullyContains(const Rect& a, const Rect& b) {
    return b.x >= a.x && b.XMax() <= a.XMax() && b.y >= a.y && b.YMax() <= a.YMax();
}
}  // namespace RectUtil

namespace Geometry {

std::array<glm::vec3, 8> GetCubeCorners(glm::vec3 position, glm::quat rotation, glm::vec3 scale, glm::vec3 size) {
    // Applied right to left: scale along the box's own axes, then rotate, then move.
    glm::mat4 m = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1), scale);
    glm::vec3 h = size * 0.5f;
    // Both z faces go round in the same order, so corners i and i + 4 share an edge.
    const std::array<glm::vec3, 8> local{{{-h.x, h.y, h.z},
                                          {h.x, h.y, h.z},
                                          {h.x, -h.y, h.z},
                                          {-h.x, -h.y, h.z},
                                          {-h.x, h.y, -h.z},
                                          {h.x, h.y, -h.z},
                                          {h.x, -h.y, -h.z},
                                          {-h.x, -h.y, -h.z}}};
    std::array<glm::vec3, 8> corners;
    for (std::size_t i = 0; i < 8; ++i) corners[i] = glm::vec3(m * glm::vec4(local[i], 1));
    return corners;
}

glm::quat MirrorQuaternion(glm::quat r, glm::vec3 axis) {
    return glm::quat(-r.w, axis.x != 0 ? -r.x : r.x, axis.y != 0 ? -r.y : r.y, axis.z != 0 ? -r.z : r.z);
}

float SignedAngle(glm::vec3 a, glm::vec3 b, glm::vec3 normal) {
    float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    // The clamp keeps rounding from pushing the cosine past 1, where acos gives NaN. A zero vector
    // yields 0.
    float angle = d < 1e-15f ? 0.0f : std::acos(std::clamp(glm::dot(a, b) / d, -1.0f, 1.0f)) * 57.29578f;
    // Opposite vectors have a zero cross product, so they give -180, not 180.
    return glm::dot(normal, glm::cross(a, b)) > 0 ? angle : -angle;
}

}  // namespace Geometry

}  // namespace kestrel::util
