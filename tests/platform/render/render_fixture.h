// An off-screen device shared by the drawing tests, and a camera where one world unit is one pixel.
#pragma once

#include <gtest/gtest.h>

#include "platform/render/graphics_device.h"
#include "platform/render/renderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace plat::render::testing {

constexpr int kSize = 100;

// One device per process: the video subsystem and the context are made once.
inline GraphicsDevice& SharedDevice() {
    static std::unique_ptr<GraphicsDevice> device =
        GraphicsDevice::Create({.offscreen = true, .pixelSize = {kSize, kSize}, .vsync = false});
    return *device;
}

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        device = &SharedDevice();
        renderer = std::make_unique<Renderer>();
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(kSize / 2.0f);
        camera.SetPose({0, 0, -10}, glm::quat(1, 0, 0, 0));
        camera.SetBackground({0, 0, 0, 1});
        renderer->BeginFrame(device->DrawableSize());
    }

    // Draws the current items with the test camera and reads the screen back.
    Image Draw() {
        renderer->Render(camera);
        return device->Screenshot();
    }

    // A pixel by screen position from the lower left, as cameras count.
    static Color32 At(const Image& image, int x, int y) { return image.Pixel(x, image.Height() - 1 - y); }

    // A sprite of a solid colour centred at a world point.
    SpriteItem Square(glm::vec2 centre, float size, Color color) {
        SpriteItem s;
        s.transform = glm::translate(glm::mat4(1.0f), glm::vec3(centre, 0.0f));
        s.size = {size, size};
        s.color = color;
        return s;
    }

    GraphicsDevice* device = nullptr;
    std::unique_ptr<Renderer> renderer;
    Camera camera;
};

inline const Color32 kRed{255, 0, 0, 255};
inline const Color32 kGreen{0, 255, 0, 255};
inline const Color32 kBlue{0, 0, 255, 255};
inline const Color32 kBlack{0, 0, 0, 255};

}  // namespace plat::render::testing
