// The shard meter's bar and numbers, and a collect that a tutorial holds open.
#include <gtest/gtest.h>

#include "game/dice/dice_signals.h"
#include "game/meta/dice/info/shard_meter.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"
#include "tests/game/dice/dice_fixture.h"

namespace Harrowdel::testing {
namespace {

class ShardMeterTest : public DiceFixture {
  protected:
    ShardMeterTest() {
        auto object = plat::GameObject::Create("Meter");
        meter = object->AddComponent<ShardMeter>();
        meter->SetRequiresContext(false);
        meter->fill = Child("Fill")->AddComponent<plat::Image>();
        meter->amount = Child("Amount")->AddComponent<plat::Text>();
        meter->max = Child("Max")->AddComponent<plat::Text>();
    }

    // Gives each part an object of its own, since the meter switches the numbers and the max label
    // on and off separately.
    plat::Ref<plat::GameObject> Child(const char* name) {
        auto child = plat::GameObject::Create(name);
        child->Transform().SetParent(&meter->GameObject().Transform(), false);
        return child;
    }

    plat::Ref<ShardMeter> meter;
};

TEST_F(ShardMeterTest, DrawsAtLeastASliverForAnyShardAndAFullBarWithoutATarget) {
    struct Case {
        int amount;
        int target;
        float fill;
        bool full;
        bool numbers;
    };
    // 5 of 10 fills 0.575, more than the plain half, while 0 and a negative amount leave the bar
    // empty. Above the target the bar stops at 1. A target of 0 or less means there is nothing
    // left to collect for: the bar is full and the max label replaces the numbers.
    for (const Case& c :
         {Case{5, 10, 0.575f, false, true}, Case{0, 10, 0.0f, false, true}, Case{12, 10, 1.0f, true, true},
          Case{10, 10, 1.0f, true, true}, Case{-3, 10, 0.0f, false, true}, Case{3, 0, 1.0f, true, false},
          Case{3, -1, 1.0f, true, false}}) {
        // The result says whether the bar is full, which is also true without a target.
        EXPECT_EQ(meter->SetAmount(c.amount, c.target), c.full) << c.amount << " of " << c.target;
        EXPECT_NEAR(meter->fill->FillAmount(), c.fill, 1e-5f) << c.amount << " of " << c.target;
        EXPECT_EQ(meter->amount->GameObject().ActiveSelf(), c.numbers);
        EXPECT_EQ(meter->max->GameObject().ActiveSelf(), !c.numbers);
    }
    meter->SetAmount(6, 10);
    EXPECT_EQ(meter->amount->Content(), "6 / 10");
    // The same drawing again changes nothing, even a text someone else wrote meanwhile.
    meter->amount->SetText("stale");
    meter->SetAmount(6, 10);
    EXPECT_EQ(meter->amount->Content(), "stale");
    EXPECT_EQ(meter->Amount(), 6);
    EXPECT_EQ(meter->MaxShards(), 10);
}

TEST_F(ShardMeterTest, FillingCountsUpFromTheShownAmountToTheNewOne) {
    meter->SetAmount(6, 10);
    bool done = false;
    // Increase takes the shards to add, not the new total: 6 + 4 reaches 10. It returns at once,
    // and the promise resolves only after the counting, so frames have to run first.
    meter->Increase(4)->Then(meter.Get(), [&done] { done = true; });
    Frames(5);
    EXPECT_TRUE(done);
    EXPECT_EQ(meter->amount->Content(), "10 / 10");
    EXPECT_NEAR(meter->fill->FillAmount(), 1.0f, 1e-5f);
}

TEST_F(ShardMeterTest, AHeldCollectStaysUpAfterFillingUntilTheTutorialLetsGo) {
    auto collects = plat::New<ShardMeterCollectSignal>();
    auto changed = plat::New<DiceShardsChangedSignal>();
    // Both signals have to be set before Collect, which sends the first at its start and the
    // second at its end.
    meter->CollectSignal.Set(collects);
    meter->ShardsChanged.Set(changed);
    int changes = 0;
    changed->AddListener(meter.Get(), [&changes] { ++changes; });
    meter->context = ShardMeterContext::Gacha;
    // Plays the tutorial: it takes hold of the meter from within the signal, and only for the
    // context it cares about.
    collects->AddListener(meter.Get(), [](plat::Ref<ITutorialShardMeter> held) {
        if (held->Context() == ShardMeterContext::Gacha) held->SetInterrupt(true);
    });
    bool finished = false;
    meter->Collect("Knight", 4, 0)->Then(meter.Get(), [&finished] { finished = true; });
    // Twice the frames the filling test needs, so the hold and not the animation keeps the promise
    // open.
    Frames(10);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(meter->GameObject().ActiveSelf());
    // The shards are announced only when the collect ends, so listeners hear nothing while it is
    // held.
    EXPECT_EQ(changes, 0);
    meter->SetInterrupt(false);
    Frames(5);
    EXPECT_TRUE(finished);
    EXPECT_EQ(changes, 1);
    // The meter puts itself away at the end of a collect; the caller does not have to hide it.
    EXPECT_FALSE(meter->GameObject().ActiveSelf());
}

}  // namespace
}  // namespace Harrowdel::testing
