/*
 * Checks that the purchase dialog shows or hides the diamond counter while it is open and puts it
 * back a moment after it closes. A fake counter sits in the HideableResources registry, where the
 * mediator's apply and restore steps find it, and a fake mediator says which visibility the dialog
 * wants. Apply remembers the state it found; restore waits before returning to it. Time moves only
 * when a test steps frames, so the delay can be measured frame by frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "game/level/core/hideable_resource.h"
#include "game/shop/direct_purchase_dialog.h"
#include "platform/scene/engine.h"
#include "platform/tween/tween_driver.h"

namespace Harrowdel {
namespace {

struct Counter : plat::Object, IHideableSingleResource {
    bool visible = false;
    int Amount() const override { return 0; }
    void SetAmount(int) override {}
    void Change(int) override {}
    bool Visible() const override { return visible; }
    // The flag changes at once and the promise comes back resolved, so a test can read the result
    // right after the call.
    plat::Ref<plat::Promise<bool>> SetVisible(bool in) override {
        visible = in;
        auto done = plat::MakePromise<bool>();
        done->Resolve(in);
        return done;
    }
    plat::Ref<plat::Promise<>> Add(int, glm::vec3) override { return plat::MakePromise<>(); }
};

// Only the counter steps of the purchase flow; the view and the store are never reached.
struct CounterMediator : plat::Object, DirectPurchaseDialogMediatorCore {
    bool showDiamonds = false;
    bool DiamondsVisible() const override { return showDiamonds; }
    const DiamondPack* DirectPurchasePack() const override { return nullptr; }
    IAPSource PurchaseSource() const override { return IAPSource::Revive; }
    float OfferWatchAdProbability() const override { return 0.0f; }
    AdPlacement Placement() const override { return AdPlacement::ReviveDialog; }
    using DirectPurchaseDialogMediatorCore::ApplyCounterVisibility;
    using DirectPurchaseDialogMediatorCore::RestoreCounterVisibility;

  protected:
    // Throws so that a counter step which reaches for the view fails the test instead of passing
    // unnoticed.
    DirectPurchaseDialog& PurchaseView() override { throw std::logic_error("no view"); }
    plat::Object& PurchaseOwner() override { return *this; }
    kestrel::payments::ProductPtr PackProduct() const override { return nullptr; }
    plat::Ref<IPurchaseHandler> Handler() const override { return {}; }
    void Action() override {}
    void AdViewedAction() override {}
};

class DirectPurchaseCountersTest : public testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        plat::TweenDriver::Install(*engine);
        HideableResources::Set(ResourceType::Diamond, counter.Get());
    }
    void TearDown() override {
        // The registry was given a plain pointer, so the entry goes before the counter is
        // released; the engine goes last, after the objects that used it.
        HideableResources::Clear(ResourceType::Diamond, counter.Get());
        mediator.Reset();
        counter.Reset();
        engine.reset();
    }
    void Seconds(float seconds) {
        // Sixty frames a second, rounded so that a float product a hair under 18 for 0.3f would
        // still give 18 frames.
        for (long i = 0; i < std::lround(seconds * 60.0f); ++i) {
            now += 1.0 / 60.0;
            engine->Frame();
        }
    }

    double now = 0.0;
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<Counter> counter = plat::New<Counter>();
    plat::Ref<CounterMediator> mediator = plat::New<CounterMediator>();
};

TEST_F(DirectPurchaseCountersTest, TheDiamondCounterShowsAsTheDialogWantsAndGoesBackAfterTheClose) {
    struct Case {
        bool before, wanted;
    } cases[] = {{false, true}, {true, false}, {true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "before " << c.before << ", wanted " << c.wanted);
        counter->visible = c.before;
        mediator->showDiamonds = c.wanted;
        mediator->ApplyCounterVisibility();
        EXPECT_EQ(counter->visible, c.wanted);
        EXPECT_EQ(mediator->WasDiamondsVisible(), c.before);
        mediator->RestoreCounterVisibility();
        engine->Time().SetTimeScale(0.0f);  // the level may stand still behind the dialog
        // The delay lies between 0.3 and 0.5 seconds: after 18 frames the counter still stands as
        // the dialog wanted, after 30 it is back. With the time scale at 0, a delay on scaled time
        // would never end.
        Seconds(0.3f);
        EXPECT_EQ(counter->visible, c.wanted) << "restored before its delay";
        Seconds(0.2f);
        EXPECT_EQ(counter->visible, c.before);
        engine->Time().SetTimeScale(1.0f);
    }
}

TEST_F(DirectPurchaseCountersTest, AReshowAndAReopenDuringTheRestoreKeepTheFirstMemory) {
    mediator->showDiamonds = true;
    counter->visible = false;
    mediator->ApplyCounterVisibility();
    mediator->ApplyCounterVisibility();  // a reshow sees the counter it showed itself
    EXPECT_FALSE(mediator->WasDiamondsVisible());
    mediator->RestoreCounterVisibility();
    Seconds(0.1f);
    mediator->ApplyCounterVisibility();  // opened again before the counter went back
    // Long enough for the first close's restore to have fired had the reopening not cancelled it.
    Seconds(1.0f);
    EXPECT_TRUE(counter->visible) << "the earlier close's restore must not hide it while open";
    mediator->RestoreCounterVisibility();
    Seconds(0.5f);
    // Hidden again, because the state remembered is still the one from before the first opening;
    // remembering what the reopening found would have left the counter shown.
    EXPECT_FALSE(counter->visible);
}

TEST_F(DirectPurchaseCountersTest, WithoutAHideableCounterNothingChanges) {
    HideableResources::Clear(ResourceType::Diamond, counter.Get());
    mediator->showDiamonds = false;
    mediator->ApplyCounterVisibility();
    EXPECT_TRUE(mediator->WasDiamondsVisible());  // a counter that cannot hide counts as shown
    // With nothing registered the restore has no counter to act on, and TearDown then clears an
    // entry that is already gone; both must pass quietly.
    mediator->RestoreCounterVisibility();
    Seconds(0.5f);
}

}  // namespace
}  // namespace Harrowdel
