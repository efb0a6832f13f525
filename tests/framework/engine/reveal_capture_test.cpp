// Off screen through the host: a panel revealed half way by its compiled effect, a shine band over a button and a
// caption half appeared, saved as build/reveal_half.png, with a few pixels checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "framework/engine/animated_widgets.h"
#include "framework/engine/resource_assets.h"
#include "framework/engine/shine.h"
#include "framework/engine/text_appear_effect.h"
#include "platform/host/host.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"
#include "tests/support/build_data.h"

namespace Harrowdel {
namespace {

namespace fs = std::filesystem;

// HARROWDEL_ROOT decides where the picture is saved; without it, the build folder goes under the
// current directory.
fs::path Root() {
    const char* root = std::getenv("HARROWDEL_ROOT");
    return root ? fs::path(root) : fs::current_path();
}

// With a zero size delta the rectangle fills exactly the space between its anchors, given as
// fractions of the parent. The cast throws if the object has no RectTransform, so pass only
// objects made with CreateUi.
plat::RectTransform& Span(const plat::Ref<plat::GameObject>& object, glm::vec2 min, glm::vec2 max) {
    auto& rect = dynamic_cast<plat::RectTransform&>(object->Transform());
    rect.SetAnchorMin(min);
    rect.SetAnchorMax(max);
    rect.SetSizeDelta({0, 0});
    return rect;
}

TEST(RevealCapture, HalfRevealedPanelShinesAndHalfACaption) {
    plat::Host host({.windowSize = {360, 640}, .offscreen = true, .virtualClock = true, .audio = false});
    fs::path fonts = plat::testing::BuildDataDir() / "fonts";
    // Fonts are optional here: no checked pixel lies on the caption, which spans heights 0.1 to
    // 0.25.
    if (fs::exists(fonts)) host.LoadFonts(fonts);
    ShaderProperties::Init();
    plat::Ref<UIRevealAnimator> reveal;
    plat::Ref<Shine> shine;
    // The builder captures locals by reference and fills reveal and shine, so both are usable only
    // after the scene has loaded.
    host.Engine().Scenes().Register("reveal", [&](plat::Scene&) {
        // No scaler: a bare root canvas covers the screen as well.
        auto canvasObject = plat::GameObject::CreateUi("Canvas");
        canvasObject->AddComponent<plat::Canvas>();
        auto panel = plat::GameObject::CreateUi("Panel", &canvasObject->Transform());
        Span(panel, {0.1f, 0.55f}, {0.9f, 0.8f});
        auto image = panel->AddComponent<plat::Image>();
        image->SetColour({0.85f, 0.62f, 0.2f, 1.0f});
        image->SetMaterial(MakeRevealMaterial(host.Renderer()));
        // Kept inactive so that the animator first wakes with its material, start and direction
        // already set.
        panel->SetActive(false);
        reveal = panel->AddComponent<UIRevealAnimator>();
        reveal->revealMaterial = image->Material();
        // The reveal starts at the middle of the left edge and runs to the right, so the left half
        // shows first.
        reveal->revealStart = {0.0f, 0.5f};
        reveal->revealDir = {1.0f, 0.0f};
        panel->SetActive(true);

        auto button = plat::GameObject::CreateUi("Button", &canvasObject->Transform());
        Span(button, {0.2f, 0.3f}, {0.8f, 0.45f});
        button->AddComponent<plat::Image>()->SetColour({0.18f, 0.32f, 0.55f, 1.0f});
        auto band = plat::GameObject::CreateUi("Shine", &button->Transform());
        Span(band, {0, 0}, {1, 1});
        shine = band->AddComponent<Shine>();
        shine->SetColour({1.0f, 0.95f, 0.8f, 0.8f});
        shine->SetThickness(0.6f);

        auto caption = plat::GameObject::CreateUi("Caption", &canvasObject->Transform());
        Span(caption, {0.05f, 0.1f}, {0.95f, 0.25f});
        auto text = caption->AddComponent<plat::Text>();
        text->SetText("Victory awaits");
        text->SetFontSize(40);
        text->SetAlignment(plat::HorizontalAlign::Centre, plat::VerticalAlign::Middle);
        caption->AddComponent<kestrel::ui::TextAppearEffect>()->SetVisible(0.5f);
    });
    host.Engine().Scenes().LoadScene("reveal");
    auto frame = [&] {
        host.PumpEvents();
        host.RenderFrame();
        host.Present();
    };
    frame();
    frame();
    reveal->Measure();  // after the layout placed the panel
    EXPECT_GT(reveal->RevealMultiplier(), 0.0f);
    // The panel spans 0.1 to 0.9 of the screen width, so half revealed puts the edge near 0.5. The
    // probes at 0.2 and 0.4 must be orange, those at 0.6 and 0.8 not.
    reveal->reveal = 0.5f;
    shine->SetPhase(0.0f);
    frame();
    // This last frame is rendered but not presented before the screenshot is taken.
    host.PumpEvents();
    host.RenderFrame();
    plat::render::Image shot = host.Screenshot();
    fs::create_directories(Root() / "build");
    shot.SavePng((Root() / "build" / "reveal_half.png").string());
    auto pixel = [&](float x, float y) {  // from the lower left, in screen fractions
        // Image rows count from the top, so y is flipped: in a shot 640 high, 0.67 gives 428 and
        // so row 211.
        return shot.Pixel(int(x * float(shot.Width())), shot.Height() - 1 - int(y * float(shot.Height())));
    };
    // Loose limits around the panel colour, which is about (217, 158, 51) in bytes.
    auto orange = [](plat::render::Color32 c) { return c.x > 150 && c.y > 100 && c.z < 90; };
    EXPECT_TRUE(orange(pixel(0.2f, 0.67f)));
    EXPECT_TRUE(orange(pixel(0.4f, 0.67f)));
    EXPECT_FALSE(orange(pixel(0.6f, 0.67f)));
    EXPECT_FALSE(orange(pixel(0.8f, 0.67f)));
    // The band lights the button's middle; its edges keep the button's blue.
    EXPECT_GT(pixel(0.5f, 0.375f).x, 150);
    // The button spans heights 0.3 to 0.45, so 0.31 lies just inside its lower edge. Its own red
    // is about 46, well under the limit.
    EXPECT_LT(pixel(0.5f, 0.31f).x, 100);
    reveal.Reset();
    shine.Reset();
}

}  // namespace
}  // namespace Harrowdel
