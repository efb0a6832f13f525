// The game's analytics events: what each Send puts in its parameters.
#include <gtest/gtest.h>

#include "framework/backend/analytics/game_events.h"
#include "framework/backend/platform/store.h"
#include "platform/scene/engine.h"

namespace Harrowdel {
namespace {

class GameEventsTest : public ::testing::Test {
  protected:
    // Declared before the engine, whose clock lambda reads it. Members are built in this order and
    // destroyed in reverse, so the time outlives the engine and the engine outlives the analytics.
    double now = 10.0;
    plat::Engine engine{plat::EngineOptions{[this] { return now; }}};
    plat::Ref<analytics::Analytics> analytics = plat::New<analytics::Analytics>(nullptr);
};

TEST_F(GameEventsTest, PurchaseAmountsAreMinorUnitsRoundedToEven) {
    struct Case {
        double price;
        int amount;
    };
    // Exact halves of a fen: 0.125 and 0.375 are binary fractions, so only the rounding rule decides.
    for (Case c : {Case{6.0, 600}, Case{0.125, 12}, Case{0.375, 38}, Case{1.99, 199}}) {
        kestrel::payments::Product product("pouch", "Pouch", "", c.price, "RMB", true);
        auto event = analytics->Get<IAPCompleted>();
        event->Send(product, IAPType::HardCurrencyBundle, IAPSource::DiamondShop, std::nullopt,
                    kestrel::payments::PurchaseEnvironment::Production);
        EXPECT_EQ(event->Amount(), c.amount) << c.price;
        EXPECT_EQ(event->ItemType(), "HardCurrencyBundle");
        EXPECT_EQ(event->CartType(), "DiamondShop");
    }
}

TEST_F(GameEventsTest, FunnelStepsAndTheirDurations) {
    // The funnel's clock is static and so shared between instances. Resetting it keeps a step sent
    // by an earlier test out of the durations, and sharing it lets the second funnel object below
    // measure from the first one's step.
    FirstTimeFunnel::ResetClock();
    auto funnel = analytics->Get<FirstTimeFunnel>();
    funnel->Send(FirstTimeFunnel::Step::Splash, 0);
    EXPECT_EQ(std::get<std::string>(*funnel->Get("step")), "00_Splash_00");
    now += 4.5;
    // The engine takes up the advanced time on a frame, so the 4.5 shows in the next duration only
    // after this call.
    engine.Frame();
    funnel = analytics->Get<FirstTimeFunnel>();
    funnel->Send(12, 1, true);
    EXPECT_EQ(std::get<std::string>(*funnel->Get("step")), "14_Level12_03");
    EXPECT_NEAR(std::get<float>(*funnel->Get("duration")), 4.5f, 0.05f);
}

TEST_F(GameEventsTest, LabelsCountsAndKeys) {
    // A label is the bound its group stays below: 9 is still "10", while 10 already falls into
    // "15". From 50 on the label is open-ended.
    const std::pair<int, const char*> groups[] = {{0, "10"}, {9, "10"}, {10, "15"}, {49, "50"}, {50, "50+"}};
    for (auto [count, label] : groups) EXPECT_EQ(EnemyGroup(count), label) << count;

    auto started = analytics->Get<TournamentStartedEvent>();
    started->Send("Weekly", 4);
    EXPECT_EQ(std::get<std::string>(*started->Get("Attempt")), "4");
    // Sending the same event again replaces its parameters instead of adding to them, hence still
    // two entries afterwards. Attempts are written out up to 4 and become "5+" from 5.
    started->Send("Weekly", 5);
    EXPECT_EQ(std::get<std::string>(*started->Get("Attempt")), "5+");
    ASSERT_EQ(started->Data().size(), 2u);
    // The tournament's name serves as a parameter key here, not as a value.
    EXPECT_EQ(started->Data()[1].key, "Weekly");

    auto error = analytics->Get<ErrorEvent>();
    error->Send("Dialog", "(LONG)(Shop)" + ErrorEvent::NameOf(ErrorEvent::DialogAction::PreOpen));
    EXPECT_EQ(std::get<std::string>(*error->Get("category")), "Error");
    EXPECT_EQ(std::get<std::string>(*error->Get("action")), "Dialog, (LONG)(Shop)PreOpen");

    auto first = analytics->Get<FirstPurchase>();
    first->Send("pouch", IAPSource::Revive, 7);
    // The enum travels as its number, so reordering IAPSource would change what is reported for
    // Revive.
    EXPECT_EQ(std::get<analytics::EnumValue>(*first->Get("iapSource")).value, 3);
    EXPECT_EQ(first->Data()[0].key, "productID");
}

}  // namespace
}  // namespace Harrowdel
