// Draws the loading overlay over progress bars and a spinning icon off screen, saved as build/engine_kit.png, and the
// whole shared kit on one page, saved as build/kit_sheet.png; both check a few pixels of what they drew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "framework/engine/auto_rotate.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/progress_bar.h"
#include "platform/input/input.h"
#include "platform/render/graphics_device.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/engine.h"
#include "platform/text/font_library.h"
#include "platform/tween/tween_driver.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/world/mesh_renderer.h"
#include "tests/framework/engine/sheet_stage.h"
#include "tests/support/build_data.h"

namespace Harrowdel {
namespace {

namespace fs = std::filesystem;
// Render layer that both tests put their UI objects on. The camera masks are built from it as 1u
// << 5: the world camera leaves that bit out and the UI cameras take nothing else, so a new number
// here changes the masks and the objects together.
constexpr int kUiLayer = 5;
using plat::render::Material;
using plat::render::ShaderKind;

using kestrel::engine::test::Place;
using kestrel::engine::test::SheetStage;
using kestrel::engine::test::SourceRoot;

std::shared_ptr<const plat::render::Sprite> Whole(const fs::path& png) {
    return kestrel::engine::test::WholeSprite(png, 96.0f);
}

TEST(KitSheet, LoadingOverlayOverBarsAndSpinner) {
    fs::path art = plat::testing::BuildDataDir() / "art/ui";
    // One file stands for the whole bake here. The skip returns from the test at once, so it comes
    // before the stage is built.
    if (!fs::exists(art / "spinner.png")) GTEST_SKIP() << "the kit is not baked: " << art;

    SheetStage stage({540, 960}, "body");

    auto star = Whole(art / "icon_star.png");
    auto starEmpty = Whole(art / "icon_star_empty.png");
    auto track = Whole(art / "bar_track.png");
    auto fill = Whole(art / "bar_fill_gold.png");
    auto spinnerArt = Whole(art / "spinner.png");
    auto gem = Whole(art / "icon_diamond.png");

    // The world: two repeat bars, a scaling bar and a spinning gem, seen by an orthographic camera 10 units high.
    auto bars = plat::GameObject::Create("Bars");
    // The renderer type comes in wrapped in a type_identity tag, so one lambda builds both kinds
    // of bar without creating an R just to pass its type. The object stays inactive until its
    // icons, materials and progress are in place, so it is first active fully set up.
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
    // With five icons, a progress of 0.6 comes to 3 stars and the 0.7 of the next bar to 3.5, so
    // the second one calls for a partly filled star.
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
    // The maximum goes in first, so 7.5 is within range when it is set. It makes a progress of
    // 0.75, or 3 of the 4 units in maxLength.
    energy->SetMax(10.0f);
    energy->SetValue(7.5f);
    scaling->SetActive(true);
    auto spinningGem = plat::GameObject::Create("Gem");
    spinningGem->Transform().SetPosition({0.0f, -2.0f, 0.0f});
    // Turning about z keeps the quad facing the camera, which looks along that axis; about x or y
    // it would pass through edge-on and vanish.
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
    // Offsets run from the anchor with y upwards. The parts below are anchored at the canvas's
    // middle, so {0, 80} puts the spinner 80 units above it and {0, -300} the button 300 below.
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
    // Comes after the last part is made, because it reaches down to the children that exist at the
    // time. A part added later could be left off the UI layer and fall to the world camera.
    canvasObject->SetLayer(kUiLayer, true);
    root->SetActive(true);

    auto requester = plat::New<plat::Object>();
    overlay->Show(requester, false, "Connecting to the server...", std::nullopt, {});

    plat::render::Camera world;
    // Half the height: the view runs from -5 to 5 upwards and, at 540:960, about 2.8 to either
    // side, so the bars at y 3, 1.5 and 0, the 4-unit scaling bar and the gem at -2 fit in.
    world.SetOrthographicSize(5.0f);
    world.SetPose({0.0f, 0.0f, -10.0f}, glm::quat(1, 0, 0, 0));
    world.SetBackground({0.16f, 0.22f, 0.2f, 1.0f});
    world.SetCullingMask(~(1u << kUiLayer));
    plat::render::Camera top;
    // Clearing depth alone keeps the world's colours, so the overlay is blended over them instead
    // of over an empty picture.
    top.SetClear(plat::render::ClearFlags::DepthOnly);
    top.SetDepth(1.0f);
    // 45 steps of a sixtieth of a second make 0.75 seconds. The clock moves on before the engine's
    // frame, so no frame runs with a step of zero.
    for (int frame = 0; frame < 45; ++frame) {
        stage.now += 1.0 / 60.0;
        stage.input.BeginFrame();
        stage.engine.Frame();
    }
    // Showing the overlay has stopped game time, so whatever still moves has to run on unscaled
    // time.
    EXPECT_EQ(stage.engine.Time().TimeScale(), 0.0f);
    EXPECT_TRUE(label->GameObject().ActiveInHierarchy());
    EXPECT_EQ(label->VisibleText(), "Connecting to the server...");
    ASSERT_NE(label->Layout(), nullptr);
    EXPECT_TRUE(overlay->IsVisible());
    float turned = spinnerObject->Transform().LocalEulerAngles().z;
    EXPECT_GT(turned, 5.0f);  // the spinner turned on real time

    stage.renderer.BeginFrame(stage.device->DrawableSize());
    // World renderers and UI go into one item list, and the layer masks share it out between the
    // cameras when they render.
    for (plat::Renderer* r : plat::Renderer::Enabled()) r->AddTo(stage.renderer.Items());
    stage.ui->Draw(stage.renderer.Items());
    stage.ui->ConfigureCamera(top, *overlay->canvas);
    // Set again after ConfigureCamera, so that these values stand whatever that call put in the
    // camera.
    top.SetClear(plat::render::ClearFlags::DepthOnly);
    top.SetDepth(1.0f);
    top.SetCullingMask(1u << kUiLayer);
    stage.renderer.RenderCameras({&world, &top});
    auto shot = stage.device->Screenshot();
    shot.SavePng((SourceRoot() / "build/engine_kit.png").string());
    // The dim darkens the world's background; the spinner's beads are gold.
    auto corner = shot.Pixel(5, 5);
    // A green of 0.22 is 56 out of 255, so the limit is about 33.7. Blended straight, the dim's
    // alpha of 0.62 leaves 0.22 x 0.38 + 0.03 x 0.62 = 0.10, or about 26, which passes; without
    // the dim, 56 would fail.
    EXPECT_LT(corner.y, 0.22f * 255.0f * 0.6f);
    // Locals are destroyed in reverse order, so the sprites above would go before the stage.
    // Dropping the UI system here ends it while they are still alive.
    stage.ui.Reset();
}

// The whole shared kit on one page, as the screens use it: panels, buttons in every colour and state, toggles,
// tabs, bars, the currency and element icons, the text styles and the dim, on parchment in a wooden frame. Saved
// as build/kit_sheet.png to be looked at; the checks catch a kit piece that is missing from the bake or drawn wrong.
TEST(KitSheet, WholeKitOnOnePage) {
    fs::path data = plat::testing::BuildDataDir();
    if (!fs::exists(data / "art/ui/images.json")) GTEST_SKIP() << "the kit is not baked: " << data;

    // Layout units and pixels are one to one at this size, so the pixel checks at the end can use
    // the same coordinates as the parts.
    constexpr glm::ivec2 kSize{1080, 1920};
    SheetStage stage(kSize, "Vollkorn");
    plat::render::SpriteLibrary sprites(data);

    auto root = plat::GameObject::CreateUi("Sheet");
    root->SetActive(false);
    auto canvas = root->AddComponent<plat::Canvas>();
    root->AddComponent<plat::CanvasScaler>();

    // Parts are placed by their centre, measured from the sheet's top left corner in layout units.
    auto at = [&](const char* name, glm::vec2 centre, glm::vec2 size) {
        auto object = plat::GameObject::CreateUi(name, &root->Transform());
        Place(object, {0.0f, 1.0f}, size, {centre.x, -centre.y});
        return object;
    };
    std::vector<std::string> missing;
    // Sliced art is stretched to the full size, while simple art keeps its proportions within the
    // box. A name the library lacks is noted and the drawing goes on, so the check after the
    // frames reports the gaps together.
    auto image = [&](const std::string& sprite, glm::vec2 centre, glm::vec2 size, bool sliced = false) {
        auto found = sprites.Find(sprite);
        if (!found) missing.push_back(sprite);
        auto picture = at(sprite.c_str(), centre, size)->AddComponent<plat::Image>();
        picture->SetSprite(found);
        picture->SetType(sliced ? plat::ImageType::Sliced : plat::ImageType::Simple);
        picture->SetPreserveAspect(!sliced);
        return picture;
    };
    const glm::vec4 ink{0.169f, 0.114f, 0.078f, 1.0f}, cream{0.988f, 0.949f, 0.859f, 1.0f};
    auto text = [&](const std::string& words, glm::vec2 centre, glm::vec2 size, float points, glm::vec4 colour,
                    plat::HorizontalAlign align = plat::HorizontalAlign::Centre) {
        auto label = at("Text", centre, size)->AddComponent<plat::Text>();
        label->SetFontName("Vollkorn");
        label->SetFontSize(points);
        label->SetColour(colour);
        label->SetAlignment(align, plat::VerticalAlign::Middle);
        label->SetText(words);
        return label;
    };
    auto heading = [&](const char* words, float y) {
        text(words, {540, y}, {860, 60}, 40, {0.290f, 0.184f, 0.118f, 1.0f});
        // The heading's box is 60 high and ends 30 units below y; the rule, 4 high and centred on
        // y + 36, starts 4 units under it.
        auto rule = at("Rule", {540, y + 36}, {700, 4})->AddComponent<plat::Image>();
        rule->SetColour({0.290f, 0.184f, 0.118f, 0.35f});
    };
    // The sink lowers the label along with the pressed art, since y runs downwards here: at 570
    // with a sink of 6 the words are centred on 578. The label's box is 48 narrower and 24 shorter
    // than the button, so 300 x 116 leaves 252 x 92.
    auto button = [&](const std::string& sprite, glm::vec2 centre, glm::vec2 size, const char* label, glm::vec4 colour,
                      float sink = 0.0f) {
        image(sprite, centre, size, true);
        text(label, centre + glm::vec2(0, 2 + sink), size - glm::vec2(48, 24), 40, colour)
            ->SetShadow(true, {0, -2}, {0, 0, 0, 0.35f});
    };

    // The table, the wooden frame and its page.
    at("Table", {540, 960}, glm::vec2(kSize))->AddComponent<plat::Image>()->SetColour({0.290f, 0.184f, 0.118f, 1});
    // The frame spans x 20 to 1060 and y 60 to 1920, which leaves the table bare at the top left
    // for the pixel check at (2, 2).
    image("frame_wood", {540, 990}, {1040, 1860}, true);
    image("panel_parchment", {540, 990}, {980, 1800}, true);
    image("banner_ribbon", {540, 110}, {780, 170}, true);
    text("The Shared Kit", {540, 104}, {440, 80}, 54, cream)->SetShadow(true, {0, -3}, {0.2f, 0.08f, 0.05f, 0.7f});
    image("button_close", {960, 150}, {96, 96});

    heading("Panels", 230);
    image("card_list_item", {300, 350}, {440, 140}, true);
    text("A list card", {300, 350}, {360, 60}, 38, ink);
    image("tooltip", {760, 336}, {320, 116}, true);
    // The tail spans y 388 to 420 and the box above it ends at 394, so they overlap by 6 and no
    // gap shows.
    image("tooltip_tail", {760, 404}, {48, 32});
    text("A tooltip", {760, 332}, {260, 60}, 36, ink);

    heading("Buttons", 470);
    button("button_primary", {240, 570}, {300, 116}, "Play", ink);
    button("button_primary_pressed", {540, 570}, {300, 116}, "Pressed", ink, 6);
    button("button_primary_disabled", {840, 570}, {300, 116}, "Locked", {0.35f, 0.32f, 0.28f, 1});
    button("button_secondary", {240, 700}, {300, 116}, "Later", cream);
    button("button_secondary_pressed", {540, 700}, {300, 116}, "Pressed", cream, 6);
    image("button_round", {770, 700}, {116, 116});
    image("icon_energy", {770, 696}, {64, 64});
    image("button_round_pressed", {900, 700}, {116, 116});
    image("icon_energy", {900, 702}, {64, 64});

    heading("Toggles and tabs", 810);
    image("toggle_on", {190, 910}, {160, 90});
    image("toggle_off", {370, 910}, {160, 90});
    image("tab_active", {610, 910}, {200, 100}, true);
    text("Dice", {610, 914}, {160, 60}, 36, ink);
    // 8 units shorter than the active tab and centred 4 lower, so both end at y 960.
    image("tab", {820, 914}, {200, 92}, true);
    text("Maps", {820, 918}, {160, 60}, 36, cream)->SetShadow(true, {0, -2}, {0, 0, 0, 0.4f});

    heading("Bars", 1010);
    image("bar_track", {300, 1100}, {420, 48}, true);
    auto fill = image("bar_fill", {300, 1100}, {420, 48}, true);
    // Two ways to fill a bar: this one keeps its full size and is cut at 0.7, while the gold one
    // is drawn at half the width, 210 of 420, centred on 675 so that its left edge meets the
    // track's at 570.
    fill->SetType(plat::ImageType::Filled);
    fill->SetFillAmount(0.7f);
    image("bar_track", {780, 1100}, {420, 48}, true);
    image("bar_fill_gold", {675, 1100}, {210, 48}, true);
    for (int i = 0; i < 5; ++i) image(i < 3 ? "icon_star" : "icon_star_empty", {380 + i * 80.0f, 1170}, {72, 72});

    heading("Currency and elements", 1250);
    const char* wallet[] = {"icon_gold", "icon_diamond", "icon_energy", "icon_shard", "icon_heart", "icon_power"};
    // 165 + 150i runs from 165 to 915, so the row is centred on 540. The loop counts here and in
    // the rows below must match the lengths of their arrays.
    for (int i = 0; i < 6; ++i) image(wallet[i], {165 + i * 150.0f, 1340}, {96, 96});
    const char* elements[] = {"emblem_fire", "emblem_water", "emblem_earth",
                              "emblem_air",  "emblem_chaos", "emblem_neutral"};
    for (int i = 0; i < 6; ++i) image(elements[i], {165 + i * 150.0f, 1460}, {96, 96});
    const char* marks[] = {"icon_lock", "icon_check", "icon_notification", "badge"};
    for (int i = 0; i < 4; ++i) image(marks[i], {240 + i * 200.0f, 1560}, {64, 64});

    heading("Text, the dim and the spinner", 1630);
    text("Body text, warm and brief.", {340, 1710}, {480, 56}, 40, ink, plat::HorizontalAlign::Left);
    text("A caption at the least size.", {340, 1766}, {480, 50}, 34, {0.45f, 0.36f, 0.28f, 1},
         plat::HorizontalAlign::Left);
    text("+250 gold", {340, 1826}, {480, 60}, 44, {0.55f, 0.32f, 0.02f, 1}, plat::HorizontalAlign::Left);
    // The dim over a card, as under a dialog or the loading overlay: the spinner and a highlighted icon stay bright.
    image("card_list_item", {800, 1770}, {340, 190}, true);
    // The order of creation decides what is dimmed: the card comes before the dim, the spinner and
    // the diamond after it.
    auto dim = at("Dim", {800, 1770}, {360, 210})->AddComponent<plat::Image>();
    dim->SetColour({0.05f, 0.03f, 0.08f, 0.62f});
    image("spinner", {730, 1770}, {120, 120});
    image("icon_diamond", {880, 1770}, {84, 84});

    root->SetLayer(kUiLayer, true);
    root->SetActive(true);
    for (int frame = 0; frame < 3; ++frame) {
        stage.now += 1.0 / 60.0;
        stage.input.BeginFrame();
        stage.engine.Frame();
    }
    EXPECT_TRUE(missing.empty()) << "not in the bake: " << ::testing::PrintToString(missing);

    plat::render::Camera camera;
    stage.renderer.BeginFrame(stage.device->DrawableSize());
    stage.ui->Draw(stage.renderer.Items());
    stage.ui->ConfigureCamera(camera, *canvas);
    camera.SetCullingMask(1u << kUiLayer);
    stage.renderer.RenderCameras({&camera});
    auto shot = stage.device->Screenshot();
    shot.SavePng((SourceRoot() / "build/kit_sheet.png").string());

    // The page is parchment: light and warm; the table round it is dark wood.
    auto page = shot.Pixel(540, 1000);
    EXPECT_GT(page.x, 170);
    EXPECT_GT(page.x, page.z);
    auto table = shot.Pixel(2, 2);
    EXPECT_LT(table.x, 110);
    // The dim darkens the page under it, but not the highlighted icon's middle.
    auto dimmed = shot.Pixel(625, 1700);
    // The dim begins at x 620 and the card at 630, so 625 is dimmed page without the card, and 595
    // is the same page outside the dim.
    auto bare = shot.Pixel(595, 1700);
    // The dim leaves 38% of the page and adds about 25 of its own, which is under half for a page
    // sum above about 211.
    EXPECT_LT(dimmed.x + dimmed.y + dimmed.z, (bare.x + bare.y + bare.z) / 2);
    stage.ui.Reset();
}

}  // namespace
}  // namespace Harrowdel
