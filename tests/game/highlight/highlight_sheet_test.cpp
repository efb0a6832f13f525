// Draws a board, dice and a HUD banner off screen, rolls the banner out, then dims the scene with one die and the
// HUD's button raised above the dim; saves both frames under build/ and checks a few pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "framework/engine/progress_bar_renderer.h"
#include "framework/engine/rolling_banner.h"
#include "game/effects/camera_effects.h"
#include "game/highlight/highlighter.h"
#include "platform/input/input.h"
#include "platform/render/graphics_device.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/text/font_library.h"
#include "platform/tween/tween_driver.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/world/mesh_renderer.h"
#include "platform/world/world_renderer.h"
#include "tests/framework/engine/sheet_stage.h"
#include "tests/game/highlight/highlight_fixture.h"
#include "tests/support/build_data.h"

namespace Harrowdel {
namespace {

namespace fs = std::filesystem;
using plat::render::Material;
using plat::render::ShaderKind;

using kestrel::engine::test::Place;
using kestrel::engine::test::SourceRoot;

// One picture in two forms over the same texture: the sprite for images on a canvas, the material
// for meshes in the world.
struct Art {
    std::shared_ptr<plat::render::Sprite> sprite;
    std::shared_ptr<Material> material;
};

Art Load(const fs::path& png, float pixelsPerUnit = 100.0f) {
    Art art;
    art.sprite = kestrel::engine::test::WholeSprite(png, pixelsPerUnit);
    art.material = Material::Make(ShaderKind::Sprite, png.stem().string());
    art.material->SetTexture("_MainTex", art.sprite->texture);
    return art;
}

// Makes a camera of type C on an object of its own that draws a single layer. Pass `clear` as true
// just for the lowest camera: a higher one that painted its background would wipe what was drawn
// before it.
template <class C>
plat::Ref<C> CameraObject(const char* name, float depth, const Layer& layer, bool clear) {
    auto object = plat::GameObject::Create(name);
    auto camera = object->AddComponent<C>();
    camera->depth = depth;
    camera->cullingMask = 1u << layer.Index();
    camera->clearFlags = clear ? plat::render::ClearFlags::Color : plat::render::ClearFlags::DepthOnly;
    return camera;
}

TEST(HighlightSheet, BannerRollsAndADieAndAButtonStayBrightAboveTheDim) {
    fs::path data = plat::testing::BuildDataDir() / "art";
    // One picture stands for the whole kit. Without the baked art the test is skipped and does not
    // fail.
    if (!fs::exists(data / "ui/banner_ribbon.png")) GTEST_SKIP() << "the kit is not baked: " << data;

    kestrel::engine::test::SheetStage stage({540, 960}, "body");
    stage.ui->SetRenderer(&stage.renderer);
    auto worldRenderer = plat::WorldRenderer::Install(stage.engine, stage.renderer);
    // Keeps the order of a real frame: the clock moves first, input and renderer open their frame,
    // and then the engine runs and draws into it.
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            stage.now += 1.0 / 60.0;
            stage.input.BeginFrame();
            stage.renderer.BeginFrame(stage.device->DrawableSize());
            stage.engine.Frame();
        }
    };

    // The board: a 5 x 5 checker of tiles; the dice below it.
    auto light = Load(data / "board/tile_light.png"), dark = Load(data / "board/tile_dark.png");
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            auto tile = plat::GameObject::Create("Tile");
            // Tiles of side 1 at steps of 1.05 leave gaps of 0.05. The columns run from -2.1 to
            // 2.1 and the rows from -1.5 to 2.7, which puts the middle tile at (0, 0.6), the point
            // sampled at the end.
            tile->Transform().SetPosition({(x - 2) * 1.05f, 0.6f + (y - 2) * 1.05f, 0.0f});
            tile->AddComponent<plat::MeshFilter>()->sharedMesh = ProgressBarRenderer::Quad(1.0f, 1.0f);
            // Neighbours differ by one in x + y and so alternate; the corner at 0 and the middle
            // at 4 are both light.
            tile->AddComponent<plat::MeshRenderer>()->SetSharedMaterials(
                {(x + y) % 2 ? dark.material : light.material});
            Layers::Grid().Set(*tile, false);
        }
    std::vector<plat::Ref<plat::GameObject>> dice;
    const char* kinds[] = {"die_fire", "die_water", "die_earth"};
    std::vector<Art> diceArt;
    for (int i = 0; i < 3; ++i) {
        diceArt.push_back(Load(data / "dice" / (std::string(kinds[i]) + ".png")));
        auto die = plat::GameObject::Create(kinds[i]);
        // Dice 1.3 wide at steps of 1.6 stay 0.3 apart. Their top edge at -2.25 is below the
        // board's bottom edge at -2.0, so no sample point of a die lies on a tile.
        die->Transform().SetPosition({(i - 1) * 1.6f, -2.9f, -0.1f});
        die->AddComponent<plat::MeshFilter>()->sharedMesh = ProgressBarRenderer::Quad(1.3f, 1.3f);
        die->AddComponent<plat::MeshRenderer>()->SetSharedMaterials({diceArt.back().material});
        Layers::Dice().Set(*die, false);
        dice.push_back(die);
    }

    // Depths 1, 2, 3 and 10 give the order grid, dice, HUD, dim. The grid camera is the one that
    // clears colour.
    auto grid = CameraObject<GridCamera>("GridCamera", 1.0f, Layers::Grid(), true);
    grid->backgroundColor = plat::Color{0.16f, 0.22f, 0.2f, 1.0f};
    grid->Transform()->SetPosition({0.0f, 0.0f, -10.0f});
    auto diceCamera = CameraObject<DiceCamera>("DiceCamera", 2.0f, Layers::Dice(), false);
    // The same pose as the grid camera, so a world point falls on the same pixel in both. The
    // sampling below relies on this when it projects dice through the grid camera.
    diceCamera->Transform()->SetPosition({0.0f, 0.0f, -10.0f});
    auto hudCamera = CameraObject<HudCamera>("HudCamera", 3.0f, Layers::Hud(), false);
    hudCamera->highlightCanvasSource = &testing::MakeHighlightCanvas;
    auto dimCamera = CameraObject<DimCamera>("DimCamera", 10.0f, Layers::Dim(), false);

    // The HUD: a banner of three parts at the top, and a button at the bottom.
    auto hudObject = plat::GameObject::CreateUi("Hud");
    auto hud = hudObject->AddComponent<plat::Canvas>();
    hud->SetRenderMode(plat::CanvasRenderMode::Camera);
    hud->SetWorldCamera(&hudCamera->View());
    hudObject->AddComponent<plat::CanvasScaler>();
    auto ribbon = Load(data / "ui/banner_ribbon.png"), parchment = Load(data / "ui/panel_parchment.png");
    auto buttonArt = Load(data / "ui/button_primary.png");
    auto bannerObject = plat::GameObject::CreateUi("Banner", &hudObject->Transform());
    // Stays inactive until the parts are linked and handed over, so the banner does not come alive
    // half built.
    bannerObject->SetActive(false);
    Place(bannerObject, {0.5f, 1.0f}, {900, 0}, {0, -80}, {0.5f, 1.0f});
    std::vector<plat::Ref<BannerPart>> parts;
    struct PartArt {
        const Art* art;
        glm::vec2 size;
    } partArt[] = {{&ribbon, {860, 190}}, {&parchment, {760, 300}}, {&ribbon, {640, 120}}};
    for (const auto& [art, size] : partArt) {
        auto object = plat::GameObject::CreateUi("Part", &bannerObject->Transform());
        Place(object, {0.5f, 1.0f}, size, {0, 0}, {0.5f, 1.0f});
        auto image = object->AddComponent<plat::Image>();
        // The image gets a bare pointer while the sprite belongs to the Art locals, which live
        // until the test ends.
        image->SetSprite(art->sprite.get());
        // Rolling out shows as a growing vertical fill, which is why the end of the roll is
        // checked by a fill amount of 1.
        image->SetType(plat::ImageType::Filled);
        image->SetFillMethod(plat::FillMethod::Vertical);
        image->SetFillOrigin(1);
        auto part = object->AddComponent<BannerPart>();
        part->image = image;
        part->duration = 0.4f;
        part->easing = plat::Ease::OutCubic;
        parts.push_back(part);
    }
    // A second pass, because `next` points at a part that does not exist yet while the first loop
    // runs. Part 0 gets no previous and part 2 no next.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) parts[i]->previous = parts[i - 1]->image;
        if (i + 1 < parts.size()) parts[i]->next = parts[i + 1]->image;
    }
    // A child of the first ribbon, so it belongs to that part and not to the banner as a whole.
    auto title = plat::GameObject::CreateUi("Title", &parts[0]->GameObject().Transform());
    Place(title, {0.5f, 0.5f}, {700, 120}, {0, 10});
    auto titleText = title->AddComponent<plat::Text>();
    titleText->SetFontName("body");
    titleText->SetFontSize(64);
    titleText->SetText("Victory");
    titleText->SetColour({1.0f, 0.95f, 0.85f, 1.0f});
    titleText->SetAlignment(plat::HorizontalAlign::Centre, plat::VerticalAlign::Middle);
    auto banner = bannerObject->AddComponent<RollingBanner>();
    banner->bannerParts = parts;
    bannerObject->SetActive(true);
    auto buttonObject = plat::GameObject::CreateUi("Roll", &hudObject->Transform());
    Place(buttonObject, {0.5f, 0.0f}, {420, 150}, {0, 150});
    buttonObject->AddComponent<plat::Image>()->SetSprite(buttonArt.sprite.get());
    // Set once the banner, title and button all hang below the canvas, so that the HUD camera's
    // mask covers the whole tree.
    Layers::Hud().Set(*hudObject, true);

    const testing::HighlightDim dim = testing::MakeHighlightDim(*dimCamera, nullptr);

    // The dim camera is passed apart from the cameras that can raise objects. The chosen die and
    // the button belong to different entries of this list, so one highlight has to work across two
    // cameras.
    auto cameras =
        plat::New<Cameras>(plat::Ref<IDimCamera>(dimCamera.Get()),
                           std::vector<plat::Ref<IHighlightCamera>>{grid.Get(), diceCamera.Get(), hudCamera.Get()});
    auto highlighter = plat::New<Highlighter>(cameras);
    highlighter->dimObject.Set(dim.target);
    highlighter->PostConstruct();

    frames(2);
    // The canvas cameras look at their canvases; the pose goes on the camera's object, which poses the camera.
    for (kestrel::engine::EngineCamera* camera : {static_cast<kestrel::engine::EngineCamera*>(hudCamera.Get()),
                                                  static_cast<kestrel::engine::EngineCamera*>(dimCamera.Get())}) {
        plat::render::Camera configured;
        // Both cameras take their framing from the HUD's canvas. The dim canvas is set up with the
        // same mode and a plain scaler as well, so the one framing serves both.
        stage.ui->ConfigureCamera(configured, *hud);
        camera->orthographic = true;
        camera->orthographicSize = configured.OrthographicSize();
        camera->nearClipPlane = configured.NearClip();
        camera->farClipPlane = configured.FarClip();
        camera->Transform()->SetPosition(configured.Position());
    }

    // The world renderer draws every camera component, the highlight copies too, in one frame of the engine.
    auto shoot = [&](const char* name) {
        // Runs one more frame so that the picture shows the current state; count it when adding up
        // times.
        frames(1);
        auto shot = stage.device->Screenshot();
        shot.SavePng((SourceRoot() / "build" / name).string());
        return shot;
    };

    banner->Roll();
    // 33 frames are 0.55 s, past the 0.4 s of part 0.
    frames(33);  // part 0 is out, the others half way
    auto rolling = shoot("banner_roll.png");
    frames(30);
    // With the frame taken by the shot, 64 frames or about 1.07 s have passed. That is less than
    // the 1.2 s of three durations end to end, so the check needs the parts to overlap in time.
    EXPECT_TRUE(banner->Rolled());
    EXPECT_EQ(parts[2]->image->FillAmount(), 1.0f);

    // The fade of 0.3 s takes 18 frames, so the 25 that follow leave a margin before the result
    // must be resolved.
    auto shown = highlighter->Highlight(Dim(0.3f, plat::Ease::Linear, plat::Color{0.02f, 0.01f, 0.05f, 0.72f}),
                                        {dice[0], buttonObject});
    frames(25);
    EXPECT_TRUE(shown->IsResolved());
    auto dimmed = shoot("highlight_dim.png");

    // The raised die keeps its colours; the other dice and the board go dark.
    auto at = [&](const plat::render::Image& image, glm::vec3 world) {
        glm::vec3 screen = grid->WorldToScreenPoint(world);
        // Screen y counts from the bottom and image rows from the top, so the row is flipped: at a
        // height of 960, screen y 100 is row 859.
        return image.Pixel(int(screen.x), image.Height() - 1 - int(screen.y));
    };
    // Adds red, green and blue to one brightness from 0 to 765; alpha is left out.
    auto sum = [](plat::render::Color32 c) { return int(c.x) + int(c.y) + int(c.z); };
    glm::vec3 raisedDie = dice[0]->Transform().Position(), otherDie = dice[2]->Transform().Position();
    glm::vec3 tile{0.0f, 0.6f, 0.0f};
    // Compares the same pixel in both shots. The tolerance of 6 out of 765 allows for rounding,
    // while a dimmed die would miss it by far.
    EXPECT_NEAR(sum(at(dimmed, raisedDie)), sum(at(rolling, raisedDie)), 6);
    // This die shares the raised one's layer and camera but was not chosen. A dim of alpha 0.72
    // lets 28 percent of the colour through and adds about 15 to the sum: 600 becomes roughly 183,
    // well under half.
    EXPECT_LT(sum(at(dimmed, otherDie)), sum(at(rolling, otherDie)) / 2);
    EXPECT_LT(sum(at(dimmed, tile)), sum(at(rolling, tile)) / 2);

    // With a duration of zero, layer and parent have to be back when the call returns, as no frame
    // runs before the checks.
    highlighter->Unhighlight(0.0f);
    EXPECT_EQ(dice[0]->Layer(), Layers::Dice().Index());
    EXPECT_EQ(buttonObject->Transform().Parent(), &hudObject->Transform());
    // Lets go of the UI system while the pictures still exist. Locals are destroyed in reverse
    // order, so the Art values, made after the stage, would otherwise be gone before it.
    stage.ui.Reset();
}

}  // namespace
}  // namespace Harrowdel
