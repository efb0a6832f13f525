// The off-screen host that the content tests play effects in: one scene that the test builds, drawn every frame,
// and frames captured to the temporary folder to be looked at.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "game/effects/effect.h"
#include "game/effects/effect_provider.h"
#include "platform/host/host.h"
#include "platform/render/image.h"
#include "platform/scene/engine.h"

namespace Harrowdel::testing {

class HostStageTest : public ::testing::Test {
  protected:
    HostStageTest() : host({.windowSize = {360, 480}, .offscreen = true, .virtualClock = true, .audio = false}) {}
    ~HostStageTest() override { Effect::SetPlayerProvider(nullptr); }

    // Loads a scene that build fills, and runs its first frame. Called from the test's constructor, once the
    // members that build sets exist.
    void Open(const std::string& scene, std::function<void()> build) {
        host.Engine().Scenes().Register(scene, [build](plat::Scene&) { build(); });
        host.Engine().Scenes().LoadScene(scene);
        Frame();
    }
    void Frame() {
        host.PumpEvents();
        host.RenderFrame();
        host.Present();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    plat::render::Image Capture(const std::string& name) {
        host.PumpEvents();
        host.RenderFrame();
        plat::render::Image image = host.Screenshot();
        host.Present();
        auto folder = std::filesystem::temp_directory_path() / "harrowdel-effects";
        std::filesystem::create_directories(folder);
        image.SavePng((folder / name).string());
        return image;
    }

    plat::Host host;
};

}  // namespace Harrowdel::testing
