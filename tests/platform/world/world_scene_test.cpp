// The world drawn from baked content: a lit die on its own perspective camera over an orthographic board with tiles,
// a monster and a path line, and the UI on top; and the cost of 2,000 sprites from one atlas.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/particles/particle_system.h"
#include "platform/render/sprite_library.h"
#include "platform/text/font_library.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/world/line_renderer.h"
#include "platform/world/mesh_renderer.h"
#include "platform/world/particle_renderer.h"
#include "platform/world/sorting_layers.h"
#include "platform/world/sprite_library.h"
#include "platform/world/sprite_renderer.h"
#include "world_fixture.h"

namespace plat::testing {
namespace {

constexpr int kDiceLayer = 9;

// Turns its object about a tilted axis at a steady rate.
class Spin : public Component {
  protected:
    void Update() override {
        Transform().SetRotation(glm::angleAxis(0.02f, glm::normalize(glm::vec3(0.3f, 1.0f, 0.2f))) *
                                Transform().Rotation());
    }
};

class WorldScene : public WorldTest {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(DataDir() / "art/board/images.json"))
            GTEST_SKIP() << "the art is not baked: " << DataDir();
        WorldTest::SetUp();
        SpriteLibrary::SetSharedRoot(DataDir() / "art");
        auto layers = std::make_shared<SortingLayerSettings>();
        layers->layers = {"Default", "Board", "Units", "Effects"};
        SortingLayerSettings::SetActive(layers);
    }
    void TearDown() override {
        SortingLayerSettings::SetActive(nullptr);
        WorldTest::TearDown();
        SpriteLibrary::Shared().Clear();
    }

    Ref<SpriteRenderer> Place(const char* name, const std::string& sprite, glm::vec3 at, const char* layer,
                              int order = 0) {
        Ref<GameObject> object = GameObject::Create(name);
        object->Transform().SetPosition(at);
        Ref<SpriteRenderer> r = object->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    }
};

// A cube whose six faces show the six cells of a die's face strip.
std::shared_ptr<render::Mesh> DieMesh(const render::Sprite& strip) {
    auto mesh = std::make_shared<render::Mesh>(render::Mesh::Cube(2.0f));
    const render::Rect& r = strip.uv;
    for (std::size_t v = 0; v < mesh->vertices.size(); ++v) {
        glm::vec2& uv = mesh->vertices[v].uv;
        // Four corners a face, one face a cell of the strip.
        const std::size_t face = v / 4;
        float cell = float(face);
        uv = {r.x + (cell + uv.x) / 6.0f * r.width, r.y + uv.y * r.height};
    }
    return mesh;
}

TEST_F(WorldScene, DieBoardMonsterLineAndUi) {
    // The board: 5 x 5 tiles 1.92 units wide, seen by an orthographic camera 16 units high.
    Ref<GameObject> boardCameraObject = GameObject::Create("BoardCamera");
    boardCameraObject->Transform().SetPosition({0, -1, -10});
    Ref<Camera> board = boardCameraObject->AddComponent<Camera>();
    board->orthographic = true;
    board->orthographicSize = 8.6f;
    board->cullingMask = ~(1u << kDiceLayer) & ~(1u << kUiLayer);
    board->backgroundColor = Color::FromBytes(0x4A, 0x2F, 0x1E);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            Place("Tile", (x + y) % 2 ? "board/tile_dark" : "board/tile_light", {(x - 2) * 1.92f, (y - 4) * 1.92f, 0},
                  "Board");
    Place("Target", "board/tile_target", {1.92f, -1.92f * 2, 0}, "Board", 1);
    Ref<SpriteRenderer> goblin = Place("Goblin", "monsters/goblin_raider", {0, -1.92f * 2, 0}, "Units");
    goblin->flipX = true;
    Place("Rock", "board/rock", {-1.92f * 2, -1.92f, 0}, "Units");
    Ref<GameObject> pathObject = GameObject::Create("Path");
    Ref<LineRenderer> path = pathObject->AddComponent<LineRenderer>();
    path->SetPositions(std::vector<glm::vec3>{{-1.92f * 2, -1.92f * 4, 0}, {0, -1.92f * 4, 0}, {0, -1.92f * 2, 0}});
    path->SetWidth(0.25f, 0.1f);
    path->SetColors(Color::FromBytes(0xE3, 0xAD, 0x00), Color::FromBytes(0xB1, 0x41, 0x1B));
    path->sortingLayerName = "Effects";

    // The die: a lit cube on its own layer, drawn over the top of the screen by a perspective camera.
    const render::Sprite& strip = SpriteLibrary::Shared().Get("dice/die_strip_neutral");
    Ref<GameObject> die = GameObject::Create("Die");
    die->SetLayer(kDiceLayer);
    die->Transform().SetPosition({0, 0, 0});
    die->Transform().SetRotation(glm::quat(glm::radians(glm::vec3(25, 35, 10))));
    die->AddComponent<MeshFilter>()->sharedMesh = DieMesh(strip);
    Ref<MeshRenderer> dieRenderer = die->AddComponent<MeshRenderer>();
    auto lit = render::Material::Make(render::ShaderKind::Lit, "die");
    lit->SetTexture("_MainTex", strip.texture);
    lit->SetDepthTest(true);
    lit->SetDepthWrite(true);
    dieRenderer->SetSharedMaterial(lit);
    die->AddComponent<Spin>();
    Ref<GameObject> diceCameraObject = GameObject::Create("DiceCamera");
    diceCameraObject->Transform().SetPosition({0, 0, -6});
    Ref<Camera> dice = diceCameraObject->AddComponent<Camera>();
    dice->fieldOfView = 40;
    dice->depth = 1;
    dice->cullingMask = 1u << kDiceLayer;
    dice->clearFlags = render::ClearFlags::DepthOnly;
    dice->rect = {0.25f, 0.7f, 0.5f, 0.28f};

    // The UI: a parchment panel along the bottom with a title.
    Input input;
    FontLibrary fonts(1024);
    std::vector<std::string> regular{"/usr/share/fonts/truetype/vollkorn/Vollkorn-Regular.ttf"};
    std::vector<std::string> bold{"/usr/share/fonts/truetype/vollkorn/Vollkorn-Bold.ttf"};
    fonts.AddFamily(fonts.MakeFamily("body", regular, bold));
    Ref<UiSystem> ui = OverlayUi(input);
    ui->SetFonts(&fonts);
    Ref<GameObject> canvasObject = OverlayCanvas();
    Ref<GameObject> panel = GameObject::CreateUi("Panel", &canvasObject->Transform());
    auto& rect = dynamic_cast<RectTransform&>(panel->Transform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetSizeDelta({-80, 260});
    rect.SetAnchoredPosition({0, 40});
    Ref<Image> panelImage = panel->AddComponent<Image>();
    std::shared_ptr<const render::TextureAtlas> kit = SpriteLibrary::Shared().Folder("ui");
    panelImage->SetSprite({kit, kit->Find("panel_parchment")});
    panelImage->SetType(ImageType::Sliced);
    Ref<GameObject> title = GameObject::CreateUi("Title", &panel->Transform());
    auto& titleRect = dynamic_cast<RectTransform&>(title->Transform());
    titleRect.SetAnchorMin({0, 0});
    titleRect.SetAnchorMax({1, 1});
    titleRect.SetSizeDelta({0, 0});
    Ref<Text> text = title->AddComponent<Text>();
    text->SetText("The goblin bars the road");
    text->SetFontName("body");
    text->SetFontSize(64);
    text->SetAlignment(HorizontalAlign::Centre, VerticalAlign::Middle);
    text->SetColour({0.17f, 0.11f, 0.08f, 1});

    render::Image first = Frame();
    render::Image shot;
    for (int i = 0; i < 20; ++i) shot = Frame();
    shot.SavePng((DataDir().parent_path().parent_path() / "world_scene.png").string());
    EXPECT_EQ(world->LastFrame().cameras, 2);
    EXPECT_EQ(world->LastFrame().renderers, 26 + 2 + 1 + 1);

    // The die turned: the dice viewport changed between the frames, the board did not.
    auto changed = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += At(first, x, y) != At(shot, x, y);
        return n;
    };
    EXPECT_GT(changed(kWidth / 4, int(kHeight * 0.7f), kWidth * 3 / 4, int(kHeight * 0.98f)), 200);
    EXPECT_EQ(changed(0, kHeight / 4, kWidth, kHeight / 2), 0);
    // The panel covers the bottom and the board's background shows at the sides of the tiles.
    render::Color32 parchment = At(shot, kWidth / 2, 40);
    EXPECT_GT(parchment.x, 150);
    EXPECT_EQ(At(shot, 2, kHeight / 2), render::Color32(0x4A, 0x2F, 0x1E, 255));
    ui->SetRenderer(nullptr);
}

TEST_F(WorldScene, SharesTheInterfaceAtlasOfAFolderWithItsOwnPivots) {
    SpriteLibrary::Shared().Clear();
    render::SpriteLibrary interface(DataDir());
    std::shared_ptr<const render::TextureAtlas> ui = interface.Folder("monsters");
    ASSERT_TRUE(ui);
    EXPECT_TRUE(ui->Pages().empty()) << "the colour pages go once uploaded";
    const render::Sprite& world = SpriteLibrary::Shared().Get("monsters/goblin_raider");
    const render::Sprite* flat = ui->Find("goblin_raider");
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(world.texture, flat->texture) << "one texture for both libraries";
    EXPECT_EQ(world.uv, flat->uv);
    // The index puts the pivot 0.92 down from the top; the world counts from the bottom.
    EXPECT_FLOAT_EQ(flat->pivot.y, 0.92f);
    EXPECT_FLOAT_EQ(world.pivot.y, 1.0f - 0.92f);
    SpriteLibrary::Shared().Clear();
}

TEST_F(WorldScene, TwoThousandMovingSpritesFromOneAtlas) {
    Ref<GameObject> cameraObject = GameObject::Create("Camera");
    cameraObject->Transform().SetPosition({0, 0, -10});
    Ref<Camera> camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 10;
    const char* names[] = {"face_sword", "face_shield", "face_star", "face_lightning", "emblem_fire", "emblem_water"};
    std::vector<Ref<SpriteRenderer>> sprites;
    for (int i = 0; i < 2000; ++i) {
        const int row = i / 50;
        Ref<SpriteRenderer> s =
            Place("S", std::string("dice/") + names[i % 6], {(i % 50) * 0.2f - 5, row * 0.4f - 8, 0}, "Units", i % 3);
        s->GameObject().Transform().SetLocalScale(glm::vec3(0.5f));
        sprites.push_back(s);
    }
    Frame();
    double collect = 0, submit = 0, batching = 0;
    int frames = 60;
    for (int f = 0; f < frames; ++f) {
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            glm::vec3 p = sprites[i]->Transform().Position();
            p.x += 0.01f * float((i % 7) - 3);
            sprites[i]->Transform().SetPosition(p);
        }
        Frame();
        collect += world->LastFrame().collectSeconds;
        submit += world->LastFrame().submitSeconds;
        auto start = std::chrono::steady_clock::now();
        renderer->BuildBatches(camera->View());
        batching += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    EXPECT_EQ(world->LastFrame().renderers, 2000);
    EXPECT_LE(renderer->Stats().drawCalls, 5);
    std::printf(
        "2000 sprites: %d draw calls; per frame %.3f ms collecting, %.3f ms rendering (of which %.3f ms "
        "sorting and batching)\n",
        renderer->Stats().drawCalls, collect / frames * 1e3, submit / frames * 1e3, batching / frames * 1e3);
}

// Particles whose image could not be had when they first came on find it when they come on again, as a pooled
// effect does at its next play, rather than drawing plain squares for the rest of the run.
TEST_F(WorldScene, ParticlesLookTheirImageUpAgainWhenTheyComeOnAgain) {
    Ref<GameObject> object = GameObject::Create("Glow");
    object->SetActive(false);
    object->AddComponent<ParticleSystem>()->playOnAwake = false;
    Ref<ParticleSystemRenderer> glow = object->AddComponent<ParticleSystemRenderer>();
    glow->sprite = "fx/particle_glow";
    const std::filesystem::path empty = std::filesystem::path(::testing::TempDir()) / "particles_before_the_art";
    std::filesystem::create_directories(empty);
    SpriteLibrary::SetSharedRoot(empty);
    object->SetActive(true);
    EXPECT_FALSE(glow->ShowsSprite());
    // The library says once that the folder cannot be read; that is this test's own doing.
    EXPECT_EQ(LoggedErrorCount(), 1);
    ResetErrorCount();
    std::filesystem::remove_all(empty);
    SpriteLibrary::SetSharedRoot(DataDir() / "art");
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(glow->ShowsSprite()) << "the particles stay plain squares";
    object->Destroy();
}

// Once the art folder is seen it is not looked for again, but a folder that is missing is, and so is a new root's.
TEST(SharedSpriteLibrary, SeesTheArtFolderOfItsCurrentRoot) {
    std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "shared_sprite_library_art";
    std::filesystem::remove_all(root);
    SpriteLibrary::SetSharedRoot(root);
    EXPECT_FALSE(SpriteLibrary::Shared().HasArt());
    std::filesystem::create_directories(root);
    EXPECT_TRUE(SpriteLibrary::Shared().HasArt());
    SpriteLibrary::SetSharedRoot(root / "missing");
    EXPECT_FALSE(SpriteLibrary::Shared().HasArt());
    std::filesystem::remove_all(root);
    SpriteLibrary::SetSharedRoot("data/art");
}

}  // namespace
}  // namespace plat::testing
