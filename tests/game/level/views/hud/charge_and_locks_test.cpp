// Charge indicators clamp their charge, time their animation and count highlight requests; the locks counter floats
// the grants it is asked to show and never plays its warning over itself.
#include <gtest/gtest.h>

#include "game/level/views/hud/level_stats.h"
#include "game/level/views/hud/locks_view.h"
#include "game/level/views/hud/skill_charge_indicator.h"
#include "game/level/views/hud/treasure_collection.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"
#include "tests/platform/tween/tween_scene_fixture.h"

namespace Harrowdel {
namespace {

// Drives the HUD pieces on a scene whose tweens advance only when a test calls Frames. State such
// as a charge or a lock count is checked right after the call that changes it, while labels and
// positions that animate are read once their promise has resolved. MakeIndicator supplies the
// charge tests with an indicator whose settings the expected durations are worked out from; the
// locks and treasure tests build their own objects.
class HudPiecesTest : public plat::test::TweenSceneFixture {
  protected:
    plat::Ref<SkillChargeIndicator> MakeIndicator(int max) {
        auto object = plat::GameObject::CreateUi("Indicator");
        auto indicator = object->AddComponent<SkillChargeIndicator>();
        indicator->SetRequiresContext(false);
        indicator->label = plat::GameObject::CreateUi("Label", &object->Transform())->AddComponent<plat::Text>();
        indicator->animParams = ChargeAnimParams{4.0f, 1.5f, 0.2f, 0.5f};
        // The label and the animation settings are in place before the indicator receives its
        // values.
        indicator->InitValues(max);
        return indicator;
    }
};

TEST_F(HudPiecesTest, ChargesClampToTheirRangeAndTheLabelEndsOnTheValue) {
    auto indicator = MakeIndicator(7);
    indicator->ChargeTo(3, {}, false);
    EXPECT_FALSE(indicator->Full());
    // The value held is 3, yet the answer turns on the number passed in, with the maximum of 7 as
    // the boundary.
    EXPECT_TRUE(indicator->Charged(7));
    EXPECT_FALSE(indicator->Charged(6));
    // 3 - 5 would be -2 and stops at 0; the 12 asked for next stops at the maximum, 7.
    indicator->ChargeBy(-5, {}, false);
    EXPECT_EQ(indicator->Value(), 0);
    indicator->ChargeTo(12, {}, false);
    EXPECT_EQ(indicator->Value(), 7);
    EXPECT_TRUE(indicator->Full());
    EXPECT_EQ(indicator->label->Content(), "7/7");

    // This step without animation fixes the start at 2. Going on to 6 is then a change of 4, which
    // lasts 1.0 second under these settings, so the promise is still pending after the call and 15
    // frames see it through.
    indicator->ChargeTo(2, {}, false);
    plat::Ref<plat::Promise<>> done = indicator->ChargeTo(6, {}, true);
    EXPECT_EQ(indicator->Value(), 6);  // at once, while the label still counts
    EXPECT_TRUE(done->IsPending());
    Frames(15);
    EXPECT_TRUE(done->IsResolved());
    EXPECT_EQ(indicator->label->Content(), "6/7");
}

TEST_F(HudPiecesTest, AnimationLengthAndPulsesFollowTheSettings) {
    auto indicator = MakeIndicator(7);
    // The length is the change divided by the first setting, capped by the second: 4 / 4.0 gives
    // 1.0, 7 / 4.0 gives 1.75 and is cut to 1.5, and no change takes no time.
    EXPECT_FLOAT_EQ(indicator->GetAnimDuration(4), 1.0f);
    EXPECT_FLOAT_EQ(indicator->GetAnimDuration(7), 1.5f);
    EXPECT_FLOAT_EQ(indicator->GetAnimDuration(0), 0.0f);
    struct Case {
        float duration, pulse;
        int pulses;
    };
    // The count is duration over pulse length, rounded with halves to even and never below 1 here:
    // 2.5 gives 2, 3.5 gives 4, and 0.4 would give 0 but is raised to 1. A pulse length of 0 also
    // gives 1 instead of being divided by.
    for (Case c : {Case{1.25f, 0.5f, 2}, Case{1.75f, 0.5f, 4}, Case{0.2f, 0.5f, 1}, Case{1.0f, 0.0f, 1}})
        EXPECT_EQ(SkillChargeIndicator::PulseCount(c.duration, c.pulse), c.pulses) << c.duration << " / " << c.pulse;
}

TEST_F(HudPiecesTest, HighlightRequestsAreCountedUntilTheLastRelease) {
    auto indicator = MakeIndicator(7);
    indicator->SetColors(glm::vec4(0.2f, 0.4f, 0.6f, 1.0f), glm::vec4(0.1f));
    // Two requests and one release leave one request open, so the label stays white. Only the
    // second release restores the first colour given to SetColors; a plain on/off flag would drop
    // the highlight one release too early.
    indicator->RequestHighlight(true, false);
    indicator->RequestHighlight(true, false);
    indicator->RequestHighlight(false, false);
    EXPECT_EQ(indicator->label->Colour(), glm::vec4(1.0f));
    indicator->RequestHighlight(false, false);
    EXPECT_EQ(indicator->label->Colour(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(HudPiecesTest, LocksCountFollowsChangesAndLeavesTheSceneTextForAnUnchangedStart) {
    auto object = plat::GameObject::CreateUi("Locks");
    auto locks = object->AddComponent<LocksView>();
    locks->SetRequiresContext(false);
    locks->amount = plat::GameObject::CreateUi("Amount", &object->Transform())->AddComponent<plat::Text>();
    struct Floats : plat::Object {
        std::vector<std::string> texts;
        // Keeps only the text of each floating number and leaves its promise unresolved, so the
        // lock count below must not depend on a float finishing.
        void Record(AnimatedTextPayloadPtr payload, plat::Ref<plat::IPromise<>>) {
            texts.push_back(payload->NumberValue());
        }
    };
    auto floats = plat::New<Floats>();
    auto numbers = plat::New<AnimatedTextSignal>();
    numbers->AddListener(floats.Get(), &Floats::Record);
    // The signal is connected before the first change, since the recorder sees only what is
    // dispatched after it listens.
    locks->NumberSignal.Set(numbers);
    locks->lockIncreaseNumber.handle = "templates/level/hud/lock_increase";
    locks->amount->SetText("0");
    locks->SetLocks(0);
    EXPECT_EQ(locks->amount->Content(), "0");
    // The count runs 0, 3, 2, 2, 3. Of the four changes only the first and third float: the loss
    // does not although its flag is true, and the last grant does not because its flag is false.
    locks->ModifyLocks(3, true);
    locks->ModifyLocks(-1, true);
    // A grant refused at the maximum reports a change of 0 and still floats, as "+0".
    locks->ModifyLocks(0, true);
    locks->ModifyLocks(1, false);
    EXPECT_EQ(locks->Locks(), 3);
    EXPECT_EQ(locks->amount->Content(), "3");
    EXPECT_EQ(floats->texts, (std::vector<std::string>{"+3", "+0"})) << "a shown grant floats, a loss never does";
    locks->NotEnoughLocks();  // no warning effect set: nothing to play, nothing breaks
}

TEST(LevelStatsTest, TheCriticalChanceShowsAWholePercentageWithHalvesToEven) {
    // 0.125 and 0.375 are exact in binary, so they give true halves: 12.5 goes down to the even 12
    // and 37.5 up to the even 38.
    EXPECT_EQ(CritChanceView::FormatChance(0.125f), "12%");
    EXPECT_EQ(CritChanceView::FormatChance(0.375f), "38%");
    EXPECT_EQ(CritChanceView::FormatChance(0.0f), "0%");
}

TEST_F(HudPiecesTest, TheTreasureStripSlidesAwayByItsIconsHeight) {
    auto strip = plat::GameObject::CreateUi("Treasures");
    auto treasures = strip->AddComponent<TreasureCollection>();
    treasures->SetRequiresContext(false);
    treasures->hideAllDuration = 0.2f;
    for (const char* name : {"A", "B"}) {
        auto icon = plat::GameObject::CreateUi(name, &strip->Transform());
        dynamic_cast<plat::RectTransform&>(icon->Transform()).SetSizeDelta({100, 100});
        icon->AddComponent<plat::Image>();
    }
    // The promise resolves when the slide is over, and 5 frames are enough for its 0.2 seconds, so
    // the position read below is the final one.
    plat::Ref<plat::Promise<>> hidden = treasures->HideAll();
    Frames(5);
    EXPECT_TRUE(hidden->IsResolved());
    EXPECT_EQ(dynamic_cast<plat::RectTransform&>(strip->Transform()).AnchoredPosition(), glm::vec2(0.0f, 500.0f));
}

}  // namespace
}  // namespace Harrowdel
