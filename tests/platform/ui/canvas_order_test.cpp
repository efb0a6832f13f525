// Canvases of one sorting order draw one whole canvas after another, in the order the UI lists them (and hits them),
// so that a later canvas covers every item of an earlier one.
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/graphics_device.h"
#include "platform/render/renderer.h"
#include "ui_fixture.h"

namespace plat::test {
namespace {

TEST_F(UiTest, ALaterCanvasOfTheSameOrderCoversAllOfAnEarlierOne) {
    auto device = render::GraphicsDevice::Create({.offscreen = true, .pixelSize = {108, 192}, .vsync = false});
    render::Renderer renderer;
    ui->SetScreenSize({108, 192});
    ui->SetRenderer(&renderer);

    // The first canvas: a red backdrop, then a green patch in its middle (its second item).
    Box("Red", nullptr, {0, 0}, {1080, 1920})->GetComponent<Image>()->SetColour({1, 0, 0, 1});
    Box("Green", nullptr, {340, 760}, {400, 400})->GetComponent<Image>()->SetColour({0, 1, 0, 1});
    // The second canvas, found after the first: one blue sheet over the whole screen.
    auto second = GameObject::CreateUi("Second");
    second->AddComponent<Canvas>();
    second->AddComponent<CanvasScaler>();
    Box("Blue", second.Get(), {0, 0}, {1080, 1920})->GetComponent<Image>()->SetColour({0, 0, 1, 1});

    renderer.BeginFrame(device->DrawableSize());
    Frame();
    render::Image shot = device->Screenshot();
    render::Color32 middle = shot.Pixel(54, 96);
    EXPECT_EQ(middle.z, 255);
    EXPECT_EQ(middle.y, 0);
    ui->SetRenderer(nullptr);
}

}  // namespace
}  // namespace plat::test
