// Drawing through the real renderer off screen, checked by pixels.
#include "render_fixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/render/texture_residency.h"

namespace plat::render::testing {
namespace {

using DrawTest = RenderTest;

TEST_F(DrawTest, SortingLayerThenOrderThenDistanceDecideWhatIsOnTop) {
    int front = renderer->Layers().Add("Front");
    // Each pair overlaps at a probe point; the second of each pair must win.
    SpriteItem a = Square({-30, 30}, 20, {1, 0, 0, 1});
    a.orderInLayer = 5;
    SpriteItem b = Square({-25, 30}, 20, {0, 1, 0, 1});
    b.orderInLayer = -5;
    b.sortingLayer = front;  // a higher layer beats a higher order
    SpriteItem c = Square({10, 30}, 20, {0, 0, 1, 1});
    c.orderInLayer = 2;
    SpriteItem d = Square({15, 30}, 20, {1, 0, 0, 1});
    d.orderInLayer = 1;  // added later but lower order: below
    SpriteItem far = Square({-30, -30}, 20, {1, 0, 0, 1});
    far.transform = glm::translate(glm::mat4(1.0f), glm::vec3(-30, -30, 5));
    SpriteItem nearer = Square({-25, -30}, 20, {0, 1, 0, 1});
    nearer.transform = glm::translate(glm::mat4(1.0f), glm::vec3(-25, -30, 1));
    for (const SpriteItem* s : {&b, &a, &d, &c, &nearer, &far}) renderer->Items().AddSprite(*s);
    Image image = Draw();
    EXPECT_EQ(At(image, 50 - 28, 80), kGreen);
    EXPECT_EQ(At(image, 50 + 12, 80), kBlue);
    EXPECT_EQ(At(image, 50 - 28, 20), kGreen);
    EXPECT_EQ(At(image, 50 + 40, 50), kBlack);
}

TEST_F(DrawTest, CullingMaskAndViewBoundsChooseItemsAndSameStateItemsShareOneDrawCall) {
    for (int i = 0; i < 50; ++i) renderer->Items().AddSprite(Square({-40.0f + float(i), 0}, 4, {0, 1, 0, 1}));
    SpriteItem hidden = Square({30, 30}, 10, {1, 0, 0, 1});
    hidden.layer = 3;
    renderer->Items().AddSprite(hidden);
    renderer->Items().AddSprite(Square({200, 0}, 10, {1, 0, 0, 1}));  // outside the view
    SpriteItem mirrored = Square({0, -60}, 30, {0, 1, 0, 1});         // half inside, and wound the other way
    mirrored.transform = glm::scale(mirrored.transform, glm::vec3(-1, 1, 1));
    renderer->Items().AddSprite(mirrored);
    camera.SetCullingMask(~(1u << 3));
    Image image = Draw();
    EXPECT_EQ(At(image, 80, 80), kBlack);
    EXPECT_EQ(At(image, 30, 50), kGreen);
    EXPECT_EQ(At(image, 50, 2), kGreen);
    EXPECT_EQ(renderer->Stats().drawCalls, 1);
    EXPECT_EQ(renderer->Stats().items, 51);
    EXPECT_EQ(renderer->Stats().vertices, 204);
}

TEST_F(DrawTest, AlternatingTexturesBreakBatchesUnlessSortedApart) {
    auto t1 = Texture::FromImage(Image(2, 2, {255, 255, 255, 255}));
    auto t2 = Texture::FromImage(Image(2, 2, {255, 255, 255, 255}));
    for (int i = 0; i < 10; ++i) {
        SpriteItem s = Square({float(i), 0}, 2, {1, 1, 1, 1});
        s.texture = i % 2 ? t1.get() : t2.get();
        renderer->Items().AddSprite(s);
    }
    Draw();
    EXPECT_EQ(renderer->Stats().batches, 10);

    renderer->BeginFrame(device->DrawableSize());
    for (int i = 0; i < 10; ++i) {
        SpriteItem s = Square({float(i), 0}, 2, {1, 1, 1, 1});
        s.texture = i % 2 ? t1.get() : t2.get();
        s.orderInLayer = i % 2;
        renderer->Items().AddSprite(s);
    }
    Draw();
    EXPECT_EQ(renderer->Stats().batches, 2);
}

// An item may join an earlier batch of its state only past batches that cover none of it, so what overlaps keeps
// its order: labels over a row of buttons become one batch of buttons and one of labels, while of three overlapping
// squares the top one, though of the buttons' texture, still draws over the middle one (three batches in all).
TEST_F(DrawTest, ItemsJoinAnEarlierBatchOnlyPastWhatCoversNoneOfThem) {
    auto buttons = Texture::FromImage(Image(2, 2, {255, 0, 0, 255}));
    auto labels = Texture::FromImage(Image(2, 2, {0, 255, 0, 255}));
    for (int i = 0; i < 5; ++i) {
        SpriteItem button = Square({-40.0f + 20.0f * float(i), 20}, 16, {1, 1, 1, 1});
        button.texture = buttons.get();
        SpriteItem label = Square({-40.0f + 20.0f * float(i), 20}, 8, {1, 1, 1, 1});
        label.texture = labels.get();
        renderer->Items().AddSprite(button);
        renderer->Items().AddSprite(label);
    }
    SpriteItem below = Square({-10, -30}, 20, {1, 1, 1, 1});
    below.texture = buttons.get();
    SpriteItem middle = Square({0, -30}, 20, {1, 1, 1, 1});
    middle.texture = labels.get();
    SpriteItem above = Square({10, -30}, 20, {1, 1, 1, 1});
    above.texture = buttons.get();
    for (const SpriteItem* item : {&below, &middle, &above}) renderer->Items().AddSprite(*item);
    Image image = Draw();
    EXPECT_EQ(renderer->Stats().batches, 3);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(At(image, 10 + 20 * i, 70), kGreen) << "label " << i;
        EXPECT_EQ(At(image, 4 + 20 * i, 70), kRed) << "button " << i;
    }
    EXPECT_EQ(At(image, 42, 20), kGreen) << "the middle square over the one below";
    EXPECT_EQ(At(image, 58, 20), kRed) << "the one above over the middle square";
}

// Each batch draws from vertices of its own: a mesh whose sub-meshes share vertices but not a batch, the first of
// them joined by a sprite far from it in the list, still draws every triangle where it belongs, in a second camera
// too after more items came between the two.
TEST_F(DrawTest, BatchesOfItemsApartInTheListAndOfSubMeshesSharingVerticesDrawWhereTheyBelong) {
    auto red = Material::Make(ShaderKind::Sprite);
    red->SetColor("_Color", {1, 0, 0, 1});
    auto green = Material::Make(ShaderKind::Sprite);
    green->SetColor("_Color", {0, 1, 0, 1});
    Mesh square;
    for (glm::vec2 corner : {glm::vec2(-40, -20), glm::vec2(0, -20), glm::vec2(0, 20), glm::vec2(-40, 20)})
        square.vertices.push_back({.position = {corner, 0.0f}});
    square.subMeshes = {{0, 1, 2}, {0, 2, 3}};  // the lower right half, then the upper left
    const Material* halves[] = {red.get(), green.get()};
    MeshItem mesh;
    mesh.mesh = &square;
    mesh.materials = halves;
    renderer->Items().AddMesh(mesh);
    SpriteItem far = Square({30, -30}, 20, {1, 1, 1, 1});
    far.material = red.get();
    renderer->Items().AddSprite(far);
    Camera second = camera;
    second.SetClear(ClearFlags::DepthOnly);
    second.SetDepth(1);
    renderer->Render(camera);
    EXPECT_EQ(renderer->Stats().batches, 2) << "the far sprite joins the red half";
    SpriteItem late = Square({30, 30}, 20, {1, 1, 1, 1});
    late.material = green.get();
    renderer->Items().AddSprite(late);
    renderer->Render(second);
    Image image = device->Screenshot();
    EXPECT_EQ(At(image, 40, 40), kRed) << "lower right half of the mesh";
    EXPECT_EQ(At(image, 20, 60), kGreen) << "upper left half of the mesh";
    EXPECT_EQ(At(image, 80, 20), kRed) << "the far sprite";
    EXPECT_EQ(At(image, 80, 80), kGreen) << "the sprite added between the cameras";
    EXPECT_EQ(At(image, 50, 50), kBlack);
}

TEST_F(DrawTest, MasksClipToTheirShapeAndNestedMasksToTheOverlap) {
    MaskItem outer;
    outer.transform = glm::translate(glm::mat4(1.0f), glm::vec3(-10, 0, 0));
    outer.size = {40, 40};  // x -30..10
    int outerId = renderer->Items().AddMask(outer);
    MaskItem inner;
    inner.transform = glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0));
    inner.size = {40, 40};  // x -10..30
    inner.parent = outerId;
    int innerId = renderer->Items().AddMask(inner);

    SpriteItem top = Square({0, 30}, 100, {1, 0, 0, 1});
    top.size = {100, 20};
    top.transform = glm::translate(glm::mat4(1.0f), glm::vec3(0, 10, 0));
    top.mask = outerId;
    SpriteItem bottom = top;
    bottom.transform = glm::translate(glm::mat4(1.0f), glm::vec3(0, -10, 0));
    bottom.color = {0, 1, 0, 1};
    bottom.mask = innerId;
    SpriteItem free = Square({0, -40}, 100, {0, 0, 1, 1});
    free.size = {100, 10};
    renderer->Items().AddSprite(top);
    renderer->Items().AddSprite(bottom);
    renderer->Items().AddSprite(free);
    Image image = Draw();
    // The outer mask alone: x -30..10.
    EXPECT_EQ(At(image, 50 - 25, 60), kRed);
    EXPECT_EQ(At(image, 50 + 5, 60), kRed);
    EXPECT_EQ(At(image, 50 + 20, 60), kBlack);
    EXPECT_EQ(At(image, 50 - 35, 60), kBlack);
    // Both masks: x -10..10.
    EXPECT_EQ(At(image, 50 - 20, 40), kBlack);
    EXPECT_EQ(At(image, 50, 40), kGreen);
    EXPECT_EQ(At(image, 50 + 20, 40), kBlack);
    // Unmasked items after masked ones draw everywhere.
    EXPECT_EQ(At(image, 5, 10), kBlue);
    EXPECT_EQ(At(image, 95, 10), kBlue);
}

TEST_F(DrawTest, SpriteMaskUsesTextureAlpha) {
    Image shape(4, 4, {255, 255, 255, 0});
    shape.Fill({2, 0, 2, 4}, {255, 255, 255, 255});  // right half opaque
    auto texture = Texture::FromImage(shape, TextureFilter::Nearest);
    MaskItem mask;
    mask.size = {40, 40};
    mask.texture = texture.get();
    int id = renderer->Items().AddMask(mask);
    SpriteItem s = Square({0, 0}, 80, {1, 0, 0, 1});
    s.mask = id;
    renderer->Items().AddSprite(s);
    Image image = Draw();
    EXPECT_EQ(At(image, 40, 50), kBlack);
    EXPECT_EQ(At(image, 60, 50), kRed);
    EXPECT_EQ(At(image, 60, 80), kBlack);
}

TEST_F(DrawTest, RenderTextureRoundTripKeepsOrientation) {
    auto target = RenderTexture::Create(20, 20);
    Camera offscreen = camera;
    offscreen.SetOrthographicSize(10);
    offscreen.SetTarget(target);
    offscreen.SetCullingMask(1u << 1);
    SpriteItem up = Square({0, 5}, 20, {1, 0, 0, 1});
    up.size = {20, 10};
    up.layer = 1;
    SpriteItem down = up;
    down.transform = glm::translate(glm::mat4(1.0f), glm::vec3(0, -5, 0));
    down.color = {0, 0, 1, 1};
    renderer->Items().AddSprite(up);
    renderer->Items().AddSprite(down);
    renderer->Render(offscreen);

    Image read = target->ReadPixels();
    EXPECT_EQ(read.Pixel(10, 2), kRed);  // top row first
    EXPECT_EQ(read.Pixel(10, 17), kBlue);

    // The texture drawn on screen shows the same picture the same way up.
    SpriteItem shown = Square({0, 0}, 60, {1, 1, 1, 1});
    shown.texture = target->ColorTexture().get();
    shown.layer = 0;
    renderer->Items().AddSprite(shown);
    camera.SetCullingMask(1u << 0);
    Image image = Draw();
    EXPECT_EQ(At(image, 50, 70), kRed);
    EXPECT_EQ(At(image, 50, 30), kBlue);
}

// A 30x30 image: 10-pixel red corners, green edges, blue centre.
Image NineSliceImage() {
    Image image(30, 30, {0, 255, 0, 255});
    image.Fill({10, 10, 10, 10}, {0, 0, 255, 255});
    for (int x : {0, 20})
        for (int y : {0, 20}) image.Fill({x, y, 10, 10}, {255, 0, 0, 255});
    return image;
}

TEST_F(DrawTest, NineSliceCornersKeepTheirSize) {
    auto texture = Texture::FromImage(NineSliceImage(), TextureFilter::Nearest);
    NineSliceItem panel;
    panel.texture = texture.get();
    panel.size = {80, 40};  // x -40..40, y -20..20
    panel.border = {10, 10, 10, 10};
    panel.pixelsPerUnit = 1.0f;
    renderer->Items().AddNineSlice(panel);
    Image image = Draw();
    struct Probe {
        int x, y;
        Color32 color;
    };
    for (Probe p : {Probe{11, 31, kRed}, Probe{18, 38, kRed}, Probe{21, 31, kGreen}, Probe{88, 68, kRed},
                    Probe{81, 61, kRed}, Probe{78, 68, kGreen}, Probe{50, 50, kBlue}, Probe{20, 50, kBlue},
                    Probe{15, 50, kGreen}, Probe{50, 35, kGreen}}) {
        EXPECT_EQ(At(image, p.x, p.y), p.color) << "at " << p.x << "," << p.y;
    }
}

TEST_F(DrawTest, FilledImagesShowTheirAmount) {
    FilledItem bar;
    bar.size = {40, 10};
    bar.transform = glm::translate(glm::mat4(1.0f), glm::vec3(0, 30, 0));  // x -20..20
    bar.amount = 0.25f;
    bar.color = {1, 0, 0, 1};
    renderer->Items().AddFilled(bar);
    FilledItem dial;
    dial.size = {40, 40};
    dial.transform = glm::translate(glm::mat4(1.0f), glm::vec3(0, -20, 0));
    dial.method = FillMethod::Radial360;
    dial.origin = 2;  // from the top, clockwise: a quarter covers the upper right
    dial.amount = 0.25f;
    dial.color = {0, 1, 0, 1};
    renderer->Items().AddFilled(dial);
    Image image = Draw();
    EXPECT_EQ(At(image, 32, 80), kRed);
    EXPECT_EQ(At(image, 45, 80), kBlack);
    EXPECT_EQ(At(image, 60, 40), kGreen);
    EXPECT_EQ(At(image, 40, 40), kBlack);
    EXPECT_EQ(At(image, 60, 20), kBlack);
}

TEST_F(DrawTest, MaterialInstancesAndBlendModes) {
    auto shared = Material::Make(ShaderKind::Sprite);
    MaterialSlot slotA(shared), slotB(shared);
    slotB.Instance()->SetColor("_Color", {0, 0, 1, 1});
    EXPECT_NE(slotA.Current(), slotB.Current());
    EXPECT_TRUE(shared->HasProperty("_Color"));
    EXPECT_FALSE(shared->HasProperty("_Mod"));
    EXPECT_EQ(shared->GetColor("_Color"), Color(1.0f));
    slotB.Instance()->SetFloat("_Mod", 0.5f);
    EXPECT_TRUE(slotB.Current()->HasProperty("_Mod"));

    auto additive = Material::Make(ShaderKind::Sprite);
    additive->SetBlend(BlendMode::Additive);
    SpriteItem a = Square({-20, 0}, 20, {1, 1, 1, 1});
    a.material = slotA.Current().get();
    SpriteItem b = Square({20, 0}, 20, {1, 1, 1, 1});
    b.material = slotB.Current().get();
    SpriteItem glow = Square({20, 0}, 20, {1, 0, 0, 1});
    glow.material = additive.get();
    glow.orderInLayer = 1;
    SpriteItem faded = Square({-20, 30}, 20, {1, 1, 1, 1});
    auto half = Material::Make(ShaderKind::Sprite);
    half->SetFloat("_Alpha", 0.5f);
    faded.material = half.get();
    // Premultiplied: a half-transparent red texel already carries its alpha in its colour.
    auto premultipliedTexture = Texture::FromImage(Image(2, 2, {128, 0, 0, 128}));
    auto premultiplied = Material::Make(ShaderKind::Sprite);
    premultiplied->SetBlend(BlendMode::Premultiplied);
    SpriteItem pre = Square({20, 30}, 20, {1, 1, 1, 1});
    pre.material = premultiplied.get();
    pre.texture = premultipliedTexture.get();
    SpriteItem straight = Square({20, -30}, 20, {1, 1, 1, 1});
    straight.texture = premultipliedTexture.get();
    for (const SpriteItem* s : {&a, &b, &glow, &faded, &pre, &straight}) renderer->Items().AddSprite(*s);
    Image image = Draw();
    EXPECT_NEAR(At(image, 70, 80).x, 128, 2);
    EXPECT_NEAR(At(image, 70, 20).x, 64, 2);
    EXPECT_EQ(At(image, 30, 50), Color32(255, 255, 255, 255));
    EXPECT_EQ(At(image, 70, 50), Color32(255, 0, 255, 255));  // blue instance plus additive red
    Color32 grey = At(image, 30, 80);
    EXPECT_NEAR(grey.x, 128, 2);
}

TEST_F(DrawTest, LitCubeIsShadedAndDepthTested) {
    Mesh cube = Mesh::Cube(40.0f);
    MeshItem item;
    item.mesh = &cube;
    item.transform = glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(1, 1, 0));
    renderer->Items().AddMesh(item);
    Image image = Draw();
    Color32 centre = At(image, 50, 50);
    EXPECT_GT(int(centre.x), 40);
    EXPECT_EQ(At(image, 3, 3), kBlack);
    // Faces turned differently to the light get different shades.
    std::set<int> shades;
    for (glm::ivec2 p : {glm::ivec2(50, 65), glm::ivec2(38, 45), glm::ivec2(62, 45)})
        shades.insert(At(image, p.x, p.y).x);
    EXPECT_GE(shades.size(), 2u);
}

// A cube seen square on: culling the faces turned away leaves the lit one facing the camera, culling the ones turned
// towards it leaves the unlit far one; a mirroring transform turns the triangles, which must not change which is which.
TEST_F(DrawTest, CullingKeepsTheFacesTurnedTowardsTheCameraUnderAnyTransform) {
    Mesh cube = Mesh::Cube(40.0f);
    auto centre = [&](CullMode culling, bool mirrored) {
        auto material = Material::Make(ShaderKind::Lit);
        material->SetCulling(culling);
        MeshItem item;
        item.mesh = &cube;
        item.material = material.get();
        if (mirrored) item.transform = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));
        renderer->BeginFrame(device->DrawableSize());
        renderer->Items().AddMesh(item);
        return int(At(Draw(), 50, 50).x);
    };
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "as it is");
        EXPECT_GT(centre(CullMode::Back, mirrored), centre(CullMode::Front, mirrored) + 40);
    }
}

TEST_F(DrawTest, LinesAreRibbonsOfTheirWidth) {
    std::vector<glm::vec3> points = {{-40, 0, 0}, {0, 0, 0}, {0, 30, 0}};
    LineItem line;
    line.points = points;
    line.startWidth = line.endWidth = 6.0f;
    line.startColor = line.endColor = {0, 1, 0, 1};
    renderer->Items().AddLine(line);
    Image image = Draw();
    EXPECT_EQ(At(image, 30, 50), kGreen);
    EXPECT_EQ(At(image, 30, 52), kGreen);
    EXPECT_EQ(At(image, 30, 55), kBlack);
    EXPECT_EQ(At(image, 50, 70), kGreen);
    EXPECT_EQ(At(image, 56, 70), kBlack);

    // _LineThickness widens the ribbon in the shader.
    renderer->BeginFrame(device->DrawableSize());
    auto thick = Material::Make(ShaderKind::Line);
    thick->SetFloat("_LineThickness", 3.0f);
    line.material = thick.get();
    renderer->Items().AddLine(line);
    image = Draw();
    EXPECT_EQ(At(image, 30, 57), kGreen);
}

TEST_F(DrawTest, RibbonMeshesWidenTheirZeroWidthStripsAcrossTheirDirection) {
    // Two strips of one segment each, every vertex pair on one point: along x at y = 0, and up x = 0.
    Mesh mesh;
    auto strip = [&mesh](glm::vec3 from, glm::vec3 to) {
        const auto base = std::uint32_t(mesh.vertices.size());
        const glm::vec3 direction = glm::normalize(from - to);
        for (glm::vec3 at : {from, to})
            for (float side : {0.0f, 1.0f}) mesh.vertices.push_back({at, {0.0f, side}, {0, 255, 0, 255}, direction});
        if (mesh.subMeshes.empty()) mesh.subMeshes.emplace_back();
        mesh.subMeshes[0].insert(mesh.subMeshes[0].end(), {base, base + 3, base + 2, base, base + 1, base + 3});
    };
    strip({-40, 0, 0}, {0, 0, 0});
    strip({0, 0, 0}, {0, 30, 0});
    auto ribbon = Material::Make(ShaderKind::Ribbon);
    ribbon->SetFloat("_LineThickness", 6.0f);
    MeshItem item;
    item.mesh = &mesh;
    item.material = ribbon.get();
    renderer->Items().AddMesh(item);
    Image image = Draw();
    EXPECT_EQ(At(image, 30, 50), kGreen);
    EXPECT_EQ(At(image, 30, 52), kGreen);
    EXPECT_EQ(At(image, 30, 48), kGreen);
    EXPECT_EQ(At(image, 30, 55), kBlack);
    EXPECT_EQ(At(image, 52, 70), kGreen);
    EXPECT_EQ(At(image, 56, 70), kBlack);

    // At thickness 0 the strips vanish.
    renderer->BeginFrame(device->DrawableSize());
    ribbon->SetFloat("_LineThickness", 0.0f);
    renderer->Items().AddMesh(item);
    image = Draw();
    EXPECT_EQ(At(image, 30, 50), kBlack);
}

TEST_F(DrawTest, TextFromAlphaGlyphsAndOutline) {
    // A glyph page uploads only its changed part, from rows of the whole page: a 4x4 glyph in the top half.
    auto glyphs = Texture::Create(8, 16, TextureFormat::Alpha8, TextureFilter::Nearest);
    std::vector<std::uint8_t> page(8 * 16, 0);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) page[static_cast<std::size_t>(y) * 8 + static_cast<std::size_t>(x)] = 255;
    glyphs->Update(2, 2, 4, 4, &page[2 * 8 + 2], 8);
    std::vector<Vertex> quad(4);
    const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        quad[std::size_t(i)].position = glm::vec3((corners[i] - 0.5f) * 40.0f, 0.0f);
        quad[std::size_t(i)].uv = {corners[i].x, (1.0f - corners[i].y) * 0.5f};  // the top half, v down
    }
    TextItem text;
    text.vertices = quad;
    text.uvTopDown = true;
    text.texture = glyphs.get();
    text.color = {1, 1, 0, 1};
    renderer->Items().AddText(text);
    Image image = Draw();
    EXPECT_EQ(At(image, 50, 50), Color32(255, 255, 0, 255));
    EXPECT_EQ(At(image, 33, 50), kBlack);

    renderer->BeginFrame(device->DrawableSize());
    auto outlined = Material::Make(ShaderKind::Text);
    outlined->SetColor("_OutlineColor", {1, 0, 0, 1});
    outlined->SetFloat("_OutlineWidth", 1.0f);
    text.material = outlined.get();
    renderer->Items().AddText(text);
    image = Draw();
    EXPECT_EQ(At(image, 50, 50), Color32(255, 255, 0, 255));
    EXPECT_EQ(At(image, 37, 50), kRed);  // one texel (5 px) outside the glyph
    EXPECT_EQ(At(image, 31, 50), kBlack);

    // Colour glyphs keep their own colours; the vertex colour only fades them.
    renderer->BeginFrame(device->DrawableSize());
    auto emoji = Texture::FromImage(Image(8, 8, {0, 0, 255, 255}), TextureFilter::Nearest);
    text.texture = emoji.get();
    text.material = nullptr;
    renderer->Items().AddText(text);
    image = Draw();
    EXPECT_EQ(At(image, 50, 50), kBlue);
}

// Default sprites, plain rectangles and coverage glyphs of the default text material batch together, and the picture
// is the one their own programs draw: a row of buttons from two pages, each with a half-transparent plain bar and a
// filtered label, and a badge of the first page over one label (so it must stay above that label). Labels and bars of
// materials of their own keep to the text and sprite programs: the same picture from more draws.
TEST_F(DrawTest, LabelsAndBarsOfTheDefaultMaterialsJoinTheSpritesUnderThemAndLookAsTheirOwnProgramsDrawThem) {
    // Pages of uneven colour and alpha, so that filtering between texels shows any difference in how it rounds.
    auto uneven = [](int seed) {
        Image image(5, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                image.SetPixel(x, y,
                               Color32((x * 53 + seed) % 256, (y * 71 + seed) % 256, (x * y * 29) % 256,
                                       (90 + x * 31 + y * 17 + seed) % 256));
        return Texture::FromImage(image);
    };
    auto page = uneven(11);
    auto other = uneven(140);
    auto glyphs = Texture::Create(8, 8, TextureFormat::Alpha8, TextureFilter::Linear);
    std::vector<std::uint8_t> coverage(64);
    for (std::size_t i = 0; i < coverage.size(); ++i) coverage[i] = std::uint8_t((i * 37) % 256);
    glyphs->Update(0, 0, 8, 8, coverage.data());
    std::vector<Vertex> quad(4);
    const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        quad[std::size_t(i)].position = glm::vec3((corners[i] - 0.5f) * 14.0f, 0.0f);
        quad[std::size_t(i)].uv = corners[i] * 0.8f + 0.1f;
    }
    auto scene = [&](const Material* labelMaterial, const Material* barMaterial) {
        renderer->BeginFrame(device->DrawableSize());
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 at(-36.0f + 24.0f * float(i), 10.0f);
            SpriteItem button = Square(at, 20, {1, 1, 1, 1});
            button.texture = (i % 2 ? other : page).get();
            renderer->Items().AddSprite(button);
            SpriteItem bar = Square(at + glm::vec2(0, -6), 16, {0.2f, 0.8f, 0.3f, 0.6f});
            bar.size.y = 5;
            bar.material = barMaterial;
            renderer->Items().AddSprite(bar);
            TextItem label;
            label.vertices = quad;
            label.transform = glm::translate(glm::mat4(1.0f), glm::vec3(at, 0.0f));
            label.texture = glyphs.get();
            label.color = {1.0f, 1.0f, 0.6f, 0.7f};
            label.material = labelMaterial;
            renderer->Items().AddText(label);
        }
        SpriteItem badge = Square({-12, 14}, 8, {0.5f, 1, 1, 0.8f});
        badge.texture = page.get();
        renderer->Items().AddSprite(badge);
        return Draw();
    };
    const Image merged = scene(nullptr, nullptr);
    const int mergedDraws = renderer->Stats().drawCalls;
    auto ownText = Material::Make(ShaderKind::Text);
    auto ownSprite = Material::Make(ShaderKind::Sprite);
    const Image apart = scene(ownText.get(), ownSprite.get());
    EXPECT_EQ(mergedDraws, 3) << "both pages with their labels, then the badge";
    EXPECT_GT(renderer->Stats().drawCalls, mergedDraws);
    ASSERT_EQ(merged.Width(), apart.Width());
    int differing = 0;
    for (int y = 0; y < merged.Height(); ++y)
        for (int x = 0; x < merged.Width(); ++x) differing += merged.Pixel(x, y) != apart.Pixel(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_NE(At(merged, 14, 60), At(merged, 5, 60)) << "a label shows over its button";
    EXPECT_NE(At(merged, 14, 52), At(merged, 5, 52)) << "a bar shows over its button";
}

TEST_F(DrawTest, CamerasDrawInDepthOrderIntoTheirViewports) {
    Camera left = camera, right = camera;
    left.SetViewport({0, 0, 0.5f, 1});
    left.SetBackground({1, 0, 0, 1});
    left.SetDepth(1);
    right.SetViewport({0.5f, 0, 0.5f, 1});
    right.SetBackground({0, 0, 1, 1});
    right.SetDepth(2);
    Camera overlay = camera;  // depth only: keeps what is below
    overlay.SetClear(ClearFlags::DepthOnly);
    overlay.SetDepth(3);
    renderer->Items().AddSprite(Square({0, 0}, 10, {0, 1, 0, 1}));
    renderer->RenderCameras({&overlay, &right, &left});
    Image image = device->Screenshot();
    EXPECT_EQ(At(image, 10, 10), kRed);
    EXPECT_EQ(At(image, 90, 10), kBlue);
    EXPECT_EQ(At(image, 50, 50), kGreen);
    EXPECT_EQ(renderer->Stats().cameras, 3);
}

TEST_F(DrawTest, EffectShadersReadMaterialPropertiesByName) {
    auto shader = renderer->CompileShader("reveal", ShaderKind::Sprite, R"(
        uniform float _Mod;
        uniform vec4 _Tone;
        uniform sampler2D _Mask;
        vec4 Effect(vec4 colour, vec2 uv) {
            vec2 screen = (gl_FragCoord.xy - u_viewport.xy) / u_viewport.zw;
            float keep = texture(_Mask, vec2(screen.x, 0.5)).a;
            return vec4(colour.rgb * _Mod + _Tone.rgb, colour.a * keep);
        })");
    Image maskImage(2, 1, {255, 255, 255, 0});
    maskImage.SetPixel(1, 0, {255, 255, 255, 255});  // the right half of the screen
    auto mask = Texture::FromImage(maskImage, TextureFilter::Nearest);
    auto material = Material::Make(ShaderKind::Sprite);
    EXPECT_FALSE(material->HasProperty("_Mod"));
    material->SetCustom(shader);
    EXPECT_TRUE(material->HasProperty("_Mod"));
    material->SetFloat("_Mod", 0.5f);
    material->SetColor("_Tone", {0, 0, 1, 0});
    material->SetTexture("_Mask", mask);
    EXPECT_TRUE(material->HasProperty("_Mask"));
    SpriteItem s = Square({0, 0}, 80, {1, 0, 0, 1});
    s.material = material.get();
    renderer->Items().AddSprite(s);
    Image image = Draw();
    EXPECT_EQ(At(image, 25, 50), kBlack);
    Color32 right = At(image, 75, 50);
    EXPECT_NEAR(right.x, 128, 2);
    EXPECT_EQ(right.z, 255);

    try {
        renderer->CompileShader("broken", ShaderKind::Sprite, "vec4 Effect(vec4 c, vec2 uv) { return nonsense; }");
        FAIL() << "no error";
    } catch (const GraphicsError& e) {
        EXPECT_NE(std::string(e.what()).find("broken"), std::string::npos) << e.what();
    }
}

// Making the driver's programs ready ahead draws nothing and counts no draw call; a released texture is not read
// back for it, and each sampler state is represented once.
TEST_F(DrawTest, PreparedDrawsLeaveThePictureAsItIs) {
    auto pot = Texture::Create(64, 64);
    auto potToo = Texture::Create(32, 64);
    auto npot = Texture::Create(60, 64);
    auto coverage = Texture::Create(16, 16, TextureFormat::Alpha8);
    auto mipmapped = Texture::Create(128, 128, TextureFormat::Rgba8, TextureFilter::Mipmapped);
    auto released = Texture::Create(48, 48, TextureFormat::Rgba8, TextureFilter::Nearest);
    SetTextureRefill(*released, [] { return Image(48, 48, kGreen); });
    ReleaseUndrawnTextures(0);
    ASSERT_FALSE(TextureResident(*released));

    auto scene = [&](bool prepare) {
        renderer->BeginFrame(device->DrawableSize());
        if (prepare)
            renderer->PrepareDraws(
                {ShaderKind::Sprite, ShaderKind::Text, ShaderKind::Lit, ShaderKind::Line, ShaderKind::Ribbon});
        renderer->Items().AddSprite(Square({-20, 0}, 30, {1, 0, 0, 1}));
        const std::vector<glm::vec3> points = {{0, -30, 0}, {30, 30, 0}};
        LineItem line;
        line.points = points;
        line.startWidth = line.endWidth = 4.0f;
        line.startColor = line.endColor = {0, 0, 1, 1};
        renderer->Items().AddLine(line);
        Image image = Draw();
        return std::make_pair(
            std::vector<std::uint8_t>(image.Data(), image.Data() + image.Width() * image.Height() * 4),
            renderer->Stats().drawCalls);
    };
    const auto plain = scene(false);
    EXPECT_EQ(scene(true), plain);
    EXPECT_EQ(scene(false), plain) << "once made ready, later frames draw as before";
    EXPECT_FALSE(TextureResident(*released));

    auto state = [](const Texture& t) {
        auto power = [](int side) { return (side & (side - 1)) == 0; };
        return std::make_tuple(t.Format(), t.Filter(), t.Wrap(), power(t.Width()), power(t.Height()));
    };
    std::set<decltype(state(*pot))> states;
    for (const Texture* sample : SamplerStateSamples()) {
        EXPECT_NE(sample, released.get());
        EXPECT_TRUE(states.insert(state(*sample)).second) << "one texture for each state";
    }
    for (const auto& texture : {pot, potToo, npot, coverage, mipmapped}) EXPECT_TRUE(states.contains(state(*texture)));
}

// A window's renderer draws again only what changed: each frame of a little scene (a textured square, two plain ones,
// one under a mask, a line) looks to the pixel as the same frame drawn whole, a frame that changed nothing draws
// nothing, and a change draws only around where the changed item was and is.
TEST_F(DrawTest, DrawingOnlyWhatChangedLooksAsTheWholePictureAndDrawsOnlyAroundTheChange) {
    Image checks(2, 2, {255, 255, 0, 255});
    checks.Fill({0, 0, 1, 1}, {0, 255, 255, 255});
    auto texture = Texture::FromImage(checks, TextureFilter::Nearest);
    auto tinted = Material::Make(ShaderKind::Sprite);
    struct Scene {
        const char* name;
        glm::vec2 moving{20, 20};
        Color tint{1, 1, 1, 1};
        bool repaint = false;  // new pixels in the texture
        float maskX = -25;
        bool drawsSomething = true;
        // What must stay outside the part drawn again, a pixel from the lower left; x < 0 for none.
        glm::ivec2 untouched{-1, -1};
    };
    const Scene scenes[] = {
        {"first", {20, 20}, {1, 1, 1, 1}, false, -25, true},
        {"the same again", {20, 20}, {1, 1, 1, 1}, false, -25, false},
        {"a square moved", {24, 18}, {1, 1, 1, 1}, false, -25, true, {10, 10}},
        {"a material changed", {24, 18}, {1, 0.5f, 0.5f, 1}, false, -25, true, {90, 90}},
        {"a texture changed", {24, 18}, {1, 0.5f, 0.5f, 1}, true, -25, true, {90, 90}},
        {"a mask moved", {24, 18}, {1, 0.5f, 0.5f, 1}, true, -20, true},
        {"nothing again", {24, 18}, {1, 0.5f, 0.5f, 1}, false, -20, false},
    };
    Renderer changesOnly;
    changesOnly.SetDrawChangesOnly(true);
    auto add = [&](Renderer& to, const Scene& scene) {
        to.BeginFrame(device->DrawableSize());
        MaskItem mask;
        mask.transform = glm::translate(glm::mat4(1.0f), glm::vec3(scene.maskX, -25, 0));
        mask.size = {20, 20};
        int maskId = to.Items().AddMask(mask);
        SpriteItem under = Square({-25, -25}, 30, {0, 1, 0, 1});
        under.mask = maskId;
        to.Items().AddSprite(under);
        SpriteItem still = Square({-30, 30}, 20, {1, 0, 0, 1});
        to.Items().AddSprite(still);
        SpriteItem moving = Square(scene.moving, 16, {1, 1, 1, 1});
        moving.texture = texture.get();
        to.Items().AddSprite(moving);
        SpriteItem tint = Square({30, -30}, 16, {1, 1, 1, 1});
        tint.material = tinted.get();
        to.Items().AddSprite(tint);
        const std::vector<glm::vec3> points = {{-40, 0, 0}, {0, 10, 0}};
        LineItem line;
        line.points = points;
        line.startWidth = line.endWidth = 3.0f;
        line.startColor = line.endColor = {0, 0, 1, 1};
        to.Items().AddLine(line);
        to.Render(camera);
    };
    auto pixels = [](const Image& image) {
        return std::vector<std::uint8_t>(image.Data(), image.Data() + image.Width() * image.Height() * 4);
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        tinted->SetColor("_Color", scene.tint);
        if (scene.repaint) texture->Update(0, 0, 1, 1, std::array<std::uint8_t, 4>{255, 0, 255, 255}.data());
        add(changesOnly, scene);
        EXPECT_EQ(changesOnly.FinishFrame(false), scene.drawsSomething);
        const glm::ivec4 part = changesOnly.LastDrawnPart();
        EXPECT_EQ(part.x < part.z, scene.drawsSomething);
        if (scene.untouched.x >= 0) {
            EXPECT_FALSE(scene.untouched.x >= part.x && scene.untouched.x < part.z && scene.untouched.y >= part.y &&
                         scene.untouched.y < part.w)
                << "drawn again: " << part.x << "," << part.y << " to " << part.z << "," << part.w;
        }
        // The same frame once more, which must show (as a screenshot's does) though it changes nothing.
        add(changesOnly, scene);
        EXPECT_TRUE(changesOnly.FinishFrame(true));
        EXPECT_GE(changesOnly.LastDrawnPart().x, changesOnly.LastDrawnPart().z);
        const Image kept = device->Screenshot();
        add(*renderer, scene);
        EXPECT_TRUE(renderer->FinishFrame(false));
        EXPECT_EQ(pixels(kept), pixels(device->Screenshot()));
    }
}

}  // namespace
}  // namespace plat::render::testing
