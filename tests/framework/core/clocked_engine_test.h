// An engine on a virtual clock that moves on by a fixed step a frame, made afresh for each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/engine.h"

namespace kestrel::test {

template <int kFramesPerSecond = 60>
class ClockedEngineTest : public testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
    }
    // The engine goes before the test's own members, as it would at the end of a game.
    void TearDown() override { engine.reset(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            now += 1.0 / kFramesPerSecond;
            engine->Frame();
        }
    }

    double now = 0.0;
    std::unique_ptr<plat::Engine> engine;
};

}  // namespace kestrel::test
