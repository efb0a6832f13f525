// Patrols in the real game against the stand-in server: a returning player past the patrols' level fills a patrol's
// dice slots from the dice box, sends it, waits its time out on the server clock and claims it. The chests its dice
// earned open one by one in the reward dialog, the patrol quest counts once, and the slot holds a new patrol; a
// restart in the middle of the chests pays nothing again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <vector>

#include "game/dice/dice_stage.h"
#include "game/localization/lang.h"
#include "game/meta/dice/info/shard_meter.h"
#include "game/player/player.h"
#include "game/quests/quest_service.h"
#include "game/timed/patrols/patrol_feature.h"
#include "game/timed/patrols/screens/patrol_menu.h"
#include "game/timed/patrols/screens/patrol_reward_dialog.h"
#include "game/tutorials/meta/meta_tutorial_helpers.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;

class PatrolRoad : public ScenarioGame {
  protected:
    PatrolRoad() : ScenarioGame("patrols", "en") {}

    // Past the patrols' level with a fire and a water die, and the first slot holding a short patrol of three chests
    // that want fire, fire and water.
    void ReturnWithPatrol(std::vector<ElementType> elements = {ElementType::Fire, ElementType::Fire,
                                                               ElementType::Water},
                          int chests = 3) {
        WaitForLogin();
        ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
        SettleOnMap();
        CountThroughTutorials();
        Player& record = Record();
        record.progression.SetProgress(ProgressionMode::Normal, 12);
        record.energy = 30;
        // Far from the next level: the patrol's experience brings no level-up over the chests.
        record.playerLevel = 6;
        record.experience = 0;
        record.UnlockDice("FireElemental", 8, 2, 1);
        record.UnlockDice("Mermaid", 8, 2, 1);
        PatrolState patrol;
        patrol.Init(PatrolCategory::Short, "Patrol_1_S_3", 3, chests, 2, elements, std::chrono::minutes(30),
                    kestrel::util::DateTime());
        std::vector<PatrolState> states(3);
        states[0] = patrol;
        states[1] = patrol;
        states[2] = patrol;
        record.patrolState = states;
        Save();
        Restart();
        SettleOnMap();
        ToPatrols();
        Shot("patrol_menu");
    }
    void ToPatrols() {
        // The patrols' wide panels close the strip, before the board and the profile.
        for (int swipe = 0; swipe < 6; ++swipe)
            ASSERT_EQ(Play("frames 30\nswipe Menu left\nframes 30\n"), 0) << out_.str();
        ASSERT_EQ(Play("frames 30\nwait Patrol1/Title\n"), 0) << out_.str();
    }
    // Taps a dice slot of the first panel and picks the die in the box.
    void Choose(int slot, const std::string& die) {
        ASSERT_EQ(Play("tap Patrol1/Available/Slots/Slot" + std::to_string(slot) + "\nwait Box/" + die +
                       "/Select\nframes 30\ntap Box/" + die + "/Select\nframes 90\n"),
                  0)
            << out_.str();
    }
    plat::Ref<PatrolMenuUIMediator> Panel() {
        plat::Ref<plat::GameObject> panel = Scenes().Find("Patrol1");
        return panel ? panel->GetComponent<PatrolMenuUIMediator>() : plat::Ref<PatrolMenuUIMediator>();
    }
    int QuestProgress() {
        auto quests = Root().TryGetInstance<IQuestService>();
        return quests ? quests->GetProgress("pt") : -1;
    }
};

TEST_F(PatrolRoad, TwoOfThreeChestsForAFireAndAWaterDieAfterTheirTimeAndTheSlotGetsANewPatrol) {
    ReturnWithPatrol();
    ASSERT_TRUE(Panel() && Panel()->Initialized());
    Choose(1, "FireElemental");
    Choose(2, "Mermaid");
    ASSERT_EQ(Panel()->ChosenDice().size(), 2u);
    EXPECT_EQ(Panel()->ChosenDice()[0], std::optional<std::string>("FireElemental"));
    EXPECT_EQ(Panel()->ChosenDice()[1], std::optional<std::string>("Mermaid"));
    Shot("patrol_menu_chosen");
    const int energy = Record().energy;
    ASSERT_EQ(Play("tap Patrol1/Available/Foot/Start\nframes 60\n"), 0) << out_.str();
    ASSERT_TRUE(Record().patrolState && (*Record().patrolState)[0].IsActivated()) << "the patrol is on its way";
    EXPECT_EQ(Record().energy, energy - 3);
    Shot("patrol_menu_started");
    // The glint slides along the running bar, and comes round again.
    plat::Ref<PatrolMenuUI> panel = Panel()->View();
    ASSERT_TRUE(panel && panel->progressAnimation);
    plat::Transform& sheen = panel->progressAnimation->GameObject().Transform();
    std::vector<float> xs;
    for (int i = 0; i < 12; ++i) {
        xs.push_back(sheen.LocalPosition().x);
        if (i == 4) Shot("patrol_menu_sheen");
        ASSERT_EQ(Play("frames 20\n"), 0) << out_.str();
    }
    EXPECT_TRUE(std::ranges::any_of(xs, [&](float x) { return x > xs.front(); })) << "the glint moves";
    EXPECT_TRUE(std::ranges::adjacent_find(xs, std::greater<>()) != xs.end()) << "and starts again from its place";
    const int quest = QuestProgress();
    const int gold = Record().resources.Gold();
    const int diamonds = Record().resources.Diamonds();
    // Not yet: ten minutes of thirty.
    ASSERT_EQ(Play("clock 600\nframes 60\n"), 0) << out_.str();
    EXPECT_FALSE(Open<PatrolRewardDialog>());
    ASSERT_EQ(Play("clock 1300\nframes 90\n"), 0) << out_.str();
    Shot("patrol_menu_completed");
    ASSERT_EQ(Play("tap Patrol1/Available/Foot/Claim\nwait Chest2\nframes 60\n"), 0) << out_.str();
    plat::Ref<PatrolRewardDialog> dialog = Open<PatrolRewardDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Treasures().size(), 2u) << "the first fire chest and the water chest; not the second fire one";
    // The claim stands in the record with everything it pays before a chest is opened.
    EXPECT_FALSE((*Record().patrolState)[0].IsActivated());
    EXPECT_EQ(QuestProgress(), quest + 1);
    Shot("patrol_reward_dialog");
    ASSERT_EQ(Play("tap Chest1\nframes 120\n"), 0) << out_.str();
    Shot("patrol_reward_dialog_opened");
    ASSERT_EQ(Play("tap Chest2\nframes 240\n"), 0) << out_.str();
    Shot("patrol_reward_dialog_done");
    Until([this] { return !Open<PatrolRewardDialog>(); }, 900);
    EXPECT_FALSE(Open<PatrolRewardDialog>()) << "the dialog closes itself once the chests and experience are shown";
    EXPECT_GT(Record().resources.Gold() + Record().resources.Diamonds(), gold + diamonds - 1);
    EXPECT_EQ(QuestProgress(), quest + 1) << "one patrol counts once";
    const PatrolState& fresh = (*Record().patrolState)[0];
    EXPECT_FALSE(fresh.IsActivated());
    EXPECT_FALSE(fresh.Dice() && std::any_of(fresh.Dice()->begin(), fresh.Dice()->end(),
                                             [](const auto& die) { return die.has_value(); }));
    EXPECT_TRUE(Panel()->ChosenDice().size() == static_cast<std::size_t>(fresh.Slots()));
}

TEST_F(PatrolRoad, ARestartBetweenTheChestsPaysNothingAgain) {
    ReturnWithPatrol();
    Choose(1, "FireElemental");
    Choose(2, "Mermaid");
    ASSERT_EQ(Play("tap Patrol1/Available/Foot/Start\nframes 60\nclock 1900\nframes 90\n"), 0) << out_.str();
    ASSERT_EQ(Play("tap Patrol1/Available/Foot/Claim\nwait Chest2\nframes 60\n"), 0) << out_.str();
    const int quest = QuestProgress();
    const int gold = Record().resources.Gold();
    const int diamonds = Record().resources.Diamonds();
    const int xp = Record().experience;
    Restart();
    SettleOnMap();
    ToPatrols();
    EXPECT_FALSE(Open<PatrolRewardDialog>());
    EXPECT_FALSE((*Record().patrolState)[0].IsActivated()) << "the claim was saved with its rewards";
    EXPECT_EQ(Record().resources.Gold(), gold);
    EXPECT_EQ(Record().resources.Diamonds(), diamonds);
    EXPECT_EQ(Record().experience, xp);
    EXPECT_EQ(QuestProgress(), quest);
}

TEST_F(PatrolRoad, APatrolThatEarnedNoChestPaysItsExperienceAndTheDialogClosesItself) {
    ReturnWithPatrol({ElementType::Earth, ElementType::Earth}, 2);
    Choose(1, "FireElemental");
    Choose(2, "Mermaid");
    ASSERT_EQ(Play("tap Patrol1/Available/Foot/Start\nframes 60\nclock 1900\nframes 90\n"), 0) << out_.str();
    const int quest = QuestProgress();
    const int xp = Record().experience;
    ASSERT_EQ(Play("tap Patrol1/Available/Foot/Claim\nframes 30\n"), 0) << out_.str();
    EXPECT_TRUE(Until([this] { return !Open<PatrolRewardDialog>(); }, 900)) << "no chest holds the dialog open";
    EXPECT_GT(Record().experience, xp);
    EXPECT_EQ(QuestProgress(), quest + 1);
    EXPECT_FALSE((*Record().patrolState)[0].IsActivated());
}

TEST_F(PatrolRoad, TwoShardChestsOpenedTogetherFillTheMeterOneAfterTheOtherEachFromWhereTheLastEnded) {
    ReturnWithPatrol();
    // Every chest of this road holds shards.
    auto feature = Root().TryGetInstance<plat::Promise<plat::Ref<IPatrolFeature>>>();
    ASSERT_TRUE(feature && feature->IsResolved());
    auto* patrols = dynamic_cast<PatrolFeature*>(std::get<0>(feature->Result()).Get());
    ASSERT_TRUE(patrols);
    std::erase_if(patrols->rewards, [](const WeightedReward& entry) { return entry.value.type != RewardType::Shard; });
    ASSERT_FALSE(patrols->rewards.empty());
    Choose(1, "FireElemental");
    Choose(2, "Mermaid");
    ASSERT_EQ(Play("tap Patrol1/Available/Foot/Start\nframes 60\nclock 1900\nframes 90\n"), 0) << out_.str();
    ASSERT_EQ(Play("tap Patrol1/Available/Foot/Claim\nwait Chest2\nframes 60\n"), 0) << out_.str();
    plat::Ref<PatrolRewardDialog> dialog = Open<PatrolRewardDialog>();
    ASSERT_TRUE(dialog && dialog->shardMeter);
    std::vector<PatrolChestReward> rewards;
    for (const auto& mediator : dialog->GameObject().GetComponents<PatrolRewardDialogMediator>())
        if (mediator->Collecting()) rewards = mediator->Rewards();
    ASSERT_EQ(rewards.size(), 2u);
    // What the meter shows, frame by frame: each die it names in turn, with the amount it started that die from.
    struct Fill {
        std::string name;
        int start = 0;
        int frames = 0;
    };
    std::vector<Fill> fills;
    ASSERT_EQ(Play("tap Chest1\nframes 5\ntap Chest2\n"), 0) << out_.str();
    Until(
        [&] {
            ShardMeter& meter = *dialog->shardMeter;
            if (meter.GameObject().ActiveInHierarchy()) {
                if (fills.empty() || fills.back().name != meter.DiceName()) {
                    fills.push_back({meter.DiceName(), meter.Amount(), 0});
                    if (fills.size() == 1) Shot("patrol_reward_dialog_shards");
                }
                ++fills.back().frames;
            }
            return !Open<PatrolRewardDialog>();
        },
        1800);
    EXPECT_FALSE(Open<PatrolRewardDialog>());
    // The chests' dice in the order they were opened, one fill each; a die twice in a row is one long fill.
    plat::Ref<ILang> lang = Root().GetInstance<ILang>();
    std::vector<Fill> expected;
    // Every chest's shards are in the record since the claim: each die stood below its total by what it won here.
    std::map<std::string, int> drawn;
    for (const PatrolChestReward& reward : rewards) {
        ASSERT_TRUE(reward.dice);
        std::shared_ptr<Harrowdel::Dice> die = Record().FindDice(*reward.dice, false);
        ASSERT_TRUE(die) << *reward.dice;
        drawn.try_emplace(*reward.dice, die->Shards());
        drawn[*reward.dice] -= reward.amount;
    }
    for (const PatrolChestReward& reward : rewards) {
        const std::string name = lang->Get(*reward.dice);
        if (expected.empty() || expected.back().name != name) expected.push_back({name, drawn[*reward.dice], 0});
        drawn[*reward.dice] += reward.amount;
    }
    ASSERT_EQ(fills.size(), expected.size()) << "each die's fill waits until the one before it has hidden";
    for (std::size_t i = 0; i < fills.size(); ++i) {
        EXPECT_EQ(fills[i].name, expected[i].name);
        EXPECT_EQ(fills[i].start, expected[i].start) << fills[i].name << " fills from where it stood before its chest";
        EXPECT_GT(fills[i].frames, 20) << fills[i].name << " was shown long enough to be seen";
    }
}

TEST_F(PatrolRoad, ARerollChangesTheLengthOnceABoughtSlotOpensAndABoosterSlotWaitsForItsBooster) {
    ReturnWithPatrol();
    // A reroll date far ahead keeps the reroll on whatever the day of the month.
    (*Record().patrolState)[0].rerollTime = plat::DateTime::MaxTicks;
    Record().resources.SetDiamonds(200);
    Save();
    Restart();
    SettleOnMap();
    ToPatrols();
    plat::Ref<PatrolMenuUI> panel = Panel()->View();
    ASSERT_TRUE(panel->rerollButton && panel->rerollButton->Interactable());
    ASSERT_EQ(Play("tap Patrol1/Available/Reroll\nframes 30\n"), 0) << out_.str();
    EXPECT_NE((*Record().patrolState)[0].category, PatrolCategory::Short) << "a reroll draws another length";
    EXPECT_FALSE(panel->rerollButton->Interactable()) << "one reroll until the panel is built again";

    ASSERT_EQ(Play("swipe Menu left\nframes 60\nwait Patrol2/Purchasable/Buy\n"), 0) << out_.str();
    Shot("patrol_menu_locked");
    ASSERT_EQ(Play("tap Patrol2/Purchasable/Buy\nwait Patrol2/Confirm/Yes\nframes 10\n"), 0) << out_.str();
    Shot("patrol_menu_confirm");
    ASSERT_EQ(Play("tap Patrol2/Confirm/Yes\nframes 30\n"), 0) << out_.str();
    EXPECT_EQ(Record().resources.Diamonds(), 50);
    ASSERT_TRUE(Record().unlockedPatrolSlots && Record().unlockedPatrolSlots->size() == 3u);
    EXPECT_TRUE((*Record().unlockedPatrolSlots)[1]);
    EXPECT_TRUE(Scenes().Find("Patrol2/Available/Foot")) << "the bought slot shows its patrol";

    // The third slot costs nothing but opens only while a booster runs: it names the booster and sells nothing.
    plat::Ref<plat::GameObject> booster = Scenes().Find("Patrol3/Purchasable/Booster");
    EXPECT_TRUE(booster);
    EXPECT_FALSE(Scenes().Find("Patrol3/Purchasable/Buy"));
}

// The dice chosen stand in 3D over their slot buttons, one view per die: choosing a die for another slot moves that
// view. A dialog over the menu hides them until it closes. While the patrol is out they hop now and then; once its
// time is over they rest.
TEST_F(PatrolRoad, TheChosenDiceStandIn3DOverTheirSlotsHideUnderADialogAndRollOnlyWhileOut) {
    ReturnWithPatrol();
    Choose(1, "FireElemental");
    Choose(2, "Mermaid");
    plat::Ref<PatrolMenuUI> panel = Panel()->View();
    ASSERT_TRUE(panel && panel->dice.size() >= 2u);
    auto holder = [&](int slot) { return panel->DiceParent(slot); };
    auto stage = [&](int slot) { return holder(slot) ? holder(slot)->GetComponent<DiceStage>() : nullptr; };
    auto standsIn = [&](int slot, const plat::Ref<IDiceView>& die) {
        return die && holder(slot) && die->GameObject().ActiveInHierarchy() &&
               die->GameObject().Transform().Parent() == &holder(slot)->Transform();
    };
    plat::Ref<IDiceView> fire = panel->dice[0];
    plat::Ref<IDiceView> water = panel->dice[1];
    ASSERT_TRUE(fire && standsIn(0, fire));
    EXPECT_TRUE(standsIn(1, water));
    EXPECT_EQ(holder(0)->Transform().Parent(), &panel->DiceSlot(0)->GameObject().Transform());
    EXPECT_EQ(holder(0)->Name(), "DiceParent");
    ASSERT_TRUE(stage(0) && stage(0)->IsActiveAndEnabled());

    // The fire die taken for the second slot leaves the first: the same view moves, and the water die goes.
    ASSERT_EQ(Play("tap Patrol1/Available/Slots/Slot2\nwait Box/FireElemental/Select\nframes 30\n"), 0) << out_.str();
    EXPECT_FALSE(stage(0)->IsActiveAndEnabled()) << "the dice hide while the dice box is open";
    EXPECT_FALSE(stage(1)->IsActiveAndEnabled());
    ASSERT_EQ(Play("tap Box/FireElemental/Select\nframes 90\n"), 0) << out_.str();
    EXPECT_TRUE(stage(0)->IsActiveAndEnabled() && stage(1)->IsActiveAndEnabled()) << "and come back after it";
    EXPECT_FALSE(panel->dice[0]);
    EXPECT_EQ(panel->dice[1], fire);
    EXPECT_TRUE(standsIn(1, fire));
    EXPECT_FALSE(water->GameObject().ActiveInHierarchy()) << "the die put away is not drawn";
    Choose(1, "FireElemental");
    Choose(2, "Mermaid");
    ASSERT_EQ(panel->dice[0], fire);
    EXPECT_EQ(panel->dice[1], water) << "the screen keeps one view of each die";

    // The highest the die gets over its holder in the given frames.
    auto highest = [&](int frames) {
        float top = 0.0f;
        for (int i = 0; i < frames; i += 5) {
            top = std::max(top, fire->GameObject().Transform().LocalPosition().y);
            EXPECT_EQ(Play("frames 5\n"), 0) << out_.str();
        }
        return top;
    };
    EXPECT_LT(highest(300), 0.01f) << "a patrol not yet sent keeps its dice still";
    ASSERT_EQ(Play("tap Patrol1/Available/Foot/Start\nframes 10\n"), 0) << out_.str();
    Shot("patrol_dice_started");
    EXPECT_GT(highest(330), 0.2f) << "the sent dice hop off their slots within the longest pause";
    // The patrol comes home while the die is in the air.
    ASSERT_TRUE(Until([&] { return fire->GameObject().Transform().LocalPosition().y > 0.2f; }, 330));
    ASSERT_EQ(Play("clock 1900\nframes 90\n"), 0) << out_.str();
    ASSERT_TRUE(Scenes().Find("Patrol1/Available/Foot/Claim"));
    EXPECT_LT(highest(330), 0.01f) << "a patrol back home sets its dice down and rests them";
    EXPECT_TRUE(standsIn(0, fire));
}

}  // namespace

namespace {

class PatrolLesson : public PatrolRoad {
  protected:
    bool Shows(const std::string& path) {
        plat::Ref<plat::GameObject> found = Scenes().Find(path);
        return found && found->ActiveInHierarchy();
    }
    bool Learnt() {
        const auto& done = Record().completedTutorials;
        return std::ranges::find(done, std::string("PatrolTutorial")) != done.end();
    }
    // The player of the patrol road who has not had the lesson yet, at the given normal progress.
    void ReturnUntaught(int progress) {
        ReturnWithPatrol();
        std::erase(Record().completedTutorials, std::string("PatrolTutorial"));
        Record().progression.SetProgress(ProgressionMode::Normal, progress);
        Save();
        Restart();
        ASSERT_EQ(Play("frames 600\n"), 0) << out_.str();
    }
    static constexpr const char* kText = "PopDownText/PopDownText(Clone)";
};

TEST_F(PatrolLesson, TheFirstDiceSlotIsTaughtOnceAlsoAfterARestartMidLesson) {
    ReturnUntaught(129);
    EXPECT_TRUE(Shows(kText)) << "the lesson points at the first patrol's first dice slot";
    Shot("patrol-lesson-en");
    // Quitting mid-lesson leaves it to be given again.
    Restart();
    ASSERT_EQ(Play("frames 600\n"), 0) << out_.str();
    EXPECT_FALSE(Learnt());
    Shot("patrol-lesson-restart-en");
    ASSERT_TRUE(Shows(kText)) << "a lesson not finished is given again at the next start";
    // The raised panel stands under the dim for now, away from its place in the strip.
    auto contents = SceneService<IMainMenuContents>();
    ASSERT_TRUE(contents && contents->PatrolCount() > 0);
    plat::GameObject* entry = ComponentObject(contents->PatrolMenuUI(0));
    plat::Ref<PatrolMenuUI> panel = entry ? entry->GetComponentInChildren<PatrolMenuUI>(true) : nullptr;
    ASSERT_TRUE(panel && panel->DiceSlot(0));
    ASSERT_EQ(Play("tap \"" + panel->DiceSlot(0)->GameObject().Path() + "\"\nframes 120\n"), 0) << out_.str();
    EXPECT_TRUE(Learnt());
    EXPECT_FALSE(Shows(kText));
    EXPECT_TRUE(Shows("Box")) << "the slot's own press opens the dice box as ever";
    Save();
    Restart();
    ASSERT_EQ(Play("frames 600\n"), 0) << out_.str();
    EXPECT_FALSE(Shows(kText)) << "a learnt lesson does not come back";
}

TEST_F(PatrolLesson, AVeteranOfTheNormalMapIsSparedTheLesson) {
    // One level fewer (129) still gets it: the lesson above is given there.
    ReturnUntaught(130);
    EXPECT_TRUE(Learnt()) << "past 129 normal levels the lesson counts as done unseen";
    EXPECT_FALSE(Shows(kText));
}

}  // namespace
