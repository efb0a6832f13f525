// Small numeric helpers: clamping and wrapping, powers of two, hash combination, vector division and a few
// angle and box helpers.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/render/render_types.h"

namespace kestrel::util {

namespace MathUtil {

// Never passes `to`; throws std::invalid_argument("maxDelta") for a negative step.
float MoveTowards(float from, float to, float maxDelta);
constexpr bool IsPowerOfTwo(std::uint64_t v) {
    return std::has_single_bit(v);
}
// 0 for 0 and for anything above 2^31.
constexpr std::uint32_t UpperPowerOfTwo(std::uint32_t v) {
    return v == 0 || v > (1u << 31) ? 0 : std::bit_ceil(v);
}
constexpr std::uint32_t LowerPowerOfTwo(std::uint32_t v) {
    return std::bit_floor(v);
}
// A value strictly inside (min, max) is pushed out to the nearer bound, the middle to max.
int InverseClamp(int value, int min, int max);
float InverseClamp(float value, float min, float max);
// Brought into [min, max] by steps of max - min; the bounds themselves stay.
int Wrap(int value, int min, int max);
float Wrap(float value, float min, float max);
// The offset from the centre, in item widths, of item current (from 1) of a row of amount items.
constexpr float EvenDivide(int amount, int current) {
    return static_cast<float>(amount - 1) * 0.5f - static_cast<float>(amount - current);
}
// The change that keeps value + change within [min, max].
template <class T>
constexpr T ClampDelta(T value, T modification, T min, T max) {
    if (value + modification > max) return max - value;
    if (value + modification < min) return min - value;
    return modification;
}

namespace detail {
template <class T>
std::int32_t HashOf(const T& value) {
    if constexpr (std::is_integral_v<T> && sizeof(T) <= 4) {
        return static_cast<std::int32_t>(value);
    } else if constexpr (std::is_integral_v<T>) {
        auto bits = static_cast<std::uint64_t>(value);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
    } else if constexpr (std::is_enum_v<T>) {
        return HashOf(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return value == 0.0f ? 0 : std::bit_cast<std::int32_t>(value);
    } else if constexpr (requires { value.GetHashCode(); }) {
        return static_cast<std::int32_t>(value.GetHashCode());
    } else if constexpr (requires { value == nullptr; }) {
        if (value == nullptr) throw std::invalid_argument("a value to hash is null");
        return HashOf(*value);
    } else {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::hash<T>()(value)));
    }
}
}  // namespace detail

// 17, then hash * 23 + each value's hash, wrapping in 32 bits. Throws std::invalid_argument for no values or a
// null one.
template <class... T>
std::int32_t CreateHashCode(const T&... values) {
    if constexpr (sizeof...(T) == 0) {
        throw std::invalid_argument("No objects given.");
    } else {
        std::uint32_t hash = 17;
        ((hash = hash * 23u + static_cast<std::uint32_t>(detail::HashOf(values))), ...);
        return static_cast<std::int32_t>(hash);
    }
}

}  // namespace MathUtil

namespace VectorUtil {
// Component by component; a zero divisor throws std::domain_error.
glm::vec2 Divide(glm::vec2 a, glm::vec2 b);
glm::vec2 Divide(glm::vec2 a, glm::vec3 b);
glm::vec3 Divide(glm::vec3 a, glm::vec3 b);
bool Approximately(glm::vec2 a, glm::vec2 b);
bool Approximately(glm::vec3 a, glm::vec3 b);
// The axis of the largest magnitude; ties go to the lower axis.
int MaxDim(glm::vec3 vector);
}  // namespace VectorUtil

// A rectangle by its lower left corner and size: the renderer's.
using Rect = plat::render::Rect;

namespace RectUtil {
// b lies within a, edges included.
bool FullyContains(const Rect& a, const Rect& b);
}  // namespace RectUtil

namespace Geometry {
// The corners of a box of the given size centred on position, rotated and scaled, top face first.
std::array<glm::vec3, 8> GetCubeCorners(glm::vec3 position, glm::quat rotation, glm::vec3 scale, glm::vec3 size);
// Negates x, y and z where the axis is not 0, and always w.
glm::quat MirrorQuaternion(glm::quat rotation, glm::vec3 axis);
// The angle from a to b in degrees, negative unless normal points along a x b.
float SignedAngle(glm::vec3 a, glm::vec3 b, glm::vec3 normal);
}  // namespace Geometry

}  // namespace kestrel::util
