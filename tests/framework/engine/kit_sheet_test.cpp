// Draws the loading overlay over progress bars and a spinning icon off screen, saves the frame as
// build/engine_kit.png and checks a few pixels of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "framework/engine/auto_rotate.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/progress_bar.h"
#include "platform/input/input.h"
#include "platform/render/graphics_device.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/text/font_library.h"
#include "platform/tween/tween_driver.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/world/mesh_renderer.h"

namespace Harrowdel {
namespace {

namespace fs = std::filesystem;
constexpr int kUiLayer = 5;
using plat::render::Material;
using plat::render::ShaderKind;

fs::path Root() {
    const char* root = std::getenv("HARROWDEL_ROOT");
    return root ? fs::path(root) : fs::current_path();
}

// A sprite covering a whole texture baked from the kit.
std::shared_ptr<const plat::render::Sprite> Whole(const fs::path& png) {
    auto image = plat::render::Image::LoadPng(png.string());
    auto sprite = std::make_shared<plat::render::Sprite>();
    sprite->texture = plat::render::Texture::FromImage(image);
    sprite->rect = {0, 0, image.Width(), image.Height()};
    sprite->uv = {0, 0, 1, 1};
    sprite->pixelsPerUnit = 96.0f;
    return sprite;
}

plat::RectTransform& Place(const plat::Ref<plat::GameObject>& object, glm::vec2 anchor, glm::vec2 size,
                           glm::vec2 offset = {0, 0}) {
    auto& rect = dynamic_cast<plat::RectTransform&>(object->Transform());
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return rect;
}

TEST(KitSheet, LoadingOverlayOverBarsAndSpinner) {
    fs::path art = Root() / "build/dev/data/art/ui";
    if (!fs::exists(art / "spinner.png")) GTEST_SKIP() << "the kit is not baked: " << art;

    auto device = plat::render::GraphicsDevice::Create({.offscreen = true, .pixelSize = {540, 960}});
    plat::render::Renderer renderer;
    plat::FontLibrary fonts(1024);
    std::vector<std::string> regular{"/usr/share/fonts/truetype/vollkorn/Vollkorn-Regular.ttf"};
    std::vector<std::string> bold{"/usr/share/fonts/truetype/vollkorn/Vollkorn-Bold.ttf"};
    fonts.AddFamily(fonts.MakeFamily("body", regular, bold));
    double now = 0.0;
    plat::Engine engine(plat::EngineOptions{[&] { return now; }});
    plat::Input input;
    auto ui = plat::New<plat::UiSystem>(engine, input);
    ui->SetFonts(&fonts);
    ui->SetScreenSize({540, 960});
    plat::TweenDriver::Install(engine);

    auto star = Whole(art / "icon_star.png");
    auto starEmpty = Whole(art / "icon_star_empty.png");
    auto track = Whole(art / "bar_track.png");
    auto fill = Whole(art / "bar_fill_gold.png");
    auto spinnerArt = Whole(art / "spinner.png");
    auto gem = Whole(art / "icon_diamond.png");

    // The world: two repeat bars, a scaling bar and a spinning gem, seen by an orthographic camera 10 units high.
    auto bars = plat::GameObject::Create("Bars");
    auto makeBar = [&](auto tag, const char* name, glm::vec3 at, float progress) {
        using R = typename decltype(tag)::type;
        auto object = plat::GameObject::Create(name);
        object->SetActive(false);
        object->Transform().SetParent(&bars->Transform());
        object->Transform().SetPosition(at);
        auto r = object->template AddComponent<R>();
        r->fullIcon = star;
        r->emptyIcon = starEmpty;
        r->fullMaterial = Material::Make(ShaderKind::Sprite, "star");
        r->emptyMaterial = Material::Make(ShaderKind::Sprite, "star_empty");
        r->maxIconCount = 5;
        r->spacing = 0.1f;
        r->anchor = ProgressBarRenderer::Anchor::Center;
        auto bar = object->template AddComponent<ProgressBar>();
        bar->SetProgress(progress);
        object->SetActive(true);
        return object;
    };
    makeBar(std::type_identity<RepeatProgressBar>{}, "Stars", {0.0f, 3.0f, 0.0f}, 0.6f);
    makeBar(std::type_identity<RepeatAndFillProgressBar>{}, "StarsFilled", {0.0f, 1.5f, 0.0f}, 0.7f);
    auto scaling = plat::GameObject::Create("Energy");
    scaling->SetActive(false);
    scaling->Transform().SetPosition({0.0f, 0.0f, 0.0f});
    auto bar = scaling->AddComponent<ScalingProgressBar>();
    bar->middleSprite = fill;
    bar->material = Material::Make(ShaderKind::Sprite, "fill");
    bar->maxLength = 4.0f;
    bar->anchor = ProgressBarRenderer::Anchor::Center;
    auto energy = scaling->AddComponent<FloatProgressBar>();
    energy->SetMax(10.0f);
    energy->SetValue(7.5f);
    scaling->SetActive(true);
    auto spinningGem = plat::GameObject::Create("Gem");
    spinningGem->Transform().SetPosition({0.0f, -2.0f, 0.0f});
    spinningGem->AddComponent<AutoRotate>()->rotateDegreesPerSecond.degrees = {0.0f, 0.0f, 90.0f};
    spinningGem->AddComponent<plat::MeshFilter>()->sharedMesh = ProgressBarRenderer::Quad(1.6f, 1.6f);
    auto gemMaterial = Material::Make(ShaderKind::Sprite, "gem");
    gemMaterial->SetTexture("_MainTex", gem->texture);
    spinningGem->AddComponent<plat::MeshRenderer>()->SetSharedMaterial(gemMaterial);

    // The overlay: topmost canvas, dim, spinner, message row with its icon, and a button.
    auto root = plat::GameObject::CreateUi("LoadingOverlay");
    root->SetActive(false);
    auto canvasObject = plat::GameObject::CreateUi("Canvas", &root->Transform());
    auto overlay = root->AddComponent<LoadingOverlay>();
    overlay->canvas = canvasObject->AddComponent<plat::Canvas>();
    overlay->canvas->SetSortingOrder(1000);
    canvasObject->AddComponent<plat::CanvasScaler>();
    auto part = [&](const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {0, 0}) {
        auto object = plat::GameObject::CreateUi(name, &canvasObject->Transform());
        Place(object, anchor, size, offset);
        return object;
    };
    auto dim = part("Dim", {0.5f, 0.5f}, {1080, 1920})->AddComponent<plat::Image>();
    dim->SetColour({0.05f, 0.03f, 0.08f, 0.62f});
    overlay->dimming = dim;
    auto spinnerObject = part("Spinner", {0.5f, 0.5f}, {192, 192}, {0, 80});
    auto spinnerImage = spinnerObject->AddComponent<plat::Image>();
    spinnerImage->SetSprite(spinnerArt.get());
    spinnerObject->AddComponent<LoadingSpinner>();
    overlay->spinner = plat::Ref<plat::RectTransform>(dynamic_cast<plat::RectTransform*>(&spinnerObject->Transform()));
    auto icon = part("Icon", {0.5f, 0.5f}, {72, 72}, {-330, -110})->AddComponent<plat::Image>();
    icon->SetSprite(gem.get());
    overlay->messageIcon = icon;
    auto label = part("Message", {0.5f, 0.5f}, {600, 90}, {40, -110})->AddComponent<plat::Text>();
    label->SetFontName("body");
    label->SetFontSize(46);
    label->SetColour({1.0f, 0.95f, 0.85f, 1.0f});
    label->SetAlignment(plat::HorizontalAlign::Left, plat::VerticalAlign::Middle);
    overlay->messageLabel = label;
    auto buttonObject = part("Button", {0.5f, 0.5f}, {360, 120}, {0, -300});
    buttonObject->AddComponent<plat::Image>()->SetColour({0.85f, 0.6f, 0.2f, 1.0f});
    overlay->button = buttonObject->AddComponent<plat::Button>();
    canvasObject->SetLayer(kUiLayer, true);
    root->SetActive(true);

    auto requester = plat::New<plat::Object>();
    overlay->Show(requester, false, "Connecting to the server...", std::nullopt, {});

    plat::render::Camera world;
    world.SetOrthographicSize(5.0f);
    world.SetPose({0.0f, 0.0f, -10.0f}, glm::quat(1, 0, 0, 0));
    world.SetBackground({0.16f, 0.22f, 0.2f, 1.0f});
    world.SetCullingMask(~(1u << kUiLayer));
    plat::render::Camera top;
    top.SetClear(plat::render::ClearFlags::DepthOnly);
    top.SetDepth(1.0f);
    for (int frame = 0; frame < 45; ++frame) {
        now += 1.0 / 60.0;
        input.BeginFrame();
        engine.Frame();
    }
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
    EXPECT_TRUE(label->GameObject().ActiveInHierarchy());
    EXPECT_EQ(label->VisibleText(), "Connecting to the server...");
    ASSERT_NE(label->Layout(), nullptr);
    EXPECT_TRUE(overlay->IsVisible());
    float turned = spinnerObject->Transform().LocalEulerAngles().z;
    EXPECT_GT(turned, 5.0f);  // the spinner turned on real time

    renderer.BeginFrame(device->DrawableSize());
    for (plat::Renderer* r : plat::Renderer::Enabled()) r->AddTo(renderer.Items());
    ui->Draw(renderer.Items());
    ui->ConfigureCamera(top, *overlay->canvas);
    top.SetClear(plat::render::ClearFlags::DepthOnly);
    top.SetDepth(1.0f);
    top.SetCullingMask(1u << kUiLayer);
    renderer.RenderCameras({&world, &top});
    auto shot = device->Screenshot();
    shot.SavePng((Root() / "build/engine_kit.png").string());
    // The dim darkens the world's background; the spinner's beads are gold.
    auto corner = shot.Pixel(5, 5);
    EXPECT_LT(corner.y, 0.22f * 255.0f * 0.6f);
    ui.Reset();
}

}  // namespace
}  // namespace Harrowdel
