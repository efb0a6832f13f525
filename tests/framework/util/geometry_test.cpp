/*
 * Pins down the numeric results and edge cases of the polygon, curve and math helpers. Several
 * polygon cases share one unit square, whose corner order decides the sign of its area; the curve
 * and math cases build their own input. Coordinates go through ExpectNear where a small rounding
 * error is acceptable. Bad input throws in some helpers and gives an empty or zero result in
 * others, so the kind of failure is part of what is checked.
 */
#include <gtest/gtest.h>

#include "framework/util/curves.h"
#include "framework/util/math_util.h"
#include "framework/util/polygon.h"

namespace kestrel {
namespace {

using glm::vec2;
using glm::vec3;

// Counter-clockwise, which makes the signed area positive; the tests reverse it to get the
// clockwise case.
const std::vector<vec2> kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

void ExpectNear(vec2 a, vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
}

TEST(Polygon, AreaCentroidAndContainment) {
    float area = 0;
    vec2 centroid;
    geom::Polygon::CalculateAreaAndCentroid(kSquare, area, centroid);
    EXPECT_FLOAT_EQ(area, 1);
    ExpectNear(centroid, {0.5f, 0.5f});
    std::vector<vec2> clockwise(kSquare.rbegin(), kSquare.rend());
    geom::Polygon::CalculateAreaAndCentroid(clockwise, area, centroid);
    EXPECT_FLOAT_EQ(area, -1);
    ExpectNear(centroid, {0.5f, 0.5f});
    EXPECT_TRUE(geom::Polygon::IsPointInsidePolygon(kSquare, {0.5f, 0.5f}));
    EXPECT_FALSE(geom::Polygon::IsPointInsidePolygon(kSquare, {2, 0.5f}));
    EXPECT_TRUE(geom::Polygon::IsInside(kSquare, std::vector<vec2>{}));
    EXPECT_EQ(geom::Polygon::GetSize(std::vector<vec2>{}), vec2(0));
    EXPECT_TRUE(geom::Polygon::LinesIntersect({0, 0}, {2, 2}, {0, 2}, {2, 0}));
    EXPECT_FALSE(geom::Polygon::LinesIntersect({0, 0}, {1, 0}, {0, 1}, {1, 1}));
    // Segments that merely share an end point count as intersecting.
    EXPECT_TRUE(geom::Polygon::LinesIntersect({0, 0}, {1, 0}, {1, 0}, {1, 1}));
    std::vector<vec2> big{{-1, -1}, {3, -1}, {3, 3}, {-1, 3}};
    EXPECT_FALSE(geom::Polygon::Intersects(kSquare, big));  // wholly inside the other, no crossing
    EXPECT_TRUE(geom::Polygon::Intersects(big, kSquare));
}

TEST(Polygon, CirclesAndInflating) {
    // Points start at the top and go counter-clockwise, in steps of 90 degrees for a count of 4.
    auto circle = geom::Polygon::CreateCircle(1, 4);
    ASSERT_EQ(circle.size(), 4u);
    ExpectNear(circle[0], {0, 1});
    ExpectNear(circle[1], {-1, 0});
    ExpectNear(circle[3], {1, 0});
    EXPECT_TRUE(geom::Polygon::CreateCircle(1, 0).empty());
    // A fractional count is rounded up: 2.5 gives three points.
    EXPECT_EQ(geom::Polygon::CreateCircle(1, 2.5f).size(), 3u);
    std::vector<vec2> square = kSquare;
    geom::Polygon::Expand(square, 2);
    ExpectNear(square[0], {-1, -1});
    std::vector<vec2> same = kSquare;
    geom::Polygon::Expand(same, 1);
    EXPECT_EQ(same, kSquare);
}

TEST(Triangulator, SquaresEitherWayAndTooFewPoints) {
    EXPECT_EQ(geom::Triangulator(kSquare).Triangulate().size(), 6u);
    std::vector<vec2> clockwise(kSquare.rbegin(), kSquare.rend());
    EXPECT_EQ(geom::Triangulator(clockwise).Triangulate().size(), 6u);
    EXPECT_TRUE(geom::Triangulator(std::vector<vec2>{{0, 0}, {1, 1}}).Triangulate().empty());
}

// Points with equal z are ordered by x: sorting by z alone dropped the corner (2, 0).
TEST(ConvexHull, KeepsCornersThatTieInZ) {
    // (1, 0, 0) lies on the edge between (0, 0, 0) and (2, 0, 0), so three of the four points
    // remain.
    std::vector<vec3> points{{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 0, 1}};
    std::vector<vec3> hull(16);
    int size = 0;
    geom::ConvexHull::Compute(points, hull, size);
    std::vector<vec3> corners(hull.begin(), hull.begin() + size);
    EXPECT_EQ(size, 3);
    EXPECT_NE(std::ranges::find(corners, vec3(2, 0, 0)), corners.end());
    EXPECT_NE(std::ranges::find(corners, vec3(0, 0, 0)), corners.end());
    // The output buffer must have spare room beyond the corners themselves: 16 slots do for four
    // points, 8 do not.
    std::vector<vec3> shortHull(8);
    EXPECT_THROW(geom::ConvexHull::Compute(points, shortHull, size), std::out_of_range);
}

TEST(Curves, SplinePassesThroughItsControlPoints) {
    geom::CardinalSpline spline;
    EXPECT_THROW(spline.Points(), std::logic_error);
    std::vector<vec3> cps{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    spline.SetControlPoints(cps);
    auto points = spline.Points();
    // Ten samples for each of the four control points, so control point i sits at index i * 10.
    ASSERT_EQ(points.size(), 40u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(points[i * 10], cps[i]);
    spline.SetTension(3);
    EXPECT_EQ(spline.Tension(), 1);
    EXPECT_THROW(spline.SetControlPoints({{0, 0, 0}}), std::out_of_range);
}

TEST(Curves, Ellipse) {
    EXPECT_THROW(geom::Ellipse({0, 1}), std::invalid_argument);
    geom::Ellipse e({2, 1});
    // Angles are in degrees and run clockwise here: 90 is at the bottom.
    ExpectNear(e.GetPosition(90), {0, -1});
    ExpectNear(e.GetPosition(0), {2, 0});
    // The ratio is clamped, so 2 gives the second ellipse.
    EXPECT_TRUE(geom::Ellipse::Lerp(e, geom::Ellipse({4, 3}), 2).Equals(geom::Ellipse({4, 3})));
    EXPECT_TRUE(geom::Ellipse::Lerp(e, geom::Ellipse({4, 3}), 0.5f).Equals(geom::Ellipse({3, 2})));
}

TEST(MathUtil, ClampsWrapsAndPowers) {
    using namespace util::MathUtil;
    // Both bounds are legal results, so 4 stays 4 below; values past them shift by the range's
    // length of 4, giving -1 + 4 = 3 and 5 - 4 = 1.
    EXPECT_EQ(Wrap(-1, 0, 4), 3);
    EXPECT_EQ(Wrap(7, 2, 2), 2);
    EXPECT_EQ(Wrap(4, 0, 4), 4);
    EXPECT_EQ(Wrap(5, 0, 4), 1);
    EXPECT_FLOAT_EQ(Wrap(5.5f, 0.0f, 4.0f), 1.5f);
    EXPECT_THROW(Wrap(1, 4, 0), std::invalid_argument);
    // Values inside the range are pushed out to the nearer bound, and the midpoint goes to the
    // upper one.
    EXPECT_EQ(InverseClamp(5, 0, 10), 10);
    EXPECT_EQ(InverseClamp(4, 0, 10), 0);
    EXPECT_EQ(InverseClamp(0, 0, 10), 0);
    EXPECT_THROW(InverseClamp(1, 10, 0), std::invalid_argument);
    EXPECT_EQ(MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(MoveTowards(10, 0, 3), 7);
    EXPECT_EQ(MoveTowards(0, 2, 5), 2);
    EXPECT_THROW(MoveTowards(0, 1, -1), std::invalid_argument);
    EXPECT_EQ(UpperPowerOfTwo(5), 8u);
    EXPECT_EQ(UpperPowerOfTwo(8), 8u);
    EXPECT_EQ(UpperPowerOfTwo(0), 0u);
    // The next power would be 2^32, which does not fit in 32 bits, so the result is 0.
    EXPECT_EQ(UpperPowerOfTwo((1u << 31) + 1), 0u);
    EXPECT_EQ(LowerPowerOfTwo(5), 4u);
    EXPECT_FALSE(IsPowerOfTwo(0));
    EXPECT_EQ(CreateHashCode(1, 2), 9018);
    EXPECT_THROW(CreateHashCode(), std::invalid_argument);
    EXPECT_THROW(CreateHashCode(1, std::shared_ptr<int>()), std::invalid_argument);
    // The delta is cut so that the sum stays in range: 8 + 5 would pass 10, leaving 2, and 3 - 5
    // would pass 0, leaving -3.
    EXPECT_EQ(ClampDelta(8, 5, 0, 10), 2);
    EXPECT_EQ(ClampDelta(3, -5, 0, 10), -3);
    EXPECT_EQ(EvenDivide(3, 1), -1);
    EXPECT_EQ(EvenDivide(3, 3), 1);
}

TEST(VectorUtil, DivisionAndAxes) {
    using namespace util;
    // Compares magnitudes, and the first axis wins the tie between -3 and 3.
    EXPECT_EQ(VectorUtil::MaxDim({1, -3, 3}), 1);
    EXPECT_THROW(VectorUtil::Divide(vec2(1), vec2(1, 0)), std::domain_error);
    // The divisor's z is ignored, so its zero does not throw.
    EXPECT_EQ(VectorUtil::Divide(vec2(4, 9), vec3(2, 3, 0)), vec2(2, 3));
    EXPECT_THROW(VectorUtil::Divide(vec3(1), vec3(1, 1, 0)), std::domain_error);
    EXPECT_TRUE(VectorUtil::Approximately(vec3(1, 2, 3), vec3(1, 2, 3.000001f)));
    EXPECT_FALSE(VectorUtil::Approximately(vec2(1, 2), vec2(1, 2.01f)));
    EXPECT_TRUE(RectUtil::FullyContains({0, 0, 10, 10}, {0, 0, 10, 10}));
    EXPECT_FALSE(RectUtil::FullyContains({0, 0, 10, 10}, {1, 1, 10, 1}));
    EXPECT_FLOAT_EQ(Geometry::SignedAngle({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 90);
    EXPECT_FLOAT_EQ(Geometry::SignedAngle({1, 0, 0}, {0, 1, 0}, {0, 0, -1}), -90);
    // glm takes w first. The components on the axes flagged by the second argument change sign,
    // and so does w; y is kept.
    glm::quat mirrored = Geometry::MirrorQuaternion(glm::quat(4, 1, 2, 3), {1, 0, 1});
    EXPECT_EQ(mirrored, glm::quat(-4, -1, 2, -3));
    auto corners = Geometry::GetCubeCorners({10, 0, 0}, glm::quat(1, 0, 0, 0), {2, 2, 2}, {1, 2, 3});
    EXPECT_EQ(corners[0], vec3(9, 2, 3));
    EXPECT_EQ(corners[7], vec3(11 - 2, -2, -3));
}

}  // namespace
}  // namespace kestrel
