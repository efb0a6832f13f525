/*
 * Checks grid directions and cells, first singly and then as sets. Rows grow downwards, so Up
 * lowers y, and the directions run clockwise in a ring of eight. Several expected lists depend on
 * that ring, because neighbours are reported in the order in which the walk finds them. Missing
 * answers are expressed in three ways: an empty optional for a direction, INT_MAX for a distance
 * and an exception for an extreme of an empty set.
 */
#include <gtest/gtest.h>

#include "framework/util/coordinate.h"

namespace kestrel::geom {
namespace {

using C = Coordinate;
using enum Direction;

TEST(Direction, TableIsClockwiseFromUpAndNamesAreExact) {
    EXPECT_EQ(X(Up), 0);
    EXPECT_EQ(Y(Up), -1);
    // The vector form flips the vertical axis: grid y grows downwards, but Down is -1 here.
    EXPECT_EQ(Vector2(DownLeft), glm::vec2(-1, -1));
    EXPECT_EQ(Previous(Up), UpLeft);
    EXPECT_EQ(Next(UpLeft), Up);
    for (Direction d : directions::All) {
        EXPECT_EQ(Opposite(Opposite(d)), d);
        Direction turned = d;
        // Eight steps close the ring and must lead back to the start.
        for (int i = 0; i < 8; ++i) turned = Next(turned);
        EXPECT_EQ(turned, d);
        EXPECT_EQ(Previous(Next(d)), d);
    }
    EXPECT_EQ(directions::Horizontals[0], Left);
    EXPECT_TRUE(IsDiagonal(UpRight));
    EXPECT_TRUE(IsHorizontal(Left));
    EXPECT_TRUE(IsVertical(Down));
    EXPECT_EQ(ParseDirection("UpLeft"), UpLeft);
    // Names are matched with their exact case, and an unknown one gives an empty optional instead
    // of an exception.
    EXPECT_EQ(ParseDirection("up"), std::nullopt);
    EXPECT_EQ(ToString(DownRight), "DownRight");
}

TEST(Coordinate, NoneIsFarFromEverythingWithoutOverflow) {
    EXPECT_EQ(C::NONE, C::NONE);
    EXPECT_NE(C::NONE, C::ZERO);
    EXPECT_EQ(C::NONE.ToString(), "[-2147483648, -2147483648]");
    EXPECT_EQ(C::NONE.Distance(C::ZERO), INT_MAX);
    // Plain 32-bit subtraction would wrap here: INT_MAX minus INT_MIN comes out as -1, which would
    // pass for a neighbour.
    EXPECT_FALSE(C::NONE.IsAdjacent(C::Get(INT_MAX, INT_MAX)));
    EXPECT_FALSE(C::ZERO.IsAdjacent(C::NONE));
}

TEST(Coordinate, Relations) {
    struct Case {
        C from, to;
        int distance;
        bool adjacent, diagonal, orthogonal, orthogonalAdjacent;
        std::optional<Direction> direction;
    };
    // Distance is the larger of the two axis differences, so (3, -2) is 3 away. Diagonal holds
    // only for touching cells: (2, 2) to (0, 4) fails it. Direction uses just the signs, so (5, 1)
    // is DownRight, and a cell has no direction to itself.
    const Case cases[] = {
        {{0, 0}, {0, 0}, 0, false, false, false, false, std::nullopt},
        {{0, 0}, {3, -2}, 3, false, false, false, false, UpRight},
        {{0, 0}, {0, 5}, 5, false, false, true, false, Down},
        {{0, 0}, {1, 1}, 1, true, true, false, false, DownRight},
        {{0, 0}, {-1, 0}, 1, true, false, true, true, Left},
        {{2, 2}, {2, 0}, 2, false, false, true, false, Up},
        {{2, 2}, {0, 4}, 2, false, false, false, false, DownLeft},
        {{0, 0}, {5, 1}, 5, false, false, false, false, DownRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.ToString() + " to " + c.to.ToString());
        EXPECT_EQ(c.from.Distance(c.to), c.distance);
        EXPECT_EQ(c.from.IsAdjacent(c.to), c.adjacent);
        EXPECT_EQ(c.from.IsDiagonal(c.to), c.diagonal);
        EXPECT_EQ(c.from.IsOrthogonal(c.to, false), c.orthogonal);
        EXPECT_EQ(c.from.IsOrthogonal(c.to, true), c.orthogonalAdjacent);
        EXPECT_EQ(c.from.DirectionOf(c.to), c.direction);
    }
    EXPECT_TRUE(C::Get(1, 1).IsWithin({0, 0}, 2, 2));
    // The far edge is exclusive: a 2 by 2 block from (0, 0) ends at column 1.
    EXPECT_FALSE(C::Get(2, 1).IsWithin({0, 0}, 2, 2));
}

TEST(Coordinate, DistancesToSets) {
    std::vector<C> none;
    std::vector<C> froms{{0, 0}, {9, 9}};
    std::vector<C> tos{{5, 5}, {9, 9}};
    EXPECT_EQ(C::ZERO.Distance(none), INT_MAX);
    EXPECT_EQ(C::ZERO.Distance(tos), 5);
    // The smallest distance over the pairs counts, and (9, 9) occurs in both sets. An empty set on
    // either side gives INT_MAX.
    EXPECT_EQ(C::Distance(froms, tos), 0);
    EXPECT_EQ(C::Distance(froms, none), INT_MAX);
    EXPECT_EQ(C::Distance(none, tos), INT_MAX);
}

TEST(Coordinate, BlocksRunColumnByColumn) {
    EXPECT_EQ(C::Get(1, 1).Expand(2, 3), (std::vector<C>{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}));
    EXPECT_TRUE(C::ZERO.Expand(0, 3).empty());
    EXPECT_EQ(C::ZERO.ExpandTo(2, 1, false), (std::vector<C>{{0, 0}, {1, 0}}));
    // With the flag set the end column and row are included, giving 3 * 2 = 6 cells instead of 2 *
    // 1.
    EXPECT_EQ(C::ZERO.ExpandTo(2, 1, true), (std::vector<C>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
    std::vector<C> reused{{7, 7}};
    // The passed vector is emptied first, so the old (7, 7) does not survive.
    C::ZERO.Expand(1, 2, reused);
    EXPECT_EQ(reused, (std::vector<C>{{0, 0}, {0, 1}}));
}

TEST(Coordinate, NeighboursOfSetsInDiscoveryOrder) {
    std::vector<C> pair{{0, 0}, {1, 0}};
    // Each cell is asked in turn, clockwise from Up, and members of the set are skipped: (0, 0)
    // adds three cells, then (1, 0) adds three more.
    EXPECT_EQ(C::GetAdjacentOrthogonal(pair), (std::vector<C>{{0, -1}, {0, 1}, {-1, 0}, {1, -1}, {2, 0}, {1, 1}}));
    std::vector<C> single{{5, 5}};
    EXPECT_EQ(C::GetAdjacent(single, std::nullopt),
              (std::vector<C>{{5, 4}, {6, 4}, {6, 5}, {6, 6}, {5, 6}, {4, 6}, {4, 5}, {4, 4}}));
    // With a direction given, only that side is looked at: (1, 0) belongs to the set, which leaves
    // (2, 0).
    EXPECT_EQ(C::GetAdjacent(pair, Right), (std::vector<C>{{2, 0}}));
}

TEST(Coordinate, ExtremesKeepTheFirstTie) {
    std::vector<C> cells{{3, 0}, {1, 5}, {1, 2}};
    EXPECT_EQ(C::MinX(cells), C::Get(1, 5));
    EXPECT_EQ(C::MaxY(cells), C::Get(1, 5));
    EXPECT_THROW(C::MinX(std::vector<C>{}), std::out_of_range);
}

TEST(Coordinate, OrthogonalDirectionOfSets) {
    std::vector<C> a{{1, 1}};
    EXPECT_EQ(C::GetOrthogonalDirection(a, std::vector<C>{{1, 0}}), Up);
    EXPECT_EQ(C::GetOrthogonalDirection(a, std::vector<C>{{0, 3}, {2, 3}}), Down);
    EXPECT_EQ(C::GetOrthogonalDirection(a, std::vector<C>{{-3, 1}}), Left);
    // The row only has to lie within the second set's span: row 1 is between 0 and 2, though no
    // cell there has y 1.
    EXPECT_EQ(C::GetOrthogonalDirection(a, std::vector<C>{{4, 0}, {4, 2}}), Right);
    EXPECT_EQ(C::GetOrthogonalDirection(a, std::vector<C>{{3, 3}}), std::nullopt);
    // Only the first set's ends are tested: a wide first set around a narrow second one gives nothing.
    EXPECT_EQ(C::GetOrthogonalDirection(std::vector<C>{{0, 0}, {4, 0}}, std::vector<C>{{2, 3}}), std::nullopt);
}

TEST(Coordinate, HashShiftAndText) {
    EXPECT_EQ(C::ZERO.GetHashCode(), 8993);
    // One step in x changes the code by 23 either way: 8993 - 23 = 8970 and 8993 + 23 = 9016.
    EXPECT_EQ(C::Get(-1, 0).GetHashCode(), 8970);
    EXPECT_EQ(C::Get(1, 0).GetHashCode(), 9016);
    std::vector<C> cells{{0, 1}, {2, 3}};
    EXPECT_EQ(C::Shift(cells, 1, -1), (std::vector<C>{{1, 0}, {3, 2}}));
    // Shift returned a new list, so cells still holds its first values.
    EXPECT_EQ(C::ToString(cells), "[[0, 1][2, 3]]");
    EXPECT_EQ(C::ToString(std::vector<C>{}), "[]");
}

}  // namespace
}  // namespace kestrel::geom
