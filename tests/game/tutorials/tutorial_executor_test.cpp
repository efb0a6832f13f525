// The executor base: the record's texts shown and hidden through one chain, one box at a time, and completion once.
#include "game/tutorials/tutorial_executor.h"

#include "tutorial_fixture.h"

namespace Harrowdel::testing {
namespace {

class Script : public TutorialExecutor<ITutorial> {
  public:
    int completions = 0;
    plat::GameObject* handTarget = nullptr;

    plat::GameObject* HandTarget() override { return handTarget; }

  protected:
    void DoComplete() override { ++completions; }
};

class TutorialExecutorTest : public SceneFixture {
  protected:
    TutorialExecutorTest() {
        record->name = "Welcome";
        record->texts = {"TutA", "TutB"};
        executor->popDownText.Set(plat::Ref<IPopDownText>(text));
        executor->SetExecutable(plat::Ref<IExecutable>(record));
    }

    plat::Ref<Tutorial> record = plat::New<Tutorial>();
    plat::Ref<ManualPopDownText> text = plat::New<ManualPopDownText>();
    plat::Ref<Script> executor = plat::New<Script>();
};

TEST_F(TutorialExecutorTest, ShowTwiceMakesOneBoxAndTheSecondResolvesOnceTheFirstHasAppeared) {
    auto first = executor->Show(true);
    auto second = executor->Show(true);
    ASSERT_EQ(text->shows.size(), 1u);
    EXPECT_EQ(text->shows[0].keys, (std::vector<std::string>{"TutA", "TutB"}));
    EXPECT_TRUE(first->IsPending());
    EXPECT_TRUE(second->IsPending());
    text->Appear();
    EXPECT_TRUE(first->IsResolved());
    EXPECT_TRUE(second->IsResolved());
    EXPECT_EQ(text->shows.size(), 1u);
    EXPECT_TRUE(executor->Visible());

    auto hidden = executor->Show(false);
    EXPECT_TRUE(hidden->IsResolved());
    EXPECT_FALSE(executor->Visible());
    EXPECT_EQ(text->Up(), 0);
}

TEST_F(TutorialExecutorTest, HideWithNothingShownResolvesAtOnce) {
    EXPECT_TRUE(executor->Show(false)->IsResolved());
    EXPECT_TRUE(executor->HideTutorial(false)->IsResolved());
    EXPECT_EQ(text->hides, 0);
}

TEST_F(TutorialExecutorTest, EmptyTextsShowNoBoxButCountAsVisible) {
    auto shown = executor->ShowTutorial({"", ""});
    EXPECT_TRUE(shown->IsResolved());
    EXPECT_FALSE(std::get<0>(shown->Result()).IsReadable());
    EXPECT_TRUE(executor->Visible());
    EXPECT_TRUE(text->shows.empty());
    // Nothing to hide: visible stays as it was.
    executor->HideTutorial(false);
    EXPECT_TRUE(executor->Visible());
}

// A box asked away while it still pops in goes at once; later one-text shows are then shown, not dropped.
TEST_F(TutorialExecutorTest, AnAppearingBoxIsHiddenAndLaterTextsStillShow) {
    executor->Show(true);
    ASSERT_EQ(text->Up(), 1);
    auto hidden = executor->HideTutorial(false);
    EXPECT_TRUE(hidden->IsResolved());
    EXPECT_EQ(text->Up(), 0);
    EXPECT_FALSE(executor->Visible());

    auto single = executor->Show(std::string("TutC"));
    ASSERT_EQ(text->shows.size(), 2u);
    EXPECT_EQ(text->shows[1].keys, std::vector<std::string>{"TutC"});
    text->Appear();
    EXPECT_TRUE(single->IsResolved());
}

// A one-text show whose turn comes while a box is up shows nothing, yet settles so that its caller goes on.
TEST_F(TutorialExecutorTest, ADroppedOneTextShowStillResolves) {
    executor->Show(true);
    text->Appear();
    auto dropped = executor->Show(std::string("TutC"));
    EXPECT_TRUE(dropped->IsResolved());
    EXPECT_EQ(text->shows.size(), 1u);
}

TEST_F(TutorialExecutorTest, CompletesOnceAndHideAndCompleteWaitsForTheRunningShow) {
    executor->Show(true);
    executor->HideAndComplete();
    EXPECT_FALSE(executor->Completed());
    text->Appear();
    EXPECT_TRUE(executor->Completed());
    EXPECT_EQ(text->Up(), 0);
    executor->Complete();
    EXPECT_EQ(executor->completions, 1);
}

TEST_F(TutorialExecutorTest, NoHandWithoutTemplateOrTarget) {
    auto object = plat::GameObject::Create("Target");
    EXPECT_FALSE(executor->CreateHand({}, object.Get(), nullptr).IsReadable());
    EXPECT_FALSE(executor->CreateAndWaveHand({}, nullptr).IsReadable());
    EXPECT_FALSE(executor->Hand().IsReadable());
}

// The hand goes with its box; clearing it afterwards (as a roll does) finds nothing left to stop.
TEST_F(TutorialExecutorTest, AHandHiddenWithItsBoxCanBeClearedAgain) {
    auto target = plat::GameObject::Create("Die");
    auto handObject = plat::GameObject::Create("Hand");
    plat::Ref<TutorialHand> handTemplate = handObject->AddComponent<TutorialHand>();
    executor->handTarget = target.Get();
    executor->Show(true);
    text->Appear();
    plat::Ref<ITutorialHand> hand = executor->CreateAndWaveHand(handTemplate, nullptr);
    ASSERT_TRUE(hand.IsReadable());
    executor->Show(false);
    Frames(2);
    EXPECT_FALSE(executor->Hand().IsReadable());
    EXPECT_NO_THROW(executor->ClearHand());
    EXPECT_NO_THROW(tutorial_detail::DestroyHand(hand));
}

// A hand sent to a target that is not shown yet (a button the dialog switches on a moment later) starts its wave
// when the target shows, and starts over when the target is hidden and shown again.
TEST_F(TutorialExecutorTest, AHandOnAHiddenTargetWavesOnceTheTargetShows) {
    auto target = plat::GameObject::Create("LevelUp");
    target->SetActive(false);
    auto handObject = plat::GameObject::Create("Hand");
    plat::Ref<TutorialHand> handTemplate = handObject->AddComponent<TutorialHand>();
    handTemplate->addToHierarchy = true;
    handTemplate->startLocation = glm::vec3(0.0f, 40.0f, 0.0f);
    executor->handTarget = target.Get();
    plat::Ref<ITutorialHand> hand = executor->CreateAndWaveHand(handTemplate, nullptr);
    ASSERT_TRUE(hand.IsReadable());
    plat::Transform& placed = hand->GameObject().Transform();
    Frames(5);
    EXPECT_EQ(placed.LocalPosition().y, 0.0f) << "nothing moves while the target is hidden";
    target->SetActive(true);
    Frames(2);
    EXPECT_EQ(placed.LocalPosition().y, 40.0f) << "the wave starts once the target shows";
    EXPECT_EQ(plat::Cast<TutorialHand>(hand)->Origin(), target.Get());
    placed.SetLocalPosition(glm::vec3(0.0f));
    target->SetActive(false);
    target->SetActive(true);
    Frames(2);
    EXPECT_EQ(placed.LocalPosition().y, 40.0f) << "shown again, the wave starts over";
}

}  // namespace
}  // namespace Harrowdel::testing
