// The layout asset: fractions of the dialog's rectangle, the first aspect entry that covers the screen, and no size
// until the rectangle has one.
#include <gtest/gtest.h>

#include "game/dialogs/dialog_settings.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"

namespace Harrowdel::testing {
namespace {

class LayoutTest : public ::testing::Test {
  protected:
    LayoutTest() {
        engine.Scenes().Register("layout", [](plat::Scene&) {});
        engine.Scenes().LoadScene("layout");
        engine.Frame();
        root = plat::GameObject::CreateUi("Dialog");
        content = plat::GameObject::CreateUi("Content", &root->Transform());
        layout.width = 0.8f;
        layout.height = 0.5f;
        layout.aspectLayouts = {{.aspect = 0.5f, .width = 0.9f, .height = 0.4f},
                                {.aspect = 0.6f,
                                 .width = 0.7f,
                                 .height = 0.3f,
                                 .aspectMode = plat::AspectMode::FitInParent,
                                 .aspectRatio = 2.0f}};
    }
    plat::RectTransform& Rect(const plat::Ref<plat::GameObject>& object) {
        return dynamic_cast<plat::RectTransform&>(object->Transform());
    }
    glm::vec2 SizeOn(float aspect) {
        plat::render::Camera camera;
        camera.SetScreenSize({int(aspect * 1000), 1000});
        EXPECT_TRUE(layout.SetSize(Rect(root), Rect(content), &camera));
        return Rect(content).Size();
    }

    plat::Engine engine;
    plat::Ref<plat::GameObject> root, content;
    DialogLayout layout;
};

TEST_F(LayoutTest, TheFirstEntryCoveringTheScreenWinsInListOrder) {
    Rect(root).SetSizeDelta({1000, 2000});
    glm::vec2 size = SizeOn(0.55f);  // only the 0.6 entry covers it
    EXPECT_FLOAT_EQ(size.x, 700);
    EXPECT_FLOAT_EQ(size.y, 600);
    auto fitter = content->GetComponent<plat::AspectRatioFitter>();
    ASSERT_TRUE(fitter);
    EXPECT_EQ(fitter->Mode(), plat::AspectMode::FitInParent);
    EXPECT_FLOAT_EQ(fitter->AspectRatio(), 2.0f);
    size = SizeOn(0.45f);  // both cover it: the first one listed
    EXPECT_FLOAT_EQ(size.x, 900);
    size = SizeOn(0.7f);  // none: the layout's own
    EXPECT_FLOAT_EQ(size.x, 800);
    EXPECT_FLOAT_EQ(size.y, 1000);
    EXPECT_TRUE(layout.SetSize(Rect(root), Rect(content), nullptr));  // no camera: the entries are not looked at
    EXPECT_FLOAT_EQ(Rect(content).Size().x, 800);
}

TEST_F(LayoutTest, ARectangleWithoutSizeIsNotLaidOutYet) {
    Rect(root).SetSizeDelta({0, 0});
    EXPECT_FALSE(layout.SetSize(Rect(root), Rect(content), nullptr));
    Rect(root).SetSizeDelta({1080, 0});
    EXPECT_FALSE(layout.SetSize(Rect(root), Rect(content), nullptr));
}

}  // namespace
}  // namespace Harrowdel::testing
