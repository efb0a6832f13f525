// The timed features' lessons through the real game: a returning player at the progress where the calendar or the
// daily levels open is shown their menu entry until it is pressed; the adventure entry is taught the first time an
// adventure is open, on the last open mission's button; the water adventure's first level, which keeps the fire
// dice ashore, says so as its pre-level dialog opens, and the fire dice's return is told once the water adventure
// has been won that far.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/meta/core/main_menu.h"
#include "game/timed/calendar/calendar_dialog.h"
#include "game/timed/hub/events_hub.h"
#include "game/timed/side_missions/side_missions_service.h"
#include "game/tutorials/meta/meta_tutorial_helpers.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "tests/scenarios/scenario_game.h"
#include "tools/drive/level_verbs.h"

namespace Harrowdel {
namespace {

class TimedLessons : public ScenarioGame {
  protected:
    TimedLessons() : ScenarioGame("timed-lessons") {
        Play("allow \"[PlayerLoader] Player state not found from server\"\n");
    }
    static constexpr const char* kText = "PopDownText/PopDownText(Clone)";

    bool Shows(const std::string& path) {
        plat::Ref<plat::GameObject> found = Scenes().Find(path);
        return found && found->ActiveInHierarchy();
    }
    bool Learnt(const std::string& lesson) { return Record().IsTutorialCompleted(lesson); }
    // A returning player with that many normal levels won, who has not had the lesson yet.
    void ReturnUntaught(int progress, const std::string& lesson, const std::function<void()>& also = {}) {
        ASSERT_EQ(Drive::ReturnWithProgress(*host_, *driver_, ProgressionMode::Normal, progress), "") << out_.str();
        ASSERT_NO_FATAL_FAILURE(SettleOnMap());
        std::erase(Record().completedTutorials, lesson);
        if (also) also();
        Save();
        Restart();
        ASSERT_EQ(Play("frames 600\n"), 0) << out_.str();
    }
    void Tap(const plat::Ref<plat::Button>& button) {
        ASSERT_TRUE(button);
        ASSERT_EQ(Play("tap \"" + button->GameObject().Path() + "\"\nframes 120\n"), 0) << out_.str();
    }
    // The box takes taps once it has been up a moment.
    void TapText() { ASSERT_EQ(Play("frames 120\ntap \"" + std::string(kText) + "\"\n"), 0) << out_.str(); }
    plat::Ref<plat::Button> MissionButton(ElementType element) {
        auto contents = SceneService<IMainMenuContents>();
        plat::GameObject* entry = contents ? ComponentObject(contents->AdventureMenuUI()) : nullptr;
        plat::Ref<AdventureMenuUI> menu = entry ? entry->GetComponent<AdventureMenuUI>() : nullptr;
        if (!menu) return {};
        for (const auto& button : menu->buttons)
            if (button && button->element == element) return button->button;
        return {};
    }
    plat::Ref<DailyLevelDialogMediator> Hub() {
        plat::Ref<DailyLevelDialog> dialog = Open<DailyLevelDialog>();
        return dialog ? dialog->GameObject().GetComponent<DailyLevelDialogMediator>() : nullptr;
    }
    plat::Ref<SideMissions::ISideMissionsService> Missions() {
        return Root().GetInstance<SideMissions::ISideMissionsService>();
    }
};

TEST_F(TimedLessons, TheCalendarAndTheEventsEntriesAreTaughtAtTheProgressTheyOpenAt) {
    struct Case {
        const char* lesson;
        int progress;
        std::function<IUnlockableFeature*(IMainMenuContents&)> entry;
        std::function<bool()> opened;
    };
    const Case cases[] = {
        {"CalendarTutorial", 6, [](IMainMenuContents& menu) { return menu.CalendarButton(); },
         [this] { return static_cast<bool>(Open<CalendarDialog>()); }},
        {"DailyLevelTutorial", 8, [](IMainMenuContents& menu) { return menu.EventsMenuUI(); },
         [this] { return static_cast<bool>(Open<DailyLevelDialog>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lesson);
        ASSERT_NO_FATAL_FAILURE(ReturnUntaught(c.progress, c.lesson));
        EXPECT_TRUE(Shows(kText)) << "the lesson is up at the entry's unlock";
        Shot(std::string(c.lesson) + "-en");
        EXPECT_FALSE(Learnt(c.lesson));
        auto contents = SceneService<IMainMenuContents>();
        ASSERT_TRUE(contents);
        ASSERT_NO_FATAL_FAILURE(Tap(MenuEntryButton(c.entry(*contents))));
        EXPECT_TRUE(Learnt(c.lesson));
        EXPECT_FALSE(Shows(kText));
        EXPECT_TRUE(c.opened()) << "the entry's press opens its screen as ever";
    }
    // One level past the daily levels' unlock, the lesson no longer comes.
    ASSERT_NO_FATAL_FAILURE(ReturnUntaught(9, "DailyLevelTutorial"));
    EXPECT_FALSE(Shows(kText));
    EXPECT_FALSE(Learnt("DailyLevelTutorial"));
}

TEST_F(TimedLessons, TheAdventureEntryIsTaughtOnTheLastOpenMissionOnce) {
    // The fire and water adventures are open, the earth one not yet.
    ASSERT_NO_FATAL_FAILURE(ReturnUntaught(16, "SideMissionsButtonTutorial"));
    ASSERT_TRUE(Shows(kText)) << "the lesson comes with the first open adventure";
    Shot("SideMissionsButtonTutorial-en");
    ASSERT_NO_FATAL_FAILURE(Tap(MissionButton(ElementType::Water)));
    EXPECT_TRUE(Learnt("SideMissionsButtonTutorial"));
    EXPECT_FALSE(Shows(kText));
    ASSERT_TRUE(Until([this] { return static_cast<bool>(Hub()); }, 300)) << "the press opens the water adventure";
    EXPECT_EQ(Hub()->Current(), DailyLevelDialogPage::SideMissionLevels);
    Save();
    Restart();
    ASSERT_EQ(Play("frames 600\n"), 0) << out_.str();
    EXPECT_FALSE(Shows(kText)) << "a learnt lesson does not come back";
}

TEST_F(TimedLessons, TheWaterAdventureTellsOfTheFireDiceItKeepsAshoreAndOfTheirReturn) {
    ASSERT_NO_FATAL_FAILURE(ReturnUntaught(
        16, "RemovedDiceTutorial", [this] { std::erase(Record().completedTutorials, "ReturnedDiceTutorial"); }));
    EXPECT_FALSE(Shows(kText)) << "nothing is said before a level that keeps dice out";
    ASSERT_EQ(Play("swipe Viewport left\nframes 30\nswipe Viewport left\nframes 30\n"), 0) << out_.str();
    ASSERT_NO_FATAL_FAILURE(Tap(MissionButton(ElementType::Water)));
    ASSERT_EQ(Play("wait Step1\nframes 60\ntap Step1\nwait Play\nframes 120\n"), 0) << out_.str();
    ASSERT_TRUE(Shows(kText)) << "the pre-level dialog of the first water level explains the missing dice";
    Shot("RemovedDiceTutorial-en");
    ASSERT_NO_FATAL_FAILURE(TapText());
    EXPECT_TRUE(Until([this] { return Learnt("RemovedDiceTutorial"); }, 600)) << "a tap ends the lesson";
    EXPECT_FALSE(Shows(kText));
    EXPECT_FALSE(Learnt("ReturnedDiceTutorial")) << "the dice are not back yet";

    // Two water levels won: the next start tells of the fire dice's return.
    const SideMissions::ISideMission* water = Missions()->FindSideMission(ElementType::Water);
    ASSERT_TRUE(water);
    while (Missions()->GetLevelProgress(*water) < 2) Missions()->ChangeProgress(*water, 1);
    Save();
    Restart();
    ASSERT_EQ(Play("frames 600\n"), 0) << out_.str();
    ASSERT_TRUE(Shows(kText)) << "the return is told";
    Shot("ReturnedDiceTutorial-en");
    ASSERT_NO_FATAL_FAILURE(TapText());
    EXPECT_TRUE(Until([this] { return Learnt("ReturnedDiceTutorial"); }, 600)) << "a tap ends the lesson";
    EXPECT_FALSE(Shows(kText));
}

}  // namespace
}  // namespace Harrowdel
