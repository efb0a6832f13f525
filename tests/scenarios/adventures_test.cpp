// The adventures through the real game: the menu's element button opens the hub on its mission's steps, a level
// played from there is won in order and moves the mission on, the hub reopens on the steps with the next level open,
// where the adventure's quest reads it; a reward step pays its experience and free rolls once and goes; the step that
// waits for a quest stands locked until the quest is claimed, and lets the road go on after.
#include <gtest/gtest.h>

#include "game/level/core/swipe_roller.h"
#include "game/player/experience.h"
#include "game/quests/quest_records.h"
#include "game/quests/quest_service.h"
#include "game/quests/screens/quest_container.h"
#include "game/quests/screens/quest_dialog.h"
#include "game/quests/screens/quest_row.h"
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
    void Returning(int fireProgress, int levelsWon = 12) {
        WaitForLogin();
        ASSERT_EQ(Play(FirstWinScript("en")), 0) << out_.str();
        ASSERT_NO_FATAL_FAILURE(SettleOnMap());
        CountThroughTutorials();
        Record().progression.SetProgress(ProgressionMode::Normal, levelsWon);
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
    EXPECT_EQ(OpenSteps(), (std::vector<bool>{true, false, false, false, false, false, false, false}));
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
    EXPECT_EQ(OpenSteps(), (std::vector<bool>{true, true, false, false, false, false, false, false}))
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
    EXPECT_EQ(OpenSteps(), (std::vector<bool>{true, true, true, true, false, false, false, false}));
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
    EXPECT_EQ(Hub()->StepRows().size(), 7u) << "the collected reward leaves no row";
    EXPECT_EQ(OpenSteps(), (std::vector<bool>{true, true, true, false, false, false, false}))
        << "the quest's step is reached and stays locked, as does the level after it";
    // Saved with its grant: a restart finds the reward taken.
    Restart();
    EXPECT_EQ(Service()->GetProgress(Fire()), 4);
    EXPECT_EQ(Record().freeGachaRolls, paidRolls);
}

TEST_F(Adventures, TheQuestStepStaysLockedUntilItsQuestIsClaimedAndThenOpensTheNextLevel) {
    // The first half of the road won and its reward taken, the first episode won, its quest not yet claimed.
    ASSERT_NO_FATAL_FAILURE(Returning(4, 13));
    auto quests = Root().GetInstance<IQuestService>();
    ASSERT_TRUE(quests->Ready()->IsResolved());
    std::vector<SideMissions::MissionStep> steps;
    Fire().GetSteps(steps);
    ASSERT_EQ(steps[4].Type(), SideMissions::MissionStepType::UnlockCondition);
    plat::Ref<IUniqueQuest> episode = plat::Cast<IUniqueQuest>(quests->GetQuest(steps[4].UnlockCondition(), false));
    ASSERT_TRUE(episode && episode->RequiredQuestCount() > 0) << "the step names a unique quest of the content";
    ASSERT_TRUE(quests->Claim(quests->GetQuest(episode->GetRequiredQuestId(0), false)))
        << "the quest before the episode's is claimable";
    Save();
    Restart();
    SettleOnMap();
    quests = Root().GetInstance<IQuestService>();
    episode = plat::Cast<IUniqueQuest>(quests->GetQuest(steps[4].UnlockCondition(), false));

    ASSERT_NO_FATAL_FAILURE(OpenFire());
    const std::vector<bool> locked{true, true, true, false, false, false, false};
    EXPECT_EQ(OpenSteps(), locked) << "the road waits at the quest's step";
    ASSERT_GE(Hub()->StepRows().size(), 5u);
    EXPECT_EQ(Hub()->StepRows()[3]->levelLabel->Content(), "Complete the quest “The Long Game” to unlock");
    EXPECT_FALSE(Hub()->StepRows()[3]->completionTag->ActiveSelf());
    Shot("adventure_quest_step_locked");
    ASSERT_EQ(Play("tap Step5\nframes 30\n"), 0) << out_.str();
    EXPECT_EQ(Service()->GetProgress(Fire()), 4) << "a tap on the level behind the step starts nothing";

    // Claimed in the quest dialog, as the menu's widget opens it.
    ASSERT_EQ(Play("key escape\nframes 60\n"), 0) << out_.str();
    auto proxy = SceneService<IQuestDialog>();
    ASSERT_TRUE(proxy);
    proxy->DirectOpen();
    ASSERT_EQ(Play("wait QuestDialog\nframes 90\n"), 0) << out_.str();
    auto dialog = Open<QuestDialog>();
    ASSERT_TRUE(dialog && dialog->questContainer);
    plat::Ref<QuestComponent> row;
    for (int i = 0; i < dialog->questContainer->QuestCount(); ++i)
        if (auto shown = dialog->questContainer->GetQuestComponent(i);
            shown && shown->Quest && shown->Quest->QuestId() == episode->QuestId())
            row = shown;
    ASSERT_TRUE(row && row->claimButton) << "the episode's quest is on offer";
    ASSERT_EQ(Play("tap \"" + row->claimButton->GameObject().Path() + "\"\nframes 240\n"), 0) << out_.str();
    ASSERT_TRUE(quests->IsClaimed(episode));
    // The claim's experience brings a player level, whose dialog comes first.
    ASSERT_EQ(Play("dismiss \"You levelled up!\"\nframes 60\ndismiss Claim\nframes 120\ntap Close\nframes 90\n"), 0)
        << out_.str();

    // Next time the player opens the road.
    Restart();
    SettleOnMap();
    ASSERT_NO_FATAL_FAILURE(OpenFire());
    EXPECT_EQ(Service()->GetProgress(Fire()), 5) << "the step passed once its quest was claimed";
    EXPECT_EQ(OpenSteps(), (std::vector<bool>{true, true, true, true, true, false, false}));
    EXPECT_TRUE(Hub()->StepRows()[3]->completionTag->ActiveSelf());
    Shot("adventure_quest_step_passed");
    // Saved with the step passed.
    Restart();
    EXPECT_EQ(Service()->GetProgress(Fire()), 5);
}

}  // namespace
}  // namespace Harrowdel
