// An engine on a virtual clock, frames of 1/60 s, and whole-texture sprites for renderers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/render/atlas.h"
#include "platform/scene/engine.h"

namespace kestrel::engine::test {

class EngineFixture : public testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
    }
    void TearDown() override { engine.reset(); }

    // Loads an empty scene and runs its first frame, for tests whose objects must stand in a loaded scene.
    void LoadEmptyScene() {
        engine->Scenes().Register("test", [](plat::Scene&) {});
        engine->Scenes().LoadScene("test");
        Frame();
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            now += 1.0 / 60.0;
            engine->Frame();
        }
    }
    // Runs frames for about this many seconds.
    void Seconds(float seconds) { Frame(static_cast<int>(std::lround(seconds * 60.0f))); }

    // A sprite of w x h pixels at 100 pixels a unit, covering its own (absent) texture.
    static std::shared_ptr<const plat::render::Sprite> WholeSprite(int w, int h) {
        auto sprite = std::make_shared<plat::render::Sprite>();
        sprite->rect = {0, 0, w, h};
        sprite->uv = {0.0f, 0.0f, 1.0f, 1.0f};
        return sprite;
    }

    double now = 0.0;
    std::unique_ptr<plat::Engine> engine;
};

}  // namespace kestrel::engine::test
