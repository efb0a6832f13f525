// A cell of the level grid: column x grows to the right, row y grows downwards. Nothing here checks grid bounds.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/util/direction.h"

namespace kestrel::geom {

struct Coordinate {
    int x = 0;
    int y = 0;

    static const Coordinate NONE;
    static const Coordinate ZERO;

    static constexpr Coordinate Get(int x, int y) { return {x, y}; }
    constexpr int X() const { return x; }
    constexpr int Y() const { return y; }

    constexpr bool operator==(const Coordinate&) const = default;

    constexpr Coordinate GetAdjacent(Direction dir) const { return {x + geom::X(dir), y + geom::Y(dir)}; }
    // The direction of the signs of the difference, for any other cell; nothing for the cell itself.
    std::optional<Direction> DirectionOf(Coordinate other) const;
    bool IsAdjacent(Coordinate other) const;
    bool IsDiagonal(Coordinate other) const;
    // With adjacent false, any cell of the same row or column is orthogonal.
    bool IsOrthogonal(Coordinate other, bool adjacent) const;
    bool IsWithin(Coordinate corner, int width, int height) const;
    // The Chebyshev distance, computed wide and capped at INT_MAX (NONE is far from everything).
    int Distance(Coordinate other) const;
    // The smallest distance to any cell of others; INT_MAX for none.
    int Distance(std::span<const Coordinate> others) const;

    // The width x height block with this cell top-left, column by column.
    std::vector<Coordinate> Expand(int width, int height) const;
    void Expand(int width, int height, std::vector<Coordinate>& expanded) const;
    // The block from this cell to (maxX, maxY), the bounds included only when inclusive.
    std::vector<Coordinate> ExpandTo(int maxX, int maxY, bool inclusive) const;
    void ExpandTo(int maxX, int maxY, std::vector<Coordinate>& expanded, bool inclusive) const;
    void ForEach(int width, int height, const std::function<void(Coordinate)>& action) const;

    // 8993 + 23 x + y, wrapping in 32 bits.
    std::int32_t GetHashCode() const;
    std::string ToString() const;

    // Set operations. The extremes return the first cell of a tie and throw std::out_of_range for an empty list.
    static Coordinate MinX(std::span<const Coordinate> coordinates);
    static Coordinate MinY(std::span<const Coordinate> coordinates);
    static Coordinate MaxX(std::span<const Coordinate> coordinates);
    static Coordinate MaxY(std::span<const Coordinate> coordinates);
    // The neighbours of a set in one direction, or in all eight for nothing; each once, never a cell of the set.
    static std::vector<Coordinate> GetAdjacent(std::span<const Coordinate> coordinates, std::optional<Direction> dir);
    static void GetAdjacent(std::span<const Coordinate> coordinates, std::vector<Coordinate>& result,
                            std::optional<Direction> dir);
    static std::vector<Coordinate> GetAdjacentOrthogonal(std::span<const Coordinate> coordinates);
    static void GetAdjacentOrthogonal(std::span<const Coordinate> coordinates, std::vector<Coordinate>& result);
    // Where the second set lies seen from the first; only the first set's extremes are tested against the second.
    static std::optional<Direction> GetOrthogonalDirection(std::span<const Coordinate> coordinates1,
                                                           std::span<const Coordinate> coordinates2);
    static int Distance(std::span<const Coordinate> froms, std::span<const Coordinate> tos);
    static std::vector<Coordinate> Shift(std::span<const Coordinate> coords, int x, int y);
    static void Shift(std::span<const Coordinate> coords, int x, int y, std::vector<Coordinate>& shifted);
    static std::string ToString(std::span<const Coordinate> coords);
};

inline constexpr Coordinate Coordinate::NONE{INT_MIN, INT_MIN};
inline constexpr Coordinate Coordinate::ZERO{0, 0};

}  // namespace kestrel::geom

template <>
struct std::hash<kestrel::geom::Coordinate> {
    std::size_t operator()(const kestrel::geom::Coordinate& c) const noexcept {
        return static_cast<std::uint32_t>(c.GetHashCode());
    }
};
