// The daily shard shop: once per server calendar day, offers priced in 32-bit floats, free offers, dice that can
// still take the shards, and buying with and without a record of the die.
#include <gtest/gtest.h>

#include "gacha_fixture.h"
#include "game/meta/gacha/shard_shop_service.h"

namespace Harrowdel::testing {
namespace {

// Builds a ShardShopService on the fixture's clock, catalogue and inventory, and resolves both of
// its promises before a test body starts. Refresh writes the drawn offers into the player's
// record, Drawn reads their dice names back, and Purchase marks an offer and changes the diamonds
// and shards held in that same record. The default offers are 5 free shards, 10 and 50, in that
// order, at 1.5 diamonds a shard, and the tests address them by index. Most tests force the
// refresh; those about dates set the clock first and leave the decision to the service.
class ShardShopTest : public GachaFixture {
  protected:
    ShardShopTest() {
        // The special die joins the handles so that the draw can meet it. Without it in the list,
        // a test that it is never drawn would prove nothing.
        catalogue->handles.push_back(catalogue->special);
        for (auto [shards, free] : {std::pair{5, true}, std::pair{10, false}, std::pair{50, false}}) {
            ShardOffer offer;
            offer.shards = shards;
            offer.free = free;
            settings_->offers.list.push_back(offer);
        }
        settings_->diamondsPerShard = 1.5f;
        auto timePromise = plat::MakePromise<plat::Ref<kestrel::network::IServerTime>>();
        auto settingsPromise = plat::MakePromise<plat::Ref<IShardShopFeature>>();
        shop = plat::New<ShardShopService>(countdowns, timePromise, catalogue, settingsPromise,
                                           plat::Ref<IInventoryController>(inventory));
        // The service is handed promises and not values, so it must not report itself ready before
        // they resolve. EXPECT is used because the ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_FALSE(shop->Ready()->IsResolved());
        timePromise->Resolve(plat::Ref<kestrel::network::IServerTime>(clock));
        settingsPromise->Resolve(plat::Ref<IShardShopFeature>(settings_));
        EXPECT_TRUE(shop->Ready()->IsResolved());
    }
    std::vector<std::string> Drawn() const {
        std::vector<std::string> names;
        // An offer without a die still adds a placeholder, so positions and the size of the result
        // match the offers in the record.
        for (const PlayerShardOffer& offer : record->shardShop.Offers())
            names.push_back(offer.Dice.value_or("(no dice)"));
        return names;
    }

    plat::Ref<ShardShopFeature> settings_ = plat::New<ShardShopFeature>();
    plat::Ref<kestrel::util::CountdownService> countdowns = plat::New<kestrel::util::CountdownService>();
    plat::Ref<ShardShopService> shop;
};

TEST_F(ShardShopTest, OffersChangeOncePerServerCalendarDateUnlessForced) {
    // One minute before midnight, so that the second part of the test changes the date after only
    // two minutes.
    clock->SetSynchTime(plat::DateTime::FromCivil(2026, 12, 29, 23, 59));
    ASSERT_TRUE(shop->Refresh(*record, false)) << "a new player's first refresh always draws";
    // The mark is set by hand as a tracer: a refresh that drew again would clear it, even if
    // chance drew the same names.
    record->shardShop.Offers()[0].Purchased = true;
    const std::vector<std::string> first = Drawn();
    EXPECT_FALSE(shop->Refresh(*record, false));
    EXPECT_EQ(Drawn(), first);
    EXPECT_TRUE(record->shardShop.Offers()[0].Purchased);

    clock->SetSynchTime(plat::DateTime::FromCivil(2026, 12, 30, 0, 1));
    EXPECT_TRUE(shop->Refresh(*record, false)) << "two minutes later, but a new date";
    EXPECT_FALSE(record->shardShop.Offers()[0].Purchased);
    // The date has not changed since the last draw, so only the force flag can make this one
    // happen.
    EXPECT_TRUE(shop->Refresh(*record, true));
    EXPECT_EQ(record->shardShop.LastRefreshDate().ToCivil().day, 30);
}

TEST_F(ShardShopTest, PricesRoundUpInFloatAndAFreeOfferIsTakenWithoutSpending) {
    Own("Ember", 1);
    // 10 x 1.5 is exactly 15, so a whole price is not pushed up to 16.
    EXPECT_EQ(ShardShopService::PriceOf(1.5f, *settings_->Offers()[1]), 15);
    ShardOffer five;
    five.shards = 5;
    // 5 x 1.5 = 7.5 rounds up to 8.
    EXPECT_EQ(ShardShopService::PriceOf(1.5f, five), 8);
    ShardOffer ten;
    ten.shards = 10;
    EXPECT_EQ(ShardShopService::PriceOf(2.0f, ten), 20);

    ASSERT_TRUE(shop->Refresh(*record, true));
    // A reference into the record's own list, so the purchase marks the stored offer that DoNotify
    // looks at afterwards.
    PlayerShardOffer& free = record->shardShop.Offers()[0];
    // By its 5 shards this offer would cost 8; the free flag makes it 0.
    EXPECT_EQ(free.Cost, 0);
    EXPECT_TRUE(shop->DoNotify(*record));
    ASSERT_TRUE(shop->Purchase(*record, free));
    // The two paid offers are still unbought here, so the notification follows the free offer
    // alone.
    EXPECT_FALSE(shop->DoNotify(*record));
    EXPECT_EQ(record->resources.Diamonds(), 100);
}

TEST_F(ShardShopTest, OnlyDiceThatCanTakeTheShardsAreDrawnAndFiftyGoToOwnedDiceOnly) {
    // Every die but Ember and Wave is complete; Wave wants 12 more, Ember plenty.
    for (const DiceHandle& handle : catalogue->handles) catalogue->needed[handle.DiceName()] = 0;
    catalogue->needed["Ember"] = 200;
    catalogue->needed["Wave"] = 16;
    // A large need keeps the special die eligible by its shards, so its absence from the draws
    // must come from its being special.
    catalogue->needed["Zadozeva"] = 500;
    Own("Ember", 1);
    Own("Wave", 1);
    // 16 needed less 4 held leaves the 12 that the draws below count with.
    record->FindDice("Wave", true)->SetShards(4);
    // The remaining dice are owned as well, so what keeps them out of the 50 shard offer is their
    // need of 0 and not a missing record.
    for (const DiceHandle& handle : catalogue->handles)
        if (!record->FindDice(handle.DiceName(), false) && handle.DiceName() != "Zadozeva")
            Own(handle.DiceName(), 5, 10);
    // The clock stands still and each draw is forced; the repetition gives a wrong pick many
    // chances to show.
    for (int day = 1; day <= 20; ++day) {
        ASSERT_TRUE(shop->Refresh(*record, true));
        std::vector<std::string> drawn = Drawn();
        ASSERT_EQ(drawn.size(), 3u);
        // Wave takes 5, then cannot take 10 more (12 - 5 = 7); the special die never comes.
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "Zadozeva"), 0);
        // Wave may fill the first or the second offer but not both, because the shards already
        // offered in a draw count against its need.
        EXPECT_NE(drawn[1] == "Wave" && drawn[0] == "Wave", true);
        // Wave is owned too, but its 12 missing shards cannot take 50, which leaves Ember.
        EXPECT_EQ(drawn[2], "Ember") << "50 shards for an owned die that needs them";
    }
    // With no records left, the 5 and 10 shard offers still find dice, since they do not ask for
    // an owned one.
    record->dice.clear();
    ASSERT_TRUE(shop->Refresh(*record, true));
    EXPECT_EQ(Drawn().size(), 2u) << "no owned die for the 50 shards: that offer is left out";
}

TEST_F(ShardShopTest, BuyingShardsOfADieWithoutARecordMakesOneAndTooFewDiamondsBuyNothing) {
    // The offer is built by hand, 10 shards for 15 diamonds, so the purchase does not depend on
    // what a draw would pick.
    PlayerShardOffer offer("Tide", 10, 15);
    ASSERT_TRUE(shop->Purchase(*record, offer));
    std::shared_ptr<Dice> tide = record->FindDice("Tide", false);
    ASSERT_TRUE(tide);
    EXPECT_EQ(tide->Level(), 1);
    EXPECT_EQ(tide->Evolution(), 0);
    EXPECT_EQ(tide->Shards(), 10);
    // -1 means no slot: the new die is owned but not placed in the map's team.
    EXPECT_EQ(tide->GetPosition(DicePosition::SagaMap), -1);
    EXPECT_TRUE(offer.Purchased);
    EXPECT_EQ(record->resources.Diamonds(), 85);

    // 90 diamonds against the 85 left. The refusal must leave shards, diamonds and the purchase
    // mark as they were.
    PlayerShardOffer dear("Tide", 50, 90);
    EXPECT_FALSE(shop->Purchase(*record, dear));
    EXPECT_EQ(tide->Shards(), 10);
    EXPECT_EQ(record->resources.Diamonds(), 85);
    EXPECT_FALSE(dear.Purchased);
}

// A server clock that moves on a millisecond at every reading, as a running one does between two reads.
class TickingClock : public kestrel::network::ServerTime {
  public:
    using ServerTime::ServerTime;
    plat::DateTime CurrentTime() const override {
        const plat::DateTime now = ServerTime::CurrentTime();
        // The counter is raised after use, so the first reading is the set time itself and each
        // later one is a millisecond further on.
        return plat::DateTime{now.ticks + reads++ * (plat::DateTime::TicksPerSecond / 1000), now.kind};
    }
    // Mutable because CurrentTime is const and still has to count its readings.
    mutable std::int64_t reads = 0;
};

TEST_F(ShardShopTest, ARefreshInTheLastMillisecondOfADayIsRememberedForThatDay) {
    auto ticking = plat::New<TickingClock>(plat::New<kestrel::engine::EngineTime>());
    auto timePromise = plat::MakePromise<plat::Ref<kestrel::network::IServerTime>>();
    auto settingsPromise = plat::MakePromise<plat::Ref<IShardShopFeature>>();
    // A separate service is needed, as the fixture's own one is already bound to the clock that
    // stands still.
    auto late = plat::New<ShardShopService>(countdowns, timePromise, catalogue, settingsPromise,
                                            plat::Ref<IInventoryController>(inventory));
    timePromise->Resolve(plat::Ref<kestrel::network::IServerTime>(ticking));
    settingsPromise->Resolve(plat::Ref<IShardShopFeature>(settings_));

    // One millisecond before midnight, so a second reading already falls on the 30th. A refresh
    // that read the clock once to draw and again to store the date would remember the 30th, and
    // the refresh on the next day would then be refused.
    ticking->SetSynchTime(plat::DateTime{plat::DateTime::FromCivil(2026, 12, 30, 0, 0).ticks - 10'000});
    ASSERT_TRUE(late->Refresh(*record, false));
    EXPECT_EQ(record->shardShop.LastRefreshDate().ToCivil().day, 29) << "the day the offers were drawn for";
    ticking->SetSynchTime(plat::DateTime::FromCivil(2026, 12, 30, 0, 1));
    EXPECT_TRUE(late->Refresh(*record, false)) << "the next day draws again";
}

TEST_F(ShardShopTest, TheCountdownRunsToTheNextServerMidnight) {
    clock->SetSynchTime(plat::DateTime::FromCivil(2026, 12, 29, 18, 30));
    // From 18:30 to midnight is 5 h 30 min, which is 330 minutes or 19,800,000 ms.
    EXPECT_EQ(shop->GetCounter()->RemainingMS(), (5 * 60 + 30) * 60 * 1000);
}

}  // namespace
}  // namespace Harrowdel::testing
