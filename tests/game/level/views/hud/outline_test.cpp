// Outline borders: the sides between cells of different intensity, joined into polylines of one intensity, with
// the shared border of two zones drawn once at the greater intensity.
#include <gtest/gtest.h>

#include "game/level/views/hud/outline_view.h"

namespace Harrowdel {
namespace {

using kestrel::geom::Coordinate;
using Points = std::vector<Coordinate>;

// Applies the requests in order to a fresh grid and returns the border polylines, which the tests
// compare point by point. Points are cell corners, not cells: cell (x, y) spans the corners (x, y)
// to (x + 1, y + 1). The health-bar row is not asked for here, so the last test sets up its own
// grid to include it.
std::vector<OutlineSegment> Outline(std::vector<std::pair<float, Points>> requests, int width = 3, int height = 4) {
    OutlineGrid grid;
    grid.Init(width, height);
    for (const auto& [intensity, cells] : requests) grid.Set(intensity, false, cells);
    return grid.Segments();
}

TEST(OutlineTest, OneCellIsOneClosedLoopTurningAtEveryCorner) {
    auto segments = Outline({{1.0f, {{1, 1}}}});
    ASSERT_EQ(segments.size(), 1u);
    // Four sides need five points, because a closed loop repeats its first point at the end.
    EXPECT_EQ(segments[0].Points(), (Points{{2, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 1}}));
    EXPECT_TRUE(segments[0].Closed());
    EXPECT_TRUE(CoordinatesTurn({2, 2}, {2, 1}, {1, 1}));
}

TEST(OutlineTest, TwoCellsInARowMakeOneLoopWithoutATurnBetweenThem) {
    auto segments = Outline({{1.0f, {{1, 1}, {2, 1}}}});
    ASSERT_EQ(segments.size(), 1u);
    // The side between the cells, (2, 1) to (2, 2), is not drawn, but both its ends stay in the
    // loop as points on a straight run.
    EXPECT_EQ(segments[0].Points(), (Points{{3, 1}, {2, 1}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {3, 1}}));
    EXPECT_FALSE(CoordinatesTurn({3, 1}, {2, 1}, {1, 1}));
}

TEST(OutlineTest, NeighbouringZonesShareOneBorderAtTheGreaterIntensity) {
    auto segments = Outline({{1.0f, {{0, 1}}}, {0.5f, {{1, 1}}}});
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_FLOAT_EQ(segments[0].Intensity(), 1.0f);
    EXPECT_TRUE(segments[0].Closed());
    EXPECT_EQ(segments[0].Points().size(), 5u);
    EXPECT_FLOAT_EQ(segments[1].Intensity(), 0.5f);
    EXPECT_FALSE(segments[1].Closed());
    // The shared side from (1, 1) to (1, 2) belongs to the stronger zone, so the weaker one keeps
    // three sides: an open line of four points between the ends of that border.
    EXPECT_EQ(segments[1].Points(), (Points{{1, 1}, {2, 1}, {2, 2}, {1, 2}}));
}

TEST(OutlineTest, CellsTouchingAtACornerStaySeparateAndARingHasTwoLoops) {
    EXPECT_EQ(Outline({{1.0f, {{0, 0}, {1, 1}}}}).size(), 2u);
    Points ring;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (x != 1 || y != 1) ring.push_back({x, y});
    // The eight cells around the empty (1, 1) have an outer border and a second one around the
    // hole.
    auto segments = Outline({{1.0f, ring}});
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_TRUE(segments[0].Closed());
    EXPECT_TRUE(segments[1].Closed());
}

TEST(OutlineTest, ZeroErasesAndTheHealthBarRowNeedsToBeAskedFor) {
    EXPECT_TRUE(Outline({{1.0f, {{1, 1}}}, {0.0f, {{1, 1}}}}).empty());
    // Height 4 here is the board's 3 rows and the health-bar row below them.
    EXPECT_TRUE(Outline({{1.0f, {{1, 3}, {-1, 0}, {5, 1}}}}).empty());
    // Cell (1, 3) was dropped above, and with the flag true it gets its border.
    OutlineGrid grid;
    grid.Init(3, 4);
    grid.Set(1.0f, true, std::vector<Coordinate>{{1, 3}});
    EXPECT_EQ(grid.Segments().size(), 1u);
}

}  // namespace
}  // namespace Harrowdel
