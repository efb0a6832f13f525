/*
 * Checks how Text lays out and draws its string, from font choice and wrapping through mesh
 * modifiers and inline sprites to the caret of an input field. Several tests call Draw directly
 * with a draw list of their own and inspect the vertices or records it received, while those that
 * depend on layout or input run whole frames through the fixture. UiTextTest builds one font
 * library per suite, and InlineSpriteTest adds a graphics device and a sprite library over a
 * temporary folder.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>

#include "platform/core/log.h"
#include "platform/render/draw_list.h"
#include "platform/render/graphics_device.h"
#include "platform/render/sprite_library.h"
#include "platform/text/font_library.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_text.h"
#include "ui_fixture.h"

namespace plat::test {
namespace {

// Records the corners it is given and lifts every glyph by 10 units.
class Lift : public Component, public ITextMeshModifier {
  public:
    // Copied before the lift, so it holds the corners as the text passed them in.
    std::vector<TextVertex> seen;
    void ModifyMesh(const Text&, std::vector<TextVertex>& vertices) override {
        seen = vertices;
        for (TextVertex& vertex : vertices) vertex.position.y += 10.0f;
    }
};

// The font library is static, so the tests of a suite share it. InlineSpriteTest inherits the
// suite hooks and so builds a library again for its own suite. Each test's UI system gets only a
// raw pointer, which stays valid because the library is released after the suite's last test.
class UiTextTest : public UiTest {
  protected:
    static void SetUpTestSuite() {
        fonts_ = std::make_unique<FontLibrary>(512);
        // The Latin face comes first and the Chinese one second, so one family serves both kinds
        // of label. Both files must be installed at these paths.
        std::vector<std::string> regular{"/usr/share/fonts/truetype/vollkorn/Vollkorn-Regular.ttf",
                                         "/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Regular.ttf"};
        fonts_->AddFamily(fonts_->MakeFamily("body", regular));
    }
    static void TearDownTestSuite() { fonts_.reset(); }
    void SetUp() override {
        // The base creates the UI system, so it has to run before the fonts are handed over.
        UiTest::SetUp();
        ui->SetFonts(fonts_.get());
    }
    // Box attaches an Image, which is switched off here so that the object shows its text alone.
    Ref<Text> Label(const std::string& content, glm::vec2 size) {
        Ref<GameObject> object = Box("Label", nullptr, {100, 100}, size);
        object->GetComponent<Image>()->SetEnabled(false);
        Ref<Text> text = object->AddComponent<Text>();
        text->SetFontName("body");
        text->SetFontSize(40);
        text->SetText(content);
        return text;
    }
    static std::unique_ptr<FontLibrary> fonts_;
};

std::unique_ptr<FontLibrary> UiTextTest::fonts_;

TEST_F(UiTextTest, ATextNamingNoFontTakesTheFirstFamily) {
    Ref<Text> text = Label("Roll", {400, 50});
    text->SetFontName("");
    ASSERT_NE(text->Layout(), nullptr);
    EXPECT_FALSE(text->Layout()->vertices.empty());
    // Only an empty name falls back to the first family; an unknown one yields no layout at all.
    text->SetFontName("missing");
    EXPECT_EQ(text->Layout(), nullptr);
}

TEST_F(UiTextTest, PreferredSizeDrivesLayoutAndWrapsToWidth) {
    Ref<Text> text = Label("Roll <b>three</b> dice, then pick the best two.", {400, 50});
    glm::vec2 wide = text->PreferredSize();
    EXPECT_GT(wide.x, 400.0f);  // unwrapped it is longer than its box
    EXPECT_GT(wide.y, 80.0f);   // wrapped to 400 it takes more than one line
    EXPECT_EQ(text->VisibleText(), "Roll three dice, then pick the best two.");

    // A fitter grows the label's height to the wrapped text.
    text->GameObject().AddComponent<ContentSizeFitter>()->SetFit(FitMode::Unconstrained, FitMode::PreferredSize);
    // The fitter does its work during a frame, so the new height can be read only after one has
    // run.
    Frame();
    EXPECT_FLOAT_EQ(RectOf(Ref<GameObject>(&text->GameObject())).Size().y, text->PreferredHeight());
    const TextLayout* layout = text->Layout();
    ASSERT_TRUE(layout);
    EXPECT_GE(layout->lines.size(), 2u);
    // The extra half unit is tolerance on the box width of 400.
    for (const TextLine& line : layout->lines) EXPECT_LE(line.rect.x + line.rect.width, 400.5f);

    // Best fit shrinks Chinese text into a box too small for it at its own size.
    Ref<Text> chinese = Label("今夜河水涨得很高，付给船夫三枚金币吧", {300, 100});
    // Best fit picks a size between the two bounds. The upper one, 60, lies above the label's own
    // 40, so a result below 40 comes from the box and not from the range.
    chinese->SetBestFit(true);
    chinese->SetMinFontSize(12);
    chinese->SetMaxFontSize(60);
    const TextLayout* fitted = chinese->Layout();
    ASSERT_TRUE(fitted);
    EXPECT_LT(fitted->fontSize, 40.0f);
    EXPECT_FALSE(fitted->truncated);
    EXPECT_LE(fitted->bounds.height, 100.5f);
}

TEST_F(UiTextTest, ModifiersSeeSixCornersAGlyphInTheirOwnOrder) {
    Ref<Text> text = Label("A b", {400, 60});
    Ref<Lift> lift = text->GameObject().AddComponent<Lift>();
    render::DrawList list;
    UiDrawContext context;
    context.list = &list;
    // Drawing directly, not through a frame, leaves this text's vertices alone in the list.
    text->Draw(context);
    // Two glyphs; the space has no quad.
    ASSERT_EQ(lift->seen.size(), 12u);
    // The six corners form two triangles: top left, top right, bottom right, then bottom right,
    // bottom left, top left. The second glyph's corners start at index 6.
    for (std::size_t quad = 0; quad < 2; ++quad) {
        const TextVertex* v = &lift->seen[quad * 6];
        EXPECT_GT(v[1].position.x, v[0].position.x);  // 1 is top right
        EXPECT_EQ(v[1].position.y, v[0].position.y);
        EXPECT_LT(v[4].position.y, v[0].position.y);  // 4 is bottom left
        EXPECT_EQ(v[4].position.x, v[0].position.x);
        EXPECT_EQ(v[2].position, v[3].position);  // bottom right twice
        EXPECT_EQ(v[5].position, v[0].position);
    }
    EXPECT_LT(lift->seen[0].position.x, lift->seen[6].position.x);
    // What the modifier changed is what is drawn.
    ASSERT_EQ(list.Vertices().size(), 8u);
    // The draw list keeps four vertices a glyph instead of six corners, hence 8 for two glyphs,
    // and the top left is the fourth of them.
    glm::vec3 drawnTopLeft = list.Vertices()[3].position;
    // The recorded corner is in the text's space and from before the lift. Adding the 10 after the
    // transform relies on the canvas being at its reference size, where one text unit is one world
    // unit.
    glm::vec3 expected = text->Transform().TransformPoint(glm::vec3(lift->seen[0].position, 0.0f));
    EXPECT_NEAR(drawnTopLeft.y, expected.y + 10.0f, 0.01f);
}

// The draw keeps a text's mesh between frames; every input of it must still reach the next draw.
TEST_F(UiTextTest, AKeptMeshFollowsItsAlphaRectangleTextAndModifiers) {
    Ref<Text> text = Label("A b", {400, 60});
    // Each call uses a fresh list, so index 0 is always the first glyph's vertex and only the text
    // itself carries anything over from the previous draw.
    auto drawn = [&](float alpha) {
        render::DrawList list;
        UiDrawContext context;
        context.list = &list;
        context.alpha = alpha;
        text->Draw(context);
        return std::vector<render::Vertex>(list.Vertices().begin(), list.Vertices().end());
    };
    const std::vector<render::Vertex> plain = drawn(1.0f);
    ASSERT_EQ(plain.size(), 8u);
    EXPECT_EQ(drawn(1.0f)[0].position, plain[0].position);

    const std::vector<render::Vertex> faded = drawn(0.5f);
    EXPECT_LT(faded[0].color.w, plain[0].color.w);
    // Going back to full alpha must restore the colour, which would fail if the fade were
    // multiplied into the kept mesh for good.
    EXPECT_EQ(drawn(1.0f)[0].color.w, plain[0].color.w);

    // Box puts the pivot at the lower left, so growing the height from 60 to 160 raises the top
    // edge by 100 while the bottom stays put.
    RectOf(Ref<GameObject>(&text->GameObject())).SetSizeDelta({400, 160});
    EXPECT_NE(drawn(1.0f)[0].position, plain[0].position) << "a taller box moves the line's top";
    // Back to the first size, because the later checks compare with the plain mesh again.
    RectOf(Ref<GameObject>(&text->GameObject())).SetSizeDelta({400, 60});

    text->SetText("A b c");
    EXPECT_EQ(drawn(1.0f).size(), 12u);
    text->SetText("A b");

    Ref<Lift> lift = text->GameObject().AddComponent<Lift>();
    EXPECT_NE(drawn(1.0f)[0].position, plain[0].position) << "a modifier added";
    lift->SetEnabled(false);
    EXPECT_EQ(drawn(1.0f)[0].position, plain[0].position) << "a modifier switched off";
    // Switched on again first, since destroying a disabled modifier would leave the mesh plain
    // either way.
    lift->SetEnabled(true);
    lift->DestroyImmediate();
    EXPECT_EQ(drawn(1.0f)[0].position, plain[0].position) << "a modifier destroyed";
}

// A data folder whose art holds one 20 by 10 picture, "icons/shield", and a library over it.
class InlineSpriteTest : public UiTextTest {
  protected:
    // The device is made before the sprite library and released after it, because the library's
    // sprites hold textures.
    void SetUp() override {
        UiTextTest::SetUp();
        device_ = render::GraphicsDevice::Create({.offscreen = true, .pixelSize = {64, 64}, .vsync = false});
        // The process id keeps test processes running at the same time out of each other's folder.
        dataDir_ = std::filesystem::temp_directory_path() / fmt::format("inline_sprites_{}", ::getpid());
        std::filesystem::create_directories(dataDir_ / "art" / "icons");
        render::Image(20, 10, {200, 30, 30, 255}).SavePng((dataDir_ / "art" / "icons" / "shield.png").string());
        // The stream is a temporary that closes at the end of this statement, so the index is
        // fully written before the library is built over the folder.
        std::ofstream(dataDir_ / "art" / "icons" / "images.json")
            << R"({"images": [{"name": "shield", "file": "shield.png", "size": [20, 10]}]})";
        sprites_ = std::make_unique<render::SpriteLibrary>(dataDir_);
    }
    void TearDown() override {
        sprites_.reset();
        std::filesystem::remove_all(dataDir_);
        device_.reset();
        UiTextTest::TearDown();
    }
    std::unique_ptr<render::GraphicsDevice> device_;
    std::filesystem::path dataDir_;
    std::unique_ptr<render::SpriteLibrary> sprites_;
};

TEST_F(InlineSpriteTest, ASpriteTagDrawsItsSpriteInTheReservedBoxAfterTheGlyphs) {
    Ref<Text> text = Label("Shields worth 1× your <sprite name=icons/shield size=40> roll", {900, 60});
    // The green of 0.5 would show up in the sprite's vertices if the text's tint leaked into them.
    // Only alpha carries over: 0.8 here times the context's 0.5 gives the 0.4 expected below.
    text->SetColour({1.0f, 0.5f, 1.0f, 0.8f});
    const TextLayout* layout = text->Layout();
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->sprites.size(), 1u);
    const TextRect box = layout->sprites[0].rect;
    const render::Sprite* shield = sprites_->Find("icons/shield").sprite;
    ASSERT_TRUE(shield && shield->texture);

    render::DrawList list;
    UiDrawContext context;
    context.list = &list;
    context.mask = list.AddMask({});
    context.alpha = 0.5f;
    text->Draw(context);

    // The glyphs come first, then one item with the sprite's texture, under the same mask.
    auto records = list.Records();
    ASSERT_GE(records.size(), 2u);
    const render::DrawRecord& drawn = records.back();
    EXPECT_EQ(drawn.texture, shield->texture.get());
    // No record but the last may use the sprite's texture, and the glyphs must have a lower order
    // so that the sprite is drawn over them.
    for (const render::DrawRecord& record : records.first(records.size() - 1)) {
        EXPECT_NE(record.texture, shield->texture.get());
        EXPECT_LT(record.orderInLayer, drawn.orderInLayer);
        EXPECT_EQ(record.mask, context.mask);
    }
    EXPECT_EQ(drawn.mask, context.mask);

    // Its quad fills the box's width and, keeping the picture's 2:1 shape, the middle half of its height. The box is
    // y down from the text's top; the quad is in the text's space, y up.
    plat::Rect rect = text->Rect().Rect();
    // The bounds start inside out, so the first vertex replaces both.
    glm::vec2 min{1e9f}, max{-1e9f};
    // The list also holds the glyphs' vertices, so the sprite's own are reached through the index
    // range of its record.
    for (std::uint32_t i = 0; i < drawn.indexCount; ++i) {
        const render::Vertex& vertex = list.Vertices()[list.Indices()[drawn.firstIndex + i]];
        // Drawn vertices are in world space; the inverse matrix brings them back to the text's
        // space, where the box can be compared.
        glm::vec3 local = glm::inverse(text->Transform().LocalToWorld()) * glm::vec4(vertex.position, 1.0f);
        min = glm::min(min, glm::vec2(local)), max = glm::max(max, glm::vec2(local));
        // In the picture's own colours, faded with the text and by the enclosing groups.
        EXPECT_EQ(vertex.color, render::ToColor32({1.0f, 1.0f, 1.0f, 0.4f}));
    }
    // Turns the box's distance down from the top into a height: in a rectangle 60 high starting at
    // 0, a box 5 down has its top at 55.
    float top = rect.y + rect.height - box.y;
    EXPECT_NEAR(min.x, rect.x + box.x, 0.01f);
    EXPECT_NEAR(max.x, rect.x + box.x + 40.0f, 0.01f);
    // The picture is 40 wide and so 20 high at 2:1, which leaves 10 of the 40 high box free above
    // it and 10 below.
    EXPECT_NEAR(max.y, top - 10.0f, 0.01f);
    EXPECT_NEAR(min.y, top - 30.0f, 0.01f);
}

TEST_F(InlineSpriteTest, AMissingSpriteLeavesItsGapAndIsReportedOnce) {
    int reports = 0;
    int sink = AddLogSink([&](const LogRecord& record) {
        // Counts only messages naming the missing sprite, so unrelated log lines don't disturb the
        // total.
        if (record.message.find("icons/sword") != std::string::npos) ++reports;
    });
    Ref<Text> first = Label("<sprite name=icons/sword> and <sprite name=icons/shield>", {600, 60});
    // A second text with the same missing name shows that the report is made once per name, not
    // once per text.
    Ref<Text> second = Label("Also <sprite name=icons/sword>", {600, 60});
    for (int frame = 0; frame < 3; ++frame) {
        render::DrawList list;
        UiDrawContext context;
        context.list = &list;
        first->Draw(context);
        second->Draw(context);
        // Only the shield is drawn; the sword's box stays empty.
        int sprites = 0;
        for (const render::DrawRecord& record : list.Records())
            if (record.texture == sprites_->Find("icons/shield").sprite->texture.get()) ++sprites;
        EXPECT_EQ(sprites, 1);
    }
    // A new layout looks again, and still says nothing more.
    first->SetText("<sprite name=icons/sword>!");
    render::DrawList list;
    UiDrawContext context;
    context.list = &list;
    first->Draw(context);
    // The sink refers to the local counter, so it must be gone before the test returns.
    RemoveLogSink(sink);
    // One report for seven draws: two texts over three frames, and the new layout.
    EXPECT_EQ(reports, 1);
}

TEST_F(UiTextTest, CaretFollowsTheTypedText) {
    Ref<GameObject> object = Box("Field", nullptr, {100, 100}, {800, 100});
    Ref<InputField> field = object->AddComponent<InputField>();
    Ref<Text> text = Label("", {800, 100});
    text->Transform().SetParent(&object->Transform(), false);
    Ref<GameObject> caret = Box("Caret", object.Get(), {0, 0}, {4, 40});
    field->SetTextComponent(text.Get());
    field->SetCaret(caret->GetComponent<Image>().Get());
    Frame();
    // The tap falls inside the field, which spans 100 to 900 across and 100 to 200 up, and comes
    // before the typing so that the field receives the text.
    Tap({200, 150});
    // The caret's place in the empty field, taken as the baseline for the move.
    float start = caret->Transform().Position().x;
    input.QueueText("Harrow");
    Frame();
    float after = caret->Transform().Position().x;
    EXPECT_GT(after, start + 60.0f);
    float height = 0.0f;
    // Index 6 is the place after the last letter of the typed word. The position comes back in the
    // text's space, so it is transformed before being compared with the caret's world position,
    // and the height is returned through the second argument.
    glm::vec3 end = text->Transform().TransformPoint(text->CaretPosition(6, height));
    EXPECT_FLOAT_EQ(after, end.x);
    EXPECT_GT(height, 30.0f);
}

}  // namespace
}  // namespace plat::test
