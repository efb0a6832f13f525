#include <gtest/gtest.h>

#include "platform/ui/scroll_physics.h"

namespace plat {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// Content 3000 long in a view of 1000: 2000 of travel.
ScrollAxis MakeAxis() {
    ScrollAxis axis;
    axis.SetExtent(3000, 1000);
    return axis;
}

TEST(ScrollPhysics, GlideDeceleratesAndStops) {
    ScrollAxis axis = MakeAxis();
    ScrollSettings settings;
    axis.SetPosition(100);
    axis.SetVelocity(1200);
    axis.Step(1.0f, settings);
    // One second keeps 13.5 % of the velocity.
    EXPECT_NEAR(axis.Velocity(), 1200 * 0.135f, 0.01f);
    int frames = 0;
    while (axis.Velocity() != 0.0f && frames < 10000) {
        axis.Step(kStep, settings);
        ++frames;
    }
    EXPECT_LT(frames, 10000);
    float rest = axis.Position();
    axis.Step(kStep, settings);
    EXPECT_EQ(axis.Position(), rest);

    settings.inertia = false;
    axis.SetVelocity(500);
    axis.Step(kStep, settings);
    EXPECT_EQ(axis.Position(), rest);
    EXPECT_EQ(axis.Velocity(), 0.0f);
}

TEST(ScrollPhysics, ElasticPullShowsLessAndSpringsBack) {
    ScrollAxis axis = MakeAxis();
    ScrollSettings settings;
    axis.BeginDrag();
    axis.Drag(-400, kStep, settings);
    float shown = axis.Position();
    EXPECT_LT(shown, 0.0f);
    EXPECT_GT(shown, -400.0f);
    EXPECT_NEAR(shown, RubberBand(-400, 1000), 1e-4f);
    EXPECT_LT(axis.Normalized(), 0.0f);  // overscroll is visible outside 0..1
    axis.Drag(-800, kStep, settings);
    EXPECT_LT(axis.Position(), shown);                              // pulling further still shows more, just less of it
    for (int i = 0; i < 60; ++i) axis.Drag(-800, kStep, settings);  // held still before letting go
    axis.EndDrag();

    float previous = axis.Position();
    int frames = 0;
    while (axis.Position() != 0.0f && frames < 600) {
        axis.Step(kStep, settings);
        EXPECT_GE(axis.Position(), previous);  // never swings past the end
        EXPECT_LE(axis.Position(), 0.0f);
        previous = axis.Position();
        ++frames;
    }
    EXPECT_EQ(axis.Position(), 0.0f);
    // Elasticity 0.1 s settles within a second.
    EXPECT_LT(frames, 60);

    // A fling past the far end overshoots, then comes back to the end.
    axis.SetPosition(1950);
    axis.SetVelocity(3000);
    float furthest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        axis.Step(kStep, settings);
        furthest = std::max(furthest, axis.Position());
    }
    EXPECT_GT(furthest, 2000.0f);
    EXPECT_FLOAT_EQ(axis.Position(), 2000.0f);
    EXPECT_FLOAT_EQ(axis.Normalized(), 1.0f);
}

TEST(ScrollPhysics, ClampedAndUnrestrictedMovement) {
    ScrollAxis axis = MakeAxis();
    ScrollSettings clamped{.movement = ScrollMovement::Clamped};
    axis.BeginDrag();
    axis.Drag(-300, kStep, clamped);
    EXPECT_EQ(axis.Position(), 0.0f);
    axis.Drag(2500, kStep, clamped);
    EXPECT_EQ(axis.Position(), 2000.0f);
    axis.EndDrag();
    axis.SetPosition(1990);
    axis.SetVelocity(5000);
    axis.Step(kStep, clamped);
    EXPECT_EQ(axis.Position(), 2000.0f);
    EXPECT_EQ(axis.Velocity(), 0.0f);

    ScrollSettings free{.movement = ScrollMovement::Unrestricted, .inertia = false};
    axis.BeginDrag();
    axis.Drag(-300, kStep, free);
    axis.EndDrag();
    axis.Step(kStep, free);
    EXPECT_EQ(axis.Position(), -300.0f);
}

TEST(ScrollPhysics, DragVelocityFollowsThePointerSmoothly) {
    ScrollAxis axis = MakeAxis();
    ScrollSettings settings;
    axis.BeginDrag();
    for (int i = 1; i <= 60; ++i) axis.Drag(static_cast<float>(i) * 10.0f, kStep, settings);
    // 10 units a frame at 60 frames a second.
    EXPECT_NEAR(axis.Velocity(), 600.0f, 5.0f);
    axis.BeginDrag();
    EXPECT_EQ(axis.Velocity(), 0.0f);

    // Content shorter than the view has nothing to scroll.
    ScrollAxis small;
    small.SetExtent(500, 1000);
    EXPECT_EQ(small.Range(), 0.0f);
    EXPECT_EQ(small.Normalized(), 0.0f);
}

}  // namespace
}  // namespace plat
