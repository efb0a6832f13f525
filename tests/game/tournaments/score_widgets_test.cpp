// The shared score views: a breakdown line that hides by clearing its colours and shows them again, a day's result
// slot, and a reward amount that hides below one.
#include <gtest/gtest.h>

#include "game/tournaments/widgets/tournament_widgets.h"
#include "platform/scene/engine.h"
#include "tests/platform/tween/tween_scene_fixture.h"

namespace Harrowdel {
namespace {

// Builds small widget trees by hand, drives their setters and reads the colours, texts and active
// flags back. Child makes a named UI object under a given root, and the tests wire a component's
// fields to such children before they use it. Calls within a test build on each other: the state
// one setter leaves is what the next check relies on.
class ScoreWidgets : public plat::test::TweenSceneFixture {
  protected:
    plat::Ref<plat::GameObject> Child(const plat::Ref<plat::GameObject>& root, const char* name) {
        return plat::GameObject::CreateUi(name, &root->Transform());
    }
};

TEST_F(ScoreWidgets, ALineHidesByClearingItsColoursAndShowsThemAgain) {
    auto root = plat::GameObject::CreateUi("ScorePart");
    auto part = root->AddComponent<ScorePart>();
    part->SetRequiresContext(false);
    part->background = Child(root, "Background")->AddComponent<plat::Image>();
    part->scoreAmount = Child(root, "Amount")->AddComponent<plat::Text>();
    // Four different channels, so that a restore to white, or one that loses the alpha, cannot
    // pass for the original colour.
    part->background->SetColour({0.2f, 0.4f, 0.6f, 0.8f});
    EXPECT_EQ(part->ScoreAmount(), 0);
    part->SetScoreAmount(1250);
    EXPECT_EQ(part->ScoreAmount(), 1250);

    part->SetVisible(false);
    EXPECT_EQ(part->background->Colour(), glm::vec4(0.0f));
    part->SetVisible(true);
    EXPECT_EQ(part->background->Colour(), glm::vec4(0.2f, 0.4f, 0.6f, 0.8f)) << "its own colour back";
    part->scoreAmount->SetColour({0.5f, 0.5f, 0.5f, 0.5f});
    auto other = plat::GameObject::CreateUi("Fresh")->AddComponent<ScorePart>();
    other->SetRequiresContext(false);
    other->scoreType = Child(root, "Type")->AddComponent<plat::Text>();
    other->scoreType->SetColour({0.1f, 0.1f, 0.1f, 1.0f});
    // No earlier hide has saved a colour, so showing writes white over the dark grey set above
    // instead of keeping it.
    other->SetVisible(true);
    EXPECT_EQ(other->scoreType->Colour(), glm::vec4(1.0f)) << "never hidden: opaque white";
}

TEST_F(ScoreWidgets, AResultSlotShowsADashWithoutAPositionAndARankingOnlyFromZero) {
    auto root = plat::GameObject::CreateUi("Result");
    auto slot = root->AddComponent<TournamentResultContainer>();
    slot->SetRequiresContext(false);
    slot->scoreText = Child(root, "Score")->AddComponent<plat::Text>();
    slot->rankingText = Child(root, "Ranking")->AddComponent<plat::Text>();
    slot->chest = Child(root, "Chest")->AddComponent<plat::Image>();
    // Init leaves the score and the chest inactive, so the slot shows no result until SetScore or
    // SetCompleted is called.
    slot->Init();
    EXPECT_FALSE(slot->scoreText->GameObject().ActiveSelf());
    EXPECT_FALSE(slot->chest->GameObject().ActiveSelf());
    slot->SetScore(nullptr);
    EXPECT_EQ(slot->scoreText->Content(), "-");
    EXPECT_FALSE(slot->rankingText->GameObject().ActiveSelf());
    // A score with position -1 still counts as a result: 300 replaces the dash, but there is no
    // rank to print.
    LeaderboardPosition unranked(300, -1);
    slot->SetScore(&unranked);
    EXPECT_EQ(slot->scoreText->Content(), "300");
    EXPECT_FALSE(slot->rankingText->GameObject().ActiveSelf());
    LeaderboardPosition third(300, 3);
    slot->SetScore(&third);
    EXPECT_TRUE(slot->rankingText->GameObject().ActiveSelf());
    EXPECT_EQ(slot->rankingText->Content(), "3");
    slot->SetCompleted();
    EXPECT_TRUE(slot->chest->GameObject().ActiveSelf());
}

TEST_F(ScoreWidgets, ARewardOfNothingHidesAndALaterAmountLeavesItHidden) {
    auto root = plat::GameObject::CreateUi("Reward");
    auto reward = root->AddComponent<LeaderboardReward>();
    reward->SetRequiresContext(false);
    reward->amount = Child(root, "Amount")->AddComponent<plat::Text>();
    reward->SetAmount(0);
    EXPECT_FALSE(root->ActiveSelf());
    // The text becomes 5 all the same, but SetAmount does not activate the object again; a caller
    // that reuses a hidden reward has to do that itself.
    reward->SetAmount(5);
    EXPECT_EQ(reward->amount->Content(), "5");
    EXPECT_FALSE(root->ActiveSelf());
}

}  // namespace
}  // namespace Harrowdel
