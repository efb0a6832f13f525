// The eight steps between neighbouring cells of the level grid, clockwise from Up. Rows grow downwards, so Up is
// (0, -1); the world vector of a step has y pointing up.
#pragma once

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrel::geom {

enum class Direction : std::uint8_t { Up, UpRight, Right, DownRight, Down, DownLeft, Left, UpLeft };

struct DirectionInfo {
    std::string_view name;
    int x;
    int y;
    Direction previous;
    Direction next;
    Direction opposite;
};

namespace detail {
using enum Direction;
inline constexpr std::array<DirectionInfo, 8> kDirections{{
    {"Up", 0, -1, UpLeft, UpRight, Down},
    {"UpRight", 1, -1, Up, Right, DownLeft},
    {"Right", 1, 0, UpRight, DownRight, Left},
    {"DownRight", 1, 1, Right, Down, UpLeft},
    {"Down", 0, 1, DownRight, DownLeft, Up},
    {"DownLeft", -1, 1, Down, Left, UpRight},
    {"Left", -1, 0, DownLeft, UpLeft, Right},
    {"UpLeft", -1, -1, Left, Up, DownRight},
}};
}  // namespace detail

namespace directions {
using enum Direction;
// The order in which neighbours are enumerated everywhere.
inline constexpr std::array<Direction, 8> All{Up, UpRight, Right, DownRight, Down, DownLeft, Left, UpLeft};
inline constexpr std::array<Direction, 4> Orthogonals{Up, Right, Down, Left};
inline constexpr std::array<Direction, 4> Diagonals{UpRight, DownRight, DownLeft, UpLeft};
inline constexpr std::array<Direction, 2> Verticals{Up, Down};
inline constexpr std::array<Direction, 2> Horizontals{Left, Right};
}  // namespace directions

constexpr const DirectionInfo& Info(Direction d) {
    return detail::kDirections[static_cast<std::size_t>(d)];
}
constexpr int X(Direction d) {
    return Info(d).x;
}
constexpr int Y(Direction d) {
    return Info(d).y;
}
// The step in world orientation, y up; diagonals are not normalised.
inline glm::vec2 Vector2(Direction d) {
    return {static_cast<float>(X(d)), static_cast<float>(-Y(d))};
}
constexpr Direction Previous(Direction d) {
    return Info(d).previous;
}
constexpr Direction Next(Direction d) {
    return Info(d).next;
}
constexpr Direction Opposite(Direction d) {
    return Info(d).opposite;
}
constexpr bool IsDiagonal(Direction d) {
    return (X(d) < 0 ? -X(d) : X(d)) + (Y(d) < 0 ? -Y(d) : Y(d)) == 2;
}
constexpr bool IsOrthogonal(Direction d) {
    return !IsDiagonal(d);
}
constexpr bool IsHorizontal(Direction d) {
    return Y(d) == 0;
}
constexpr bool IsVertical(Direction d) {
    return X(d) == 0;
}
constexpr std::string_view ToString(Direction d) {
    return Info(d).name;
}

// The direction with exactly this name (case matters), or nothing.
constexpr std::optional<Direction> ParseDirection(std::string_view name) {
    for (Direction d : directions::All)
        if (Info(d).name == name) return d;
    return std::nullopt;
}

}  // namespace kestrel::geom
