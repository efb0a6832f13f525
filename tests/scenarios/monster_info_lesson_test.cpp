// The seventh map level's lesson on a monster's card, played from the map as a returning player meets it: the first
// text asks for a hold on the new kind, the hold opens its card at once, the second text stands over the open card,
// and closing the card ends the lesson.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "game/level/core/grid_controller.h"
#include "game/level/core/occupant_view.h"
#include "game/level/dialogs/occupant_info_dialog.h"
#include "game/popdown/pop_down_text.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/level_scenario.h"
#include "tools/drive/level_verbs.h"

namespace Harrowdel {
namespace {

class MonsterInfoLesson : public LevelScenario {
  protected:
    MonsterInfoLesson() : LevelScenario("monster-info-lesson") {}

    // The lesson's box as it reads now, or empty when none is up.
    std::string Box() {
        plat::Ref<PopDownTextContent> box = Scenes().FindFirst<PopDownTextContent>();
        if (!box || !box->GameObject().ActiveInHierarchy()) return {};
        std::string text;
        for (const auto& line : box->GameObject().GetComponentsInChildren<plat::Text>(false)) text += line->Content();
        return text;
    }
};

TEST_F(MonsterInfoLesson, AHoldOnTheNewKindOpensItsCardAtOnceUnderTheLessonsSecondText) {
    ASSERT_EQ(Drive::ReturnWithProgress(*host_, *driver_, ProgressionMode::Normal, 6), "") << out_.str();
    SettleOnMap();
    ASSERT_EQ(Play("tap \"7\"\nwait PrelevelDialog\nframes 60\ntap PrelevelDialog/Content/Frame/Bottom\n"
                   "dismiss PromptDialog/Content/Primary Hud/HealthBar\nwait Hud/HealthBar\n"),
              0)
        << out_.str();
    const std::string first = "Hold a monster to learn what it can do.";
    ASSERT_TRUE(Until([&] { return Box() == first; }, 1800)) << "the lesson's first text never showed";
    Frames(60);

    // A powder keg, the kind the lesson raises.
    std::vector<plat::Ref<ITileOccupantView>> kegs;
    Level().GetInstance<IGridController>()->GetVisibleOccupants<ITileOccupantView>(
        kegs, [](const plat::Ref<ITileOccupantView>& each) {
            auto settings = each->Settings();
            return settings && settings->Identity() == "powder_keg";
        });
    ASSERT_FALSE(kegs.empty()) << "no powder keg in sight";
    const std::string cell = fmt::format("\"[{}, {}]\"", kegs.front()->Location().x, kegs.front()->Location().y);
    // One hold, as long as a player's.
    ASSERT_EQ(Play("hold " + cell + " 0.8\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<OccupantInfoDialog>(); }, 60)) << "the hold opened no card";
    const std::string second = "Its health, its attack and its tricks, all on one card. Close it to fight on.";
    EXPECT_TRUE(Until([&] { return Box() == second; }, 120)) << "the second text is not over the card: " << Box();
    // ...and drawn after it: the box's host comes after the dialogs' parent.
    plat::Ref<PopDownTextContent> box = Scenes().FindFirst<PopDownTextContent>();
    plat::Ref<OccupantInfoDialog> card = Open<OccupantInfoDialog>();
    ASSERT_TRUE(box && card);
    const plat::Transform* host = box->GameObject().Transform().Parent();
    const plat::Transform* dialogs = card->GameObject().Transform().Parent();
    ASSERT_TRUE(host && dialogs && host->Parent() == dialogs->Parent());
    EXPECT_GT(host->SiblingIndex(), dialogs->SiblingIndex()) << "the second text stands behind the card";
    Shot("monster_info_lesson_card");

    ASSERT_EQ(Play("tap Close\n"), 0) << out_.str();
    EXPECT_TRUE(Until([&] { return !Open<OccupantInfoDialog>() && Box().empty(); }, 240))
        << "the card or the lesson stayed: " << Box();
}

}  // namespace
}  // namespace Harrowdel
