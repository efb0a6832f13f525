// Pixel tests of the world renderer: what each camera sees, in which order, and with which material.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/particles/particle_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "platform/world/line_renderer.h"
#include "platform/world/mesh_renderer.h"
#include "platform/world/particle_renderer.h"
#include "platform/world/sorting_layers.h"
#include "platform/world/sprite_renderer.h"
#include "world_fixture.h"

namespace plat::testing {
namespace {

// Adds coloured squares to the shared fixture. With PixelCamera() one world unit is one pixel, so
// a square's side and place can be read directly as the pixels to sample.
class WorldDraw : public WorldTest {
  protected:
    void TearDown() override {
        // The active sorting layers belong to the class and would outlive the test, so they are
        // taken back before the engine goes.
        SortingLayerSettings::SetActive(nullptr);
        WorldTest::TearDown();
    }

    // A plain square of the given side, centred at a world point.
    Ref<SpriteRenderer> Square(const char* name, glm::vec3 at, float side, Color color, int layer = 0) {
        Ref<GameObject> object = GameObject::Create(name);
        object->SetLayer(layer);
        object->Transform().SetPosition(at);
        Ref<SpriteRenderer> sprite = object->AddComponent<SpriteRenderer>();
        render::Sprite plain;
        plain.name = "plain";
        plain.texture = renderer->WhiteTexture();
        plain.rect = {0, 0, 1, 1};
        plain.uv = {0, 0, 1, 1};
        // The sprite is one pixel of the white texture, so this sets its size: a side of 40 gives
        // 0.025 pixels per unit, and 1 / 0.025 is 40 units.
        plain.pixelsPerUnit = 1.0f / side;
        sprite->SetSprite(plain);
        sprite->color = color;
        return sprite;
    }
};

TEST_F(WorldDraw, EachCameraDrawsOnlyTheLayersOfItsMask) {
    // At 40 wide the squares cover x -80 to -40 and 40 to 80, so each sample point lies inside
    // just one of them.
    Square("Red", {-60, 0, 0}, 40, {1, 0, 0, 1}, 0);
    Square("Green", {60, 0, 0}, 40, {0, 1, 0, 1}, 8);
    Ref<Camera> camera = PixelCamera("Cam", 0);

    struct Case {
        std::uint32_t mask;
        render::Color32 left, right;
    };
    // Bit n of the mask stands for layer n, so 1 << 8 shows the green square alone. The empty mask
    // comes last because the check after the loop counts on it.
    for (const Case& c : {Case{0xffffffffu, kRed, kGreen}, Case{1u << 0, kRed, kBlack}, Case{1u << 8, kBlack, kGreen},
                          Case{0, kBlack, kBlack}}) {
        camera->cullingMask = c.mask;
        render::Image shot = Frame();
        EXPECT_EQ(AtWorld(shot, -60, 0), c.left) << std::hex << c.mask;
        EXPECT_EQ(AtWorld(shot, 60, 0), c.right) << std::hex << c.mask;
    }
    // A renderer no camera sees is not even collected.
    EXPECT_EQ(world->LastFrame().renderers, 0);
}

TEST_F(WorldDraw, CamerasDrawInDepthOrderAndTheLaterOneCovers) {
    Square("Red", {0, 0, 0}, 60, {1, 0, 0, 1}, 1);
    Square("Blue", {0, 0, 0}, 30, {0, 0, 1, 1}, 2);
    // Each camera sees one square only, so the colour at the centre tells which camera drew last.
    Ref<Camera> redCamera = PixelCamera("RedCam", 0, 1u << 1);
    Ref<Camera> blueCamera = PixelCamera("BlueCam", 1, 1u << 2);
    // Clearing only depth keeps the colours already drawn. The blue square reaches to x 15 and the
    // red one to 30, so at x 20 red stays visible beside blue.
    redCamera->clearFlags = blueCamera->clearFlags = render::ClearFlags::DepthOnly;

    render::Image shot = Frame();
    EXPECT_EQ(AtWorld(shot, 0, 0), kBlue);  // blue camera is later
    EXPECT_EQ(AtWorld(shot, 20, 0), kRed);
    EXPECT_EQ(world->LastFrame().cameras, 2);

    // A later camera that clears to its colour hides what the earlier ones drew.
    redCamera->depth = 2;
    // Blue now comes first and clears to its colour, and red, which clears only depth, draws over
    // it.
    blueCamera->clearFlags = render::ClearFlags::Color;
    shot = Frame();
    EXPECT_EQ(AtWorld(shot, 0, 0), kRed);
    // Red is first again, and blue's clear then wipes it: x 20 lies outside the blue square and
    // shows blue's black background.
    redCamera->depth = -1;
    shot = Frame();
    EXPECT_EQ(AtWorld(shot, 0, 0), kBlue);
    EXPECT_EQ(AtWorld(shot, 20, 0), kBlack);

    // A disabled camera draws nothing.
    blueCamera->SetEnabled(false);
    // With the blue camera off, the red one has to clear the screen itself.
    redCamera->clearFlags = render::ClearFlags::Color;
    shot = Frame();
    EXPECT_EQ(AtWorld(shot, 0, 0), kRed);
}

TEST_F(WorldDraw, SortingLayerThenOrderThenDistanceDecideWhatIsOnTop) {
    auto layers = std::make_shared<SortingLayerSettings>();
    // The rank of a layer is its place in this list, with later ones on top.
    layers->layers = {"Default", "Board", "Units"};
    SortingLayerSettings::SetActive(layers);
    PixelCamera("Cam", 0);

    struct Case {
        const char* what;
        const char* redLayer;
        int redOrder;
        float redZ;
        const char* greenLayer;
        int greenOrder;
        float greenZ;
        render::Color32 top;
    };
    // The camera stands at z -10 and looks along +z, so z -5 is 5 away and z 5 is 15 away: the
    // lower z is the nearer. In the last case order and distance are equal, so only the layers can
    // decide, and "Nowhere" ranks with "Default" below "Board".
    const Case cases[] = {
        {"a higher sorting layer wins over order and distance", "Units", 0, 5, "Board", 9, -5, kRed},
        {"and the other way", "Board", 9, -5, "Units", 0, 5, kGreen},
        {"within a layer, the higher order", "Board", 2, 5, "Board", 1, -5, kRed},
        {"same order: the nearer one", "Board", 0, 5, "Board", 0, -5, kGreen},
        {"unknown layers sort as the first", "Nowhere", 0, 0, "Board", 0, 0, kGreen},
    };
    for (const Case& c : cases) {
        Ref<SpriteRenderer> red = Square("Red", {0, 0, c.redZ}, 40, {1, 0, 0, 1});
        Ref<SpriteRenderer> green = Square("Green", {0, 0, c.greenZ}, 40, {0, 1, 0, 1});
        red->sortingLayerName = c.redLayer;
        red->sortingOrder = c.redOrder;
        green->sortingLayerName = c.greenLayer;
        green->sortingOrder = c.greenOrder;
        EXPECT_EQ(AtWorld(Frame(), 0, 0), c.top) << c.what;
        // Both squares must be gone at once, or they would still be drawn in the next case.
        red->GameObject().DestroyImmediate();
        green->GameObject().DestroyImmediate();
    }
}

TEST_F(WorldDraw, MaterialCopiesChangeOneRendererAndStopBatchingWithTheShared) {
    PixelCamera("Cam", 0);
    auto shared = render::Material::Make(render::ShaderKind::Sprite, "tint");
    shared->SetColor("_Color", {1, 0, 0, 1});
    Ref<SpriteRenderer> a = Square("A", {-60, 0, 0}, 40, {1, 1, 1, 1});
    Ref<SpriteRenderer> b = Square("B", {60, 0, 0}, 40, {1, 1, 1, 1});
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    render::Image shot = Frame();
    EXPECT_EQ(AtWorld(shot, -60, 0), kRed);
    EXPECT_EQ(AtWorld(shot, 60, 0), kRed);
    // Same texture and same material, so both squares go out in one batch.
    EXPECT_EQ(renderer->Stats().batches, 1);

    // Reading the shared material copies nothing; the first Material() call copies, later ones return the copy.
    EXPECT_EQ(b->SharedMaterial(), shared);
    EXPECT_FALSE(b->HasOwnMaterial());
    // This is the call that makes the copy, so the checks on the shared material have to come
    // before it.
    std::shared_ptr<render::Material> own = b->Material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(b->Material(), own);
    // From here on SharedMaterial() returns the copy too, so it no longer leads to the material
    // that was set.
    EXPECT_EQ(b->SharedMaterial(), own);
    own->SetColor("_Color", {0, 1, 0, 1});
    shot = Frame();
    EXPECT_EQ(AtWorld(shot, -60, 0), kRed);
    EXPECT_EQ(AtWorld(shot, 60, 0), kGreen);
    // The two squares now differ in material and can no longer share a batch.
    EXPECT_EQ(renderer->Stats().batches, 2);
    EXPECT_EQ(shared->GetColor("_Color"), render::Color(1, 0, 0, 1));

    // Changing the shared material reaches every renderer that has no copy.
    shared->SetColor("_Color", {0, 0, 1, 1});
    // The second square still holds its green copy, which the change above does not reach. Setting
    // the shared material again drops the copy.
    b->SetSharedMaterial(shared);
    shot = Frame();
    EXPECT_EQ(AtWorld(shot, -60, 0), kBlue);
    EXPECT_EQ(AtWorld(shot, 60, 0), kBlue);
}

TEST_F(WorldDraw, MeshSubMeshesDrawWithTheirOwnMaterials) {
    PixelCamera("Cam", 0);
    auto mesh = std::make_shared<render::Mesh>();
    // Adds four vertices and one submesh of two triangles, in either winding.
    auto quad = [&](float x0, float x1, bool clockwise) {
        auto first = std::uint32_t(mesh->vertices.size());
        for (glm::vec2 p : {glm::vec2(x0, -20), glm::vec2(x1, -20), glm::vec2(x1, 20), glm::vec2(x0, 20)})
            mesh->vertices.push_back({glm::vec3(p, 0), {0, 0}, {255, 255, 255, 255}, {0, 0, -1}});
        // Windings are mixed in the game's meshes; neither may be culled.
        std::vector<std::uint32_t> tris =
            clockwise ? std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2} : std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3};
        // The indices are written for a quad starting at vertex 0 and moved to where this one
        // starts. For the second quad that is 4, so 0, 2, 1 becomes 4, 6, 5.
        for (auto& i : tris) i += first;
        mesh->subMeshes.push_back(tris);
    };
    quad(-80, -40, false);
    quad(40, 80, true);
    Ref<GameObject> object = GameObject::Create("Mesh");
    object->AddComponent<MeshFilter>()->sharedMesh = mesh;
    Ref<MeshRenderer> meshRenderer = object->AddComponent<MeshRenderer>();
    auto red = render::Material::Make(render::ShaderKind::Sprite, "red");
    red->SetColor("_Color", {1, 0, 0, 1});
    auto blue = render::Material::Make(render::ShaderKind::Sprite, "blue");
    blue->SetColor("_Color", {0, 0, 1, 1});
    // Materials go to submeshes by index: red to the left quad, blue to the right one.
    meshRenderer->SetSharedMaterials({red, blue});
    render::Image shot = Frame();
    EXPECT_EQ(AtWorld(shot, -60, 0), kRed);
    EXPECT_EQ(AtWorld(shot, 60, 0), kBlue);

    // Copies of all materials: the second tinted green on this renderer only.
    auto own = meshRenderer->Materials();
    ASSERT_EQ(own.size(), 2u);
    // The change to the copy shows on screen without handing the materials back to the renderer,
    // while the blue material itself keeps its colour.
    own[1]->SetColor("_Color", {0, 1, 0, 1});
    shot = Frame();
    EXPECT_EQ(AtWorld(shot, 60, 0), kGreen);
    EXPECT_EQ(blue->GetColor("_Color"), render::Color(0, 0, 1, 1));
}

TEST_F(WorldDraw, LinesFollowTheirPointsAndShrink) {
    PixelCamera("Cam", 0);
    Ref<GameObject> object = GameObject::Create("Line");
    object->Transform().SetPosition({0, 50, 0});
    Ref<LineRenderer> line = object->AddComponent<LineRenderer>();
    // The points are in world space at first, so the object's own y of 50 must not show: the line
    // runs along y 0 and then up at x 0.
    line->SetPositions(std::vector<glm::vec3>{{-100, 0, 0}, {0, 0, 0}, {0, 100, 0}});
    line->SetWidth(10, 10);
    line->SetColors({1, 0, 0, 1}, {1, 0, 0, 1});
    render::Image shot = Frame();
    EXPECT_EQ(AtWorld(shot, -50, 0), kRed);
    EXPECT_EQ(AtWorld(shot, 0, 60), kRed);
    // A width of 10 reaches 5 to either side of the line, so 20 above it is background.
    EXPECT_EQ(AtWorld(shot, -50, 20), kBlack);

    // Dropping the third point removes the upright part and leaves the level one as it was.
    line->SetPositionCount(2);  // keeps the first two
    shot = Frame();
    EXPECT_EQ(AtWorld(shot, -50, 0), kRed);
    EXPECT_EQ(AtWorld(shot, 0, 60), kBlack);

    // In local space the points move with the object.
    line->useWorldSpace = false;
    shot = Frame();
    EXPECT_EQ(AtWorld(shot, -50, 0), kBlack);
    // The same points are now offset by the object's position, so the level part lies at y 50.
    EXPECT_EQ(AtWorld(shot, -50, 50), kRed);
}

TEST_F(WorldDraw, ParticlesDrawThroughTheSamePath) {
    Ref<Camera> camera = PixelCamera("Cam", 0, 1u << 3);
    Ref<GameObject> object = GameObject::Create("Sparks");
    object->SetLayer(3);
    Ref<ParticleSystem> system = object->AddComponent<ParticleSystem>();
    // Without this the system could start by itself; the first frame has to be black, with Emit()
    // as the only source of particles.
    system->playOnAwake = false;
    // Both ends of each range are equal, so nothing is random: one particle 30 wide that stays at
    // the origin and lives for 10 seconds, far longer than the frames drawn here.
    system->startSize = {30.0f, 30.0f};
    system->startSpeed = {0.0f, 0.0f};
    system->startLifetime = {10.0f, 10.0f};
    system->startColor = glm::vec4(1, 0, 0, 1);
    object->AddComponent<ParticleSystemRenderer>();
    EXPECT_EQ(AtWorld(Frame(), 0, 0), kBlack);
    system->Emit(1);
    render::Color32 spark = AtWorld(Frame(), 0, 0);  // the default particle is a soft dot: red, not quite full
    EXPECT_GT(spark.x, 200);
    EXPECT_LT(spark.y, 20);
    // Particles follow the layer of their object like other renderers: it is on 3, and the camera
    // now sees only 4.
    camera->cullingMask = 1u << 4;
    EXPECT_EQ(AtWorld(Frame(), 0, 0), kBlack);
}

TEST_F(WorldDraw, TheOverlayDrawsOnceOverTheWorldEvenForCamerasThatSeeTheUiLayer) {
    Input input;
    Ref<UiSystem> ui = OverlayUi(input);
    Ref<GameObject> canvasObject = OverlayCanvas();
    Ref<GameObject> panel = GameObject::CreateUi("Panel", &canvasObject->Transform());
    auto& rect = dynamic_cast<RectTransform&>(panel->Transform());
    // Anchors in opposite corners and no extra size make the panel cover the whole canvas.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    panel->AddComponent<Image>()->SetColour({1, 1, 1, 0.5f});

    Square("World", {0, 0, 0}, 60, {1, 0, 0, 1}, 0);
    PixelCamera("SeesAll", 0);  // its mask includes the UI layer
    render::Image shot = Frame();
    // Half white over black once is 128; twice would be 191.
    render::Color32 backdrop = AtWorld(shot, 100, 200);
    EXPECT_NEAR(backdrop.x, 128, 2);
    EXPECT_NEAR(backdrop.y, 128, 2);
    // Half white over pure red leaves red at 255 and lifts green from 0 to 128.
    render::Color32 overRed = AtWorld(shot, 0, 0);
    EXPECT_NEAR(overRed.x, 255, 2);
    EXPECT_NEAR(overRed.y, 128, 2);
    // The interface holds a plain pointer to the fixture's renderer, so it is detached while that
    // renderer still exists.
    ui->SetRenderer(nullptr);
}

}  // namespace
}  // namespace plat::testing
