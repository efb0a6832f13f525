// Camera projections, conversions between screen and world, rays and the frustum.
#include <gtest/gtest.h>

#include "platform/render/camera.h"

#include <glm/gtc/quaternion.hpp>

namespace plat::render {
namespace {

// Sets both the orthographic size and the field of view, so one helper serves either projection.
// The pose is off the origin and turned 10 degrees about y, so a conversion that drops the
// translation or the rotation misses its target.
Camera MakeCamera(bool orthographic) {
    Camera c;
    c.SetScreenSize({540, 960});
    c.SetOrthographic(orthographic);
    c.SetOrthographicSize(8.0f);
    c.SetFieldOfView(50.0f);
    c.SetPose({1, 2, -20}, glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0)));
    return c;
}

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Camera, ScreenAndWorldPointsRoundTripInBothProjections) {
    for (bool ortho : {true, false}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera c = MakeCamera(ortho);
        for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(3, -4, 5), glm::vec3(-2, 6, 30)}) {
            glm::vec3 screen = c.WorldToScreenPoint(world);
            // The z of a screen point is its depth along the view direction, not a 0 to 1 depth
            // value. ScreenToWorldPoint needs it to pick one point out of all those behind the
            // pixel.
            EXPECT_NEAR(screen.z, c.ViewDepth(world), 1e-3f);
            ExpectNear(c.ScreenToWorldPoint(screen), world, 2e-3f);
        }
        Ray ray = c.ScreenPointToRay({100, 700});
        // The distance 15 is arbitrary: wherever a point lies along the ray, it must project back
        // to the pixel the ray came from.
        glm::vec3 hit = ray.At(15.0f);
        glm::vec3 back = c.WorldToScreenPoint(hit);
        EXPECT_NEAR(back.x, 100.0f, 0.05f);
        EXPECT_NEAR(back.y, 700.0f, 0.05f);
    }
}

TEST(Camera, OrthographicCameraLooksAlongPlusZWithYUp) {
    Camera c;
    c.SetScreenSize({540, 960});
    c.SetOrthographicSize(4.8f);  // 100 pixels a unit
    c.SetPose({0, 0, -10}, glm::quat(1, 0, 0, 0));
    ExpectNear(c.WorldToScreenPoint({0, 0, 0}), {270, 480, 10});
    // The orthographic size is half the view's height, so 960 / (2 * 4.8) = 100 pixels a unit. One
    // right and two up from the centre (270, 480) gives (370, 680), and z is the 10 units from the
    // camera.
    ExpectNear(c.WorldToScreenPoint({1, 2, 0}), {370, 680, 10});
    c.SetViewport({0.5f, 0.0f, 0.5f, 0.5f});
    EXPECT_EQ(c.PixelViewport(), (Rect{270, 0, 270, 480}));
    // Screen points stay in pixels of the whole screen, so the viewport's offset counts: 270 + 270
    // / 2 = 405 across and 480 / 2 = 240 up.
    ExpectNear(c.WorldToScreenPoint({0, 0, 0}), {405, 240, 10});
    ExpectNear(c.ScreenToViewportPoint({405, 240, 1}), {0.5f, 0.5f, 1});
}

TEST(Camera, PerspectiveRaysSpreadAndFrustumCulls) {
    Camera c;
    c.SetScreenSize({500, 500});
    c.SetOrthographic(false);
    // With 90 degrees and a square screen, the view reaches as far sideways as it is deep. The
    // corner ray therefore runs along (1, 1, 1), and at z = 10 the side planes stand at x = -10
    // and 10.
    c.SetFieldOfView(90.0f);
    c.SetClipPlanes(0.5f, 100.0f);
    c.SetPose({0, 0, 0}, glm::quat(1, 0, 0, 0));
    Ray centre = c.ScreenPointToRay({250, 250});
    ExpectNear(centre.direction, {0, 0, 1});
    Ray corner = c.ScreenPointToRay({500, 500});
    ExpectNear(corner.direction, glm::normalize(glm::vec3(1, 1, 1)));

    Frustum f = c.ViewFrustum();
    EXPECT_TRUE(f.ContainsPoint({0, 0, 10}));
    EXPECT_FALSE(f.ContainsPoint({0, 0, -1}));
    EXPECT_FALSE(f.ContainsPoint({0, 0, 200}));
    EXPECT_FALSE(f.ContainsPoint({20, 0, 10}));
    // The centre is outside, but only 1 / sqrt(2), about 0.71, from the slanted side plane, so a
    // radius of 2 reaches in.
    EXPECT_TRUE(f.IntersectsSphere({11, 0, 10}, 2.0f));
    EXPECT_TRUE(f.IntersectsBox({9, -1, 9}, {12, 1, 11}));
    EXPECT_FALSE(f.IntersectsBox({30, -1, 9}, {32, 1, 11}));
}

TEST(Camera, CopyFromTakesEverySetting) {
    Camera a = MakeCamera(false);
    a.SetDepth(3);
    a.SetCullingMask(0x5);
    a.SetClear(ClearFlags::DepthOnly);
    Camera b;
    b.CopyFrom(a);
    EXPECT_EQ(b.ViewProjection(), a.ViewProjection());
    // 0x5 has bits 0 and 2 set, one bit a layer, so layer 2 is seen and layer 1 is not.
    EXPECT_EQ(b.CullingMask(), 0x5u);
    EXPECT_TRUE(b.SeesLayer(2));
    EXPECT_FALSE(b.SeesLayer(1));
    EXPECT_EQ(b.Clear(), ClearFlags::DepthOnly);
}

}  // namespace
TEST(Camera, SortDepthFollowsTheTransparencySortMode) {
    Camera c;
    c.SetPose({0, 0, 0}, glm::quat(1, 0, 0, 0));
    // The depths are 4 and 4.5, the distances 5 and 4.5, so the two measures order the points
    // oppositely.
    glm::vec3 aside{3, 0, 4}, ahead{0, 0, 4.5f};
    // Along the view axis the point aside is nearer; by distance the one ahead is.
    for (TransparencySortMode mode : {TransparencySortMode::Default, TransparencySortMode::Orthographic}) {
        c.SetTransparencySort(mode);
        EXPECT_FLOAT_EQ(c.SortDepth(aside), c.ViewDepth(aside));
        EXPECT_LT(c.SortDepth(aside), c.SortDepth(ahead));
    }
    c.SetTransparencySort(TransparencySortMode::Perspective);
    EXPECT_FLOAT_EQ(c.SortDepth(aside), 5.0f);
    EXPECT_GT(c.SortDepth(aside), c.SortDepth(ahead));
}

}  // namespace plat::render
