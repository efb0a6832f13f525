#include <gtest/gtest.h>

#include <utility>

#include "game/player/experience.h"
#include "game/player/inventory.h"
#include "game/player/sync/syncable.h"
#include "platform/core/resolved_promise.h"
#include "tests/support/idle_dice_catalogue.h"

namespace {

using namespace Harrowdel;

// Time moves only when a test writes millis, so a stamp can be compared for equality. Seconds are
// derived from the same field and the two cannot drift apart.
class FixedTime : public plat::Object, public virtual kestrel::network::IServerTime {
  public:
    std::int64_t millis = 1'700'000'000'000;
    std::int64_t CurrentMillis() const override { return millis; }
    std::int64_t CurrentSeconds() const override { return millis / 1000; }
    plat::DateTime CurrentTime() const override { return {}; }
    plat::DateTime SynchTime() const override { return {}; }
    void SetSynchTime(plat::DateTime) override {}
    float RealtimeSinceStartup() const override { return 0.0f; }
    plat::Event<>& Synchronized() override { return synchronized; }
    bool IsSynchronized() const override { return true; }
    plat::Event<> synchronized;
};

// Shards that a die can still use: a fixed number less those held.
struct Catalogue : Harrowdel::testing::IdleDiceCatalogue {
    int maxShards = 20;
    int ShardsToMaxAll(const std::string&, int, int, int shards) const override {
        // The result is the room left, never negative: 12 held leaves 8, and 25 held gives 0
        // rather than -5.
        return std::max(0, maxShards - shards);
    }
};

// A table of four rows needing 0, 100, 200 and 300 experience, each granting 5 energy and one free roll more
// than the row below.
struct Fixture {
    std::shared_ptr<Player> player = std::make_shared<Player>();
    plat::Ref<PlayerLevelsFeature> levels = plat::New<PlayerLevelsFeature>();
    plat::Ref<FixedTime> time = plat::New<FixedTime>();
    std::shared_ptr<Catalogue> catalogue = std::make_shared<Catalogue>();
    plat::Ref<kestrel::analytics::Analytics> analytics;
    // One entry per resource event in order of arrival, currency then amount cut to a whole
    // number, as in "Diamond 10". The entry at the same index in items is that event's item id.
    std::vector<std::string> sent;
    std::vector<std::string> items;
    plat::Ref<AnalyticsAwareInventoryController> inventory;
    plat::Ref<Experience> experience;
    plat::Ref<kestrel::sync::Syncable<Player>> synced = plat::New<kestrel::sync::Syncable<Player>>();

    Fixture() {
        // Row i describes level i + 1, so levels[1] is level 2. The requirement counts from the
        // level below, not from zero: level 3 takes 200 on top of the 100 for level 2, 300 in
        // total.
        for (int i = 0; i < 4; ++i) {
            PlayerLevel& row = levels->levels.emplace_back();
            row.requiredExperience = i * 100;
            row.maxEnergy = 20;
            row.energyIncrease = 5 * i;
            row.freeGachaRolls = i;
            row.diceSlots = i + 3;
        }
        auto flags = plat::MakePromise<plat::Ref<kestrel::analytics::IAnalyticsFlags>>();
        analytics = plat::New<kestrel::analytics::Analytics>(flags);
        // The listener captures this, so a Fixture must stay where it was built; a copy's events
        // would still be written to the first one's vectors.
        analytics->OnEvent().AddListener(analytics.Get(), [this](const plat::Ref<kestrel::analytics::IEvent>& e) {
            // Events of other kinds give null here and are skipped, which keeps sent and items the
            // same length.
            auto* resource = dynamic_cast<kestrel::analytics::IResourceEvent*>(e.Get());
            if (resource) sent.push_back(resource->Currency() + " " + std::to_string(int(resource->Amount())));
            if (resource) items.push_back(resource->ItemId());
        });
        // The synced record wraps the same Player that the tests hold, and it is filled before
        // anything receives it.
        synced->SetData(player);
        auto playerPromise = plat::MakePromise<SyncedPlayer>();
        auto levelsPromise = plat::MakePromise<plat::Ref<PlayerLevelsFeature>>();
        auto dispatcher = plat::New<InventoryEventDispatcher>(plat::Ref<kestrel::analytics::IAnalytics>(analytics));
        inventory = plat::New<AnalyticsAwareInventoryController>(
            playerPromise, levelsPromise, plat::Ref<kestrel::network::IServerTime>(time), catalogue,
            plat::Ref<IInventoryEventDispatcher>(dispatcher));
        // Experience gets the player directly but the levels as a promise that is still pending,
        // so it has to accept being built before the table arrives.
        experience = plat::New<Experience>(SyncedPlayer(synced), levelsPromise,
                                           plat::Ref<IInventoryController>(inventory), nullptr);
        // EXPECT is used because a fatal ASSERT returns from the function, which googletest does
        // not support in a constructor.
        EXPECT_FALSE(inventory->Ready()->IsResolved());
        playerPromise->Resolve(SyncedPlayer(synced));
        levelsPromise->Resolve(levels);
        EXPECT_TRUE(inventory->Ready()->IsResolved());
    }
};

TEST(ExperienceTest, LevelUpInfoStopsAtTheLastLevel) {
    Fixture f;
    // The arguments are level, experience held, experience added and energy. Here 50 + 60 = 110,
    // level 2 costs 100, and 10 remain.
    ExperienceLevelUpInfo info = f.experience->GetLevelUpInfo(1, 50, 60, 7);
    EXPECT_EQ(info.toLevel, 2);
    EXPECT_EQ(info.xpReminded, 10);
    EXPECT_EQ(info.originalEnergy, 7);
    // The last step costs 300, so 10000 leaves 9700. The info reports that surplus in full,
    // although AddExperience does not store it on the player.
    info = f.experience->GetLevelUpInfo(3, 0, 10000, 7);
    EXPECT_EQ(info.toLevel, 4);
    EXPECT_EQ(info.xpReminded, 9700);
    // A loss larger than what is held stops at 0 instead of going to -40. No level is gained, and
    // the energy passed in is then not reported back.
    info = f.experience->GetLevelUpInfo(1, 10, -50, 7);
    EXPECT_EQ(info.xpReminded, 0);
    EXPECT_FALSE(info.didLevelUp());
    EXPECT_EQ(info.originalEnergy, 0);

    // Out of 299, 100 pays for level 2 and the remaining 199 is one short of the 200 for level 3.
    EXPECT_EQ(f.experience->GetLevelForTotalXp(299), 2);
    EXPECT_EQ(f.experience->GetXpRemainder(299), 199);
    EXPECT_EQ(f.experience->GetTotalXpRequiredForLevel(3), 300);
    // One entry per dice slot, giving the level that opens it: the first row has 3 slots, hence
    // three ones, and each later row adds one.
    EXPECT_EQ(f.experience->DiceSlotLevels(), (std::vector<int>{1, 1, 1, 2, 3, 4}));
}

// The next level's own row counts, from the first level up to the last, which has none to reach.
TEST(ExperienceTest, RequiredToNextLevelIsTheNextRowsRequirement) {
    Fixture f;
    // Level 7 lies beyond the table and must give 0 like the last level, not read past the end.
    for (auto [level, required] : {std::pair{1, 100}, {2, 200}, {3, 300}, {4, 0}, {7, 0}}) {
        f.player->playerLevel = level;
        EXPECT_EQ(f.experience->RequiredToNextLevel(), required) << "at level " << level;
    }
}

TEST(ExperienceTest, AnAdditionGrantsEveryLevelItCovers) {
    Fixture f;
    ExperienceLevelUpInfo info = f.experience->AddExperience(150, true);
    EXPECT_EQ(f.player->playerLevel, 2);
    EXPECT_EQ(f.player->experience, 50);
    EXPECT_EQ(f.player->energy, 5);
    EXPECT_EQ(f.player->freeGachaRolls, 1);
    // The pointers are compared, so the info refers to the row inside the table itself. Growing
    // the levels vector while an info is held could leave it dangling.
    EXPECT_EQ(info.playerLevel, &f.levels->levels[1]);
    EXPECT_TRUE(f.synced->SavePending());

    // From level 1, 350 covers level 2 (100) and level 3 (200) and leaves 50: both rows are granted, not only
    // the last one.
    f.player->playerLevel = 1;
    f.player->experience = 0;
    f.player->energy = 0;
    f.player->freeGachaRolls = 0;
    info = f.experience->AddExperience(350, false);
    EXPECT_EQ(info.toLevel, 3);
    EXPECT_EQ(f.player->playerLevel, 3);
    EXPECT_EQ(f.player->experience, 50);
    EXPECT_EQ(f.player->energy, 5 + 10);
    EXPECT_EQ(f.player->freeGachaRolls, 1 + 2);

    // The 50 held plus 5000 covers the 300 for level 4, and the surplus is dropped.
    f.experience->AddExperience(5000, false);
    EXPECT_EQ(f.player->playerLevel, 4);
    EXPECT_EQ(f.player->experience, 0) << "the last level keeps no experience";
    EXPECT_EQ(f.experience->AddExperience(10, false).toLevel, 4);
    EXPECT_EQ(f.player->experience, 0);

    f.player->playerLevel = 3;
    f.player->energy = 0;
    // 3 - 5 would be -2, but the level stops at 1. Moving down grants no energy.
    f.experience->AddLevels(-5, true);
    EXPECT_EQ(f.player->playerLevel, 1);
    EXPECT_EQ(f.player->energy, 0);
}

TEST(InventoryTest, PaymentsAndTheirEvents) {
    Fixture f;
    f.player->resources = GameResources(30, 1);
    // The gold is enough but the diamonds are one short, so the whole payment is refused and no
    // event is sent.
    EXPECT_FALSE(f.inventory->Consume(GameResources(30, 2), ResourceSink::SHOP, nullptr));
    EXPECT_TRUE(f.sent.empty());
    f.player->resources = GameResources(30, 12);
    EXPECT_TRUE(f.inventory->Consume(GameResources(0, 10), ResourceSink::GACHA, nullptr));
    // The zero gold part of the payment produces no event of its own.
    EXPECT_EQ(f.sent, std::vector<std::string>{"Diamond 10"});
    EXPECT_EQ(f.inventory->GetDiamonds(), 2);
    // Only a level-up names its die in the item id.
    auto die = std::make_shared<Dice>("Ember", 1, 1, -1);
    f.player->resources = GameResources(30, 12);
    EXPECT_TRUE(f.inventory->Consume(GameResources(5, 0), ResourceSink::LEVELUP, die));
    EXPECT_TRUE(f.inventory->Consume(GameResources(5, 0), ResourceSink::CRAFT, die));
    EXPECT_EQ(f.items, (std::vector<std::string>{"GACHA", "LEVELUP_Ember", "CRAFT"}));
    f.player->resources = GameResources(30, 2);

    // Add hands back an action that reverses it: gold goes from 30 to 35 and returns to 30.
    UndoAction undo = f.inventory->Add(GameResources(5, 5), ResourceSource::QUEST);
    EXPECT_EQ(f.inventory->GetGold(), 35);
    undo();
    EXPECT_EQ(f.inventory->GetGold(), 30);
    // Shards belong to a particular die, which this overload has no argument for, so it throws;
    // AddShardsToDice takes the name.
    EXPECT_THROW(f.inventory->Add(RewardType::Shard, 5, ResourceSource::QUEST), std::logic_error);
}

TEST(InventoryTest, EnergyStampsTheClockWhenLeavingTheMaximum) {
    Fixture f;
    f.player->energy = 20;
    // A value the clock never returns here, so an unwanted stamp would show. Spending 0 leaves
    // energy at the maximum of 20 and must not touch it.
    f.player->lastEnergyUpdate = 1;
    EXPECT_TRUE(f.inventory->ConsumeEnergy(0, ResourceSink::PLAY));
    EXPECT_EQ(f.player->lastEnergyUpdate, 1);
    EXPECT_TRUE(f.inventory->ConsumeEnergy(5, ResourceSink::PLAY));
    EXPECT_EQ(f.player->lastEnergyUpdate, f.time->millis);

    // Above the maximum, spending below it starts the clock too, so regeneration does not count from a stale time.
    f.inventory->AddEnergy(20, ResourceSource::LEVELUP);
    EXPECT_EQ(f.player->energy, 35);
    // Without moving the clock, the new stamp would equal the earlier one and the check below
    // would prove nothing.
    f.time->millis += 60'000;
    EXPECT_TRUE(f.inventory->ConsumeEnergy(30, ResourceSink::PLAY));
    EXPECT_EQ(f.player->lastEnergyUpdate, f.time->millis);
    // Only 5 is left, so a cost of 6 is refused and nothing is taken.
    EXPECT_FALSE(f.inventory->ConsumeEnergy(6, ResourceSink::PLAY));
    EXPECT_EQ(f.player->energy, 5);
}

TEST(InventoryTest, ShardsAreCappedAndTheirUndoKeepsTheDie) {
    Fixture f;
    UndoAction undo = f.inventory->AddShardsToDice("Imp", 50, ResourceSource::GACHA);
    auto die = f.player->FindDice("Imp", false);
    ASSERT_TRUE(die);
    // The catalogue has room for 20, so 30 of the 50 are not added. Receiving shards creates the
    // die but does not unlock it.
    EXPECT_EQ(die->Shards(), 20);
    EXPECT_FALSE(die->Unlocked());
    // The die stays the same object while the list grows.
    f.player->UnlockDice("Orc", 1, 1, 0);
    undo();
    // The undo takes back the 20 really added, not the 50 asked for, and leaves the now empty Imp
    // in the list beside Orc.
    EXPECT_EQ(die->Shards(), 0);
    EXPECT_EQ(f.player->dice.size(), 2u);

    UndoAction offer = f.inventory->AddLegacyOffer();
    EXPECT_EQ(f.player->freeGachaRolls, 5);
    offer();
    EXPECT_EQ(f.player->freeGachaRolls, 0);
    EXPECT_EQ(f.inventory->GetGold(), 0);
}

// The type follows from the enum value alone, so no Fixture is needed. These are samples of the
// mapping; the GACHA source, for one, is not checked.
TEST(InventoryTest, ItemTypes) {
    EXPECT_EQ(ResourceSourceExtensions::ItemType(ResourceSource::QUEST), ResourceSourceType::REWARD);
    EXPECT_EQ(ResourceSourceExtensions::ItemType(ResourceSource::SHOP), ResourceSourceType::PURCHASE);
    EXPECT_EQ(ResourceSourceExtensions::ItemType(ResourceSource::DAILYLEVEL), ResourceSourceType::LEVELREWARD);
    EXPECT_EQ(ResourceSinkExtensions::ItemType(ResourceSink::GUILD), ResourceSinkType::INGAME);
    EXPECT_EQ(ResourceSinkExtensions::ItemType(ResourceSink::SHARSHOP), ResourceSinkType::META);
}

}  // namespace
