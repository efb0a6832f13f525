// What a dialog over a level lesson shows: the lesson's box goes under the dialog's dim with the rest of the level.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/popdown/pop_down_text.h"
#include "platform/render/image.h"
#include "platform/scene/game_object.h"
#include "tests/scenarios/scenario_game.h"

namespace Harrowdel {
namespace {

class TutorialLayers : public ScenarioGame {
  protected:
    TutorialLayers() : ScenarioGame("tutorial-layers") {}

    // The mean of the channels over a small square of a screenshot, centred on (x, y) in pixels.
    double Brightness(const std::string& name, int x, int y) {
        const std::filesystem::path file = folder_ / (name + ".png");
        if (Play("screenshot " + file.string() + "\n") != 0) return -1.0;
        const plat::render::Image shot = plat::render::Image::LoadPng(file.string());
        double sum = 0.0;
        int count = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const auto pixel = shot.Pixel(x + dx, y + dy);
                sum += (pixel.x + pixel.y + pixel.z) / 3.0;
                ++count;
            }
        return sum / count;
    }
};

// The first level's second lesson asks for a swipe. Paused as its box pops in, while the box stands wider than at
// rest, its ends stand beside the pause menu, and they are dimmed as the board is.
TEST_F(TutorialLayers, ThePauseMenuDimsTheLessonsBoxBesideIt) {
    const std::string text = "\"Hud/PopDownText/PopDownText(Clone)\"";
    ASSERT_EQ(Play("allow \"[PlayerLoader] Player state not found from server\"\n"
                   "wait Login/Play\ntap Login/Play\nwait \"Open the book\"\ntap \"Open the book\"\nframes 90\n"
                   "swipe Swiper left\nframes 60\nswipe Swiper left\nframes 60\nswipe Swiper left\nframes 60\n"
                   "wait \"Begin the journey\"\ntap \"Begin the journey\"\nwait Hud/HealthBar\n"
                   "wait " +
                   text + "\nframes 90\ntap " + text + "\nwait \"Swipe across your dice to roll them!\"\n"),
              0)
        << out_.str();
    // The frame after the box's widest, some tenth wider than at rest.
    float last = 0.0f;
    ASSERT_TRUE(Until(
        [&] {
            plat::Ref<PopDownTextContent> box = Scenes().FindFirst<PopDownTextContent>();
            if (!box) return false;
            const float scale = box->GameObject().Transform().LocalScale().x;
            const bool past = scale > 1.05f && scale < last;
            last = scale;
            return past;
        },
        120))
        << "the box pops in past its size";
    // The box's left end, left of the pause menu's frame, at 540x960.
    const int x = 36, y = 200;
    const double lit = Brightness("lesson", x, y);
    ASSERT_GT(lit, 100.0) << "the lesson's parchment shows there";
    ASSERT_EQ(Play("key Escape\nwait \"Back to the menu\"\nframes 60\n"), 0) << out_.str();
    const double paused = Brightness("paused", x, y);
    // The dialogs' dim is black at 60 %: what it covers keeps at most 40 % of its light (less where the menu's shadow
    // falls too).
    EXPECT_LT(paused / lit, 0.45) << "lit " << lit << ", under the pause menu " << paused;
}

}  // namespace
}  // namespace Harrowdel
