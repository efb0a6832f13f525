// Quests in the real game: a play-with-dice quest on offer counts a won level once, at the level's end, when its
// die played in the team, and the map toasts the step it made.
#include <functional>

#include <gtest/gtest.h>

#include "game/data/feature_records.h"
#include "game/dialogs/meta_ui_canvas.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/dialogs/level_end_dialogs.h"
#include "game/quests/quest_service.h"
#include "game/quests/screens/quest_container.h"
#include "game/quests/screens/quest_dialog.h"
#include "game/quests/screens/quest_row.h"
#include "game/quests/screens/quest_toasts.h"
#include "game/quests/screens/quests_menu_ui.h"
#include "game/timed/free_roll/free_hunt_reward.h"
#include "game/tutorials/meta/meta_tutorial_helpers.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/scenario_game.h"
#include "tools/drive/level_verbs.h"

namespace Harrowdel {
namespace {

class QuestScenario : public ScenarioGame {
  protected:
    QuestScenario() : ScenarioGame("quests") { Play("allow \"[PlayerLoader] Player state not found from server\"\n"); }
};

TEST_F(QuestScenario, AWonLevelWithTheQuestsDieCountsOnceAtItsEndAndToastsOnTheMap) {
    // A returning player at the quests' level, with the Knight in the first team.
    ASSERT_EQ(Drive::ReturnWithProgress(*host_, *driver_, ProgressionMode::Normal, 4), "") << out_.str();
    SettleOnMap();
    auto quests = Root().GetInstance<IQuestService>();
    ASSERT_TRUE(quests->Ready()->IsResolved());
    // Today's play-with-dice quest asks for the Knight, one level of five already played.
    auto& progress = Record().quests.Progress;
    std::vector<std::string> others;
    for (const auto& [key, value] : progress)
        if (key.starts_with("pwd")) others.push_back(key);
    for (const auto& key : others) progress.erase(key);
    progress["pwd/knight/0"] = 1;
    ActiveQuests active;
    quests->GetActiveQuests(active);
    bool offered = false;
    for (const auto& group : active)
        for (const auto& quest : group.quests) offered = offered || quest->QuestId() == "pwd/knight";
    ASSERT_TRUE(offered) << "the Knight's quest is on offer";

    // The next level from the map, with the player's own team.
    ASSERT_EQ(Play("tap \"5\"\nwait PrelevelDialog\nframes 60\ntap Play\ndismiss Yes Hud/HealthBar\nwait "
                   "Hud/HealthBar\nframes 300\n"),
              0)
        << out_.str();
    auto roller = plat::Cast<ISwipeRollerWithAutoPlay>(SceneService<ISwipeRoller>());
    ASSERT_TRUE(roller);
    roller->SetAutoPlayEnabled(true);
    // Nothing is counted while the level plays.
    Frames(600);
    if (!Open<LevelWinDialog>()) EXPECT_EQ(quests->GetProgress("pwd/knight"), 1);
    ASSERT_TRUE(Until([this] { return Open<LevelWinDialog>(); }, 12000)) << "the level was not won";
    EXPECT_EQ(quests->GetProgress("pwd/knight"), 2);
    // The win dialog counts nothing more.
    Frames(600);
    EXPECT_EQ(quests->GetProgress("pwd/knight"), 2);

    // Back on the map, past the win's treasure, the quest's toast fills its bar from the level before to the level
    // just won.
    ASSERT_EQ(Play("dismiss Rows/Row1/Treasure1\n"), 0) << out_.str();
    std::vector<std::string> shown;
    ASSERT_TRUE(Until(
        [&] {
            if (!Scenes().IsLoaded("Meta") || Scenes().IsLoaded("Main")) return false;
            plat::Ref<ToasterView> toast = Scenes().FindFirst<ToasterView>();
            if (!toast || !toast->progressText || toast->title->Content() != "Team up with Knight") return false;
            const std::string text = toast->progressText->Content();
            if (shown.empty()) Shot("quest-toast-before-en");
            if (shown.empty() || shown.back() != text) shown.push_back(text);
            return text == "2/5";
        },
        6000))
        << "no toast of the Knight's quest reached 2/5 on the map";
    Shot("quest-toast-after-en");
    EXPECT_EQ(shown.front(), "1/5");
}

TEST_F(QuestScenario, TheQuestLessonPointsAtTheClaimButtonAndKeepsTheDialogClosedUntilItIsPressed) {
    // A returning player at the quests' level who has not had the lesson yet.
    ASSERT_EQ(Drive::ReturnWithProgress(*host_, *driver_, ProgressionMode::Normal, 4), "") << out_.str();
    SettleOnMap();
    std::erase(Record().completedTutorials, std::string("QuestTutorial"));
    Save();
    Restart();
    // The text is up and the hand waves over the claim button once the menu has scrolled to the widget.
    ASSERT_EQ(Play("frames 600\n"), 0) << out_.str();
    Shot("quest-lesson-en");
    auto widget = SceneService<IQuestsMenuUI>();
    ASSERT_TRUE(widget && widget->ClaimButton());
    EXPECT_FALSE(widget->QuestButton()->Enabled()) << "the quest dialog opens only after the lesson";
    const std::string claim = widget->ClaimButton()->GameObject().Path();
    const int gold = Record().resources.Gold();
    ASSERT_EQ(Play("tap \"" + claim + "\"\nframes 240\n"), 0) << out_.str();
    Shot("quest-lesson-claimed-en");
    EXPECT_EQ(Record().resources.Gold(), gold + 100) << "the first quest pays its gold once";
    const auto& done = Record().completedTutorials;
    EXPECT_NE(std::ranges::find(done, std::string("QuestTutorial")), done.end());
    EXPECT_TRUE(widget->QuestButton()->Enabled());
}

TEST_F(QuestScenario, AFreeRollClaimedInTheQuestDialogPopsUpTheWyrdlotsOrb) {
    // A returning player past the first page, whose first unique quest is claimed and who owns five dice: the
    // collect-five-dice quest pays a free roll of the Wyrdlot.
    ASSERT_EQ(Drive::ReturnWithProgress(*host_, *driver_, ProgressionMode::Normal, 9), "") << out_.str();
    SettleOnMap();
    auto quests = Root().GetInstance<IQuestService>();
    ASSERT_TRUE(quests->Ready()->IsResolved());
    auto collect = plat::Cast<IUniqueQuest>(quests->GetQuest("cd5", false));
    ASSERT_TRUE(collect && collect->RequiredQuestCount() > 0);
    ASSERT_TRUE(quests->Claim(quests->GetQuest(collect->GetRequiredQuestId(0), false)))
        << "the first unique quest is claimable";
    for (const char* type : {"Cyclops", "Fairy", "Griffin", "Harpy", "Imp", "Naga"})
        if (!Record().FindDice(type, true)) Record().dice.push_back(std::make_shared<Dice>(type, 1, 1, -1));
    Save();
    Restart();
    SettleOnMap();
    // The dialog as the quest widget opens it, which the menu strip may hold out of sight.
    auto proxy = SceneService<IQuestDialog>();
    ASSERT_TRUE(proxy);
    proxy->DirectOpen();
    ASSERT_EQ(Play("wait QuestDialog\nframes 90\n"), 0) << out_.str();
    auto dialog = Open<QuestDialog>();
    ASSERT_TRUE(dialog && dialog->questContainer && dialog->freeHunt);
    plat::Ref<QuestComponent> row;
    for (int i = 0; i < dialog->questContainer->QuestCount(); ++i)
        if (auto shown = dialog->questContainer->GetQuestComponent(i);
            shown && shown->Quest && shown->Quest->QuestId() == "cd5")
            row = shown;
    ASSERT_TRUE(row && row->claimButton) << "the collect-five-dice quest is on offer";
    Shot("quest-free-roll-before-en");
    int paid = 0;
    for (const auto& icon : row->Rewards())
        if (icon && icon->Reward && icon->Reward->RewardType() == RewardType::Wyrdlot) paid = icon->Amount();
    ASSERT_GE(paid, 1) << "the row shows its free rolls";
    const int rolls = Record().freeGachaRolls;
    const int playerLevel = Record().playerLevel;
    ASSERT_EQ(Play("tap \"" + row->claimButton->GameObject().Path() + "\"\n"), 0) << out_.str();
    // The quest's experience may bring a player level, whose rolls come on top.
    int levelRolls = 0;
    auto levels = Root().GetInstance<IPlayerLevelsFeature>();
    for (int level = playerLevel + 1; level <= Record().playerLevel; ++level)
        levelRolls += levels->GetLevel(level).FreeGachaRolls();
    EXPECT_EQ(Record().freeGachaRolls, rolls + paid + levelRolls) << "the claim pays the row's free rolls once";
    // The experience flies first; then the orb shows the rolls, with their count above one, and goes again.
    bool shown = Until([&] { return dialog->freeHunt->GameObject().ActiveSelf(); }, 600);
    if (shown) {
        Shot("quest-free-roll-orb-en");
        ASSERT_TRUE(dialog->freeHunt->amount);
        if (paid > 1) EXPECT_EQ(dialog->freeHunt->amount->Content(), std::to_string(paid));
    }
    EXPECT_TRUE(shown) << "no orb showed the free rolls";
    EXPECT_TRUE(Until([&] { return !dialog->freeHunt->GameObject().ActiveSelf(); }, 600)) << "the orb stayed up";
    EXPECT_EQ(Record().freeGachaRolls, rolls + paid + levelRolls);
}

TEST_F(QuestScenario, AFreeRollClaimedOnTheMenusQuestWidgetPopsUpTheWyrdlotsOrbThere) {
    // As above, but claimed straight from the menu strip's widget, whose row shows the first claimable quest.
    ASSERT_EQ(Drive::ReturnWithProgress(*host_, *driver_, ProgressionMode::Normal, 9), "") << out_.str();
    SettleOnMap();
    auto quests = Root().GetInstance<IQuestService>();
    ASSERT_TRUE(quests->Ready()->IsResolved());
    auto collect = plat::Cast<IUniqueQuest>(quests->GetQuest("cd5", false));
    ASSERT_TRUE(collect && collect->RequiredQuestCount() > 0);
    ASSERT_TRUE(quests->Claim(quests->GetQuest(collect->GetRequiredQuestId(0), false)));
    for (const char* type : {"Cyclops", "Fairy", "Griffin", "Harpy", "Imp", "Naga"})
        if (!Record().FindDice(type, true)) Record().dice.push_back(std::make_shared<Dice>(type, 1, 1, -1));
    Save();
    Restart();
    SettleOnMap();
    auto widget = plat::Cast<QuestsMenuUI>(SceneService<IQuestsMenuUI>());
    ASSERT_TRUE(widget && widget->questContainer);
    ASSERT_TRUE(widget->freeHunt) << "the widget has nowhere to show free rolls";
    plat::Ref<QuestComponent> row = widget->questContainer->GetQuestComponent(0);
    ASSERT_TRUE(row && row->Quest && row->claimButton);
    ASSERT_EQ(row->Quest->QuestId(), "cd5") << "the widget shows the claimable collect-five-dice quest";
    auto canvas = SceneService<IMetaUICanvas>();
    ASSERT_TRUE(canvas);
    ScrollMenuTo(*canvas, &widget->GameObject().Transform());
    ASSERT_EQ(Play("frames 90\n"), 0) << out_.str();
    const int rolls = Record().freeGachaRolls;
    ASSERT_EQ(Play("tap \"" + row->claimButton->GameObject().Path() + "\"\n"), 0) << out_.str();
    EXPECT_GT(Record().freeGachaRolls, rolls);
    bool shown = Until([&] { return widget->freeHunt->GameObject().ActiveInHierarchy(); }, 600);
    if (shown) Shot("quest-widget-orb-en");
    EXPECT_TRUE(shown) << "no orb showed the free rolls on the map";
    EXPECT_TRUE(Until([&] { return !widget->freeHunt->GameObject().ActiveSelf(); }, 600)) << "the orb stayed up";
}

TEST_F(QuestScenario, ClaimingTheSistersCallOpensTheLessonOnTheSisterDiesShards) {
    // A returning player at the sister die's level who has not had the lesson yet.
    ASSERT_EQ(Drive::ReturnWithProgress(*host_, *driver_, ProgressionMode::Normal, 25), "") << out_.str();
    SettleOnMap();
    std::erase(Record().completedTutorials, std::string("SisterDieShardTutorial"));
    // Five dice owned, so that the call's own required quests can be claimed.
    for (const char* type : {"Cyclops", "Fairy", "Griffin", "Harpy", "Imp", "Naga"})
        if (!Record().FindDice(type, true)) Record().dice.push_back(std::make_shared<Dice>(type, 1, 1, -1));
    Save();
    Restart();
    auto quests = Root().GetInstance<IQuestService>();
    ASSERT_TRUE(quests->Ready()->IsResolved());
    // The Sisters' call is a quest of the quest bundle, named by its id in the lesson's record.
    auto call = plat::Cast<IUniqueQuest>(quests->GetQuest("co1", false));
    ASSERT_TRUE(call);
    // Its required quests are claimed first, each after its own.
    std::function<bool(const std::string&)> claim = [&](const std::string& id) {
        auto quest = quests->GetQuest(id, false);
        if (!quest) return false;
        if (quests->IsClaimed(quest)) return true;
        if (auto unique = plat::Cast<IUniqueQuest>(quest))
            for (int i = 0; i < unique->RequiredQuestCount(); ++i)
                if (!claim(unique->GetRequiredQuestId(i))) return false;
        quests->Refresh();
        return quests->Claim(quest);
    };
    for (int i = 0; i < call->RequiredQuestCount(); ++i)
        ASSERT_TRUE(claim(call->GetRequiredQuestId(i))) << call->GetRequiredQuestId(i);
    ASSERT_EQ(Play("frames 30\n"), 0) << out_.str();
    quests->Refresh();
    ASSERT_TRUE(quests->Claim(call));
    ASSERT_EQ(Play("wait \"The Sisters' quests are open! Their shards bring the sister die to new strength.\"\n"), 0)
        << "the lesson did not show\n"
        << out_.str();
    ASSERT_EQ(Play("frames 60\n"), 0) << out_.str();
    Shot("sister-shard-lesson-en");
    ASSERT_EQ(Play("frames 120\ntap \"PopDownText/PopDownText(Clone)\"\n"), 0) << out_.str();
    const auto& done = Record().completedTutorials;
    EXPECT_TRUE(
        Until([&] { return std::ranges::find(done, std::string("SisterDieShardTutorial")) != done.end(); }, 600))
        << "a tap did not end the lesson";
}

}  // namespace
}  // namespace Harrowdel
