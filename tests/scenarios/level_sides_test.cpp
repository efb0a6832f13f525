// The level on a screen squatter than its stage: the stage stands whole in the middle and its art goes on,
// softened, at the sides, where the camera's dark stood in bands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/image.h"
#include "tests/scenarios/level_scenario.h"

namespace Harrowdel {
namespace {

class LevelSides : public LevelScenario {
  protected:
    LevelSides() : LevelScenario("level-sides", {720, 960}) {}
};

TEST_F(LevelSides, TheSidesOfASquatScreenContinueTheStage) {
    ASSERT_EQ(Play("level E01/Level02 Knight Wizard Orc\nwait Hud/HealthBar\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return RollAwaited(); }, 1800)) << "the first roll is not awaited";
    const std::filesystem::path file = folder_ / "squat-sides.png";
    ASSERT_EQ(Play("screenshot " + file.string() + "\n"), 0) << out_.str();
    const plat::render::Image shot = plat::render::Image::LoadPng(file.string());
    // The mean of the channels over the rows from 20 % to 60 % of the height (the board's curtains, above the
    // tray), between the columns given in hundredths of the width.
    auto brightness = [&shot](int from, int to) {
        double sum = 0.0;
        int count = 0;
        for (int y = shot.Height() * 20 / 100; y < shot.Height() * 60 / 100; ++y)
            for (int x = shot.Width() * from / 100; x < shot.Width() * to / 100; ++x) {
                const auto pixel = shot.Pixel(x, y);
                sum += (pixel.x + pixel.y + pixel.z) / 3.0;
                ++count;
            }
        return count ? sum / count : 0.0;
    };
    // The stage spans the middle three quarters; its curtains stand at its own edges.
    const double curtains = (brightness(13, 20) + brightness(80, 87)) / 2.0;
    const double left = brightness(0, 5), right = brightness(95, 100);
    ASSERT_GT(curtains, 20.0) << "the stage is drawn";
    EXPECT_GT(left, 0.6 * curtains) << "left " << left << " beside curtains of " << curtains;
    EXPECT_GT(right, 0.6 * curtains) << "right " << right << " beside curtains of " << curtains;
}

}  // namespace
}  // namespace Harrowdel
