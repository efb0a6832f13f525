/*
 * Implements grid arithmetic on integer cells: directions, distances, rectangles, neighbours and
 * shifts. Comparisons of two cells mostly go through DeltaOf, whose 64-bit differences cannot
 * overflow. Functions returning a vector create it and pass it to an overload that clears and
 * fills a caller's vector, so a caller can reuse one buffer. The neighbour searches share
 * Neighbours and AddTo, and the bounding values for GetOrthogonalDirection come from Extreme.
 */
#include "framework/util/coordinate.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"

namespace kestrel::geom {

PLAT_ENUM(Direction, Up, UpRight, Right, DownRight, Down, DownLeft, Left, UpLeft);
PLAT_RECORD(Coordinate, x, y);

namespace {

struct Delta {
    std::int64_t dx;
    std::int64_t dy;
};

// Differences are taken in 64 bits: NONE minus anything overflows 32.
Delta DeltaOf(Coordinate from, Coordinate to) {
    return {static_cast<std::int64_t>(to.x) - from.x, static_cast<std::int64_t>(to.y) - from.y};
}

// Gives -1, 0 or 1, the form in which DirectionOf compares a difference with a direction's X and
// Y.
int Sign(std::int64_t v) {
    return (v > 0) - (v < 0);
}

bool IsBetween(int value, int min, int max) {
    return value >= min && value <= max;
}

// Better must be a strict comparison, so that on a tie the earliest coordinate stays: MinX of [1,
// 5] and [1, 2] is [1, 5]. An empty list has no extreme and throws.
template <class Better>
Coordinate Extreme(std::span<const Coordinate> coordinates, Better better) {
    if (coordinates.empty()) throw std::out_of_range("the list of coordinates is empty");
    Coordinate best = coordinates[0];
    for (const Coordinate& c : coordinates)
        if (better(c, best)) best = c;
    return best;
}

// Drops cells of the original group and cells already collected, so the result has no duplicates
// and keeps the order of discovery. Both checks are linear searches, which makes large groups
// costly.
void AddTo(std::vector<Coordinate>& coords, std::span<const Coordinate> exclude, Coordinate coord) {
    if (std::ranges::find(exclude, coord) != exclude.end()) return;
    if (std::ranges::find(coords, coord) != coords.end()) return;
    coords.push_back(coord);
}

// The result is cleared before the coordinates are read, so it must not be the vector they view.
template <class Dirs>
void Neighbours(std::span<const Coordinate> coordinates, std::vector<Coordinate>& result, const Dirs& dirs) {
    result.clear();
    for (const Coordinate& c : coordinates)
        for (Direction d : dirs) AddTo(result, coordinates, c.GetAdjacent(d));
}

}  // namespace

// Only the signs of the difference count, not its size: [0, 0] to [5, 1] gives the same direction
// as [0, 0] to [1, 1].
std::optional<Direction> Coordinate::DirectionOf(Coordinate other) const {
    Delta d = DeltaOf(*this, other);
    int sx = Sign(d.dx);
    int sy = Sign(d.dy);
    for (Direction dir : directions::All)
        if (geom::X(dir) == sx && geom::Y(dir) == sy) return dir;
    return std::nullopt;
}

// Diagonal neighbours count, the cell itself does not: [2, 2] is adjacent to [3, 3] but not to [4,
// 2].
bool Coordinate::IsAdjacent(Coordinate other) const {
    if (other == *this) return false;
    Delta d = DeltaOf(*this, other);
    return std::abs(d.dx) < 2 && std::abs(d.dy) < 2;
}

bool Coordinate::IsDiagonal(Coordinate other) const {
    if (other == *this) return false;
    Delta d = DeltaOf(*this, other);
    return std::abs(d.dx) == 1 && std::abs(d.dy) == 1;
}

// Without the adjacent flag, a cell at any distance in the same row or column qualifies.
bool Coordinate::IsOrthogonal(Coordinate other, bool adjacent) const {
    if (other == *this) return false;
    if (adjacent && !IsAdjacent(other)) return false;
    return other.x == x || other.y == y;
}

// The far edges are excluded: corner [2, 2] with width 3 covers x from 2 to 4. The sums are taken
// in 64 bits because corner plus size may not fit in 32. A width or height of 0 or less contains
// nothing.
bool Coordinate::IsWithin(Coordinate corner, int width, int height) const {
    return corner.x <= x && static_cast<std::int64_t>(x) < static_cast<std::int64_t>(corner.x) + width &&
           corner.y <= y && static_cast<std::int64_t>(y) < static_cast<std::int64_t>(corner.y) + height;
}

// Counts steps where a diagonal move costs one, so [0, 0] to [3, 5] is 5. The cap is needed
// because a 64-bit difference can exceed what an int holds.
int Coordinate::Distance(Coordinate other) const {
    Delta d = DeltaOf(*this, other);
    return static_cast<int>(std::min<std::int64_t>(std::max(std::abs(d.dx), std::abs(d.dy)), INT_MAX));
}

// An empty list gives INT_MAX, which reads as farther than any real cell.
int Coordinate::Distance(std::span<const Coordinate> others) const {
    int best = INT_MAX;
    for (const Coordinate& c : others) best = std::min(best, Distance(c));
    return best;
}

std::vector<Coordinate> Coordinate::Expand(int width, int height) const {
    std::vector<Coordinate> expanded;
    expanded.reserve(8);
    Expand(width, height, expanded);
    return expanded;
}

// The order is column by column: size 2 by 2 from [1, 1] gives [1, 1], [1, 2], [2, 1], [2, 2].
void Coordinate::Expand(int width, int height, std::vector<Coordinate>& expanded) const {
    expanded.clear();
    ForEach(width, height, [&](Coordinate c) { expanded.push_back(c); });
}

std::vector<Coordinate> Coordinate::ExpandTo(int maxX, int maxY, bool inclusive) const {
    std::vector<Coordinate> expanded;
    expanded.reserve(8);
    ExpandTo(maxX, maxY, expanded, inclusive);
    return expanded;
}

// The arguments are end positions, not sizes: from [1, 1] to 3 and 2, inclusive gives 3 * 2 = 6
// cells and exclusive 2 * 1 = 2. Ends and counters have 64 bits, so an inclusive INT_MAX neither
// overflows nor loops forever.
void Coordinate::ExpandTo(int maxX, int maxY, std::vector<Coordinate>& expanded, bool inclusive) const {
    expanded.clear();
    std::int64_t endX = static_cast<std::int64_t>(maxX) + (inclusive ? 1 : 0);
    std::int64_t endY = static_cast<std::int64_t>(maxY) + (inclusive ? 1 : 0);
    // Both ends are tested because two negative spans would multiply to a positive size, and one
    // alone would cast to a huge one.
    if (endX > x && endY > y) expanded.reserve(static_cast<std::size_t>((endX - x) * (endY - y)));
    for (std::int64_t i = x; i < endX; ++i)
        for (std::int64_t j = y; j < endY; ++j) expanded.push_back({static_cast<int>(i), static_cast<int>(j)});
}

// A width or height of 0 or less never calls the action. The caller keeps x + i and y + j within
// int.
void Coordinate::ForEach(int width, int height, const std::function<void(Coordinate)>& action) const {
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j) action({x + i, y + j});
}

// Unsigned arithmetic lets the hash wrap, where signed overflow would be undefined. For [1, 2] it
// is 391 + 1 = 392, then 392 * 23 + 2 = 9018.
std::int32_t Coordinate::GetHashCode() const {
    std::uint32_t hash = 17u * 23u + static_cast<std::uint32_t>(x);
    hash = hash * 23u + static_cast<std::uint32_t>(y);
    return static_cast<std::int32_t>(hash);
}

std::string Coordinate::ToString() const {
    return fmt::format("[{}, {}]", x, y);
}

Coordinate Coordinate::MinX(std::span<const Coordinate> c) {
    return Extreme(c, [](Coordinate a, Coordinate b) { return a.x < b.x; });
}
Coordinate Coordinate::MinY(std::span<const Coordinate> c) {
    return Extreme(c, [](Coordinate a, Coordinate b) { return a.y < b.y; });
}
Coordinate Coordinate::MaxX(std::span<const Coordinate> c) {
    return Extreme(c, [](Coordinate a, Coordinate b) { return a.x > b.x; });
}
Coordinate Coordinate::MaxY(std::span<const Coordinate> c) {
    return Extreme(c, [](Coordinate a, Coordinate b) { return a.y > b.y; });
}

std::vector<Coordinate> Coordinate::GetAdjacent(std::span<const Coordinate> coordinates, std::optional<Direction> dir) {
    std::vector<Coordinate> result;
    GetAdjacent(coordinates, result, dir);
    return result;
}

void Coordinate::GetAdjacent(std::span<const Coordinate> coordinates, std::vector<Coordinate>& result,
                             std::optional<Direction> dir) {
    if (dir) {
        // An array of one lets a single direction run through the same loop as the full set.
        Neighbours(coordinates, result, std::array{*dir});
    } else {
        Neighbours(coordinates, result, directions::All);
    }
}

std::vector<Coordinate> Coordinate::GetAdjacentOrthogonal(std::span<const Coordinate> coordinates) {
    std::vector<Coordinate> result;
    GetAdjacentOrthogonal(coordinates, result);
    return result;
}

void Coordinate::GetAdjacentOrthogonal(std::span<const Coordinate> coordinates, std::vector<Coordinate>& result) {
    Neighbours(coordinates, result, directions::Orthogonals);
}

// Tells where the second group lies from the first, using their bounding boxes; smaller y is Up.
// For [2, 5] against [1, 1] and [3, 2], x = 2 lies within 1..3 and 2 < 5, so the answer is Up. An
// empty group throws through Extreme.
std::optional<Direction> Coordinate::GetOrthogonalDirection(std::span<const Coordinate> coordinates1,
                                                            std::span<const Coordinate> coordinates2) {
    int minX1 = MinX(coordinates1).x, maxX1 = MaxX(coordinates1).x;
    int minY1 = MinY(coordinates1).y, maxY1 = MaxY(coordinates1).y;
    int minX2 = MinX(coordinates2).x, maxX2 = MaxX(coordinates2).x;
    int minY2 = MinY(coordinates2).y, maxY2 = MaxY(coordinates2).y;
    if (IsBetween(minX1, minX2, maxX2) || IsBetween(maxX1, minX2, maxX2)) {
        if (maxY2 < minY1) return Direction::Up;
        if (maxY1 < minY2) return Direction::Down;
    }
    // Left and Right require an end of the first group's y range to lie within the second's.
    if (!IsBetween(minY1, minY2, maxY2) && !IsBetween(maxY1, minY2, maxY2)) return std::nullopt;
    if (maxX2 < minX1) return Direction::Left;
    if (maxX1 < minX2) return Direction::Right;
    return std::nullopt;
}

// Compares every pair until two cells coincide, since nothing is nearer than 0. If either group is
// empty the result is INT_MAX.
int Coordinate::Distance(std::span<const Coordinate> froms, std::span<const Coordinate> tos) {
    int best = INT_MAX;
    for (const Coordinate& from : froms)
        for (const Coordinate& to : tos) {
            if (from == to) return 0;
            best = std::min(best, from.Distance(to));
        }
    return best;
}

std::vector<Coordinate> Coordinate::Shift(std::span<const Coordinate> coords, int x, int y) {
    std::vector<Coordinate> shifted;
    Shift(coords, x, y, shifted);
    return shifted;
}

// Clearing comes before reading, so shifted must not be the vector that coords views.
void Coordinate::Shift(std::span<const Coordinate> coords, int x, int y, std::vector<Coordinate>& shifted) {
    shifted.clear();
    shifted.reserve(coords.size());
    for (const Coordinate& c : coords) shifted.push_back({c.x + x, c.y + y});
}

// Cells follow each other without a separator, as in "[[1, 2][3, 4]]"; an empty list gives "[]".
std::string Coordinate::ToString(std::span<const Coordinate> coords) {
    std::string text = "[";
    for (const Coordinate& c : coords) text += c.ToString();
    return text + "]";
}

}  // namespace kestrel::geom
