// The dice info dialog's rules on real dice of the catalogue: costs, which button is offered, and how record and view
// change.
#include <gtest/gtest.h>

#include "game/data/dice_record.h"
#include "game/meta/dice/info/dice_upgrade_rules.h"
#include "tests/game/dice/dice_fixture.h"

namespace Harrowdel::testing {
namespace {

namespace Rules = DiceUpgradeRules;

using UpgradeRules = DiceFixture;

// Plain arithmetic, so it does without the fixture and its catalogue.
TEST(UpgradeCosts, AShortfallCostsAtLeastOneDiamondRoundedUp) {
    struct Case {
        int missing;
        float rate;
        int diamonds;
    };
    // The division rounds up: 250 at 100 gold a diamond is 2.5 and costs 3, and 101 costs 2.
    // Nothing missing, or less than nothing, still costs 1, so a caller has to find out first
    // whether there is a shortfall.
    for (const Case& c : {Case{1, 100.0f, 1}, Case{250, 100.0f, 3}, Case{100, 100.0f, 1}, Case{101, 100.0f, 2},
                          Case{0, 100.0f, 1}, Case{-40, 100.0f, 1}, Case{999, 10.0f, 100}})
        EXPECT_EQ(Rules::RequiredDiamonds(c.missing, c.rate), c.diamonds) << c.missing << " at " << c.rate;
    // Paying the rest in diamonds spends all the gold the player has.
    GameResources total = Rules::TotalLevelUpCost(30, 280, 100.0f);
    EXPECT_EQ(total.Gold(), 30);
    EXPECT_EQ(total.Diamonds(), 3);
    EXPECT_EQ(Rules::MissingResources(30, 280, 100.0f).Gold(), 250);
}

TEST_F(UpgradeRules, EvolvingARecordBelowItsStartEvolutionStoresTheViewsNewEvolution) {
    auto orc = MakeDie("Orc");  // start evolution 3
    Dice record("Orc", 1, 1, -1);
    // The view does not go below the die's start evolution: the record's 1 becomes 3. Record and
    // view therefore disagree before the evolution.
    orc->SetEvolution(record.Evolution());
    ASSERT_EQ(orc->Evolution(), 3);
    // Prices are read from the catalogue in these tests, so new balance numbers do not break them.
    const int cost = orc->Progression().FindEvolution(4)->ShardCost();
    record.SetShards(cost + 7);
    ASSERT_TRUE(Rules::Evolve(record, *orc));
    EXPECT_EQ(orc->Evolution(), 4);
    // The record jumps from 1 to 4 because it takes over the view's result. Counting up its own
    // value would store 2.
    EXPECT_EQ(record.Evolution(), 4);
    EXPECT_EQ(record.Shards(), 7);
}

TEST_F(UpgradeRules, AnEvolutionTheShardsDoNotCoverOrPastTheLastChangesNothing) {
    auto knight = MakeDie("Knight");
    Dice record("Knight", 1, 2, -1);
    knight->SetEvolution(2);
    // One shard short, the closest a refusal can get to the price.
    record.SetShards(knight->Progression().FindEvolution(3)->ShardCost() - 1);
    EXPECT_FALSE(Rules::Evolve(record, *knight));
    EXPECT_EQ(record.Evolution(), 2);
    EXPECT_EQ(knight->Evolution(), 2);
    // 5 is the last evolution, so the plentiful shards below cannot be what stops it.
    knight->SetEvolution(5);
    record.SetEvolution(5);
    record.SetShards(10000);
    EXPECT_FALSE(Rules::Evolve(record, *knight));
    EXPECT_EQ(record.Shards(), 10000);
}

TEST_F(UpgradeRules, LevelUpWithShardsPaysTheNextLevelFromTheRecord) {
    auto knight = MakeDie("Knight");
    Dice record("Knight", 3, 5, -1);
    knight->SetLevel(3);
    // Shards buy levels only for a fully evolved die, so the evolution has to be 5 in both record
    // and view.
    knight->SetEvolution(5);
    const int cost = knight->Progression().FindLevel(4)->ShardCost();
    // Exactly the price is enough and leaves 0, so the second attempt fails for want of shards and
    // must leave the level alone.
    record.SetShards(cost);
    ASSERT_TRUE(Rules::LevelUpWithShards(record, *knight));
    EXPECT_EQ(record.Level(), 4);
    EXPECT_EQ(knight->Level(), 4);
    EXPECT_EQ(record.Shards(), 0);
    EXPECT_FALSE(Rules::LevelUpWithShards(record, *knight));
    EXPECT_EQ(record.Level(), 4);
}

TEST_F(UpgradeRules, SummoningOwnsTheDieAtItsStartEvolutionAndPaysItsShards) {
    auto orc = MakeDie("Orc");
    Dice record("Orc", 1, 0, -1);
    const int summon = orc->GetShardCostToNextEvo(false);
    // A summon costs the evolutions up to the start evolution 3 together, 80 shards, not only the
    // third.
    ASSERT_EQ(summon, 10 + 20 + 50);
    record.SetShards(summon + 4);
    // The price is taken and the start evolution stored in one step. The 4 extra shards stay with
    // the die, and its level does not change.
    Rules::ApplyCraft(record, *orc);
    EXPECT_TRUE(record.Unlocked());
    EXPECT_EQ(record.Evolution(), 3);
    EXPECT_EQ(record.StartEvo(), 3);
    EXPECT_EQ(record.Shards(), 4);
    EXPECT_EQ(record.Level(), 1);
}

TEST_F(UpgradeRules, TheLevelUpButtonFollowsGoldPlayerLevelAndMode) {
    auto knight = MakeDie("Knight");
    knight->SetLevel(2);
    const int price = knight->Progression().FindLevel(3)->GoldCost();
    // The inputs the cases below start from: an owned die at level 2, gold for exactly level 3,
    // and a player's level above it. Each case copies them and changes what it is about.
    Rules::LevelUpInputs base;
    base.owned = true;
    base.gold = price;
    base.playerLevel = 5;
    base.goldPerDiamond = 100.0f;

    Rules::LevelUpButton enough = Rules::LevelUpButtonState(*knight, base);
    EXPECT_EQ(enough.kind, Rules::LevelUpKind::LevelUp);
    EXPECT_TRUE(enough.interactable);
    EXPECT_EQ(enough.price, price);
    EXPECT_FALSE(enough.diamondIndicator);

    Rules::LevelUpInputs shortOfGold = base;
    // No gold at all, but diamonds that can make up the rest: the button stays enabled and marks
    // that it will cost diamonds. With none to spend it is disabled.
    shortOfGold.gold = 0;
    shortOfGold.diamondsAvailableToPurchase = 1000;
    Rules::LevelUpButton buyable = Rules::LevelUpButtonState(*knight, shortOfGold);
    EXPECT_TRUE(buyable.interactable);
    EXPECT_TRUE(buyable.diamondIndicator);
    shortOfGold.diamondsAvailableToPurchase = 0;
    EXPECT_FALSE(Rules::LevelUpButtonState(*knight, shortOfGold).interactable);

    Rules::LevelUpInputs atPlayerLevel = base;
    // The die is already at the player's level, so gold does not help. The button hides its price
    // and names level 3, the level the player has to reach.
    atPlayerLevel.playerLevel = 2;
    Rules::LevelUpButton capped = Rules::LevelUpButtonState(*knight, atPlayerLevel);
    EXPECT_TRUE(capped.capped);
    EXPECT_FALSE(capped.interactable);
    EXPECT_FALSE(capped.priceShown);
    EXPECT_EQ(capped.capLevel, 3);

    // In these modes there is no level-up button at all, even for a die that could pay.
    for (DiceInfoMode mode : {DiceInfoMode::InGame, DiceInfoMode::Craft}) {
        Rules::LevelUpInputs other = base;
        other.mode = mode;
        EXPECT_FALSE(Rules::LevelUpButtonState(*knight, other).shown) << static_cast<int>(mode);
    }
    // Hunt and Claim reuse the button for another action, which its kind tells. Of the two only
    // Hunt also shows the close button.
    Rules::LevelUpInputs hunt = base;
    hunt.mode = DiceInfoMode::Hunt;
    EXPECT_EQ(Rules::LevelUpButtonState(*knight, hunt).kind, Rules::LevelUpKind::Hunt);
    EXPECT_TRUE(Rules::LevelUpButtonState(*knight, hunt).closeButtonShown);
    Rules::LevelUpInputs claim = base;
    claim.mode = DiceInfoMode::Claim;
    EXPECT_EQ(Rules::LevelUpButtonState(*knight, claim).kind, Rules::LevelUpKind::Claim);
    EXPECT_FALSE(Rules::LevelUpButtonState(*knight, claim).closeButtonShown);

    // Levels count from 1, so the size of the list is the last level. With no next level there is
    // no price to look up, and the button goes away.
    knight->SetLevel(static_cast<int>(knight->Progression().Levels().size()));
    EXPECT_FALSE(Rules::LevelUpButtonState(*knight, base).shown);
}

TEST_F(UpgradeRules, TheEvolveButtonEvolvesSummonsOrLevelsUpWithShards) {
    auto knight = MakeDie("Knight");
    Dice owned("Knight", 2, 5, -1);
    knight->SetLevel(2);
    knight->SetEvolution(5);
    owned.SetShards(knight->Progression().FindLevel(3)->ShardCost());
    // The last two arguments are the player's level and the price of a craft, which plays no part
    // here.
    Rules::EvolveButton full = Rules::EvolveButtonState(*knight, DiceInfoMode::Info, &owned, 10, 0);
    EXPECT_TRUE(full.shown);
    EXPECT_TRUE(full.canLevelWithShards);
    EXPECT_TRUE(full.interactable);
    EXPECT_FALSE(full.evolveLabel);
    EXPECT_EQ(Rules::ShardMeterTarget(*knight, DiceInfoMode::Info), knight->Progression().FindLevel(3)->ShardCost());
    EXPECT_EQ(full.shardsMissing + full.playerLevelNeeded, 0) << "an enabled button names no want";
    // At the player's level the shards cannot level it either, and the button says which level it waits for.
    Rules::EvolveButton capped = Rules::EvolveButtonState(*knight, DiceInfoMode::Info, &owned, 2, 0);
    EXPECT_FALSE(capped.interactable);
    EXPECT_EQ(capped.playerLevelNeeded, 3);
    EXPECT_EQ(capped.shardsMissing, 0);
    // Short of shards, for the next level or the next evolution, it says how many are still to gather.
    owned.SetShards(owned.Shards() - 4);
    EXPECT_EQ(Rules::EvolveButtonState(*knight, DiceInfoMode::Info, &owned, 10, 0).shardsMissing, 4);
    // Below the last evolution the shards count towards evolution 3 instead of level 3, so the
    // same field now gives the gap to another price.
    knight->SetEvolution(2);
    owned.SetShards(knight->Progression().FindEvolution(3)->ShardCost() - 7);
    Rules::EvolveButton short_ = Rules::EvolveButtonState(*knight, DiceInfoMode::Info, &owned, 10, 0);
    EXPECT_TRUE(short_.shown && !short_.interactable);
    EXPECT_EQ(short_.shardsMissing, 7);
    knight->SetEvolution(5);
    owned.SetShards(knight->Progression().FindLevel(3)->ShardCost());
    EXPECT_EQ(Rules::EvolveClick(*knight, DiceInfoMode::Info, true), Rules::EvolveAction::LevelUpWithShards);
    knight->SetLevel(static_cast<int>(knight->Progression().Levels().size()));
    // A target of 0 tells the meter that nothing is left to collect for, which it draws as a full
    // bar without numbers.
    EXPECT_EQ(Rules::ShardMeterTarget(*knight, DiceInfoMode::Info), 0);
    EXPECT_EQ(Rules::EvolveClick(*knight, DiceInfoMode::Info, true), Rules::EvolveAction::None);

    auto orc = MakeDie("Orc");
    Dice locked("Orc", 1, 0, -1);
    locked.SetShards(orc->GetShardCostToNextEvo(false));
    Rules::EvolveButton craft = Rules::EvolveButtonState(*orc, DiceInfoMode::Craft, &locked, 1, 300);
    EXPECT_TRUE(craft.shown);
    EXPECT_TRUE(craft.craftLabel);
    EXPECT_TRUE(craft.craftPriceShown);
    EXPECT_EQ(craft.craftPrice, 300);
    EXPECT_EQ(Rules::EvolveClick(*orc, DiceInfoMode::Craft, true), Rules::EvolveAction::Craft);
    // In craft mode the last argument decides between the two actions: with it the click summons
    // the die, without it the click evolves.
    EXPECT_EQ(Rules::EvolveClick(*orc, DiceInfoMode::Craft, false), Rules::EvolveAction::Evolve);
    EXPECT_EQ(Rules::ShardMeterTarget(*orc, DiceInfoMode::Craft), orc->GetShardCostToNextEvo(false));
    // One shard short hides the craft button, whereas a short evolution above only disables it.
    locked.SetShards(locked.Shards() - 1);
    EXPECT_FALSE(Rules::EvolveButtonState(*orc, DiceInfoMode::Craft, &locked, 1, 300).shown);
    // Not owned and only looked at: nothing to press.
    EXPECT_FALSE(Rules::EvolveButtonState(*orc, DiceInfoMode::Info, nullptr, 1, 300).shown);
    EXPECT_FALSE(Rules::EvolveButtonState(*orc, DiceInfoMode::InGame, nullptr, 1, 300).shown);
    // An offered die counts from the evolution it is offered at.
    orc->SetEvolution(4);
    // The target is the price of evolution 5, the one after the 4 set on the view, and not that of
    // the start evolution 3.
    EXPECT_EQ(Rules::ShardMeterTarget(*orc, DiceInfoMode::Offer), orc->Progression().FindEvolution(5)->ShardCost());
}

}  // namespace
}  // namespace Harrowdel::testing
