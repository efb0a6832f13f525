// The items of the camera stacks: a shake's falling envelope and a tint's way there and back.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/effects/camera_effects.h"

namespace Harrowdel {
namespace {

TEST(CameraShakeItem, KeepsFullSizeUntilItsDecreaseStartsThenFallsToRestAtTheEnd) {
    struct Case {
        float decreaseStart;
        // The largest offset allowed after the update that starts at time t of a 1-second shake.
        float (*bound)(float t);
    };
    const Case cases[] = {
        {0.5f, [](float t) { return 2.0f * (1.0f - std::max(t - 0.5f, 0.0f) / 0.5f); }},
        {0.0f, [](float t) { return 2.0f * (1.0f - t); }},
        {1.0f, [](float t) { return 2.0f * (1.0f - t); }},  // a start of 1 falls over the whole shake, as 0 does
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.decreaseStart);
        for (int trial = 0; trial < 20; ++trial) {
            Shake shake(1.0f, 2.0f, test.decreaseStart);
            for (int step = 0; step < 10; ++step) {
                float t = shake.time;
                glm::vec3 offset = shake.Update(0.1f);
                EXPECT_LE(glm::length(offset), test.bound(t) + 1e-4f) << "at " << t;
            }
            EXPECT_TRUE(shake.Done());
            EXPECT_EQ(shake.CurrentDelta(), glm::vec3(0.0f)) << "the last update leaves the camera at rest";
        }
    }
    // Stopped midway, a shake is done and still.
    Shake stopped(1.0f, 2.0f, 0.5f);
    stopped.Update(0.1f);
    stopped.Finish();
    EXPECT_TRUE(stopped.Done());
    EXPECT_EQ(stopped.CurrentDelta(), glm::vec3(0.0f));
}

TEST(CameraTintItem, FadesLinearlyToItsColourAndBackWhenReverted) {
    auto expectColor = [](plat::Color actual, plat::Color expected) {
        EXPECT_NEAR(actual.r, expected.r, 1e-5f);
        EXPECT_NEAR(actual.g, expected.g, 1e-5f);
        EXPECT_NEAR(actual.b, expected.b, 1e-5f);
        EXPECT_NEAR(actual.a, expected.a, 1e-5f);
    };
    Tint tint(1.0f, plat::Color{1.0f, 0.5f, 0.0f, 0.8f});
    expectColor(tint.Update(0.25f), {0.25f, 0.125f, 0.0f, 0.2f});
    EXPECT_FALSE(tint.Done());
    expectColor(tint.Update(5.0f), {1.0f, 0.5f, 0.0f, 0.8f});  // a long frame lands exactly on the colour
    EXPECT_TRUE(tint.Done());

    tint.Revert(0.5f);
    EXPECT_FALSE(tint.Done());
    expectColor(tint.Update(0.25f), {0.5f, 0.25f, 0.0f, 0.4f});
    expectColor(tint.Update(0.25f), {0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(tint.Done());

    // No time at all: done in its first update, at its colour.
    Tint instant(0.0f, plat::Color{0.2f, 0.2f, 0.2f, 1.0f});
    expectColor(instant.Update(0.0f), {0.2f, 0.2f, 0.2f, 1.0f});
    EXPECT_TRUE(instant.Done());
}

}  // namespace
}  // namespace Harrowdel
