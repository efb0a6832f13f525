// The quest service over the real controllers: the daily renewal at the server day's change, claims that pay once,
// the steps of progress quests, and the screen order.
#include <algorithm>
#include <climits>

#include "game/quests/screens/quest_toasts.h"
#include "tests/game/quests/quest_fixture.h"

namespace Harrowdel::quest_test {
namespace {

using Quests = QuestFixture;

TEST_F(Quests, TheFirstRefreshOffersTheConstantQuestAndDrawsTheBudgetOfRandomOnes) {
    EXPECT_TRUE(service->Refresh());
    EXPECT_EQ(Key("dl"), "dl/0");
    EXPECT_EQ(RandomOnOffer(), 2);
    // The play-with-dice quest is offered through a die the player owns, never through one he lacks.
    EXPECT_FALSE(State().HasProgress("pwd/wizard"));
    EXPECT_EQ(State().RefreshedDate().ticks / plat::DateTime::TicksPerDay, Day(1).ticks / plat::DateTime::TicksPerDay);
    // The same day: nothing more.
    At(Day(1, 23));
    EXPECT_FALSE(service->Refresh());
    EXPECT_EQ(RandomOnOffer(), 2);
}

TEST_F(Quests, TheNextDayKeepsTheUnclaimedQuestsAndRenewsTheClaimedOnes) {
    State().Progress = {{"pwd/knight/0", 1}};
    State().Refreshed = 0;
    service->Refresh();
    ASSERT_EQ(Key("pwd"), "pwd/knight/0");
    EXPECT_TRUE(service->SetProgress("pwd/knight", 2, false));
    EXPECT_EQ(service->GetProgress("pwd"), 2);
    EXPECT_FALSE(service->SetProgress("pwd/knight", 1, false));  // progress only moves on
    std::string other = Key("dws").empty() ? "sk" : "dws";
    service->SetProgress(other, 10, false);
    ASSERT_TRUE(service->Claim(service->GetQuest(Key(other), true)));
    service->SetProgress("dl", 2, false);
    ASSERT_TRUE(service->Claim(service->GetQuest("dl", true)));

    At(Day(2, 0));
    EXPECT_TRUE(service->Refresh());
    // The unclaimed daily quest stays on offer with its progress and uses one of the day's two random slots; the
    // claimed random one is not drawn again today; the constant quest is offered afresh.
    EXPECT_EQ(service->GetProgress("pwd"), 2);
    EXPECT_FALSE(State().HasProgress(other));
    EXPECT_EQ(RandomOnOffer(), 2);
    EXPECT_EQ(service->GetProgress("dl"), 0);
    EXPECT_FALSE(State().HasClaimedDaily("dl"));
}

TEST_F(Quests, APlayerBackAfterThreeDaysSeesOneRenewal) {
    service->Refresh();
    std::string drawn = Key("dws").empty() ? "sk" : "dws";
    service->SetProgress(drawn, 10, false);
    ASSERT_TRUE(service->Claim(service->GetQuest(Key(drawn), true)));
    At(Day(4, 9));
    EXPECT_TRUE(service->Refresh());
    EXPECT_EQ(RandomOnOffer(), 2);
    EXPECT_FALSE(State().HasProgress(drawn));
    EXPECT_TRUE(State().DailyClaimed.empty());
    // Renewed for today: another refresh the same day changes nothing.
    EXPECT_FALSE(service->Refresh());
    EXPECT_EQ(RandomOnOffer(), 2);
}

TEST_F(Quests, AClaimPaysOnceAcrossASaveAndAKillBeforeTheSave) {
    State().Progress = {{"pwd/knight/0", 4}};
    service->Refresh();
    auto quest = service->GetQuest("pwd/knight/0", true);
    EXPECT_FALSE(service->CanClaim(quest));
    EXPECT_FALSE(service->Claim(quest));
    service->Progress("pwd/knight");
    ASSERT_TRUE(service->CanClaim(quest));

    // The claim and the reward enter the record in one change; the game is killed before it is saved.
    std::string saved = Saved();
    auto claimAndPay = [&] {
        if (!service->Claim(quest)) return false;
        record->resources.SetGold(record->resources.Gold() + service->GetRewardGroup(quest)->Rewards()[0]->Amount());
        return true;
    };
    ASSERT_TRUE(claimAndPay());
    Restore(saved);
    Make();
    EXPECT_EQ(record->resources.Gold(), 0);
    ASSERT_TRUE(service->CanClaim(service->GetQuest("pwd/knight/0", true)));

    // Claimed again, saved, and back after a restart: paid exactly once, and no more claims.
    quest = service->GetQuest("pwd/knight/0", true);
    ASSERT_TRUE(claimAndPay());
    EXPECT_FALSE(claimAndPay());
    Restore(Saved());
    Make();
    service->Refresh();
    EXPECT_EQ(record->resources.Gold(), 120);
    EXPECT_FALSE(service->CanClaim(service->GetQuest("pwd/knight/0", true)));
    EXPECT_TRUE(service->IsClaimed(service->GetQuest("pwd/knight/0", true)));
}

TEST_F(Quests, ProgressQuestsFollowTheRecordAndKeepOnlyTheirLatestStep) {
    record->dice = {std::make_shared<Dice>("Knight", 7, 1, 0), std::make_shared<Dice>("Orc", 5, 0, -1)};
    service->Refresh();
    auto quest = service->GetQuest("lud", true);
    // Locked dice count too: 6 + 4 levels gained.
    EXPECT_EQ(service->GetProgress("lud"), 10);
    ASSERT_TRUE(service->Claim(quest));
    ASSERT_TRUE(service->Claim(quest));
    EXPECT_FALSE(service->Claim(quest));
    EXPECT_EQ(State().Claimed, std::vector<std::string>{"lud-1"});
    EXPECT_EQ(service->GetNextStep(quest)->Index(), 2);
    EXPECT_EQ(service->GetVisualCount(quest), 25);
    EXPECT_FLOAT_EQ(service->GetStepProgress(quest), 0.0f);

    // Levels lost (a reset record): only the steps the new value still reaches stay claimed.
    record->dice = {std::make_shared<Dice>("Knight", 5, 1, 0)};
    EXPECT_TRUE(service->Refresh());
    EXPECT_EQ(State().Claimed, std::vector<std::string>{"lud-0"});
    EXPECT_FLOAT_EQ(service->GetStepProgress(quest), 1.0f / 7.0f);
}

TEST_F(Quests, AnInvertedQuestOnlyMovesDown) {
    feature = plat::New<QuestFeature>();
    feature->tournamentTierQuest = plat::New<TournamentTierQuest>();
    feature->tournamentTierQuest->rewardGroups = {Step(3, 10), Step(2, 20), Step(1, 30)};
    Make();
    service->Refresh();
    EXPECT_EQ(service->GetProgress("tt"), 4);  // one past the steps: nothing reached yet
    EXPECT_FALSE(service->SetProgress("tt", 5, false));
    EXPECT_TRUE(service->SetProgress("tt", 2, false));
    EXPECT_FALSE(service->SetProgress("tt", 3, false));
    auto quest = service->GetQuest("tt", true);
    EXPECT_TRUE(service->Claim(quest));
    EXPECT_TRUE(service->Claim(quest));
    EXPECT_FALSE(service->Claim(quest));
}

TEST_F(Quests, AnInvertedQuestsBarsClimbAsItsValueFalls) {
    feature = plat::New<QuestFeature>();
    feature->tournamentTierQuest = plat::New<TournamentTierQuest>();
    feature->tournamentTierQuest->rewardGroups = {Step(3, 10), Step(2, 20), Step(1, 30)};
    Make();
    service->Refresh();
    auto quest = service->GetQuest("tt", true);
    // Nothing reached: an empty bar toward tier 3.
    EXPECT_EQ(service->GetVisualProgress(quest), 0);
    EXPECT_FLOAT_EQ(service->GetStepProgress(quest), 0.0f);

    // Tier 2 at once passes tier 3: the toast fills its bar rather than reading "2/3".
    ASSERT_TRUE(service->SetProgress("tt", 2, false));
    std::vector<Toast> toasts = ChooseQuestToasts(*service, *record, {{"tt", -2}});
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].start, 0);
    EXPECT_EQ(toasts[0].end, toasts[0].max);
    EXPECT_FLOAT_EQ(service->GetStepProgress(quest), 1.0f);

    // Once tier 3 is claimed the next step, tier 2, is reached as well; tier 1 stays half way.
    ASSERT_TRUE(service->Claim(quest));
    EXPECT_EQ(service->GetVisualProgress(quest), service->GetVisualCount(quest));
    ASSERT_TRUE(service->Claim(quest));
    EXPECT_FALSE(service->CanClaim(quest));
    EXPECT_EQ(service->GetVisualProgress(quest), 2);
    EXPECT_EQ(service->GetVisualCount(quest), 3);
    EXPECT_FLOAT_EQ(service->GetStepProgress(quest), 0.0f);
    // Tier 1 afterwards toasts from 2 to 3 of 3.
    ASSERT_TRUE(service->SetProgress("tt", 1, false));
    toasts = ChooseQuestToasts(*service, *record, {{"tt", -1}});
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].start, 2);
    EXPECT_EQ(toasts[0].end, 3);
    EXPECT_EQ(toasts[0].max, 3);
}

TEST_F(Quests, TheScreenOrderIsStrictAndWeakWithProgressQuestsAtTheLargestOrder) {
    auto unique = plat::New<ClaimOthersQuest>();
    unique->questId = "u";
    unique->rewardGroups = {Step(1, 10)};
    feature->uniqueQuests = {UniqueQuestContainer{unique}};
    feature->completeFirstLevelQuest = plat::New<CompleteFirstLevelQuest>();
    feature->completeFirstLevelQuest->rewardGroups = {Step(1, 10)};
    Make();
    State().Progress = {{"pwd/knight/0", 3}, {"dws/0", 3}, {"sk/0", 0}};
    service->Refresh();
    std::vector<plat::Ref<IQuest>> quests = service->AllQuests();
    for (const auto& [key, value] : State().Progress) quests.push_back(service->GetQuest(key, true));
    auto less = service->Comparer();
    for (const auto& a : quests) {
        EXPECT_FALSE(less(a, a)) << a->QuestId();
        for (const auto& b : quests) {
            if (less(a, b)) EXPECT_FALSE(less(b, a)) << a->QuestId() << " " << b->QuestId();
            for (const auto& c : quests)
                if (less(a, b) && less(b, c)) EXPECT_TRUE(less(a, c)) << a->QuestId() << b->QuestId() << c->QuestId();
        }
    }
    // Claimable first, each part by order: the unique quest, the constant, the random ones; progress quests last.
    std::sort(quests.begin(), quests.end(), less);
    EXPECT_EQ(quests.front()->QuestId(), "u");
    EXPECT_EQ(quests.back()->QuestId(), "lud");
    auto firstUnclaimable = std::find_if(quests.begin(), quests.end(), [&](auto& q) { return !service->CanClaim(q); });
    ASSERT_NE(firstUnclaimable, quests.end());
    EXPECT_EQ((*firstUnclaimable)->QuestId(), "dl");
    EXPECT_EQ((*std::prev(firstUnclaimable))->QuestId(), "c1");
}

TEST_F(Quests, NothingIsOfferedOrCountedBeforeTheQuestsLevel) {
    record->progression.SetProgress(ProgressionMode::Normal, 1);
    State().Progress = {{"pwd/knight/0", 1}};
    service->Refresh();
    ActiveQuests active;
    service->GetActiveQuests(active);
    EXPECT_TRUE(active.empty());
    service->Progress("pwd/knight");
    EXPECT_EQ(service->GetProgress("pwd"), 1);
}

}  // namespace
}  // namespace Harrowdel::quest_test
