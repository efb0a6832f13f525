// The adventures through the real game: the menu's element button opens the hub on its mission's steps, a level
// played from there is won in order and moves the mission on, the hub reopens on the steps with the next level open,
// where the adventure's quest reads it; a reward step pays its experience and free rolls once and goes.
#include <gtest/gtest.h>

#include "game/level/core/swipe_roller.h"
#include "game/player/experience.h"
#include "game/quests/quest_records.h"
#include "game/quests/quest_service.h"
#include "game/timed/hub/events_hub.h"
#include "game/timed/side_missions/side_missions_service.h"
#include "tests/scenarios/scenario_game.h"
#include "tests/scenarios/side_activity_log.h"

namespace Harrowdel {
namespace {

using SideMissions::ISideMission;
using SideMissions::ISideMissionsService;

class Adventures : public ScenarioGame {
  protected:
    Adventures() : ScenarioGame("adventures") {}

    plat::Ref<DailyLevelDialogMediator> Hub() {
        plat::Ref<DailyLevelDialog> dialog = Open<DailyLevelDialog>();
        return dialog ? dialog->GameObject().GetComponent<DailyLevelDialogMediator>() : nullptr;
    }
    plat::Ref<ISideMissionsService> Service() { return Root().GetInstance<ISideMissionsService>(); }
    const ISideMission& Fire() {
        const ISideMission* mission = Service()->FindSideMission(ElementType::Fire);
        EXPECT_TRUE(mission);
        return *mission;
    }
    // A player with the map's first twelve levels won, where the fire adventure opens.
    void Returning(int fireProgress) {
        WaitForLogin();
        ASSERT_EQ(Play(FirstWinScript("en")), 0) << out_.str();
        ASSERT_NO_FATAL_FAILURE(SettleOnMap());
        CountThroughTutorials();
        Record().progression.SetProgress(ProgressionMode::Normal, 12);
        if (fireProgress >= 0) Record().sideMissions.push_back({std::string("fire"), fireProgress});
        Save();
        Restart();
    }
    void OpenFire() {
        // The strip is scrolled on past the events entry's week and banners to the adventures.
        ASSERT_EQ(Play("swipe Viewport left\nframes 30\nswipe Viewport left\nframes 30\ntap Missions/Fire\nwait "
                       "Step1\nframes 60\n"),
                  0)
            << out_.str();
        ASSERT_TRUE(Hub());
        ASSERT_EQ(Hub()->Current(), DailyLevelDialogPage::SideMissionLevels);
    }
    std::vector<bool> OpenSteps() {
        std::vector<bool> open;
        for (const auto& row : Hub()->StepRows()) open.push_back(row->IsUnlocked);
        return open;
    }
};

TEST_F(Adventures, ALevelWonFromTheHubMovesTheMissionOnAndReopensItsStepsWithTheNextOpen) {
    ASSERT_NO_FATAL_FAILURE(Returning(-1));
    ASSERT_NO_FATAL_FAILURE(OpenFire());
    EXPECT_EQ(Service()->GetProgress(Fire()), 0) << "listed now, the mission is no longer new";
    EXPECT_EQ(OpenSteps(), (std::vector<bool>{true, false, false, false, false, false, false}));
    Shot("adventure_steps");
    auto started = plat::New<SideActivityLog>();
    started->Listen(*Root().GetInstance<kestrel::analytics::IAnalytics>());
    ASSERT_EQ(Play("tap Step1\nwait Play\nframes 30\ntap Play\ndismiss Yes\nwait Hud/HealthBar\nframes 30\n"), 0)
        << out_.str();
    ASSERT_EQ(started->sent.size(), 1u) << "the start names the adventure";
    EXPECT_EQ(started->sent[0].playmode, "Adventure");
    EXPECT_EQ(started->sent[0].progressType, "fire");
    EXPECT_EQ(started->sent[0].progress, 0);
    const auto& selected = SceneService<IMetaRecorder>()->SelectedLevel();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->type, LevelType::Adventure);
    EXPECT_EQ(selected->levelMeta, Fire().Episode()->Levels().front());
    auto roller = plat::Cast<ISwipeRollerWithAutoPlay>(SceneService<ISwipeRoller>());
    ASSERT_TRUE(roller);
    roller->SetAutoPlayEnabled(true);
    ASSERT_EQ(Play("wait LevelWinDialog\nframes 200\ndismiss Rows/Row1/Treasure1\nframes 400\n"
                   "dismiss TapToContinue Claim\nframes 200\ndismiss Claim Step1\nframes 300\n"
                   "dismiss TapToContinue Step1\nwait Step1\nframes 60\n"),
              0)
        << out_.str();
    EXPECT_EQ(Service()->GetProgress(Fire()), 1);
    EXPECT_EQ(Service()->GetLevelProgress(Fire()), 1);
    ASSERT_TRUE(Hub()) << "the hub opens again on the mission's steps";
    EXPECT_EQ(Hub()->Current(), DailyLevelDialogPage::SideMissionLevels);
    EXPECT_EQ(OpenSteps(), (std::vector<bool>{true, true, false, false, false, false, false}))
        << "the next level opens";
    EXPECT_FALSE(Service()->GetSelectedMission()) << "the level that brought the player back is handled";
    // What the fire adventure's quest reads.
    auto quests = Root().GetInstance<IQuestService>();
    plat::Ref<ICompleteSideMissionQuest> quest = quests->GetQuest<ICompleteSideMissionQuest>();
    ASSERT_TRUE(quest);
    EXPECT_GE(Service()->GetLevelProgress(Fire()), quest->CompleteLevel());
}

TEST_F(Adventures, ARewardStepPaysOnceSavesAndLeavesTheNextLevelOpen) {
    // Three levels won: the reward after them waits.
    ASSERT_NO_FATAL_FAILURE(Returning(3));
    ASSERT_NO_FATAL_FAILURE(OpenFire());
    EXPECT_EQ(OpenSteps(), (std::vector<bool>{true, true, true, true, false, false, false}));
    auto xp = SceneService<IExperience>();
    ASSERT_TRUE(xp);
    const int experience = xp->TotalExperience();
    const int rolls = Record().freeGachaRolls;
    ASSERT_EQ(Play("tap Step4\nframes 5\ntap Step4\nframes 60\n"), 0) << out_.str();
    EXPECT_EQ(Service()->GetProgress(Fire()), 4) << "a second tap pays nothing more";
    // The reward's roll, and the one of the player level its experience reaches.
    const int paidRolls = Record().freeGachaRolls;
    EXPECT_GE(paidRolls, rolls + 1);
    EXPECT_EQ(xp->TotalExperience(), experience + 60);
    EXPECT_EQ(Hub()->StepRows().size(), 6u) << "the collected reward leaves no row";
    EXPECT_EQ(OpenSteps(), (std::vector<bool>{true, true, true, true, false, false}));
    // Saved with its grant: a restart finds the reward taken.
    Restart();
    EXPECT_EQ(Service()->GetProgress(Fire()), 4);
    EXPECT_EQ(Record().freeGachaRolls, paidRolls);
}

}  // namespace
}  // namespace Harrowdel
