// The monster bars: changes stepped one icon at a time, the carry-over from armour into health, the icon count, and
// the three ways a change could be lost: a step past its target, two changes at once, a bar hidden mid-change.
#include <gtest/gtest.h>

#include "tests/game/level/views/views_fixture.h"

namespace Harrowdel::testing {
namespace {

struct Heard : plat::Object {
    std::vector<std::pair<int, int>> steps;
    bool done = false;
    void Step(int from, int to) { steps.emplace_back(from, to); }
};

class MonsterHealthBarTest : public ViewsFixture {
  protected:
    plat::Ref<Heard> heard = plat::New<Heard>();

    void Watch(const plat::Ref<plat::Promise<>>& promise) {
        heard->done = false;
        promise->Then(heard.Get(), [this] { heard->done = true; });
    }
    // A frame with armour over health, as the occupant creator sets a monster up.
    plat::Ref<OccupantFrame> MonsterFrame(int armor, int health) {
        auto object = plat::GameObject::Create("Frame");
        auto frame = object->AddComponent<Free<OccupantFrame>>();
        auto health_ = MakeBar(1, health, health, &object->Transform());
        auto armor_ = MakeBar(1, armor, armor, &object->Transform());
        health_->toggleBar = armor_;
        armor_->toggleBar = health_;
        health_->decreaseEffect = EffectHandle();
        frame->healthBar = health_;
        frame->shieldBar = armor_;
        armor_->SetPriority(1);
        health_->Toggle(health);
        return frame;
    }
};

TEST_F(MonsterHealthBarTest, ALossStepsOneIconAFrameAndResolvesAtTheLastStep) {
    auto bar = MakeBar(1, 5, 5);
    bar->Listeners().AddListener(heard.Get(), &Heard::Step);
    Watch(bar->SetValue(2, Instant()));
    EXPECT_EQ(heard->steps, (std::vector<std::pair<int, int>>{{5, 4}}));
    Frames(1);
    EXPECT_FALSE(heard->done);
    Frames(2);
    EXPECT_EQ(heard->steps, (std::vector<std::pair<int, int>>{{5, 4}, {4, 3}, {3, 2}}));
    EXPECT_TRUE(heard->done);
    EXPECT_EQ(bar->Current(), 2);
    EXPECT_FLOAT_EQ(bar->ProgressBar()->targetValue, 0.4f);

    heard->steps.clear();
    Watch(bar->SetValue(2, Instant()));  // no change: settled at once, nobody told
    EXPECT_TRUE(heard->done);
    EXPECT_TRUE(heard->steps.empty());
}

TEST_F(MonsterHealthBarTest, TheLastStepOfAnUnevenChangeStopsAtItsTarget) {
    // Three points a heart: losing 4 of 9 takes a whole heart, then one point, and leaves the monster at 5.
    auto bar = MakeBar(3, 9, 9);
    Watch(bar->Modify(-4, Instant()));
    Frames(3);
    EXPECT_TRUE(heard->done);
    EXPECT_EQ(bar->Current(), 5);
    // Healing held at Max ends too.
    bar->SetMax(9);
    Watch(bar->SetValue(8, Instant()));
    Frames(3);
    EXPECT_TRUE(heard->done);
    EXPECT_EQ(bar->Current(), 8);
}

TEST_F(MonsterHealthBarTest, ASecondChangeFinishesTheFirstBeforeItStarts) {
    auto bar = MakeBar(1, 6, 6);
    auto first = plat::New<Heard>();
    bar->SetValue(3, Instant())->Then(first.Get(), [first] { first->done = true; });
    Watch(bar->Modify(-2, Instant()));
    EXPECT_TRUE(first->done);  // the first change is settled, and the second starts from its end
    Frames(3);
    EXPECT_TRUE(heard->done);
    EXPECT_EQ(bar->Current(), 1);
}

TEST_F(MonsterHealthBarTest, AChangeOnABarThatGoesOffMidwaySettles) {
    // Hidden by its pair or switched off with its frame: either way the change lands whole and the bar says so once.
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "switched off");
        auto bar = MakeBar(1, 6, 6);
        auto disabled = plat::New<Heard>();
        bar->Disabled().AddListener(disabled.Get(), [disabled] { disabled->steps.emplace_back(0, 0); });
        Watch(bar->SetValue(1, Instant()));
        Frames(1);
        if (hide)
            bar->SetShown(false);
        else
            bar->GameObject().SetActive(false);
        EXPECT_TRUE(heard->done);
        EXPECT_EQ(disabled->steps.size(), 1u);
        EXPECT_EQ(bar->Current(), 1);
        EXPECT_EQ(bar->Disabled().ListenerCount(), 0u);
        // A loss asked of a bar that does not show is answered at once and changes nothing.
        Watch(bar->SetValue(0, Instant()));
        EXPECT_TRUE(heard->done);
        EXPECT_EQ(bar->Current(), 1);
        bar->SetShown(false);
        bar->GameObject().SetActive(false);
        EXPECT_EQ(disabled->steps.size(), 1u);
    }
}

TEST_F(MonsterHealthBarTest, AHiddenBarStaysOnAndDrawsNothing) {
    auto bar = MakeBar(1, 3, 3);
    Frames(1);
    bar->SetShown(false);
    EXPECT_TRUE(bar->GameObject().ActiveInHierarchy());
    EXPECT_FALSE(bar->Showing());
    bar->SetMax(5);  // icons made while hidden are hidden too
    Frames(1);
    auto renderers = bar->GameObject().GetComponentsInChildren<plat::SpriteRenderer>(true);
    ASSERT_EQ(renderers.size(), 5u);
    for (auto& renderer : renderers) {
        EXPECT_TRUE(renderer->IsActiveAndEnabled());
        EXPECT_FALSE(renderer->Shown());
    }
    bar->SetShown(true);
    for (auto& renderer : renderers) EXPECT_TRUE(renderer->Shown());
}

TEST_F(MonsterHealthBarTest, ALostIconsCopyDrawsToTheEndOfItsEffectsFrameAndServesAgain) {
    auto bar = MakeBar(1, 5, 5);
    Frames(1);
    auto copies = [&] {
        std::vector<plat::Ref<plat::GameObject>> found;
        for (auto& icon : bar->ProgressBar()->Renderers())
            for (plat::Transform* child : icon->Transform().Children()) found.emplace_back(&child->GameObject());
        return found;
    };
    const std::string full = bar->ProgressBar()->Renderers()[4]->sprite;
    Watch(bar->SetValue(2, Instant()));
    // The effect is over at once, yet the copy of the lost icon stays on until this frame has been drawn.
    auto first = copies();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0]->ActiveInHierarchy());
    EXPECT_EQ(first[0]->Transform().Parent(), &bar->ProgressBar()->Renderers()[4]->Transform());
    EXPECT_EQ(first[0]->GetComponent<plat::SpriteRenderer>()->sprite, full);
    Frames(4);
    EXPECT_TRUE(heard->done);
    // Three steps took two copies, one of them again for the last step (on the icon at index 2), and none is left on.
    auto all = copies();
    EXPECT_EQ(all.size(), 2u);
    for (auto& copy : all) EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(std::ranges::any_of(all, [&](auto& copy) {
        return copy->Transform().Parent() == &bar->ProgressBar()->Renderers()[2]->Transform();
    }));
}

TEST_F(MonsterHealthBarTest, DamagePastTheArmourCarriesOverIntoHealth) {
    auto frame = MonsterFrame(2, 3);
    EXPECT_TRUE(frame->shieldBar->Shown());
    EXPECT_FALSE(frame->healthBar->Shown());
    frame->shieldBar->decreaseEffect = EffectHandle();
    auto shield = plat::Cast<MonsterHealthBar>(frame->shieldBar);
    auto health = plat::Cast<MonsterHealthBar>(frame->healthBar);
    auto healthSteps = plat::New<Heard>();
    health->Listeners().AddListener(healthSteps.Get(), &Heard::Step);
    Watch(shield->SetValue(-3, Instant()));  // 5 damage through the frame is armour 2 - 5
    Frames(1);
    EXPECT_EQ(shield->Current(), 0);
    EXPECT_FALSE(heard->done);
    // The wait after the step to 0: the armour hides, the health shows and steps on with the same pace, and the
    // caller is answered while it does.
    Frames(1);
    EXPECT_FALSE(shield->Shown());
    EXPECT_TRUE(health->Shown());
    EXPECT_TRUE(heard->done);
    EXPECT_EQ(healthSteps->steps, (std::vector<std::pair<int, int>>{{3, 2}}));
    Frames(3);
    EXPECT_EQ(healthSteps->steps, (std::vector<std::pair<int, int>>{{3, 2}, {2, 1}, {1, 0}}));
    EXPECT_EQ(health->Current(), 0);
}

TEST_F(MonsterHealthBarTest, ArmourLostExactlyGivesWayToHealth) {
    auto frame = MonsterFrame(2, 3);
    auto shield = plat::Cast<MonsterHealthBar>(frame->shieldBar);
    auto health = plat::Cast<MonsterHealthBar>(frame->healthBar);
    Watch(shield->SetValue(0, Instant()));
    Frames(2);
    EXPECT_TRUE(heard->done);
    EXPECT_EQ(shield->Current(), 0);
    EXPECT_FALSE(shield->Shown());
    EXPECT_TRUE(health->Shown());
    EXPECT_EQ(health->Current(), 3);
}

TEST_F(MonsterHealthBarTest, AHealFromBelowZeroThatHidesItsBarSettles) {
    // The step to -2 toggles the bar off with steps still to go: the heal lands whole rather than waiting for ever.
    auto bar = MakeBar(1, 5, 5);
    bar->SetValueInstant(-3);
    Watch(bar->SetValue(2, Instant()));
    Frames(2);
    EXPECT_TRUE(heard->done);
    EXPECT_EQ(bar->Current(), 2);
}

TEST_F(MonsterHealthBarTest, InflictWithoutAnimationChangesHealthAtOnce) {
    auto frame = MonsterFrame(0, 3);
    frame->SetDamageSilently(true);
    Watch(frame->Inflict(2));
    EXPECT_TRUE(heard->done);
    EXPECT_EQ(frame->Health(), 1);
    EXPECT_EQ(frame->SingleHeartDamage(), 1);
}

TEST_F(MonsterHealthBarTest, MaxIsCappedByTheIconsABarCanHold) {
    struct Case {
        int steps, absoluteMaxItems, max, expectMax, expectIcons;
    };
    for (Case c : {Case{2, 10, 40, 20, 10}, Case{1, 30, 100, 30, 15}, Case{1, 15, 0, 0, 1}}) {
        auto bar = MakeBar(c.steps, 1, 1);
        bar->absoluteMaxItems = c.absoluteMaxItems;
        bar->SetMax(c.max);
        EXPECT_EQ(bar->Max(), c.expectMax);
        EXPECT_EQ(bar->ProgressBar()->MaxIcons(), c.expectIcons);
    }
    auto bar = MakeBar(2, 10, 7);
    EXPECT_EQ(bar->NumItems(), 3);
}

}  // namespace
}  // namespace Harrowdel::testing
