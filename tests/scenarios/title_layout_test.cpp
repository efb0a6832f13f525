// The title screen on screens of other shapes than the 9:16 its cover is drawn for: the age rating and the notices
// at the foot keep out of a notch and a home bar, and the cover stands as tall as the screen, so that the dice and
// coins at its foot never rise into the notices on a squat screen.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "tests/scenarios/scenario_game.h"

namespace Harrowdel {
namespace {

struct Screen {
    glm::ivec2 size;
    glm::vec4 insets{0.0f};  // left, bottom, right, top
};

struct Box {
    glm::vec2 min{1e9f}, max{-1e9f};
};

class TitleLayout : public ScenarioGame, public ::testing::WithParamInterface<Screen> {
  protected:
    TitleLayout() : ScenarioGame("title-layout", "zh", "", GetParam().size, GetParam().insets) {}

    // Where a rect shows on the screen, y up.
    Box OnScreen(const std::string& path) {
        plat::Ref<plat::GameObject> object = Scenes().Find(path);
        EXPECT_TRUE(object) << path;
        Box box;
        if (!object) return box;
        const auto& rect = dynamic_cast<const plat::RectTransform&>(object->Transform());
        const plat::Canvas* canvas = plat::Canvas::Of(*object);
        for (const glm::vec3& corner : rect.WorldCorners()) {
            const glm::vec2 p = canvas->CanvasToScreen(glm::vec2(corner));
            box.min = glm::min(box.min, p);
            box.max = glm::max(box.max, p);
        }
        return box;
    }
};

TEST_P(TitleLayout, TheBadgeAndTheNoticesKeepOutOfTheNotchAndTheCoverIsNeverCroppedAboveOrBelow) {
    WaitForLogin();
    ASSERT_EQ(Play("frames 10\n"), 0) << out_.str();
    const glm::vec2 screen = glm::vec2(window_);
    const float bottom = safeInsets_.y, top = screen.y - safeInsets_.w;
    for (const char* part : {"Front/AgeRating", "Front/Health", "Front/Legal", "Front/Version"}) {
        const Box box = OnScreen(fmt::format("Splash/{}", part));
        EXPECT_GE(box.min.y, bottom - 0.5f) << part << " reaches into the home bar's band";
        EXPECT_LE(box.max.y, top + 0.5f) << part << " reaches into the notch's band";
    }
    const Box cover = OnScreen("Splash/Art/Background");
    EXPECT_NEAR(cover.min.y, 0.0f, 1.0f) << "the cover's foot is cut off";
    EXPECT_NEAR(cover.max.y, screen.y, 1.0f) << "the cover's top is cut off";
    EXPECT_NEAR(cover.max.x - cover.min.x, (cover.max.y - cover.min.y) * 0.5625f, 1.0f) << "the cover is stretched";
    Shot(fmt::format("title_{}x{}", window_.x, window_.y));
}

INSTANTIATE_TEST_SUITE_P(Screens, TitleLayout,
                         ::testing::Values(Screen{{540, 960}}, Screen{{720, 960}},
                                           Screen{{450, 975}, {0.0f, 34.0f, 0.0f, 47.0f}}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return fmt::format("W{}x{}{}", info.param.size.x, info.param.size.y,
                                                info.param.insets.w > 0.0f ? "Notched" : "");
                         });

}  // namespace
}  // namespace Harrowdel
