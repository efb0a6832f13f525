// The player's health bar as game state: hits go to the shields first, health may fall below 0, heals clamp, and
// every modification completes so that the bar stops blocking, also when nothing moves.
#include <gtest/gtest.h>

#include "game/level/views/hud/player_health_bar.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"
#include "tests/platform/tween/tween_scene_fixture.h"

namespace Harrowdel {
namespace {

// Treats the bar as a state machine with animations trailing behind it. Modify takes damage as a
// positive number and healing as a negative one, changes shields and health at once, and leaves
// the animation to block the bar until it ends. The tests therefore check the numbers right after
// a call and call Settle before they check that the bar is free. The constructor wires the parts,
// shortens the tweens and attaches a recorder for the health events.
class HealthBarTest : public plat::test::TweenSceneFixture {
  protected:
    HealthBarTest() {
        auto root = plat::GameObject::CreateUi("HealthBar");
        bar = root->AddComponent<HealthBar>();
        bar->SetRequiresContext(false);
        auto child = [&](const char* name) { return plat::GameObject::CreateUi(name, &root->Transform()); };
        auto rect = [](const plat::Ref<plat::GameObject>& object) {
            // A cast to a reference throws if the transform is of another type, so a wrongly built
            // child fails here and not later as a null pointer.
            return plat::Ref<plat::RectTransform>(&dynamic_cast<plat::RectTransform&>(object->Transform()));
        };
        bar->healthMaskRect = rect(child("HealthMask"));
        bar->healthBarRect = rect(child("HealthBar"));
        auto shieldObject = child("Shield");
        bar->shield = shieldObject->AddComponent<plat::Image>();
        bar->shieldAmount = child("ShieldAmount")->AddComponent<plat::Text>();
        bar->healthAmount = child("HealthAmount")->AddComponent<plat::Text>();
        for (auto* tween : {&bar->potentialDamageTween, &bar->healthIncreaseTween, &bar->actualDamageTween,
                            &bar->shieldAppearTween, &bar->shieldDisappearTween, &bar->shieldDestroyTween})
            tween->duration = 0.2f;
        bar->HealthModified().AddListener(recorder.Get(), &Recorder::Record);
        Frames(1);
        bar->SetMax(20);
    }
    // The limit of 20 frames keeps a bar that never frees itself from hanging the test. Settle
    // does not report that case, so callers check Block themselves.
    void Settle() {
        for (int i = 0; i < 20 && bar->Block(); ++i) Frames(1);
    }

    // Each entry is the health after the change and the change itself, which is positive for a
    // gain.
    struct Recorder : plat::Object {
        std::vector<std::pair<int, int>> changes;
        void Record(int health, int change) { changes.emplace_back(health, change); }
    };

    plat::Ref<HealthBar> bar;
    plat::Ref<Recorder> recorder = plat::New<Recorder>();
};

TEST_F(HealthBarTest, HitsGoToTheShieldsFirstAndReturnTheHealthLost) {
    struct Case {
        int shields, hit, lost, healthAfter, shieldsAfter;
        bool raised;
    };
    // With 3 shields a hit of 5 loses 3 to them and 2 to health, 20 to 18. A hit that the shields
    // absorb whole, even down to exactly 0, raises no health event. Without shields a hit of 30
    // takes health to -10, with no stop at 0.
    for (Case c : {Case{3, 5, 2, 18, 0, true}, Case{5, 3, 0, 20, 2, false}, Case{3, 3, 0, 20, 0, false},
                   Case{0, 30, 30, -10, 0, true}}) {
        // One bar serves all cases, so health and shields are reset first. The recorder is cleared
        // after that, so that events from the reset are not taken for the hit's.
        bar->SetMax(20);
        bar->ClearShields();
        recorder->changes.clear();
        if (c.shields > 0) bar->AddShields(c.shields, false);
        Settle();
        EXPECT_EQ(bar->Modify(c.hit), c.lost) << c.shields << " shields, hit " << c.hit;
        EXPECT_EQ(bar->Health(), c.healthAfter);
        EXPECT_EQ(bar->NumShields(), c.shieldsAfter);
        // Damage stays pending until UpdateHealth is called, so here it equals all the health lost
        // since the reset.
        EXPECT_EQ(bar->PendingDamage(), 20 - c.healthAfter);
        EXPECT_EQ(!recorder->changes.empty(), c.raised);
        EXPECT_EQ(bar->healthAmount->Content(), std::to_string(c.healthAfter));
        Settle();
        EXPECT_FALSE(bar->Block());
    }
}

TEST_F(HealthBarTest, HealsClampAtMaximumAndLiftHealthFromBelowZeroToZeroAtLeast) {
    bar->Modify(2);
    // Health is 18, so only 2 of the 5 healed fit. The event reports that 2, and the return value
    // is 0 because no health was lost.
    EXPECT_EQ(bar->Modify(-5), 0);
    EXPECT_EQ(bar->Health(), 20);
    EXPECT_EQ(recorder->changes.back(), std::make_pair(20, 2));

    // 20 - 26 gives -6. A heal of 3 would reach only -3 and is lifted to 0, and the next heal of
    // 10 counts from that 0.
    bar->Modify(26);
    EXPECT_EQ(bar->Health(), -6);
    bar->Modify(-3);
    EXPECT_EQ(bar->Health(), 0);
    bar->Modify(-10);
    EXPECT_EQ(bar->Health(), 10);
}

TEST_F(HealthBarTest, AModificationThatMovesNothingCompletesAndFreesTheBar) {
    // A heal at full health and a heal of 0 have equal ends.
    bar->Modify(-4);
    Frames(2);
    EXPECT_FALSE(bar->Block());
    // A heal of 0 still raises its event, with a change of 0.
    bar->Modify(0);
    EXPECT_EQ(recorder->changes.back(), std::make_pair(20, 0));
    Frames(2);
    EXPECT_FALSE(bar->Block());
    // The trailing bar's catch-up after damage runs behind it.
    bar->Modify(5);
    // The pending damage drops to 0 at once, but the damage animation still holds the bar, so the
    // catch-up waits as the one queued modification.
    bar->UpdateHealth();
    EXPECT_EQ(bar->PendingDamage(), 0);
    EXPECT_EQ(bar->QueuedModifications(), 1);
    Settle();
    EXPECT_FALSE(bar->Block());
}

TEST_F(HealthBarTest, ShieldsAddedWhileBrokenShieldsStillAnimateAreAddedToLater) {
    bar->AddShields(4, false);
    Settle();
    bar->AddShields(2, false);  // the image is full: straight on top
    EXPECT_EQ(bar->NumShields(), 6);
    EXPECT_EQ(bar->MaxShields(), 6);

    bar->Modify(6);  // the shields break; their animation is still running
    EXPECT_EQ(bar->NumShields(), 0);
    // The new shields count at once, although the broken ones are still animating. The maximum is
    // only bounded from below until that animation has settled.
    bar->AddShields(2, false);
    EXPECT_EQ(bar->NumShields(), 2);
    EXPECT_GE(bar->MaxShields(), 2);
    Settle();
    bar->AddShields(1, false);
    EXPECT_EQ(bar->NumShields(), 3);
}

TEST_F(HealthBarTest, ResetShieldsFadesThemAndStopsTheDecorators) {
    bar->AddShields(3, false);
    Settle();
    bar->ResetShields(false);
    // Both counts are 0 straight after the call; the image is switched off only by the time the
    // bar has settled.
    EXPECT_EQ(bar->NumShields(), 0);
    EXPECT_EQ(bar->MaxShields(), 0);
    Settle();
    EXPECT_FALSE(bar->Block());
    EXPECT_FALSE(bar->shield->GameObject().ActiveSelf());
}

}  // namespace
}  // namespace Harrowdel
