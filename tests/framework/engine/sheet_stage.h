// An off-screen page for the tests that draw pieces of the interface and check their pixels: a device of the page's
// size, a renderer, the Latin face as one font family, and an engine on a virtual clock with its interface and
// tweens. Saved pictures go under the source tree's build folder, to be looked at.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/input.h"
#include "platform/render/graphics_device.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/text/font_library.h"
#include "platform/tween/tween_driver.h"
#include "platform/ui/ui_system.h"

namespace kestrel::engine::test {

// The source tree the test runs in.
inline std::filesystem::path SourceRoot() {
    const char* root = std::getenv("HARROWDEL_ROOT");
    return root ? std::filesystem::path(root) : std::filesystem::current_path();
}

struct SheetStage {
    SheetStage(glm::ivec2 size, const std::string& family)
        : device(plat::render::GraphicsDevice::Create({.offscreen = true, .pixelSize = size})) {
        std::vector<std::string> regular{"/usr/share/fonts/truetype/vollkorn/Vollkorn-Regular.ttf"};
        std::vector<std::string> bold{"/usr/share/fonts/truetype/vollkorn/Vollkorn-Bold.ttf"};
        fonts.AddFamily(fonts.MakeFamily(family, regular, bold));
        ui = plat::New<plat::UiSystem>(engine, input);
        ui->SetFonts(&fonts);
        ui->SetScreenSize(glm::vec2(size));
        plat::TweenDriver::Install(engine);
    }

    std::unique_ptr<plat::render::GraphicsDevice> device;
    plat::render::Renderer renderer;
    plat::FontLibrary fonts{1024};
    double now = 0.0;
    plat::Engine engine{plat::EngineOptions{[this] { return now; }}};
    plat::Input input;
    plat::Ref<plat::UiSystem> ui;
};

// A sprite covering the whole of a baked picture.
inline std::shared_ptr<plat::render::Sprite> WholeSprite(const std::filesystem::path& png, float pixelsPerUnit) {
    auto image = plat::render::Image::LoadPng(png.string());
    auto sprite = std::make_shared<plat::render::Sprite>();
    sprite->texture = plat::render::Texture::FromImage(image);
    sprite->rect = {0, 0, image.Width(), image.Height()};
    sprite->uv = {0, 0, 1, 1};
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

// Pins an interface object to one anchor point with its size and offset.
inline plat::RectTransform& Place(const plat::Ref<plat::GameObject>& object, glm::vec2 anchor, glm::vec2 size,
                                  glm::vec2 offset = {0, 0}, glm::vec2 pivot = {0.5f, 0.5f}) {
    auto& rect = dynamic_cast<plat::RectTransform&>(object->Transform());
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return rect;
}

}  // namespace kestrel::engine::test
