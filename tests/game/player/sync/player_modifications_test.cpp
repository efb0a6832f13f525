// Player modifications through the controller on a record kept by the real inventory: what each applies, what its
// revert restores, and what the resource bars are shown.
#include <gtest/gtest.h>

#include "framework/backend/identity/server_time.h"
#include "framework/engine/engine_services.h"
#include "game/player/sync/player_modifications.h"
#include "platform/scene/engine.h"

namespace Harrowdel {
namespace {

namespace sync = kestrel::sync;

// The resource bars as the player sees them.
struct Display : plat::Object, ISingleResource {
    // Starts at -1, a value no wallet in these tests has, so a bar that was never set stands out.
    int amount = -1;
    int Amount() const override { return amount; }
    void SetAmount(int value) override { amount = value; }
    // Adds to what is shown, so a wrong display stays wrong, whereas SetAmount replaces it.
    void Change(int delta) override { amount += delta; }
};
struct EnergyDisplay : plat::Object, IEnergyContainer {
    int energy = -1;
    void SetEnergy(int value) override { energy = value; }
};
struct Bars : plat::Object, IResourceContainer {
    plat::Ref<Display> gold = plat::New<Display>();
    plat::Ref<Display> diamonds = plat::New<Display>();
    plat::Ref<EnergyDisplay> energy = plat::New<EnergyDisplay>();
    plat::Ref<ISingleResource> Gold() const override { return gold; }
    plat::Ref<ISingleResource> Diamonds() const override { return diamonds; }
    plat::Ref<IEnergyContainer> EnergyContainer() const override { return energy; }
    plat::Ref<IXpContainer> XpContainer() const override { return nullptr; }
};

class PlayerModificationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto levels = plat::New<PlayerLevelsFeature>();
        levels->levels.resize(3);
        // With a limit of 50 the energy amounts used below, 20 to 30, stay clear of it.
        for (auto& level : levels->levels) level.maxEnergy = 50;
        auto syncedPromise = plat::MakePromise<plat::Ref<sync::ISyncable<Player>>>();
        auto levelsPromise = plat::MakePromise<plat::Ref<PlayerLevelsFeature>>();
        inventory = plat::New<InventoryController>(
            syncedPromise, levelsPromise,
            plat::New<kestrel::network::ServerTime>(plat::New<kestrel::engine::EngineTime>()), nullptr);
        synced = plat::New<sync::Syncable<Player>>();
        // Shares the record with the synced object, so the tests see each change at once and can
        // set up values directly.
        record = synced->Data();
        record->resources = GameResources(60, 40);
        record->energy = 20;
        levelsPromise->Resolve(levels);
        // Built while the synced promise is still pending. That promise is resolved last, when the
        // inventory and the controller both have it and the wallet is filled.
        controller = plat::New<PlayerModificationController>(
            plat::Ref<IInventoryController>(inventory),
            [this]() -> plat::Ref<IResourceContainer> {
                return showBars ? plat::Ref<IResourceContainer>(bars) : nullptr;
            },
            syncedPromise);
        syncedPromise->Resolve(plat::Ref<sync::ISyncable<Player>>(synced));
    }

    // Declared first and so destroyed last, after the inventory and the controller.
    std::unique_ptr<plat::Engine> engine = std::make_unique<plat::Engine>(plat::EngineOptions{[] { return 1.0; }});
    plat::Ref<InventoryController> inventory;
    plat::Ref<sync::Syncable<Player>> synced;
    std::shared_ptr<Player> record;
    plat::Ref<Bars> bars = plat::New<Bars>();
    bool showBars = true;
    plat::Ref<PlayerModificationController> controller;
};

TEST_F(PlayerModificationsTest, PaymentsThatTheWalletCannotCoverChangeNothingAndRevertsShowTheWallet) {
    bars->gold->amount = 60;
    bars->diamonds->amount = 40;
    // No gold and 50 diamonds against a wallet of 40: the payment is refused as a whole and the
    // bar is not touched.
    EXPECT_FALSE(controller->Consume(0, 50, ResourceSink::GACHA));
    EXPECT_EQ(record->resources, GameResources(60, 40));
    EXPECT_EQ(bars->diamonds->amount, 40);

    PayResourcesModification pay(50, 5, bars, inventory, ResourceSink::GACHA);
    ASSERT_TRUE(pay.Apply(*record));
    EXPECT_EQ(bars->gold->amount, 10);
    EXPECT_EQ(bars->diamonds->amount, 35);
    // Puts the bar out of step on purpose. A revert that added the 50 back would show 1049; only
    // one that shows the wallet gives 60.
    bars->gold->amount = 999;
    pay.Revert(*record);
    EXPECT_EQ(record->resources, GameResources(60, 40));
    EXPECT_EQ(bars->gold->amount, 60) << "the display shows the record";
    EXPECT_EQ(bars->diamonds->amount, 40);

    PayResourcesModification unpaid(500, 0, bars, inventory, ResourceSink::GACHA);
    EXPECT_FALSE(unpaid.Apply(*record));
    // The modification has to remember that its Apply failed, otherwise this would credit 500 gold
    // that was never paid.
    unpaid.Revert(*record);
    EXPECT_EQ(record->resources, GameResources(60, 40)) << "an unpaid payment gives nothing back";

    GainResourcesModification gain(100, 0, nullptr, inventory, ResourceSource::LEVELREWARD);
    record->resources = GameResources(60, 40);
    // Reverted without having been applied: taking 100 from 60 stops at 0 instead of going to -40.
    gain.Revert(*record);
    EXPECT_EQ(record->resources.Gold(), 0) << "never below 0";
}

TEST_F(PlayerModificationsTest, DiceComeAndGoWithTheirShards) {
    auto locked = std::make_shared<Dice>("Ember", 1, 0, -1);
    locked->SetShards(7);
    record->dice.push_back(locked);
    // The record already has an Ember at evolution 0, so the same object is raised to 2 and no
    // second die is added. The revert locks it again and must leave its 7 shards and its place in
    // the list.
    auto unlock = controller->AddDice("Ember", 2, 0);
    EXPECT_EQ(locked->Evolution(), 2);
    unlock->Revert(*record);
    ASSERT_EQ(record->dice.size(), 1u);
    EXPECT_EQ(locked->Evolution(), 0);
    EXPECT_EQ(locked->Level(), 1);
    EXPECT_EQ(locked->Shards(), 7);

    auto fresh = controller->AddDice("Tide", 1, 0);
    EXPECT_EQ(record->dice.size(), 2u);
    fresh->Revert(*record);
    EXPECT_EQ(record->dice.size(), 1u) << "a die first made by AddDice goes again";

    // Shards for a die the player does not have create it at evolution 0 with those 4 shards.
    // Their source, the daily reward, also enters the name in the calendar, which the revert
    // leaves there.
    DiceShardsModification shards("Gale", 4, ResourceSource::DAILYREWARD);
    shards.Apply(*record);
    ASSERT_EQ(record->dice.size(), 2u);
    EXPECT_EQ(record->dice.back()->Shards(), 4);
    EXPECT_EQ(record->dice.back()->Evolution(), 0);
    EXPECT_EQ(record->dailyReward.Dice, std::vector<std::string>{"Gale"});
    shards.Revert(*record);
    EXPECT_EQ(record->dice.size(), 1u);
    EXPECT_EQ(record->dailyReward.Dice, std::vector<std::string>{"Gale"}) << "the calendar entry stays";
}

TEST_F(PlayerModificationsTest, RollsAndEnergyApplyAndRevert) {
    controller->RollGacha(true);
    // The count goes from 0 to -1, as RollGacha does not check it.
    EXPECT_EQ(record->freeGachaRolls, -1) << "callers check the free rolls first";
    EXPECT_EQ(record->gachaRolledFree, 1);
    controller->RollGacha(false);
    EXPECT_EQ(record->gachaRolledDiamonds, 1);
    FreeWyrdlotModification hunts(3);
    hunts.Apply(*record);
    // -1 + 3 = 2, which also shows that the diamond roll in between took no free roll.
    EXPECT_EQ(record->freeGachaRolls, 2);
    // As if one of the granted rolls had been used. Taking back 3 from 1 stops at 0.
    record->freeGachaRolls = 1;
    hunts.Revert(*record);
    EXPECT_EQ(record->freeGachaRolls, 0);

    controller->AddEnergy(5, ResourceSource::LEVELREWARD);
    EXPECT_EQ(record->energy, 25);
    // Works without a bar to show: the energy goes from 25 to 30 and back.
    AddEnergy added(nullptr, inventory, 5, ResourceSource::LEVELREWARD);
    added.Apply(*record);
    added.Revert(*record);
    EXPECT_EQ(record->energy, 25);
    ConsumeEnergy spent(bars->energy, inventory, 10, ResourceSink::PLAY);
    spent.Apply(*record);
    EXPECT_EQ(record->energy, 15);
    spent.Revert(*record);
    EXPECT_EQ(record->energy, 25);
    // The revert brings the bar to the record's 25 as well.
    EXPECT_EQ(bars->energy->energy, 25);
}

}  // namespace
}  // namespace Harrowdel
