/*
 * Checks how keys inside a text are replaced by images. The tests lay out a real text, turn the
 * layout into corners, and pass them to ModifyMesh, which records one replacement per key and
 * folds the key's quads away. setupIcons then turns those records into image objects, so it has to
 * follow ModifyMesh. Both are called by hand here, with nothing drawn.
 */
#include "framework/engine/text_icons.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/text/font_library.h"
#include "platform/text/text_layout.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace kestrel::ui {
namespace {

// Holds one label with its text and the icons on the same object. Members are built in the order
// they are declared, so the clock's variable and the fonts come before the engine, and the
// interface, made in the constructor's body, can use all of them.
class TextIconsTest : public ::testing::Test {
  protected:
    TextIconsTest() : fonts(1024), engine(plat::EngineOptions{[this] { return now; }}) {
        std::vector<std::string> regular{"/usr/share/fonts/truetype/vollkorn/Vollkorn-Regular.ttf"};
        fonts.AddFamily(fonts.MakeFamily("body", regular, {}));
        ui = plat::New<plat::UiSystem>(engine, input);
        ui->SetFonts(&fonts);
        object = plat::GameObject::CreateUi("Label");
        dynamic_cast<plat::RectTransform&>(object->Transform()).SetSizeDelta({600, 80});
        text = object->AddComponent<plat::Text>();
        text->SetFontSize(30);
        text->SetColour({0.2f, 0.4f, 0.6f, 1.0f});
        icons = object->AddComponent<TextIcons>();
        auto defs = std::make_shared<TextIconDefinitions>();
        // The key has three characters and so takes three quads. The scale doubles the image's
        // width against the key and leaves its height.
        defs->definitions.push_back(TextIconDef{":g:", {}, {2.0f, 1.0f}, {0.5f, 0.5f}, false});
        icons->SetDefinitions(defs);
    }

    // The corners a text hands its modifiers: six a quad, top left, top right, bottom right, bottom right, bottom
    // left, top left, in the text's own space.
    std::vector<plat::TextVertex> Corners() {
        const plat::TextLayout* layout = text->Layout();
        plat::Rect rect = text->Rect().Rect();
        std::vector<plat::TextVertex> corners;
        // The index list shows how the layout stores a quad: 0 is top left, 1 bottom left, 2
        // bottom right and 5 top right.
        for (std::size_t quad = 0; quad < layout->vertices.size() / 6; ++quad)
            for (int index : {0, 5, 2, 2, 1, 0}) {
                plat::TextVertex vertex = layout->vertices[quad * 6 + std::size_t(index)];
                // Layout heights run down from the top of the box, while the text's space runs
                // upwards. In a rect with y -40 and height 80, a layout height of 10 becomes 30.
                vertex.position = {rect.x + vertex.position.x, rect.y + rect.height - vertex.position.y};
                corners.push_back(vertex);
            }
        return corners;
    }

    // The middle of the quads [first, first + count) of the corners.
    static glm::vec2 Middle(const std::vector<plat::TextVertex>& v, std::size_t first, std::size_t count) {
        // Takes the bottom left of the first quad and the top right of the last. For first 3 and
        // count 3 these are corners 22 and 31, the latter being corner 1 of quad 5.
        return (v[6 * first + 4].position + v[6 * (first + count) - 5].position) * 0.5f;
    }

    double now = 0.0;
    plat::FontLibrary fonts;
    plat::Engine engine;
    plat::Input input;
    plat::Ref<plat::UiSystem> ui;
    plat::Ref<plat::GameObject> object;
    plat::Ref<plat::Text> text;
    plat::Ref<TextIcons> icons;
};

// Quads of "Pay :g: or :g:!": P a y | : g : | o r | : g : | ! (blanks make none).
TEST_F(TextIconsTest, EachOccurrenceGetsAnImageOverItsCharactersWhichCollapse) {
    text->SetText("Pay :g: or :g:!");
    auto original = Corners();
    ASSERT_EQ(original.size(), 12u * 6u);
    auto v = original;
    icons->ModifyMesh(*text, v);

    ASSERT_EQ(icons->Replacements().size(), 2u);
    // Each pair is a replacement and the first quad of its key: 3 follows "Pay", and 8 is 3 + 3 +
    // 2, after the first key and "or".
    for (auto [replacement, first] : {std::pair{0, 3}, std::pair{1, 8}}) {
        const auto& r = icons->Replacements()[std::size_t(replacement)];
        glm::vec2 a = original[6 * std::size_t(first) + 4].position;
        glm::vec2 b = original[6 * std::size_t(first + 3) - 5].position;
        EXPECT_EQ(r.pos, Middle(original, std::size_t(first), 3)) << replacement;
        EXPECT_EQ(r.size, glm::vec2(2.0f * (b.x - a.x), b.y - a.y)) << "scaled twice as wide";
        EXPECT_EQ(r.color, text->Colour());
        // The key's quads collapse onto its first corner; the letters around it stay.
        for (std::size_t i = 6 * std::size_t(first); i < 6 * std::size_t(first + 3); ++i)
            EXPECT_EQ(v[i].position, original[6 * std::size_t(first)].position) << i;
    }
    // Samples the letters around the keys: corners of P, y, o and the exclamation mark, in quads
    // 0, 2, 6 and 11.
    for (std::size_t i : {0u, 6 * 2u + 3, 6 * 6u, 6 * 11u + 5}) EXPECT_EQ(v[i].position, original[i].position) << i;

    // The replacements are still found with this off; only the folding of the key's quads stops.
    icons->hideKeyFromText = false;
    auto shown = original;
    icons->ModifyMesh(*text, shown);
    EXPECT_EQ(icons->Replacements().size(), 2u);
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].position, original[i].position) << i;
}

TEST_F(TextIconsTest, ImagesAreRebuiltOnlyWhenTheyChangeAndReused) {
    icons->useTextColor = true;
    text->SetText("A :g:");
    auto v = Corners();
    icons->ModifyMesh(*text, v);
    icons->setupIcons();
    ASSERT_EQ(icons->Icons().size(), 1u);
    plat::Ref<plat::GameObject> image = icons->Icons()[0];
    auto& rect = dynamic_cast<plat::RectTransform&>(image->Transform());
    EXPECT_EQ(image->Name(), "icon");
    EXPECT_EQ(&*rect.Parent(), &object->Transform());
    EXPECT_EQ(rect.AnchoredPosition(), icons->Replacements()[0].pos);
    EXPECT_EQ(rect.SizeDelta(), icons->Replacements()[0].size);
    EXPECT_EQ(image->GetComponent<plat::Image>()->Colour(), text->Colour());

    // Drawn again unchanged: nothing to rebuild, the same image stays.
    v = Corners();
    icons->ModifyMesh(*text, v);
    icons->setupIcons();
    // Compares the object itself, so an equal image made anew would fail.
    EXPECT_EQ(icons->Icons()[0], image);

    // Two keys now: the first image is reused, one more is made; none left over.
    text->SetText(":g: B :g:");
    v = Corners();
    icons->ModifyMesh(*text, v);
    icons->setupIcons();
    ASSERT_EQ(icons->Icons().size(), 2u);
    EXPECT_TRUE(image->ActiveSelf());
    // Counts the children as well as the list, which would reveal an image left behind under the
    // label.
    EXPECT_EQ(object->Transform().ChildCount(), 2);
    text->SetText("none");
    v = Corners();
    icons->ModifyMesh(*text, v);
    icons->setupIcons();
    EXPECT_TRUE(icons->Icons().empty());
    // The image dropped from the list is switched off, so it no longer shows over a text without
    // keys.
    EXPECT_FALSE(image->ActiveSelf());
}

TEST_F(TextIconsTest, ShadowQuadsOfAKeyCollapseTooAndColourFollowsTheSettings) {
    text->SetShadow(true);
    text->SetRichText(true);
    text->SetText("x <color=#ff0000>:g:</color>");
    auto original = Corners();
    // Each pass has four quads, one for x and three for the key; the colour tags and the blank
    // make none.
    ASSERT_EQ(original.size(), 2u * 4u * 6u) << "a shadow pass, then the glyphs";
    auto v = original;
    icons->ModifyMesh(*text, v);
    ASSERT_EQ(icons->Replacements().size(), 1u);
    EXPECT_EQ(icons->Replacements()[0].pos, Middle(original, 4 + 1, 3)) << "placed on the glyphs, not the shadow";
    // The passes begin at quads 0 and 4, and the key one quad later. In the second pass that is
    // corners 30 to 47.
    for (std::size_t pass : {0u, 4u})
        for (std::size_t i = 6 * (pass + 1); i < 6 * (pass + 4); ++i)
            EXPECT_EQ(v[i].position, original[6 * (pass + 1)].position) << i;

    icons->useRichTextColorTags = true;
    v = original;
    icons->ModifyMesh(*text, v);
    // Quad 5 is the key's first glyph in the second pass, so the colour comes from the tagged
    // glyph and not from its shadow.
    EXPECT_EQ(icons->Replacements()[0].color, original[6 * 5].colour);
    EXPECT_GT(icons->Replacements()[0].color.x, 0.9f) << "red";
    // Changes a copy and hands it over through SetDefinitions, leaving the definitions already in
    // use as they were.
    auto defs = std::make_shared<TextIconDefinitions>(*icons->definitions);
    defs->definitions[0].skipTextColoring = true;
    icons->SetDefinitions(defs);
    v = original;
    icons->ModifyMesh(*text, v);
    // Skipping the colouring wins over the rich text tags, which are still switched on, and leaves
    // the image white.
    EXPECT_EQ(icons->Replacements()[0].color, glm::vec4(1.0f));
}

}  // namespace
}  // namespace kestrel::ui
