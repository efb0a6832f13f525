// An engine on a virtual clock of 0.1 s frames with the tween driver installed and scene "a" loaded; scene "b" is
// registered for the tests that load another.
#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/scene/engine.h"
#include "platform/tween/tween_driver.h"

namespace plat::test {

struct TweenSceneFixture : ::testing::Test {
    double now = 0.0;
    Engine engine{EngineOptions{.realClock = [this] { return now; }}};
    TweenSceneFixture() {
        TweenDriver::Install(engine);
        engine.Scenes().Register("a", [](Scene&) {});
        engine.Scenes().Register("b", [](Scene&) {});
        engine.Scenes().LoadScene("a");
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            now += 0.1;
            engine.Frame();
        }
    }
    static void Near(glm::vec3 actual, glm::vec3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
};

}  // namespace plat::test
