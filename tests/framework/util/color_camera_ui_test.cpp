/*
 * Checks colour texts and channel arithmetic, platform names, resource paths, camera geometry, a
 * scoped value swap and scroll positions. Most cases compare plain function results with figures
 * that can be derived by hand. The scroll cases need live UI objects instead, so a fixture on top
 * of EngineFixture builds a small hierarchy and each case adds items to it. Floating-point results
 * are compared with a tolerance where rounding may enter, and exactly where a value is clamped or
 * copied.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "framework/util/camera_util.h"
#include "framework/util/color_util.h"
#include "framework/util/ui_util.h"

namespace kestrel::util {
namespace {

using test::EngineFixture;

TEST(ColorUtil, HexTexts) {
    glm::u8vec4 orange{255, 128, 0, 7};
    // The alpha of 7 does not show up in the text: only red, green and blue are written.
    EXPECT_EQ(ColorUtil::ColorToHex(orange), "FF8000");
    EXPECT_EQ(ColorUtil::AddColorToString("Hi", orange), "<color=#FF8000>Hi</color>");
    glm::vec4 expected{1.0f, 128 / 255.0f, 0.0f, 0.5f};
    EXPECT_EQ(ColorUtil::HexToColor("FF8000", 0.5f), expected);
    // The alpha argument beats the digits in the text: the trailing cc is ignored and 0.5 stays.
    EXPECT_EQ(ColorUtil::HexToColor("ff8000cc", 0.5f), expected);
    EXPECT_EQ(ColorUtil::HexToColor32("ff8000", 9), glm::u8vec4(255, 128, 0, 9));
    // Too few digits and digits that are not hexadecimal raise different exception types.
    EXPECT_THROW(ColorUtil::HexToColor("FF80"), std::out_of_range);
    EXPECT_THROW(ColorUtil::HexToColor("GG0000"), std::invalid_argument);
    for (auto [text, valid] : std::vector<std::pair<const char*, bool>>{
             {"abc", true}, {"ABCDEF", true}, {"ABCDEFA", false}, {"", false}, {"GG0000", false}})
        EXPECT_EQ(ColorUtil::IsValidColorHex(text), valid) << text;
}

TEST(ColorUtil, ChannelOperations) {
    EXPECT_EQ(ColorUtil::Negate({10, 20, 30, 40}), glm::u8vec4(245, 235, 225, 40));
    EXPECT_EQ(ColorUtil::HSVInvert({255, 0, 0, 3}), glm::u8vec4(255, 0, 0, 3));
    // Only the hue is mirrored: green at 120 degrees becomes 360 - 120 = 240, blue. Red at 0 maps
    // to itself, and grey has no hue to change. Alpha passes through.
    EXPECT_EQ(ColorUtil::HSVInvert({0, 255, 0, 4}), glm::u8vec4(0, 0, 255, 4));
    EXPECT_EQ(ColorUtil::HSVInvert({90, 90, 90, 5}), glm::u8vec4(90, 90, 90, 5));
    EXPECT_EQ(ColorUtil::ToGreyscale({1, 1, 1, 1}), glm::vec4(1, 1, 1, 1));
    glm::vec4 blue = ColorUtil::ToGreyscale({0, 0, 1, 0.5f});
    // Blue alone shows its weight in the grey sum, 0.114; alpha is carried over unweighted.
    EXPECT_FLOAT_EQ(blue.x, 0.114f);
    EXPECT_FLOAT_EQ(blue.w, 0.5f);
}

TEST(PlatformUtil, NamesAndVersions) {
    EXPECT_EQ(Platform::CurrentPlatformAsString(), "Android");
    EXPECT_EQ(Platform::PlatformToString(Platform::RuntimePlatform::WindowsEditor), "Windows");
    EXPECT_THROW(Platform::PlatformToString(Platform::RuntimePlatform::LinuxPlayer), std::invalid_argument);
    // Several API levels share one major version, and levels above 29 still answer 10.
    for (auto [api, major] : std::vector<std::pair<int, int>>{
             {0, 0}, {4, 1}, {5, 2}, {22, 5}, {23, 6}, {25, 7}, {27, 8}, {28, 9}, {29, 10}, {33, 10}})
        EXPECT_EQ(Platform::MajorVersionOfApiLevel(api), major) << api;
    EXPECT_EQ(Platform::GetMajorOSVersion(), 10);
}

TEST(ResourceUtil, ResourcePaths) {
    EXPECT_EQ(ResourceUtil::ConvertResourcesPath("Assets/UI/Button.png"), "Assets/UI/Button.png");
    EXPECT_EQ(ResourceUtil::ConvertResourcesPath("Assets/Resources/UI/Button.png"), "UI/Button");
    // The result starts after the Resources folder and ends at the first dot, not the last, so
    // "b.c.d" becomes "b". A path without that folder keeps its extension.
    EXPECT_EQ(ResourceUtil::ConvertResourcesPath("a/Resources/b.c.d"), "b");
    EXPECT_EQ(ResourceUtil::ConvertResourcesPath(""), "");
}

TEST(CameraUtil, FrustumFigures) {
    plat::render::Camera camera;
    camera.SetOrthographic(false);
    camera.SetFieldOfView(90.0f);
    camera.SetScreenSize({200, 100});
    EXPECT_NEAR(CameraUtil::GetFieldOfView(2.0f, 1.0f), 90.0f, 1e-4f);
    // At 90 degrees and distance 1 the height is 2 * tan(45) = 2; the 200 by 100 screen doubles
    // that to a width of 4.
    glm::vec2 size = CameraUtil::GetFrustumSizeFromDistance(camera, 1.0f);
    EXPECT_NEAR(size.x, 4.0f, 1e-5f);
    EXPECT_NEAR(size.y, 2.0f, 1e-5f);
    EXPECT_NEAR(CameraUtil::GetDistanceFromFrustumWidth(camera, 4.0f), 1.0f, 1e-5f);
}

TEST(CameraUtil, RayParallelToThePlaneMisses) {
    plat::render::Camera camera;  // at (0, 0, -10) looking along +z
    // Starts as ones so that the reset to zero on a miss can be seen.
    glm::vec3 result{1.0f};
    Plane alongTheView = Plane::Through({1, 0, 0}, {0, 0, 0});
    EXPECT_FALSE(CameraUtil::TransformPositionToPlane({0, 0, 5}, camera, camera, alongTheView, result));
    EXPECT_EQ(result, glm::vec3(0.0f));
    EXPECT_TRUE(CameraUtil::TransformPositionToClipPlane({0, 0, 5}, 4.0f, camera, camera, result));
    // The camera stands at z -10, and a plane 4 in front of it lies at -6.
    EXPECT_NEAR(result.z, -6.0f, 1e-4f);
}

TEST(TemporaryValue, RestoresOnlyWhatItReplaced) {
    glm::vec4 tint{1.0f}, content{0.5f};
    {
        // The old value comes back when the scope object is destroyed, hence the inner block.
        TemporaryValue<glm::vec4> scope(content, glm::vec4(0.0f));
        EXPECT_EQ(content, glm::vec4(0.0f));
    }
    EXPECT_EQ(content, glm::vec4(0.5f));
    EXPECT_EQ(tint, glm::vec4(1.0f));
}

struct ScrollFixture : EngineFixture {
    // Declaration order matters: each parent must exist before the child that takes its transform.
    plat::Ref<plat::GameObject> root = plat::GameObject::CreateUi("root");
    plat::Ref<plat::GameObject> view = plat::GameObject::CreateUi("view", &root->Transform());
    plat::Ref<plat::GameObject> content = plat::GameObject::CreateUi("content", &view->Transform());
    plat::Ref<plat::ScrollRect> scroll = view->AddComponent<plat::ScrollRect>();
    // The cast is unchecked, so pass only objects made with CreateUi.
    plat::RectTransform& Rect(plat::GameObject& o) { return static_cast<plat::RectTransform&>(o.Transform()); }
    plat::Ref<plat::GameObject> Item(float y) {
        auto item = plat::GameObject::CreateUi("item", &content->Transform());
        Rect(*item).SetSizeDelta({100, 100});
        Rect(*item).SetAnchoredPosition({0, y});
        return item;
    }
    ScrollFixture() {
        Rect(*root).SetSizeDelta({100, 200});
        Rect(*view).SetSizeDelta({100, 200});
        scroll->SetContent(&Rect(*content));
        scroll->SetViewport(&Rect(*view));
    }
};

TEST_F(ScrollFixture, ItemsNearTheTopOrInShortContentNeedNoScroll) {
    Rect(*content).SetSizeDelta({100, 1000});
    auto top = Item(450);  // its centre 50 below the content's top
    EXPECT_EQ(UIUtil::GetVerticalScrollPosition(*scroll, Rect(*top)), 1.0f);
    auto bottom = Item(-450);
    EXPECT_NEAR(UIUtil::GetVerticalScrollPosition(*scroll, Rect(*bottom)), 0.0f, 1e-5f);
    auto middle = Item(0);
    // The centre lies 500 below the content's top. Centring it in the 200-high view scrolls 400 of
    // the 800 available, which leaves 0.5. The top and bottom items would fall outside 0 to 1 and
    // are held at the ends.
    EXPECT_NEAR(UIUtil::GetVerticalScrollPosition(*scroll, Rect(*middle)), 0.5f, 1e-5f);
    Rect(*content).SetSizeDelta({100, 150});
    auto low = Item(-50);
    // Content of 150 is shorter than the view of 200, so there is no scroll range to divide by.
    EXPECT_EQ(UIUtil::GetVerticalScrollPosition(*scroll, Rect(*low)), 0.0f);
    EXPECT_THROW(UIUtil::GetHorizontalScrollPosition(*scroll, Rect(*low)), std::invalid_argument);
}

}  // namespace
}  // namespace kestrel::util
