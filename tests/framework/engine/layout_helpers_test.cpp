/*
 * Runs the UI layout helpers on a live UI system whose screen size and safe insets the tests
 * choose, and compares the resulting rects with edges worked out by hand. The usual path is to
 * build objects under the fixture's canvas, set the screen, run frames so that the components
 * react, and read the world corners. Calculations that need no scene are called directly. Later
 * tests cover cameras, a child that follows a parent outside its hierarchy, and sizes taken from
 * other elements. SafeAreaRect::apiLevel is static, so the first fixture sets it and puts it back.
 */
#include "framework/engine/layout_helpers.h"

#include <gmock/gmock.h>

#include "engine_fixture.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/atlas.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"

namespace kestrel::ui {
namespace {

using plat::GameObject;
using plat::RectTransform;
using plat::Ref;

// The reference form of the cast throws bad_cast for an object without a RectTransform, so a test
// fails at once instead of going on with a wrong rect. Objects passed here have to come from
// CreateUi.
RectTransform& RectOf(const Ref<GameObject>& object) {
    return dynamic_cast<RectTransform&>(object->Transform());
}

// With the anchors on the parent's corners and no size of its own, the rect equals the parent's
// and follows it when the canvas changes.
void Stretch(RectTransform& rect) {
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
}

// The rect's edges in canvas units from the canvas's lower left: left, bottom, right, top.
glm::vec4 Edges(const RectTransform& rect) {
    // Corner 0 is the lower left and corner 2 the upper right. Two corners describe the rect fully
    // as long as it is not rotated.
    auto corners = rect.WorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// A 1080 x 1920 canvas with a scaler, on a screen of the UI system, and a full-canvas rect that keeps to the safe
// area.
class LayoutHelpersTest : public kestrel::engine::test::EngineFixture {
  protected:
    // The engine and a loaded scene come first, then the UI system built on the engine, then the
    // canvas. API level 30 is above the 27 at which a safe area may be guessed, so the insets
    // given to Screen are the ones used.
    void SetUp() override {
        EngineFixture::SetUp();
        engine->Scenes().Register("test", [](plat::Scene&) {});
        engine->Scenes().LoadScene("test");
        ui = plat::New<plat::UiSystem>(*engine, input);
        Frame();
        SafeAreaRect::apiLevel = 30;
        canvas = GameObject::CreateUi("Canvas");
        canvas->AddComponent<plat::Canvas>();
        canvas->AddComponent<plat::CanvasScaler>();
        area = GameObject::CreateUi("SafeArea", &canvas->Transform());
        Stretch(RectOf(area));
    }
    // apiLevel is static and would leak into later tests if left at 30 or at a case's value. The
    // UI system was built on the engine, so it goes before the base class takes the engine down.
    void TearDown() override {
        SafeAreaRect::apiLevel = -1;
        ui.Reset();
        EngineFixture::TearDown();
    }
    Ref<SafeAreaRect> Keep(const Ref<GameObject>& object) { return object->AddComponent<SafeAreaRect>(); }
    // Insets left out mean none, so Screen(size) also clears those of an earlier call. Tests run
    // frames afterwards for the components to pick up the change.
    void Screen(glm::vec2 pixels, glm::vec4 insets = glm::vec4(0.0f)) {
        ui->SetScreenSize(pixels);
        ui->SetSafeInsets(insets);
    }

    plat::Input input;
    Ref<plat::UiSystem> ui;
    Ref<GameObject> canvas;
    Ref<GameObject> area;
};

TEST_F(LayoutHelpersTest, TheRectLeavesOutTheInsetsLessItsAllowedOverlaps) {
    struct Case {
        const char* what;
        glm::vec4 insets;   // screen pixels of a 540 x 960 screen: half a canvas unit each
        glm::vec4 overlap;  // left, bottom, right, top in canvas units
        glm::vec4 edges;
    };
    // Insets run left, bottom, right, top, and a pixel is worth two units: a 44 pixel notch takes
    // 88 units, so the top edge falls from 1920 to 1832. An overlap of 20 gives that much back,
    // 1852. In the fourth case the overlaps of 500 exceed the insets and the edges stop at the
    // rect's own.
    const Case cases[] = {
        {"no insets", {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1080, 1920}},
        {"a notch and a home bar", {0, 17, 0, 44}, {0, 0, 0, 0}, {0, 34, 1080, 1832}},
        {"an overlap of 20 at the top", {0, 17, 0, 44}, {0, 0, 0, 20}, {0, 34, 1080, 1852}},
        {"never beyond the rect's own edges", {10, 0, 0, 44}, {500, 0, 0, 500}, {0, 0, 1080, 1920}},
        {"side insets of a turned phone", {44, 10, 30, 0}, {0, 0, 0, 0}, {88, 20, 1020, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto object = GameObject::CreateUi("Case", &canvas->Transform());
        Stretch(RectOf(object));
        Ref<SafeAreaRect> safe = Keep(object);
        safe->allowedOverlapLeft = c.overlap.x;
        safe->allowedOverlapBottom = c.overlap.y;
        safe->allowedOverlapRight = c.overlap.z;
        safe->allowedOverlapTop = c.overlap.w;
        Screen({540, 960}, c.insets);
        Frame(2);
        EXPECT_EQ(Edges(RectOf(object)), c.edges);
        EXPECT_FALSE(safe->UpdateRequired());
        object->DestroyImmediate();
    }
}

TEST_F(LayoutHelpersTest, ARectThatDoesNotFillTheCanvasMovesOutOfTheNotchWhateverItsPivot) {
    // A strip hanging from the top edge, pivot on its top edge, and a corner button with its pivot at a corner.
    auto strip = GameObject::CreateUi("Strip", &area->Transform());
    RectTransform& stripRect = RectOf(strip);
    stripRect.SetAnchorMin({0.0f, 1.0f});
    stripRect.SetAnchorMax({1.0f, 1.0f});
    stripRect.SetPivot({0.5f, 1.0f});
    stripRect.SetSizeDelta({0.0f, 1920.0f});
    // The strip hangs from an area that has no SafeAreaRect in this test, so the strip alone
    // answers to the inset. 50 pixels take 100 units: the top edge drops to 1820 while the bottom
    // stays at 0, which means the strip is shortened, not pushed down.
    Keep(strip);
    Screen({540, 960}, {0, 0, 0, 50});
    Frame(2);
    EXPECT_EQ(Edges(stripRect), glm::vec4(0, 0, 1080, 1820));
    EXPECT_EQ(stripRect.Pivot(), glm::vec2(0.5f, 1.0f)) << "the pivot stays as designed";
}

TEST_F(LayoutHelpersTest, ASafeAreaThatChangesIsFollowedWithoutKeepingTheOldInsets) {
    Keep(area);
    Screen({540, 960}, {0, 0, 0, 50});
    Frame(2);
    EXPECT_EQ(Edges(RectOf(area)), glm::vec4(0, 0, 1080, 1820));
    // The phone turns its notch to the bottom: the top comes back, the bottom goes.
    Screen({540, 960}, {0, 40, 0, 0});
    Frame(2);
    // Offsets have to be reckoned from the designed rect. If the new insets were taken from the
    // already shortened one, the top would stay at 1820 instead of coming back to 1920.
    EXPECT_EQ(Edges(RectOf(area)), glm::vec4(0, 80, 1080, 1920));
    Screen({540, 960});
    Frame(2);
    EXPECT_EQ(Edges(RectOf(area)), glm::vec4(0, 0, 1080, 1920));
}

// A floating badge placed at a counter by the screen's edge, or swelled by its effect, is moved the least distance
// that shows it whole; one wider than the safe area is centred on it.
TEST_F(LayoutHelpersTest, ARectIsMovedWhollyIntoTheSafeArea) {
    struct Case {
        const char* what;
        glm::vec4 insets;  // screen pixels of a 540 x 960 screen: half a canvas unit each
        glm::vec2 size;
        glm::vec2 centre;  // in canvas units
        float scale;
        glm::vec4 edges;  // left, bottom, right, top after
    };
    // Half beyond the right edge, 1060 plus 120 reaches 1180, so the badge moves 100 left and ends
    // at 1080. Swelled by 1.25 it is 300 x 137.5 and starts at -50, so it moves 50 right. The one
    // 1200 wide cannot fit in 1080 and is centred on 540, which leaves 60 over on both sides.
    const Case cases[] = {
        {"inside, left alone", {0, 0, 0, 0}, {240, 110}, {540, 960}, 1.0f, {420, 905, 660, 1015}},
        {"half beyond the right edge", {0, 0, 0, 0}, {240, 110}, {1060, 600}, 1.0f, {840, 545, 1080, 655}},
        {"swelled beyond the left edge", {0, 0, 0, 0}, {240, 110}, {100, 600}, 1.25f, {0, 531.25f, 300, 668.75f}},
        {"under a notch at the top", {0, 0, 0, 44}, {240, 110}, {540, 1900}, 1.0f, {420, 1722, 660, 1832}},
        {"beside a side inset, in a corner", {30, 17, 0, 0}, {240, 110}, {0, 0}, 1.0f, {60, 34, 300, 144}},
        {"wider than the screen", {0, 0, 0, 0}, {1200, 110}, {900, 600}, 1.0f, {-60, 545, 1140, 655}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen({540, 960}, c.insets);
        // The screen is settled before the badge exists. KeepInSafeArea then acts at once, so no
        // frame runs between the two measurements.
        Frame(2);
        auto badge = GameObject::CreateUi("Badge", &canvas->Transform());
        RectTransform& rect = RectOf(badge);
        rect.SetSizeDelta(c.size);
        rect.SetLocalScale(glm::vec3(c.scale, c.scale, 1.0f));
        rect.SetPosition(glm::vec3(c.centre, 0.0f));
        const glm::vec4 before = Edges(rect);
        const glm::vec3 shift = KeepInSafeArea(rect);
        EXPECT_EQ(Edges(rect), c.edges);
        // Comparing the left and bottom edges is enough, since the check above has already fixed
        // all four.
        EXPECT_EQ(glm::vec2(shift), glm::vec2(Edges(rect) - before)) << "the shift returned is the one made";
        badge->DestroyImmediate();
    }
}

TEST_F(LayoutHelpersTest, InALandscapeWindowOnlyTheInsetsThatReachThePortraitCanvasCount) {
    // 1280 x 720: the canvas is a 3:4 column 540 pixels wide in the middle, from x = 370.
    Keep(area);
    Screen({1280, 720}, {100, 0, 400, 0});
    Frame(2);
    ASSERT_FLOAT_EQ(canvas->GetComponent<plat::Canvas>()->ScreenOrigin().x, 370.0f);
    // The left inset ends before the canvas starts; the right one cuts 30 pixels off it, at 0.375 units a pixel
    // (the canvas is 1440 units wide there).
    glm::vec4 edges = Edges(RectOf(area));
    float scale = canvas->GetComponent<plat::Canvas>()->ScaleFactor();
    EXPECT_FLOAT_EQ(edges.x, 0.0f);
    // The column covers pixels 370 to 910 and the right inset begins at 880. 540 / 0.375 is 1440
    // units and 30 / 0.375 is 80, so the right edge is expected at 1360.
    EXPECT_NEAR(edges.z, 540.0f / scale - 30.0f / scale, 1e-3);
}

TEST_F(LayoutHelpersTest, OldTallPhonesWithoutASafeAreaGetAGuessedOne) {
    struct Case {
        int api;
        bool guess;
        glm::vec2 screen;
        glm::vec4 insets;
        bool guessed;
    };
    const Case cases[] = {
        {27, true, {1080, 2160}, {0, 0, 0, 0}, true},    // 2:1 and no safe area reported
        {27, true, {1080, 1920}, {0, 0, 0, 0}, false},   // 16:9 is not tall enough
        {28, true, {1080, 2160}, {0, 0, 0, 0}, false},   // newer phones report their own
        {27, false, {1080, 2160}, {0, 0, 0, 0}, false},  // switched off
        {27, true, {1080, 2160}, {0, 0, 0, 10}, false},  // a reported safe area stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "api " << c.api << " guess " << c.guess << " " << c.screen.y);
        SafeAreaRect::apiLevel = c.api;
        auto object = GameObject::CreateUi("Case", &canvas->Transform());
        Stretch(RectOf(object));
        Ref<SafeAreaRect> safe = Keep(object);
        safe->guessSafeAreaOnOldAndroids = c.guess;
        Screen(c.screen, c.insets);
        Frame(2);
        glm::vec4 edges = Edges(RectOf(object));
        float canvasHeight = RectOf(canvas).Rect().height;
        float scale = canvas->GetComponent<plat::Canvas>()->ScaleFactor();
        if (c.guessed) {
            // The guess is a share of the screen's height: of 2160 pixels, 44/812 is about 117 at
            // the top and 34/812 about 90 at the bottom. Dividing by the scale factor turns pixels
            // into canvas units.
            EXPECT_NEAR(canvasHeight - edges.w, c.screen.y * 44.0f / 812.0f / scale, 1e-2);
            EXPECT_NEAR(edges.y, c.screen.y * 34.0f / 812.0f / scale, 1e-2);
        } else {
            EXPECT_NEAR(canvasHeight - edges.w, c.insets.w / scale, 1e-2);
            EXPECT_FLOAT_EQ(edges.y, 0.0f);
        }
        object->DestroyImmediate();
    }
}

TEST_F(LayoutHelpersTest, AnObjectScaledToNothingWaitsForItsScale) {
    Ref<SafeAreaRect> safe = Keep(area);
    // At a scale of zero the corners fall on one point, so nothing can be measured from them. The
    // rect has to stay pending and not count itself done, or the notch would be missed once the
    // scale comes back.
    RectOf(area).SetLocalScale(glm::vec3(0.0f));
    Screen({540, 960}, {0, 0, 0, 50});
    Frame(2);
    EXPECT_TRUE(safe->UpdateRequired());
    RectOf(area).SetLocalScale(glm::vec3(1.0f));
    Frame(2);
    EXPECT_FALSE(safe->UpdateRequired());
    EXPECT_EQ(Edges(RectOf(area)), glm::vec4(0, 0, 1080, 1820));
}

TEST_F(LayoutHelpersTest, AnEnvelopeScaledCanvasShowsTheWholeReferenceArea) {
    const glm::vec2 reference{1080.0f, 1920.0f};
    // The smaller of the two ratios wins, so the whole reference fits: 1080 x 2400 gives 1 and
    // 1.25, hence 1; 1536 x 2048 gives about 1.42 and 1.07, hence 2048 / 1920.
    EXPECT_FLOAT_EQ(EnvelopeCanvasScaler::ScaleFor({1080, 2400}, reference), 1.0f);
    EXPECT_FLOAT_EQ(EnvelopeCanvasScaler::ScaleFor({2160, 3840}, reference), 2.0f);
    EXPECT_FLOAT_EQ(EnvelopeCanvasScaler::ScaleFor({1536, 2048}, reference), 2048.0f / 1920.0f);

    auto root = GameObject::CreateUi("Envelope");
    Ref<plat::Canvas> own = root->AddComponent<plat::Canvas>();
    Ref<EnvelopeCanvasScaler> scaler = root->AddComponent<EnvelopeCanvasScaler>();
    scaler->referencePixelsPerUnit = 64.0f;
    Screen({2160, 3840});
    Frame(2);
    EXPECT_FLOAT_EQ(own->ScaleFactor(), 2.0f);
    EXPECT_EQ(RectOf(root).Size(), glm::vec2(1080.0f, 1920.0f));
    EXPECT_FLOAT_EQ(own->ReferencePixelsPerUnit(), 64.0f);
    scaler->SetEnabled(false);
    // Disabling puts the pixels per unit back to 100 but leaves the scale factor at its last
    // value.
    EXPECT_FLOAT_EQ(own->ReferencePixelsPerUnit(), 100.0f);
    EXPECT_FLOAT_EQ(own->ScaleFactor(), 2.0f);

    // A canvas inside another is scaled by its root, never by its own scaler.
    auto nested = GameObject::CreateUi("Nested", &canvas->Transform());
    Ref<plat::Canvas> inner = nested->AddComponent<plat::Canvas>();
    // The screen is still 2160 x 3840, for which the scaler would set 2; finding 3 afterwards
    // shows that it kept out.
    inner->SetScaleFactor(3.0f);
    nested->AddComponent<EnvelopeCanvasScaler>();
    Frame();
    EXPECT_FLOAT_EQ(inner->ScaleFactor(), 3.0f);
}

TEST_F(LayoutHelpersTest, AGradientDrawsOneEvenStepForEachDistinctKeyTime) {
    auto object = GameObject::CreateUi("Gradient", &canvas->Transform());
    RectOf(object).SetSizeDelta({200.0f, 100.0f});
    Ref<GradientGraphic> graphic = object->AddComponent<GradientGraphic>();
    // Keys at 0, 0.3 and 1 (the alpha key at 1 repeats a colour key's time).
    graphic->gradient =
        plat::Gradient({{0.0f, {1, 0, 0, 1}}, {0.3f, {0, 1, 0, 1}}, {1.0f, {0, 0, 1, 1}}}, {{1.0f, 1.0f}});
    // Four keys give three distinct times and so three steps of two vertices. The times themselves
    // do not set the spacing: the steps sit evenly at -100, 0 and 100, and the gradient is sampled
    // at 0, 0.5 and 1, not at 0.3.
    GradientGraphic::Strip strip = graphic->BuildStrip();
    EXPECT_EQ(graphic->segments, (std::vector<float>{0.0f, 0.3f, 1.0f}));
    ASSERT_EQ(strip.positions.size(), 6u);
    const float xs[] = {-100.0f, 0.0f, 100.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(strip.positions[2 * i], glm::vec2(xs[i], -50.0f));
        EXPECT_EQ(strip.positions[2 * i + 1], glm::vec2(xs[i], 50.0f));
        glm::vec4 expected = glm::clamp(graphic->gradient.Evaluate(0.5f * i), 0.0f, 1.0f);
        for (int c = 0; c < 4; ++c) EXPECT_EQ(strip.colours[2 * i][c], std::nearbyint(expected[c] * 255.0f));
        EXPECT_EQ(strip.colours[2 * i], strip.colours[2 * i + 1]);
    }
    EXPECT_EQ(strip.indices, (std::vector<std::uint32_t>{0, 1, 3, 3, 2, 0, 2, 3, 5, 5, 4, 2}));

    // Vertical and flipped, tinted by the graphic's colour: the strip runs up the rect from the gradient's end.
    graphic->orientation = GradientGraphic::Orientation::Vertical;
    graphic->flip = true;
    graphic->SetColour({1.0f, 1.0f, 1.0f, 0.5f});
    strip = graphic->BuildStrip();
    EXPECT_EQ(strip.positions[0], glm::vec2(-100.0f, -50.0f));
    EXPECT_EQ(strip.positions[1], glm::vec2(100.0f, -50.0f));
    EXPECT_EQ(strip.positions[4], glm::vec2(-100.0f, 50.0f));
    // Flipped, the strip starts with the gradient's last colour, blue. The tint's alpha of 0.5
    // comes to 127.5 and is rounded to 128.
    EXPECT_EQ(strip.colours[0], plat::render::Color32(0, 0, 255, 128));
    EXPECT_EQ(strip.colours[4], plat::render::Color32(255, 0, 0, 128));
    // Running upwards swaps the axes, which would turn the triangles over, so the indices are
    // ordered differently to keep the winding of the horizontal strip.
    EXPECT_EQ(strip.indices, (std::vector<std::uint32_t>{0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5}));

    // The key times are kept until SetDirty; one key time is too few to draw.
    graphic->gradient = plat::Gradient({{0.5f, {1, 1, 1, 1}}}, {{0.5f, 1.0f}});
    // The new gradient has a single key time, yet the three cached ones still give six vertices,
    // because SetDirty has not been called.
    EXPECT_EQ(graphic->BuildStrip().positions.size(), 6u);
    std::vector<std::string> warnings;
    int sink = plat::AddLogSink([&](const plat::LogRecord& record) {
        if (record.level == plat::LogLevel::Warning) warnings.push_back(record.message);
    });
    graphic->SetDirty();
    strip = graphic->BuildStrip();
    plat::RemoveLogSink(sink);
    EXPECT_TRUE(strip.positions.empty() && strip.indices.empty());
    EXPECT_THAT(warnings, testing::ElementsAre("[GradientGraphic] Gradient does not have enough keys."));
}

TEST_F(LayoutHelpersTest, FlattenedObjectsGoBackToTheirParentsInTheirFormerOrder) {
    auto dialog = GameObject::CreateUi("Dialog", &canvas->Transform());
    auto slot = GameObject::CreateUi("Slot", &dialog->Transform());
    RectOf(slot).SetLocalPosition({40.0f, 30.0f, 0.0f});
    RectOf(slot).SetLocalScale({0.5f, 0.5f, 1.0f});
    auto first = GameObject::CreateUi("First", &slot->Transform());
    auto middle = GameObject::CreateUi("Middle", &slot->Transform());
    auto second = GameObject::CreateUi("Second", &slot->Transform());
    RectOf(second).SetLocalScale({2.0f, 2.0f, 1.0f});
    auto flat = GameObject::CreateUi("Flat", &dialog->Transform());
    Ref<HierarchyFlattener> flattener = dialog->AddComponent<HierarchyFlattener>();
    glm::vec3 seen = second->Transform().Position();

    // First and Second leave while Middle stays, so the sibling numbers shift in the meantime.
    // Going back must restore places 0 and 2 round it and not just append the two.
    ASSERT_TRUE(flattener->Flatten(first->Transform(), flat->Transform()));
    ASSERT_TRUE(flattener->Flatten(second->Transform(), flat->Transform()));
    EXPECT_EQ(second->Transform().Parent(), &flat->Transform());
    EXPECT_EQ(second->Transform().Position(), seen) << "it stays where it showed";
    // The local scale is kept, not the shown one: under the slot's 0.5 the object showed at 1,
    // under Flat it shows at 2.
    EXPECT_EQ(second->Transform().LocalScale(), glm::vec3(2.0f, 2.0f, 1.0f)) << "with its own scale";
    EXPECT_EQ(flattener->Flattenings().size(), 2u);

    flattener->Unflatten();
    ASSERT_EQ(slot->Transform().ChildCount(), 3);
    EXPECT_EQ(&slot->Transform().Child(0), &first->Transform());
    EXPECT_EQ(&slot->Transform().Child(1), &middle->Transform());
    EXPECT_EQ(&slot->Transform().Child(2), &second->Transform());
    EXPECT_EQ(second->Transform().Position(), seen);
    EXPECT_EQ(second->Transform().LocalScale(), glm::vec3(2.0f, 2.0f, 1.0f));
    EXPECT_TRUE(flattener->Flattenings().empty());

    // Skipping, or switched off, it moves nothing; texts need their parent.
    flattener->SetSkipFlatten(true);
    EXPECT_FALSE(flattener->Flatten(first->Transform(), flat->Transform()));
    flattener->SetSkipFlatten(false);
    EXPECT_FALSE(flattener->FlattenTexts()) << "no texts and no parent for them";
    flattener->SetEnabled(false);
    EXPECT_FALSE(flattener->Flatten(first->Transform(), flat->Transform()));
    EXPECT_EQ(first->Transform().Parent(), &slot->Transform());
}

TEST_F(LayoutHelpersTest, APivotComesFromTheSprite) {
    auto object = GameObject::CreateUi("Portrait", &canvas->Transform());
    RectOf(object).SetSizeDelta({100.0f, 50.0f});
    auto sprite = std::make_shared<plat::render::Sprite>(*WholeSprite(200, 100));
    sprite->pivot = {0.25f, 0.5f};
    Ref<plat::Image> image = object->AddComponent<plat::Image>();
    image->SetSprite(sprite.get());
    Ref<UseSpritesPivot> pivot = object->AddComponent<UseSpritesPivot>();
    pivot->calculationMethod = UseSpritesPivot::CalculationMethod::SpriteBoundsSize;
    pivot->Refresh();
    EXPECT_EQ(RectOf(object).Pivot(), glm::vec2(0.25f, 0.5f));
    // Measured against the rect: the sprite's pivot pixel (50, 50) in a rect of 100 x 50 pixels.
    pivot->calculationMethod = UseSpritesPivot::CalculationMethod::RectTransformSizeDelta;
    pivot->Refresh();
    EXPECT_EQ(RectOf(object).Pivot(), glm::vec2(0.5f, 1.0f));

    EXPECT_FALSE(object->AddComponent<NonMaskedImage>()->Maskable());
}

}  // namespace
}  // namespace kestrel::ui

namespace kestrel::engine {
namespace {

TEST(RatioTransformsTest, ThePositionIsTheFirstEntryWhoseRatioTheCameraDoesNotExceed) {
    using R = RatioTransforms::Ratio;
    // An aspect of 0.5 takes the second entry although it does not exceed 0.75 either: the
    // smallest ratio that still covers the camera's is chosen, whatever the order of this list.
    // With a strength of 1 the position is multiplied by 0.75 / 0.6 = 1.25, so 200 becomes 250.
    const std::vector<R> ratios = {{"squat", 0.75f, {0, 200, 0}}, {"tall", 0.5f, {0, 100, 0}}};
    struct Case {
        float aspect, strength;
        std::optional<glm::vec3> position;
    };
    const Case cases[] = {
        {0.6f, 0.0f, glm::vec3(0, 200, 0)},          // the 0.75 entry, unscaled
        {0.8f, 0.0f, std::nullopt},                  // wider than every entry: the original place
        {0.5f, 0.0f, glm::vec3(0, 100, 0)},          // an exact ratio takes its own entry
        {0.6f, 1.0f, glm::vec3(0, 200 * 1.25f, 0)},  // scaled by how much narrower the camera is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        std::optional<glm::vec3> position = RatioTransforms::PositionFor(ratios, c.aspect, c.strength);
        ASSERT_EQ(position.has_value(), c.position.has_value());
        if (position && c.position) {
            EXPECT_FLOAT_EQ(position->y, c.position->y);
        }
    }
}

class FosterParentTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadEmptyScene();
    }
};

TEST_F(FosterParentTest, TheChildFollowsItsRealParentAndGoesWithIt) {
    auto parent = plat::GameObject::Create("Parent");
    auto child = plat::GameObject::Create("Child");
    plat::Ref<FosterParent> foster = child->AddComponent<FosterParent>();
    // The child is not placed under the parent in the hierarchy, so following it, switching off
    // and being destroyed with it come from this component.
    foster->realParent = plat::Ref<plat::Transform>(&parent->Transform());
    parent->Transform().SetPosition({3.0f, 4.0f, 5.0f});
    Frame();
    EXPECT_EQ(child->Transform().Position(), glm::vec3(3.0f, 4.0f, 5.0f));

    // A positioner replaces the copying of the position: the parent still stands at (3, 4, 5).
    foster->SetPositioner([](plat::Transform& t) { t.SetPosition({1.0f, 1.0f, 1.0f}); });
    Frame();
    EXPECT_EQ(child->Transform().Position(), glm::vec3(1.0f, 1.0f, 1.0f));

    parent->SetActive(false);
    Frame();
    EXPECT_FALSE(child->ActiveSelf());
    // Switched back on by hand, so that the parent's destruction is met by an active child.
    child->SetActive(true);
    parent->DestroyImmediate();
    Frame();
    EXPECT_FALSE(child) << "destroyed with its real parent";
}

}  // namespace
}  // namespace kestrel::engine

namespace Harrowdel {
namespace {

using plat::GameObject;
using plat::Ref;

class SizeFromElementsTest : public kestrel::engine::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadEmptyScene();
    }
    static plat::RectTransform& RectOf(const Ref<GameObject>& object) {
        return dynamic_cast<plat::RectTransform&>(object->Transform());
    }
};

TEST(ReferenceAreaCameraTest, TheWholeReferenceAreaShowsAtTheHudsScale) {
    const glm::vec2 reference{10.8f, 19.2f};
    struct Case {
        float aspect, size;
    };
    // An orthographic size is half the view's height. Keeping the height needs 19.2 / 2 = 9.6 and
    // keeping the width needs 5.4 / aspect, and the larger wins: 5.4 x 19.5 / 9 = 11.7 on the
    // notched phone, while 3:4 needs just 7.2 and stays at 9.6. An aspect of 0 gives 9.6 as well.
    const Case cases[] = {
        {9.0f / 16.0f, 9.6f},   // the reference itself
        {9.0f / 19.5f, 11.7f},  // a notched phone: more above and below, the width kept
        {3.0f / 4.0f, 9.6f},    // squatter: more at the sides, the height kept
        {0.0f, 9.6f},           // no screen yet
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ReferenceAreaCamera::OrthographicSizeFor(reference, c.aspect), c.size, 1e-4);
}

TEST(CoverCameraHeightTest, ABackdropReachesTheTopAndBottomOfATallerView) {
    const glm::vec2 reference{10.8f, 19.2f};
    struct Case {
        float orthographicSize, scale;
    };
    // The scale is the view's height over the reference's: 2 x 11.7 / 19.2 = 1.21875. At a size of
    // 8 this would be about 0.83, which is held at 1.
    const Case cases[] = {
        {9.6f, 1.0f},       // the reference: as drawn
        {11.7f, 1.21875f},  // a notched phone's taller view
        {8.0f, 1.0f},       // a smaller view never shrinks it
    };
    for (const Case& c : cases) EXPECT_NEAR(CoverCameraHeight::ScaleFor(reference, c.orthographicSize), c.scale, 1e-4);
    // A reference without height gives no ratio to work out, so the backdrop keeps its own scale.
    EXPECT_EQ(CoverCameraHeight::ScaleFor({10.8f, 0.0f}, 11.7f), 1.0f);
}

TEST_F(SizeFromElementsTest, TheHeightAddsTheShownElementsUpToItsMaximum) {
    auto panel = GameObject::CreateUi("Panel");
    auto a = GameObject::CreateUi("A", &panel->Transform());
    auto b = GameObject::CreateUi("B", &panel->Transform());
    RectOf(a).SetSizeDelta({10.0f, 120.0f});
    RectOf(b).SetSizeDelta({10.0f, 300.0f});
    Ref<AutoHeightFitter> fitter = panel->AddComponent<AutoHeightFitter>();
    fitter->baseHeight = 50.0f;
    fitter->elements = {Ref<plat::RectTransform>(&RectOf(a)), Ref<plat::RectTransform>(&RectOf(b))};
    Frame();
    // The base height counts too: 50 + 120 + 300 = 470, and 50 + 120 = 170 once B is switched off.
    EXPECT_FLOAT_EQ(RectOf(panel).Size().y, 470.0f);
    b->SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(RectOf(panel).Size().y, 170.0f) << "an inactive element counts nothing";
    b->SetActive(true);
    fitter->useMaxHeight = true;
    fitter->maxHeight = 400.0f;
    // Refresh works at once, without a frame; the sum of 470 is cut to 400.
    fitter->Refresh();
    EXPECT_FLOAT_EQ(RectOf(panel).Size().y, 400.0f);
}

TEST_F(SizeFromElementsTest, TheTargetsPreferredSizeIsCopiedAsTheFlagsSay) {
    auto target = GameObject::CreateUi("Target");
    target->AddComponent<plat::LayoutElement>()->SetPreferredSize({300.0f, 120.0f});
    auto holder = GameObject::CreateUi("Holder");
    Ref<plat::LayoutElement> own = holder->AddComponent<plat::LayoutElement>();
    Ref<ResizeToEncapsulate> resize = holder->AddComponent<ResizeToEncapsulate>();
    resize->target = Ref<plat::RectTransform>(&RectOf(target));
    resize->setMinHeight = true;
    resize->setPreferredWidth = true;
    Frame();
    // Both values come from the target's preferred size, so its height of 120 becomes the minimum
    // here. The two fields whose flags are off keep -1, which stands for not set.
    EXPECT_EQ(own->MinSize(), glm::vec2(-1.0f, 120.0f));
    EXPECT_EQ(own->PreferredSize(), glm::vec2(300.0f, -1.0f));
    // Not automatic: only a refresh copies.
    resize->automatic = false;
    target->GetComponent<plat::LayoutElement>()->SetPreferredSize({500.0f, 120.0f});
    Frame();
    EXPECT_EQ(own->PreferredSize().x, 300.0f);
    resize->Refresh();
    EXPECT_EQ(own->PreferredSize().x, 500.0f);
}

TEST_F(SizeFromElementsTest, AnElementTakesItsSourcesSizeWithPaddingInARow) {
    auto row = GameObject::CreateUi("Row");
    row->AddComponent<plat::HorizontalLayoutGroup>();
    auto badge = GameObject::CreateUi("Badge", &row->Transform());
    auto sprite = WholeSprite(180, 64);
    badge->AddComponent<plat::Image>()->SetSprite(sprite.get());
    Ref<AutoElementSize> size = badge->AddComponent<AutoElementSize>();
    // The padding is the total for an axis, not the amount per side: 180 + 20 = 200 wide and 64 +
    // 10 = 74 high.
    size->padding = {20.0f, 10.0f};
    size->height = true;
    EXPECT_TRUE(size->Valid());
    size->Refresh();
    Ref<plat::LayoutElement> element = badge->GetComponent<plat::LayoutElement>();
    ASSERT_TRUE(element) << "added when missing";
    EXPECT_EQ(element->PreferredSize(), glm::vec2(200.0f, 74.0f));

    // Outside a row or column it says so when it wakes.
    std::vector<std::string> warnings;
    // The sink has to be in place before the component is added, as the warning comes while it
    // wakes and not in a later frame.
    int sink = plat::AddLogSink([&](const plat::LogRecord& record) {
        if (record.level == plat::LogLevel::Warning) warnings.push_back(record.message);
    });
    auto loose = GameObject::CreateUi("Loose");
    loose->AddComponent<plat::Image>()->SetSprite(sprite.get());
    EXPECT_FALSE(loose->AddComponent<AutoElementSize>()->Valid());
    plat::RemoveLogSink(sink);
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace Harrowdel
