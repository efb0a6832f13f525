// An engine drawing through the world renderer into one off-screen device shared by the tests of this program.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/input/input.h"
#include "platform/render/graphics_device.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/world/camera.h"
#include "platform/world/world_renderer.h"
#include "tests/support/build_data.h"

namespace plat::testing {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

inline render::GraphicsDevice& SharedDevice() {
    static std::unique_ptr<render::GraphicsDevice> device =
        render::GraphicsDevice::Create({.offscreen = true, .pixelSize = {kWidth, kHeight}, .vsync = false});
    return *device;
}

// The baked data of the build the tests belong to.
inline std::filesystem::path DataDir() {
    return BuildDataDir();
}

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        device = &SharedDevice();
        renderer = std::make_unique<render::Renderer>();
        engine = std::make_unique<Engine>(EngineOptions{[this] { return now; }});
        world = WorldRenderer::Install(*engine, *renderer);
    }
    void TearDown() override { engine.reset(); }

    // One frame as the host runs it; returns the screen.
    render::Image Frame() {
        now += 1.0 / 60.0;
        renderer->BeginFrame(device->DrawableSize());
        engine->Frame();
        return device->Screenshot();
    }

    // An orthographic camera where one world unit is one pixel, looking along +z from z = -10.
    Ref<Camera> PixelCamera(const char* name, float depth, std::uint32_t mask = 0xffffffffu) {
        Ref<GameObject> object = GameObject::Create(name);
        object->Transform().SetPosition({0, 0, -10});
        Ref<Camera> camera = object->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = kHeight / 2.0f;
        camera->depth = depth;
        camera->cullingMask = mask;
        camera->backgroundColor = Color{0, 0, 0, 1};
        return camera;
    }

    // The interface of the screen's size, drawn over the world through this test's renderer.
    Ref<UiSystem> OverlayUi(Input& input) {
        Ref<UiSystem> ui = New<UiSystem>(*engine, input);
        ui->SetScreenSize({kWidth, kHeight});
        ui->SetRenderer(renderer.get());
        return ui;
    }
    // An overlay canvas scaled to the screen.
    static Ref<GameObject> OverlayCanvas() {
        Ref<GameObject> canvasObject = GameObject::CreateUi("Canvas");
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>();
        return canvasObject;
    }

    // A pixel by screen position from the lower left, as cameras count.
    static render::Color32 At(const render::Image& image, int x, int y) {
        return image.Pixel(x, image.Height() - 1 - y);
    }
    static render::Color32 AtWorld(const render::Image& image, float x, float y) {
        // The world's origin is the pixel at the image's middle.
        constexpr int kMiddleX = kWidth / 2, kMiddleY = kHeight / 2;
        return At(image, int(kMiddleX + x), int(kMiddleY + y));
    }

    double now = 0.0;
    render::GraphicsDevice* device = nullptr;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<Engine> engine;
    Ref<WorldRenderer> world;
};

inline const render::Color32 kRed{255, 0, 0, 255};
inline const render::Color32 kGreen{0, 255, 0, 255};
inline const render::Color32 kBlue{0, 0, 255, 255};
inline const render::Color32 kBlack{0, 0, 0, 255};

}  // namespace plat::testing
