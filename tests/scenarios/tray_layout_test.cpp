// The HUD laid out round the dice tray: the counters over the tray's corners and under the board's front row cover
// none of the dice, whose corners carry their creature marks, on a 9:16 screen and on a taller one.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "framework/engine/engine_services.h"
#include "game/dice/dice_view.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/hud_views.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/core/targeting.h"
#include "game/level/views/hud/level_stats.h"
#include "platform/scene/rect_transform.h"
#include "platform/text/text_layout.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/scenario_game.h"
#include "tools/drive/level_play.h"
#include "tools/drive/level_verbs.h"

namespace Harrowdel {
namespace {

struct Box {
    glm::vec2 min{1e9f}, max{-1e9f};
    void Add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

class TrayLayout : public ScenarioGame, public ::testing::WithParamInterface<glm::ivec2> {
  protected:
    TrayLayout() : ScenarioGame("tray-layout", "en", "", GetParam()) {
        Drive::AddLevelVerb(*host_, *driver_, game_->Assets());
        verbs_ = {Drive::LevelVerb()};
    }
    plat::InjectionBinder& Level() { return Drive::LevelContextNow(*host_)->Injection(); }

    // Where a HUD rect shows on the screen.
    static Box OnScreen(const plat::GameObject& object) {
        const auto& rect = dynamic_cast<const plat::RectTransform&>(object.Transform());
        const plat::Canvas* canvas = plat::Canvas::Of(object);
        Box box;
        for (const glm::vec3& corner : rect.WorldCorners()) box.Add(canvas->CanvasToScreen(glm::vec2(corner)));
        return box;
    }
};

TEST_P(TrayLayout, TheCountersAroundTheTrayCoverNoDie) {
    ASSERT_EQ(Play("level Trials/AreaSkills Critter:1 Cyclops:1 EvilEye:1 Fairy:1 FireElemental:1 GiantToad:1\n"
                   "wait Hud/HealthBar\nframes 400\n"),
              0)
        << out_.str();
    auto targeting = Level().GetInstance<ITargeting>();
    ASSERT_TRUE(targeting && targeting->DiceCamera());
    const std::array<std::pair<const char*, Box>, 2> counters = {{
        {"locks", OnScreen(Level().GetInstance<ILocksView>()->GameObject())},
        {"health bar", OnScreen(Level().GetInstance<IHealthBar>()->GameObject())},
    }};
    int dice = 0;
    for (const auto& die : Level().GetInstance<ISwipeRoller>()->Rollables()) {
        if (!die.IsReadable()) continue;
        ++dice;
        // A die's face is a little under two units across, turned a few degrees at most in its place.
        const glm::vec3 at = die->GameObject().Transform().Position();
        Box face;
        for (glm::vec2 d : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
            face.Add(glm::vec2(targeting->DiceCamera()->WorldToScreenPoint(at + glm::vec3(d, 0.0f))));
        for (const auto& [name, box] : counters)
            EXPECT_FALSE(box.Overlaps(face))
                << "the " << name << " at " << box.min.x << ", " << box.min.y << " to " << box.max.x << ", "
                << box.max.y << " covers " << die->GameObject().Name() << " at " << face.min.x << ", " << face.min.y
                << " to " << face.max.x << ", " << face.max.y;
    }
    EXPECT_EQ(dice, 6);
}

// The team's critical chance and defence in the top strip: each figure stands under a caption that names it, whole,
// at the body size, on its plate and clear of the figure.
TEST_P(TrayLayout, TheTopStripsFiguresSayWhatTheyAre) {
    ASSERT_EQ(Play("level Trials/AreaSkills Critter:1 Cyclops:1 EvilEye:1\nwait Hud/HealthBar\nframes 120\n"), 0)
        << out_.str();
    auto check = [&](const char* what, plat::GameObject& view, const plat::Ref<plat::Text>& value) {
        ASSERT_TRUE(value) << what;
        const Box plate = OnScreen(view);
        const Box figure = OnScreen(value->GameObject());
        int captions = 0;
        for (const auto& text : view.GetComponentsInChildren<plat::Text>()) {
            if (text.Get() == value.Get() || text->VisibleText().empty()) continue;
            ++captions;
            const plat::TextLayout* layout = text->Layout();
            ASSERT_TRUE(layout) << what;
            EXPECT_FALSE(layout->truncated) << what << ": \"" << text->VisibleText() << "\" is cut";
            EXPECT_GE(layout->fontSize, 34.0f) << what;
            const Box caption = OnScreen(text->GameObject());
            EXPECT_FALSE(caption.Overlaps(figure)) << what << ": the caption stands over the figure";
            EXPECT_TRUE(caption.min.x >= plate.min.x - 1 && caption.max.x <= plate.max.x + 1 &&
                        caption.min.y >= plate.min.y - 1 && caption.max.y <= plate.max.y + 1)
                << what << ": the caption leaves its plate";
        }
        EXPECT_EQ(captions, 1) << what << " names nowhere what its figure is";
    };
    plat::Ref<CritChanceView> crit = Scenes().FindFirst<CritChanceView>();
    plat::Ref<DefenceView> defence = Scenes().FindFirst<DefenceView>();
    ASSERT_TRUE(crit && defence);
    check("the critical chance", crit->GameObject(), crit->label);
    check("the defence", defence->GameObject(), defence->label);
}

INSTANTIATE_TEST_SUITE_P(Screens, TrayLayout, ::testing::Values(glm::ivec2(540, 960), glm::ivec2(450, 975)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

}  // namespace
}  // namespace Harrowdel
