// What the Wyrdlot's settings hand the gacha: the evolutions a die is offered at, a die's entry by name, and the
// bonus tiers a player level has reached.
#include "game/data/gacha_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Harrowdel {
namespace {

GachaBonus Bonus(int gold, int xp) {
    GachaBonus bonus;
    bonus.gold = gold;
    bonus.xp = xp;
    bonus.weight = 1;
    return bonus;
}

// The entry holds a path, while lookups use the bare name after "dice/".
GachaDiceSetting Entry(const std::string& name, int weight1, int weight2, int weight3) {
    GachaDiceSetting entry;
    entry.dice = DiceHandle("dice/" + name);
    entry.weight1 = weight1;
    entry.weight2 = weight2;
    entry.weight3 = weight3;
    return entry;
}

TEST(GachaSettings, ADieIsOfferedOnlyAtTheEvolutionsOfPositiveWeightInOrder) {
    struct Case {
        int weights[3];
        std::vector<int> evolutions;
    };
    // A negative weight counts like zero: from -3, 4 and 2 only evolutions 2 and 3 remain.
    const Case cases[] = {
        {{0, 5, 0}, {2}}, {{-3, 4, 2}, {2, 3}}, {{1, 2, 3}, {1, 2, 3}}, {{0, 0, 0}, {}}, {{0, 0, 7}, {3}}};
    for (const Case& c : cases) {
        const GachaDiceSetting entry = Entry("Orc", c.weights[0], c.weights[1], c.weights[2]);
        std::vector<int> evolutions;
        for (const WeightedGachaDice& weighted : entry.GetWeighted()) {
            evolutions.push_back(weighted.Evo());
            // Each weighted item points back at the entry it came from and does not own it, so the
            // entry must outlive the items.
            EXPECT_EQ(weighted.DiceSettings(), &entry);
            // Evolutions count from 1 and the weights from 0, hence the step down by one.
            EXPECT_EQ(weighted.Weight(), c.weights[weighted.Evo() - 1]);
        }
        EXPECT_EQ(evolutions, c.evolutions) << c.weights[0] << " " << c.weights[1] << " " << c.weights[2];
    }
}

TEST(GachaSettings, FindGivesTheFirstEntryOfTheNameAndNothingForAnUnknownOne) {
    plat::Ref<GachaSettings> made = plat::New<GachaSettings>();
    GachaSettings& settings = *made;
    // Orc stands here twice with different weights, so the weight found tells which entry was
    // taken: 5 is the first, 9 the second.
    settings.dice = {Entry("Imp", 1, 0, 0), Entry("Orc", 5, 0, 0), Entry("Orc", 9, 0, 0)};
    ASSERT_NE(settings.Find("Orc"), nullptr);
    EXPECT_EQ(settings.Find("Orc")->Weight1(), 5);
    EXPECT_EQ(settings.Find("Yeti"), nullptr);
    EXPECT_EQ(settings.Find("orc"), nullptr) << "names compare exactly";
}

TEST(GachaSettings, TheBonusTiersReachedByALevelAddUp) {
    plat::Ref<GachaSettings> made = plat::New<GachaSettings>();
    GachaSettings& settings = *made;
    GachaBonusSettings first, tenth;
    first.playerLevel = 1;
    first.bonus.list = {Bonus(10, 1), Bonus(20, 2)};
    tenth.playerLevel = 10;
    tenth.bonus.list = {Bonus(300, 30)};
    // The list takes copies, so both tiers must be filled before this line.
    settings.bonus.list = {first, tenth};
    // Collects the gold in the order given, which also checks that lower tiers come first.
    auto golds = [&](int level) {
        std::vector<int> gold;
        for (const IGachaBonus* bonus : settings.GetActiveBonus(level)) gold.push_back(bonus->Gold());
        return gold;
    };
    EXPECT_EQ(golds(9), (std::vector<int>{10, 20}));
    // A tier counts from its own level on: 10 reaches the second tier, 9 does not, and 0 lies
    // below even the first.
    EXPECT_EQ(golds(10), (std::vector<int>{10, 20, 300}));
    EXPECT_EQ(golds(0), std::vector<int>{});
}

}  // namespace
}  // namespace Harrowdel
