// The arithmetic of a level's end: where a revive's diamonds come from, the health it gives back, and which dice
// make the level-up tip apply.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/data/dice_progression.h"
#include "game/level/dialogs/fail_help_dialog.h"
#include "game/level/dialogs/revive_dialog.h"
#include "game/player/player.h"

namespace Harrowdel {
namespace {

TEST(RevivePaymentTest, OwnDiamondsFirstThenTheLevelsFinds) {
    struct Case {
        int price, own, loot;
        int fromResources, fromLoot;
        bool affordable;
    };
    const Case cases[] = {
        {6, 3, 5, 3, 3, true},   // short by 3, the level found 5
        {6, 10, 5, 6, 0, true},  // own diamonds cover it; the level's stay
        {6, 6, 0, 6, 0, true},   // exactly enough
        {6, 2, 3, 0, 0, false},  // 5 in all: nothing is taken
        {6, 0, 6, 0, 6, true},   // all from the level
        {0, 0, 0, 0, 0, true},   // a free revive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "price " << c.price << ", own " << c.own << ", loot " << c.loot);
        RevivePayment payment = RevivePayment::For(c.price, c.own, c.loot);
        EXPECT_EQ(payment.affordable, c.affordable);
        EXPECT_EQ(payment.fromResources, c.fromResources);
        EXPECT_EQ(payment.fromLoot, c.fromLoot);
        if (payment.affordable) EXPECT_EQ(payment.fromResources + payment.fromLoot, c.price);
    }
}

TEST(ReviveHealingTest, RestoresTheShareOfStartHealthAboveZero) {
    EXPECT_EQ(ReviveHealing(0.5f, 20, -4), 14);  // back at 10
    EXPECT_EQ(ReviveHealing(0.5f, 20, 0), 10);
    EXPECT_EQ(ReviveHealing(0.33f, 10, -1), 5);  // 3.3 + 1 rounds up
}

// A player at level playerLevel with dice at the given levels and the gold given.
Player PlayerWith(int playerLevel, std::initializer_list<int> diceLevels, int gold) {
    Player player;
    player.playerLevel = playerLevel;
    player.resources = GameResources(gold, 0);
    for (int level : diceLevels) player.dice.push_back(std::make_shared<Dice>("Knight", level, 1, -1));
    return player;
}

// Level n costs goldCost at index n - 1, so the next level of a die at level n is priced at index n.
DiceProgression ThreeLevels() {
    DiceProgression progression;
    for (int level = 1; level <= 3; ++level) {
        DiceLevel entry;
        entry.level = level;
        entry.goldCost = level * 100;
        progression.levels.push_back(entry);
    }
    return progression;
}

TEST(LevelUpFailTipTest, WeighsTheBestDieBelowThePlayersLevel) {
    DiceProgression progression = ThreeLevels();
    struct Case {
        const char* what;
        Player player;
        bool affordable;  // the tip with canLevelUpHighestDice true
    };
    const Case cases[] = {
        {"die 2 of 1 and 2 costs 300", PlayerWith(5, {1, 2}, 300), true},
        {"gold short of 300", PlayerWith(5, {1, 2}, 299), false},
        {"dice at the player's level are not candidates", PlayerWith(2, {2, 1}, 200), true},
        {"no die below the player's level", PlayerWith(1, {1, 3}, 1000), false},
        // A die at the table's top has no next level; the next best is weighed instead.
        {"top-level die skipped", PlayerWith(9, {3, 1}, 200), true},
        {"only top-level dice", PlayerWith(9, {3, 3}, 1000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FailTipContext context;
        context.player = &c.player;
        context.diceProgression = &progression;
        auto affordable = plat::New<LevelUpFailTip>();
        affordable->canLevelUpHighestDice = true;
        auto unaffordable = plat::New<LevelUpFailTip>();
        unaffordable->canLevelUpHighestDice = false;
        EXPECT_EQ(affordable->Available(context), c.affordable);
        // The other kind answers the opposite only while there is a die to weigh.
        bool candidate = false;
        for (const auto& die : c.player.dice) candidate |= die->Level() < c.player.playerLevel && die->Level() < 3;
        EXPECT_EQ(unaffordable->Available(context), candidate && !c.affordable);
    }
}

TEST(ChooseFailTipsTest, AllFitInLoadOrderElseTheLeastShownFirst) {
    using Chosen = std::vector<std::size_t>;
    struct Case {
        const char* what;
        std::vector<int> shownBefore;
        int max;
        Chosen chosen;
    };
    const Case cases[] = {
        {"fewer than the most: all, in load order", {4, 0, 2}, 3, {0, 1, 2}},
        {"more than the most: the least shown first", {4, 0, 2, 1}, 2, {1, 3}},
        {"equal counts keep load order", {1, 0, 1, 0}, 3, {1, 3, 0}},
        {"never shown counts 0 and comes first", {3, 3, 0}, 1, {2}},
        {"no room shows none", {0, 1}, 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseFailTips(c.shownBefore, c.max), c.chosen) << c.what;
}

TEST(DiceCountFailTipTest, CountsOnlyOwnedDice) {
    Player player = PlayerWith(3, {1, 1, 1}, 0);
    player.dice[2]->SetEvolution(0);  // seen but not owned
    FailTipContext context;
    context.player = &player;
    auto tip = plat::New<DiceCountFailTip>();
    tip->ownedDice = 2;
    EXPECT_TRUE(tip->Available(context));
    tip->ownedDice = 3;
    EXPECT_FALSE(tip->Available(context));
}

}  // namespace
}  // namespace Harrowdel
