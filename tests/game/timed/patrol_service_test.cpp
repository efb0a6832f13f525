// The patrol slots over a player record, a real inventory and booster, and a server clock that stands still where
// the test puts it: which chests the sent dice earn, a patrol sent, waited for and claimed, the slots a price or a
// booster keeps shut, and when a reroll is offered.
#include <gtest/gtest.h>

#include "framework/util/countdown.h"
#include "game/data/meta_settings.h"
#include "game/player/inventory.h"
#include "game/shop/boosters/booster_service.h"
#include "game/timed/patrols/patrol_service.h"
#include "platform/core/resolved_promise.h"
#include "tests/game/fixed_server_time.h"
#include "tests/support/idle_dice_catalogue.h"

namespace {

using namespace Harrowdel;
using plat::DateTime;

// The promise is settled before it is handed over, so a service built on it need not wait. Callers
// name T when they pass a concrete feature: a promise of the concrete type is not a promise of its
// interface.
template <class T>
plat::Ref<plat::Promise<plat::Ref<T>>> Resolved(plat::Ref<T> value) {
    auto promise = plat::MakePromise<plat::Ref<T>>();
    promise->Resolve(value);
    return promise;
}

// Counts each save and answers with a resolved promise, so code that waits for the save goes on at
// once.
struct Record : kestrel::sync::Syncable<Player> {
    int saves = 0;
    plat::Ref<plat::Promise<>> SaveNow(kestrel::network::RetryPolicyPtr) override {
        ++saves;
        return plat::ResolvedPromise();
    }
};

// Dice named after their element.
struct Catalogue : plat::Object, Harrowdel::testing::IdleDiceCatalogue {
    // rfind with position 0 matches only at the start of the name. "Fire1" is Fire, and a name
    // with neither prefix, such as "Earth1", falls through to Earth.
    ElementType Element(const std::string& name) const override {
        if (name.rfind("Fire", 0) == 0) return ElementType::Fire;
        if (name.rfind("Water", 0) == 0) return ElementType::Water;
        return ElementType::Earth;
    }
};

struct Amounts : plat::Object, IRewardService {
    // Left empty by these tests, so no die is ever found for a shard reward.
    std::optional<std::string> die;
    // Passes the base amount through unchanged, so the patrol reward's own factors are the only
    // thing that alters a payout.
    int GetAmount(RewardType, int baseAmount, bool) const override { return baseAmount; }
    int GetQuestAmount(RewardType, int baseAmount, bool) const override { return baseAmount; }
    plat::Ref<plat::Promise<>> Ready() const override { return plat::ResolvedPromise(); }
    std::optional<std::string> GetRewardDice(const IDiceHandle*, bool) const override { return die; }
};

PatrolType Type(PatrolCategory category, int dice, int chests, int elements, int energy) {
    return PatrolType{category, dice, chests, elements, energy};
}

class Patrols : public ::testing::Test {
  protected:
    // Clock, player and feature data are filled in before the services are built. The promises
    // handed to the services are already resolved, so they could read half-filled data if this
    // order changed.
    Patrols() {
        clock->now = DateTime::FromCivil(2026, 3, 10, 9, 0, 0);
        record->Initialize(std::make_shared<Player>());
        player().energy = 30;
        // No gold and 200 diamonds: the claim test counts gold up from 0, and the slot test pays
        // 150 and expects 50 left.
        player().resources = GameResources(0, 200);
        player().progression.SetProgress(ProgressionMode::Normal, 12);
        // Each slot has a price and a booster flag: slot 0 is free, slot 1 costs 150 diamonds and
        // slot 2 needs the booster.
        feature->slots = {{0, false}, {150, false}, {0, true}};
        feature->tutorialPatrol = Type(PatrolCategory::Short, 1, 2, 0, 2);
        feature->tutorialName = "Patrol_1_S_0";
        feature->patrolDurations = {30, 120, 480};
        // Two types of equal weight and different category. A draw may give either one, but a
        // reroll that must leave Medium can only give Short.
        feature->patrolTypes.resize(2);
        feature->patrolTypes[0].weight = 1;
        feature->patrolTypes[0].value = Type(PatrolCategory::Medium, 3, 3, 3, 6);
        feature->patrolTypes[1].weight = 1;
        feature->patrolTypes[1].value = Type(PatrolCategory::Short, 2, 2, 1, 3);
        feature->rewards.resize(2);
        feature->rewards[0].weight = 1;
        feature->rewards[0].value = PatrolReward{RewardType::Shard, 4, {1, 1, 2}};
        feature->rewards[1].weight = 1;
        feature->rewards[1].value = PatrolReward{RewardType::Gold, 100, {1.5f, 1.5f, 2}};
        feature->localizationKeyGroups = {{"Patrol_1_M_", 0, 20, 1, PatrolCategory::Medium, 9},
                                          {"Patrol_1_S_", 0, 20, 1, PatrolCategory::Short, 13}};
        levels->levels.emplace_back().SetMaxEnergy(30);
        // The inventory, the boosters and the patrols share this one promise, so energy, diamonds
        // and patrol state all change in the same player record.
        auto synced = Resolved<kestrel::sync::ISyncable<Player>>(plat::Ref<kestrel::sync::ISyncable<Player>>(record));
        inventory = plat::New<InventoryController>(synced, Resolved<PlayerLevelsFeature>(levels), clock, nullptr);
        boosterFeature->duration = 7;
        boosters = plat::New<BoosterService>(clock, Resolved<IBoosterFeature>(boosterFeature), synced,
                                             Resolved<IMetaSettings>(settings));
        // The countdown service wants a shared_ptr, but the clock is counted by plat::Ref. The
        // custom deleter deletes nothing; it only holds a Ref, which keeps the clock alive as long
        // as the shared_ptr needs it. A plain shared_ptr would delete an object that the Refs
        // still own.
        patrols = plat::New<PatrolService>(
            Resolved<IPatrolFeature>(feature), synced, Resolved<kestrel::network::IServerTime>(clock), catalogue,
            nullptr, inventory, boosters,
            plat::New<kestrel::util::CountdownService>(std::shared_ptr<kestrel::util::IServerClock>(
                clock.Get(), [keep = clock](kestrel::util::IServerClock*) {})),
            weighted, plat::New<kestrel::util::Randomizer>(), amounts);
    }
    // A reference into the live record, so what a test sets here is what the services see.
    Player& player() { return *record->Data(); }
    // A patrol of three chests that each ask for an element: Fire, Fire, Water.
    PatrolState& FireFireWater(int slot) {
        // The cast is unchecked and relies on the service keeping PatrolState objects in its
        // slots. Init then overwrites the slot's patrol in place, so a test does not depend on
        // what was drawn.
        auto& state = static_cast<PatrolState&>(patrols->GetState(slot));
        state.Init(PatrolCategory::Medium, "Patrol_1_M_0", 6, 3, 3,
                   {ElementType::Fire, ElementType::Fire, ElementType::Water}, std::chrono::minutes(120), DateTime{});
        return state;
    }

    plat::Ref<Harrowdel::testing::FixedServerTime> clock = plat::New<Harrowdel::testing::FixedServerTime>();
    plat::Ref<Record> record = plat::New<Record>();
    plat::Ref<PatrolFeature> feature = plat::New<PatrolFeature>();
    plat::Ref<PlayerLevelsFeature> levels = plat::New<PlayerLevelsFeature>();
    plat::Ref<BoosterFeature> boosterFeature = plat::New<BoosterFeature>();
    plat::Ref<MetaSettingsFeature> settings = plat::New<MetaSettingsFeature>();
    plat::Ref<Catalogue> catalogue = plat::New<Catalogue>();
    plat::Ref<Amounts> amounts = plat::New<Amounts>();
    plat::Ref<kestrel::util::RandomWeighted> weighted = plat::New<kestrel::util::RandomWeighted>();
    plat::Ref<InventoryController> inventory;
    plat::Ref<BoosterService> boosters;
    plat::Ref<PatrolService> patrols;
};

TEST_F(Patrols, ANewPlayersSlotsHoldTheTutorialPatrolAndDrawnOnesWithDifferentNames) {
    ASSERT_TRUE(patrols->Ready()->IsResolved());
    EXPECT_EQ(patrols->GetState(0).Name(), "Patrol_1_S_0");
    ASSERT_TRUE(player().patrolState);
    ASSERT_EQ(player().patrolState->size(), 3u);
    // Both slots may draw the same category, so their names have to be kept apart separately.
    EXPECT_NE((*player().patrolState)[1].name, (*player().patrolState)[2].name);
    EXPECT_EQ(record->saves, 0) << "making the slots saves nothing";
}

TEST_F(Patrols, SentDiceEarnTheChestsWhoseElementsTheyMeet) {
    PatrolState& state = FireFireWater(0);
    using Dice = std::vector<std::optional<std::string>>;
    // Each die counts for one chest only, and its place does not matter. With Fire1 and Water1,
    // the first Fire chest takes Fire1, the second finds none left, and the Water chest is met
    // although Water1 was sent second.
    const struct {
        Dice dice;
        std::vector<bool> rewarded;
    } cases[] = {
        {{"Fire1", "Water1", std::nullopt}, {true, false, true}},
        {{"Fire1", "Fire2", "Water1"}, {true, true, true}},
        {{"Water1", std::nullopt, std::nullopt}, {false, false, true}},
        {{"Earth1", "Earth2", "Earth3"}, {false, false, false}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(patrols->IsChestConditionFulfilled(state, i, &c.dice), c.rewarded[i]) << i;
    }
    // Three chests with one element between them: the elements belong to the last chests, so Water
    // is asked for by index 2, while 0 and 1 are earned even with no dice.
    state.Init(PatrolCategory::Short, "Patrol_1_S_1", 3, 3, 2, {ElementType::Water}, std::chrono::minutes(30),
               DateTime{});
    const Dice none{std::nullopt, std::nullopt};
    EXPECT_TRUE(patrols->IsChestConditionFulfilled(state, 0, &none)) << "the first chests ask for nothing";
    EXPECT_TRUE(patrols->IsChestConditionFulfilled(state, 1, &none));
    EXPECT_FALSE(patrols->IsChestConditionFulfilled(state, 2, &none));
}

TEST_F(Patrols, APatrolSentWaitedForAndClaimedEarnsItsChestsAndRefillsTheSlot) {
    FireFireWater(0);
    // Sending pays the patrol's 6 energy at once, 30 - 6 = 24, and saves the record once.
    EXPECT_TRUE(patrols->Activate(0, {"Fire1", "Water1", std::nullopt}));
    EXPECT_EQ(player().energy, 24);
    EXPECT_TRUE(patrols->IsDiceActivatedToPatrol("Fire1"));
    EXPECT_EQ(record->saves, 1);
    IPatrolState& state = patrols->GetState(0);
    EXPECT_FALSE(patrols->IsClaimable(state));
    // Sent at 9:00:00 for 120 minutes, the patrol is still closed at 10:59:59 and claimable at
    // exactly 11:00:00, so the end itself counts as finished.
    clock->now = DateTime::FromCivil(2026, 3, 10, 10, 59, 59);
    EXPECT_FALSE(patrols->IsClaimable(state));
    clock->now = DateTime::FromCivil(2026, 3, 10, 11, 0, 0);
    EXPECT_TRUE(patrols->IsClaimable(state));
    EXPECT_EQ(patrols->GetRewardedChestCount(state), 2);
    // No die can take shards: every chest pays gold, 100 x 1.5.
    for (int i = 0; i < 2; ++i) {
        // Shard and gold are equally likely to be drawn, but a shard without a die is paid as
        // gold, so the result is the same for either draw.
        PatrolChestReward reward = patrols->GiveChestReward();
        EXPECT_EQ(reward.rewardType, RewardType::Gold);
        EXPECT_EQ(reward.amount, 150);
    }
    EXPECT_EQ(player().resources.Gold(), 300);
    // Claiming comes after the rewards, because it replaces the patrol they were earned on. It
    // makes the second save; paying the two chests made none.
    IPatrolState& next = patrols->MarkClaimed(0);
    EXPECT_EQ(&next, &state) << "the slot keeps its state's place";
    EXPECT_FALSE(next.IsActivated());
    EXPECT_FALSE(patrols->IsDiceActivatedToPatrol("Fire1"));
    EXPECT_EQ(next.Slots(), next.Category() == PatrolCategory::Medium ? 3 : 2) << "a drawn patrol in its place";
    EXPECT_EQ(record->saves, 2);
}

TEST_F(Patrols, TooLittleEnergyStartsNothing) {
    player().energy = 1;
    // The patrol costs 6 and the player has 1. The refusal has to come before any change, so the
    // slot, the energy and the save count are all checked.
    FireFireWater(0);
    EXPECT_FALSE(patrols->Activate(0, {"Fire1", std::nullopt, std::nullopt}));
    EXPECT_FALSE(patrols->IsActive(0));
    EXPECT_EQ(player().energy, 1);
    EXPECT_EQ(record->saves, 0);
}

TEST_F(Patrols, ABoughtSlotIsNotSoldAgainAndABoosterSlotOpensWithTheBooster) {
    EXPECT_TRUE(patrols->IsUnlocked(0));
    EXPECT_FALSE(patrols->IsUnlocked(1));
    EXPECT_TRUE(patrols->UnlockWithDiamonds(1));
    EXPECT_EQ(player().resources.Diamonds(), 50);
    EXPECT_TRUE(patrols->IsUnlocked(1));
    // An open slot answers true without paying. The 50 diamonds left could not cover the price of
    // 150 again, so this true cannot come from a second purchase.
    EXPECT_TRUE(patrols->UnlockWithDiamonds(1));
    EXPECT_EQ(player().resources.Diamonds(), 50) << "bought once";

    EXPECT_FALSE(patrols->IsUnlocked(2));
    boosters->ActivateOrExtend();
    EXPECT_TRUE(patrols->IsUnlocked(2));
    FireFireWater(2);
    EXPECT_TRUE(patrols->Activate(2, {"Fire1", std::nullopt, std::nullopt}));
    clock->now = DateTime::FromCivil(2026, 3, 30, 9, 0, 0);
    // The booster must have run out by now, or the next check would pass without proving that the
    // started patrol holds the slot open.
    ASSERT_FALSE(boosters->IsActive());
    EXPECT_TRUE(patrols->IsUnlocked(2)) << "a started patrol keeps its booster slot until it is claimed";
    patrols->MarkClaimed(2);
    EXPECT_FALSE(patrols->IsUnlocked(2));
}

TEST_F(Patrols, ARerollIsOfferedOnEveryDayButTheFirstOfAMonthAndNeverForAFreePatrol) {
    PatrolState& state = FireFireWater(1);
    EXPECT_TRUE(patrols->IsRerollAvailable(state));
    clock->now = DateTime::FromCivil(2026, 4, 1, 9, 0, 0);
    EXPECT_FALSE(patrols->IsRerollAvailable(state)) << "a drawn patrol's reroll date is the first of January";
    EXPECT_TRUE(patrols->IsRerollAvailable(patrols->GetState(0))) << "the tutorial patrol's is the largest date";
    // Zero energy makes the patrol free. The clock moves on to the 2nd, so the refusal below comes
    // from the energy and not from the date.
    state.energy = 0;
    clock->now = DateTime::FromCivil(2026, 4, 2, 9, 0, 0);
    EXPECT_FALSE(patrols->IsRerollAvailable(state));
    // Puts the cost back so that the reroll is allowed again.
    state.energy = 6;
    IPatrolState& rerolled = patrols->Reroll(1);
    EXPECT_EQ(rerolled.Category(), PatrolCategory::Short) << "a reroll draws another category";
}

}  // namespace
