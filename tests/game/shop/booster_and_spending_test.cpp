// The booster's rules and the spending summary, over a player record and a server clock that stands still where the
// test puts it: when a booster ends, what its undo restores, how the permanent one outranks the timed one, and what
// a purchase and its undo leave in the spending summary.
#include <gtest/gtest.h>

#include "framework/backend/identity/server_time.h"
#include "game/data/meta_settings.h"
#include "game/data/shop_catalogue.h"
#include "game/shop/boosters/booster_service.h"
#include "game/shop/purchase/spending_tracker.h"
#include "tests/game/fixed_server_time.h"

namespace {

using namespace Harrowdel;
using plat::DateTime;

using FixedTime = Harrowdel::testing::FixedServerTime;

// Hands back a promise that is already resolved, so the service under test has its dependencies
// without a callback in between. AnActivationBeforeTheServiceIsReadyThrows passes unresolved
// promises instead and gets exceptions.
template <class T>
plat::Ref<plat::Promise<plat::Ref<T>>> Resolved(plat::Ref<T> value) {
    auto promise = plat::MakePromise<plat::Ref<T>>();
    promise->Resolve(value);
    return promise;
}

class Shop : public ::testing::Test {
  protected:
    Shop() {
        clock->now = DateTime::FromCivil(2026, 3, 10, 15, 0, 0);
        record->Initialize(std::make_shared<Player>());
        // Seven whole days: bought on 10 March, the booster starts counting at midnight on the
        // 11th and ends on the 18th.
        feature->duration = 7;
        feature->product = std::make_shared<IAPInfo>();
        feature->product->ingameId = "booster_7d";
        feature->product->value = 18;
        // Level 5 is the last one without the offer; the sale starts at 6 unless the tutorial is
        // done.
        settings->calendarLevel = {5, ProgressionMode::Normal};
        catalogue->products = {feature->product};
        boosters = plat::New<BoosterService>(
            clock, Resolved<IBoosterFeature>(feature),
            Resolved<kestrel::sync::ISyncable<Player>>(plat::Ref<kestrel::sync::ISyncable<Player>>(record)),
            Resolved<IMetaSettings>(settings));
        boosters->BoosterStateChanged().AddListener(boosters.Get(), [this] { ++stateChanges; });
    }
    Player& player() { return *record->Data(); }
    void At(int day, int hour, int minute = 0) { clock->now = DateTime::FromCivil(2026, 3, day, hour, minute, 0); }

    plat::Ref<FixedTime> clock = plat::New<FixedTime>();
    plat::Ref<kestrel::sync::Syncable<Player>> record = plat::New<kestrel::sync::Syncable<Player>>();
    plat::Ref<BoosterFeature> feature = plat::New<BoosterFeature>();
    plat::Ref<MetaSettingsFeature> settings = plat::New<MetaSettingsFeature>();
    plat::Ref<IAPCatalogFeature> catalogue = plat::New<IAPCatalogFeature>();
    plat::Ref<BoosterService> boosters;
    int stateChanges = 0;
};

TEST_F(Shop, ATimedBoosterRunsWholeDaysFromTheNextMidnightAndAnExtensionAddsToItsEnd) {
    // The first and last minute of a day and one time between. A purchase at 00:00 still waits for
    // the following midnight and so gets eight days, while one at 23:59 gets seven days and a
    // minute.
    const struct {
        int hour, minute;
    } purchases[] = {{0, 0}, {15, 0}, {23, 59}};
    for (const auto& at : purchases) {
        SCOPED_TRACE(at.hour * 100 + at.minute);
        // Without clearing both times the second pass would find a running booster and extend it
        // to 25 March instead of starting afresh.
        player().boosterPurchaseTime = player().boosterExpireTime = DateTime{};
        At(10, at.hour, at.minute);
        boosters->ActivateOrExtend();
        EXPECT_EQ(player().boosterExpireTime.ticks, DateTime::FromCivil(2026, 3, 18, 0, 0, 0).ticks);
    }
    // The loop leaves a booster that ends on the 18th. Extending on the 12th adds seven days to
    // that end, giving the 25th; counting from the next midnight would give the 20th.
    At(12, 9);
    UndoAction undo = boosters->ActivateOrExtend();
    EXPECT_EQ(player().boosterExpireTime.ticks, DateTime::FromCivil(2026, 3, 25, 0, 0, 0).ticks);
    undo();
    EXPECT_EQ(player().boosterExpireTime.ticks, DateTime::FromCivil(2026, 3, 18, 0, 0, 0).ticks) << "undo restores";

    At(17, 23, 59);
    EXPECT_TRUE(boosters->IsTimedActive());
    EXPECT_EQ(boosters->TimeLeft(), kestrel::util::TimeSpan(std::chrono::minutes(1)));
    // The end is exclusive: one minute is left at 23:59, and at 00:00 sharp the booster is off.
    At(18, 0);
    EXPECT_FALSE(boosters->IsActive());
    EXPECT_EQ(boosters->TimeLeft(), kestrel::util::TimeSpan::zero());
}

TEST_F(Shop, UndoingAFirstActivationRestoresBothTimes) {
    // A booster that expired long ago: the activation counts as a first one, yet its undo has to
    // bring these old values back, not empty times.
    player().boosterPurchaseTime = DateTime::FromCivil(2025, 1, 1, 8, 0, 0);
    player().boosterExpireTime = DateTime::FromCivil(2025, 1, 3, 0, 0, 0);
    UndoAction undo = boosters->ActivateOrExtend();
    EXPECT_TRUE(boosters->IsTimedActive());
    undo();
    EXPECT_EQ(player().boosterPurchaseTime.ticks, DateTime::FromCivil(2025, 1, 1, 8, 0, 0).ticks);
    EXPECT_EQ(player().boosterExpireTime.ticks, DateTime::FromCivil(2025, 1, 3, 0, 0, 0).ticks);
    EXPECT_FALSE(boosters->IsActive());
    EXPECT_EQ(stateChanges, 2);
}

TEST_F(Shop, ThePermanentBoosterOutranksTheTimedOneAndIsGrantedOnce) {
    // Opens the sale without a level, so that the later refusal can only come from the permanent
    // booster.
    player().completedTutorials.push_back("CalendarTutorial");
    boosters->ActivateOrExtend();
    EXPECT_TRUE(boosters->IsPurchasable());
    boosters->ActivatePermanentBooster();
    EXPECT_TRUE(boosters->IsActive());
    // The timed booster bought above has not expired; the permanent one hides it from both
    // IsTimedActive and TimeLeft.
    EXPECT_FALSE(boosters->IsTimedActive());
    EXPECT_EQ(boosters->TimeLeft(), kestrel::util::TimeSpan::zero());
    EXPECT_FALSE(boosters->IsPurchasable());
    const int changes = stateChanges;
    UndoAction second = boosters->ActivatePermanentBooster();
    // If this undo took the booster away, the player would lose what the first grant gave.
    second();
    EXPECT_EQ(stateChanges, changes) << "a second grant changes nothing, and neither does its undo";
    EXPECT_TRUE(player().permanentBoosterPurchased);
}

TEST_F(Shop, TheBoosterIsForSaleOnlyPastTheCalendarsLevelOrItsTutorial) {
    player().progression.SetProgress(ProgressionMode::Normal, 5);
    EXPECT_FALSE(boosters->IsPurchasable()) << "at the calendar's level";
    player().progression.SetProgress(ProgressionMode::Normal, 6);
    EXPECT_TRUE(boosters->IsPurchasable());
    player().progression.SetProgress(ProgressionMode::Normal, 0);
    player().completedTutorials.push_back("CalendarTutorial");
    EXPECT_TRUE(boosters->IsPurchasable());
}

TEST_F(Shop, AnActivationBeforeTheServiceIsReadyThrows) {
    // None of these promises is ever resolved. Both activations throw, as there is no record to
    // write to, while the query simply answers false.
    auto late = plat::New<BoosterService>(clock, plat::MakePromise<plat::Ref<IBoosterFeature>>(),
                                          plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>(),
                                          plat::MakePromise<plat::Ref<IMetaSettings>>());
    EXPECT_THROW(late->ActivateOrExtend(), std::logic_error);
    EXPECT_THROW(late->ActivatePermanentBooster(), std::logic_error);
    EXPECT_FALSE(late->IsActive());
}

TEST_F(Shop, TrackingAFirstPurchaseMakesASpenderAndItsUndoPutsEverythingBack) {
    auto tracker = plat::New<SpendingTracker>(
        clock, Resolved<kestrel::sync::ISyncable<Player>>(plat::Ref<kestrel::sync::ISyncable<Player>>(record)),
        Resolved<IIAPCatalogFeature>(catalogue));
    int changes = 0;
    tracker->SpedingStatusChanged().AddListener(tracker.Get(), [&changes] { ++changes; });
    // Set by hand so that the first purchase has a status to change and the listener something to
    // count.
    player().spending.status = PlayerSpendingStatus::NonSpender;
    const DateTime before = player().spending.lastPurchaseTime;
    // The id matches the ingameId in the fixture's catalogue; the product at the end of the test
    // has no such match and is refused.
    kestrel::payments::Product product("booster_7d", "booster", "18 RMB", 18, "RMB", true);

    UndoAction first = tracker->Track(product);
    EXPECT_EQ(player().spending.status, PlayerSpendingStatus::Spender);
    EXPECT_EQ(player().spending.moneySpent, 18);
    EXPECT_EQ(player().spending.lastPurchaseTime.ticks, clock->now.ticks);
    EXPECT_EQ(player().spending.purchases["booster_7d"], 1);
    EXPECT_EQ(changes, 1);
    UndoAction second = tracker->Track(product);
    EXPECT_EQ(changes, 1) << "already a spender";
    EXPECT_EQ(player().spending.purchases["booster_7d"], 2);
    // Undone newest first, so the undo of the first purchase has the last word and leaves the
    // state from before both. Only that one changes the status, which makes two reports in all.
    second();
    first();
    EXPECT_EQ(player().spending.status, PlayerSpendingStatus::NonSpender);
    EXPECT_EQ(player().spending.moneySpent, 0);
    EXPECT_EQ(player().spending.lastPurchaseTime.ticks, before.ticks);
    EXPECT_EQ(player().spending.purchases["booster_7d"], 0);
    EXPECT_EQ(changes, 2);

    kestrel::payments::Product unknown("mystery", "?", "1 RMB", 1, "RMB", true);
    EXPECT_THROW(tracker->Track(unknown), std::invalid_argument);
    EXPECT_EQ(player().spending.moneySpent, 0);
}

}  // namespace
