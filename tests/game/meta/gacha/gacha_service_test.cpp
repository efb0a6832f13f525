// The Wyrdlot's rolls: the odds it shows against what it draws, the scripted opening, the day's boosts, filling up
// the strip, and paying a roll exactly once.
#include <gtest/gtest.h>

#include <cmath>

#include "gacha_fixture.h"
#include "game/meta/gacha/gacha_odds.h"

namespace Harrowdel::testing {
namespace {

using GachaServiceTest = GachaFixture;

// Names an outcome by die, evolution and shards: a die reads "Cliff/2/0", a pack "Ember/0/25". The
// odds test builds the same strings by hand, so a change to the format has to be made in both
// places.
std::string Key(const GachaRewardItem& item) {
    return item.DiceName() + "/" + std::to_string(item.Evolution()) + "/" + std::to_string(item.Shards());
}

// The odds the odds dialog shows for each outcome, against the share of 100,000 seeded draws, on a roll with owned
// dice (shard packs), unowned dice, a boosted element and filled-up copies.
TEST_F(GachaServiceTest, TheShownOddsMatchTheFrequenciesOfSeededDraws) {
    // Six dice over all five elements end the scripted opening, so the weights decide the draw.
    for (const char* name : {"Ember", "Wave", "Stone", "Gust", "Hex", "Doom"}) Own(name, 1);
    ReachDailyLevels();
    std::shared_ptr<GachaRollInfo> roll = service->GenerateRoll(40);
    ASSERT_FALSE(roll->IsScripted());
    // Six owned dice with three packs each and four others at two evolutions make 18 + 8 = 26
    // outcomes. A count above 40 therefore shows that copies were added.
    ASSERT_GT(roll->Count(), 40);

    GachaOdds odds = CollectOdds(*roll);
    std::map<std::string, float> shown;
    for (const auto& [name, items] : odds.choices) {
        // An evolution without weight gets no entry, so drawing one would fail the check for keys
        // further down.
        for (const auto& [evo, weight] : WeightsByEvolution(items))
            if (weight > 0) shown[name + "/" + std::to_string(evo) + "/0"] = Chance(weight, odds.totalWeight);
        for (const auto& [pack, weight] : WeightsByPack(items))
            shown[name + "/0/" + std::to_string(pack)] = Chance(weight, odds.totalWeight);
    }
    float starsShown = 0.0f;
    for (const auto& [evo, weight] : odds.evoWeights) starsShown += Chance(weight, odds.totalWeight);
    float packsShown = 0.0f;
    for (const auto& [pack, weight] : odds.shardWeights) packsShown += Chance(weight, odds.totalWeight);
    // Every outcome is either a die at some evolution or a pack, so the two sums together must
    // fill the whole.
    EXPECT_NEAR(starsShown + packsShown, 100.0f, 0.01f);

    constexpr int draws = 100000;
    std::map<std::string, int> drawn;
    // Draws straight from the list without Hunt, so nothing is paid or granted.
    for (int i = 0; i < draws; ++i) ++drawn[Key(*GachaService::ChooseWeighted(roll->Choices))];
    for (const auto& [key, percent] : shown) {
        // For an outcome that was never drawn, operator[] adds a count of 0, so its frequency is 0
        // and not missing. Only shown keys are added this way, which keeps the loop after this one
        // valid.
        const float frequency = 100.0f * static_cast<float>(drawn[key]) / draws;
        // With 100,000 draws the standard deviation of a share is at most about 0.16 points, so
        // 0.5 leaves more than three of them.
        EXPECT_NEAR(frequency, percent, 0.5f) << key;
    }
    for (const auto& [key, count] : drawn) EXPECT_TRUE(shown.count(key)) << key << " drawn but not shown";
    // The boosted Earth die not owned (Cliff, from evolution 2) is doubled.
    EXPECT_EQ(roll->boostedElement, ElementType::Earth);
    // Cliff's 40 becomes 80 against Blaze's 40. Copies do not change the ratio, since each pass
    // repeats every outcome equally often.
    EXPECT_EQ(WeightsByEvolution(odds.choices["Cliff"])[2] / WeightsByEvolution(odds.choices["Blaze"])[2], 2);
    EXPECT_EQ(MinEvoOf(odds.choices["Cliff"]), 2);
    EXPECT_EQ(MinEvoOf(odds.choices["Tide"]), 2);
    // The quotient is already the percentage, 5 / 2.5 = 2, so the total given to Chance is a
    // hundredth of the sum of weights.
    EXPECT_EQ(PercentText(Chance(5, 2.5f)), "2.00%");
}

TEST_F(GachaServiceTest, TheWeightedDrawFallsBackToTheLastItemAndNothingForAnEmptyList) {
    std::vector<std::shared_ptr<GachaRewardItem>> none;
    EXPECT_EQ(GachaService::ChooseWeighted(none), nullptr);
    std::vector<std::shared_ptr<GachaRewardItem>> zeros{std::make_shared<GachaRewardItem>("A", "", 0, 0, 1),
                                                        std::make_shared<GachaRewardItem>("B", "", 0, 0, 1)};
    // Fifty draws, because an even pick between the two would give B each time only once in 2^50
    // runs.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(GachaService::ChooseWeighted(zeros)->DiceName(), "B");
}

TEST_F(GachaServiceTest, ANewPlayersFirstRollGivesTheFirstDieAtItsFirstWeightedEvolution) {
    settings->dice[6].weight1 = 0;  // Gust now starts at evolution 2
    std::shared_ptr<GachaRollInfo> roll = service->GenerateRoll(8);
    ASSERT_EQ(roll->Scripted.size(), 1u);
    EXPECT_EQ(roll->Scripted[0]->DiceName(), "Gust");
    EXPECT_EQ(roll->Scripted[0]->Evolution(), 2);
    // In a scripted roll the other items keep their place on the strip but weigh nothing, so they
    // cannot be drawn.
    for (const auto& item : roll->Choices) EXPECT_EQ(item->Weight(), 0) << item->DiceName();
    EXPECT_GT(roll->Count(), 8);
}

// The opening gives dice of the elements not yet owned; with five covered, any die not owned; out of it with six
// dice covering five elements, not with six dice of four.
TEST_F(GachaServiceTest, TheOpeningDrawsOnlyWhatTheCollectionLacks) {
    struct Case {
        std::vector<const char*> owned;
        std::vector<std::string> drawable;  // empty: the opening is over
    };
    // The second case has six dice but only Fire, Water and Earth among them, so the dice of Air
    // and Chaos are still to come.
    const Case cases[] = {
        {{"Ember", "Wave", "Stone", "Gust"}, {"Hex", "Doom"}},
        {{"Ember", "Blaze", "Wave", "Tide", "Stone", "Cliff"}, {"Gust", "Storm", "Hex", "Doom"}},
        {{"Ember", "Wave", "Stone", "Gust", "Hex"}, {"Blaze", "Tide", "Cliff", "Storm", "Doom"}},
        {{"Ember", "Wave", "Stone", "Gust", "Hex", "Blaze"}, {}},
    };
    for (const Case& c : cases) {
        // The cases share one record and one service, so each must start from an empty collection.
        record->dice.clear();
        for (const char* name : c.owned) Own(name, 2);
        std::shared_ptr<GachaRollInfo> roll = service->GenerateRoll(10);
        std::set<std::string> names;
        for (const auto& item : roll->Scripted) names.insert(item->DiceName());
        // For the last case both sets are empty, which is how the end of the opening shows.
        EXPECT_EQ(names, std::set<std::string>(c.drawable.begin(), c.drawable.end())) << c.owned.size();
        if (roll->IsScripted())
            for (const auto& item : roll->Choices) EXPECT_EQ(item->Weight(), 0);
    }
}

// Five dice over four elements leave only Chaos to draw. Hex has a weight at evolution 1 and would
// appear there without the rule, while Doom starts at 2 anyway.
TEST_F(GachaServiceTest, FiveOwnedDiceWithAtMostOneEvolvedDropTheFirstEvolutionFromTheOpening) {
    for (const char* name : {"Ember", "Wave", "Stone", "Gust"}) Own(name, 1);
    Own("Blaze", 2);
    std::shared_ptr<GachaRollInfo> roll = service->GenerateRoll(10);
    // Stops the test if the opening is over, as the loop below would pass on an empty list.
    ASSERT_TRUE(roll->IsScripted());
    for (const auto& item : roll->Scripted) EXPECT_GE(item->Evolution(), 2) << item->DiceName();
}

TEST_F(GachaServiceTest, BlackListedDiceGiveTheirShareToDiceOfTheSameKind) {
    Own("Ember", 1);
    settings->blackListedAtStart = {DiceHandle("dice/Wave")};
    settings->blackListedRollCount = 3;
    std::shared_ptr<GachaRollInfo> roll = service->GenerateRoll(10);
    std::map<std::string, int> byName;
    for (const auto& item : roll->Scripted)
        if (item->Evolution() == 1) byName[item->DiceName()] = item->Weight();
    // Asks with count, since operator[] would add the very key whose absence is tested.
    EXPECT_FALSE(byName.count("Wave"));
    // Three-evolution dice left: Stone, Gust, Hex; Wave's share spreads over them: 100 * 4 / 3.
    EXPECT_EQ(byName["Stone"], 133);

    // With no two-evolution die left in the opening, nothing moves.
    for (GachaDiceSetting& entry : settings->dice)
        if (entry.weight1 == 0) entry.weight2 = entry.weight3 = 0;
    roll = service->GenerateRoll(10);
    for (const auto& item : roll->Scripted)
        if (item->DiceName() == "Stone" && item->Evolution() == 1) EXPECT_EQ(item->Weight(), 100);
}

TEST_F(GachaServiceTest, ARareDayRaisesHigherEvolutionsAndPacksTruncatingTheProduct) {
    for (const char* name : {"Ember", "Wave", "Stone", "Gust", "Hex", "Doom"}) Own(name, 1);
    clock->SetSynchTime(Sunday());
    settings->dice[1].weight2 = 10;  // Blaze
    settings->rareBoostedDiceMultipliers = {1.0f, 1.5f, 1.3167f};
    settings->dice[1].weight3 = 6;  // 6 x 1.3167 = 7.9
    std::shared_ptr<GachaRollInfo> roll = service->GenerateRoll(0);
    // Gives the weight of the first match, or -1 if the outcome is not offered, which keeps it
    // apart from one offered at weight 0.
    auto weightOf = [&](const std::string& name, int evo, int shards) {
        for (const auto& item : roll->Choices)
            if (item->DiceName() == name && item->Evolution() == evo && item->Shards() == shards) return item->Weight();
        return -1;
    };
    EXPECT_EQ(roll->boostedElement, ElementType::NoElement);
    EXPECT_EQ(weightOf("Blaze", 2, 0), 10) << "before the daily-level unlock weights stay as configured";
    EXPECT_TRUE(service->BoostPreviews().empty());

    ReachDailyLevels();
    // The unlock counts from the next roll prepared. The products are 10 * 1.5 = 15, 6 * 1.3167 =
    // 7.9 cut to 7, and 10 * 2 = 20 for Ember's largest pack.
    roll = service->GenerateRoll(0);
    EXPECT_EQ(weightOf("Blaze", 2, 0), 15);
    EXPECT_EQ(weightOf("Blaze", 3, 0), 7);
    EXPECT_EQ(weightOf("Ember", 0, 25), 20);
    // Teasers on a rare day: the dice offered at one evolution only.
    EXPECT_TRUE(service->BoostPreviews().empty());
    settings->dice[3].weight2 = 0;  // Tide now only at evolution 3
    roll = service->GenerateRoll(0);
    ASSERT_EQ(service->BoostPreviews().size(), 1u);
    EXPECT_EQ(service->BoostPreviews()[0].Path(), "teasers/Tide");
}

TEST_F(GachaServiceTest, OwnedDiceComeAsPacksOnlyWhileTheyNeedShards) {
    for (const char* name : {"Ember", "Wave", "Stone", "Gust", "Hex", "Doom"}) Own(name, 1);
    // Wave drops out by its need. Stone keeps a need of 100 but is at its highest evolution and at
    // level 10, where the catalogue asks for no shards towards either.
    catalogue->needed["Wave"] = 0;
    record->FindDice("Stone", true)->SetEvolution(Dice::MaxEvolution);
    record->FindDice("Stone", true)->SetLevel(10);
    std::shared_ptr<GachaRollInfo> roll = service->GenerateRoll(0);
    std::set<std::string> packs;
    for (const auto& item : roll->Choices)
        if (item->HasShards()) packs.insert(item->DiceName());
    EXPECT_EQ(packs, (std::set<std::string>{"Ember", "Gust", "Hex", "Doom"}));
}

TEST_F(GachaServiceTest, FillingUpRepeatsEveryOutcomeInWholePasses) {
    // Leaves Ember, Blaze and Wave to win; the other owned dice only serve to end the opening.
    settings->dice.resize(3);
    for (const char* name : {"Ember", "Wave", "Stone", "Gust", "Hex", "Doom"}) Own(name, 1);
    settings->shards.list.resize(1);
    // Ember (1 pack), Blaze (2 evolutions) and Wave (1 pack): 4 outcomes, then 8, then 16.
    EXPECT_EQ(service->GenerateRoll(8)->Count(), 16);
    // Doubling goes on until the count is above the number asked for: 8 is not above 8, so that
    // roll grew to 16, while 4 is already above 3 and 2.
    EXPECT_EQ(service->GenerateRoll(3)->Count(), 4);
    EXPECT_EQ(service->GenerateRoll(2)->Count(), 4);
}

TEST_F(GachaServiceTest, AHuntIsPaidOnceWithAFreeRollOrDiamondsAndGrantsOnce) {
    record->freeGachaRolls = 1;
    std::shared_ptr<GachaRollInfo> roll = service->GenerateRoll(8);
    ASSERT_TRUE(service->Hunt(*roll));
    EXPECT_EQ(roll->Chosen->DiceName(), "Gust");
    // The free roll is used up first and the diamonds stay untouched.
    EXPECT_EQ(record->freeGachaRolls, 0);
    EXPECT_EQ(record->resources.Diamonds(), 100);
    EXPECT_EQ(record->resources.Gold(), 50);
    EXPECT_EQ(record->gachaRolledFree, 1);
    ASSERT_TRUE(record->HasDice("Gust"));

    roll = service->GenerateRoll(8);
    ASSERT_TRUE(service->Hunt(*roll));
    EXPECT_EQ(record->resources.Diamonds(), 40);
    EXPECT_EQ(record->gachaRolledDiamonds, 1);
    // Taken after the second hunt, which may itself have added a die, so that the refused third
    // one is measured alone.
    const std::size_t dice = record->dice.size();

    roll = service->GenerateRoll(8);
    EXPECT_FALSE(service->Hunt(*roll)) << "40 diamonds do not pay 60";
    EXPECT_EQ(record->resources.Diamonds(), 40);
    // Still the two bonuses of 50 from the paid rolls: a refused hunt changes neither wallet, dice
    // nor counters.
    EXPECT_EQ(record->resources.Gold(), 100);
    EXPECT_EQ(record->dice.size(), dice);
    EXPECT_EQ(record->gachaRolledDiamonds, 1);
}

TEST_F(GachaServiceTest, NothingLeftToWinMeansNoRollAndNoCharge) {
    for (GachaDiceSetting& entry : settings->dice) Own(entry.DiceName(), 1);
    // An owned die comes only as packs, and with no shards needed there are none.
    for (const DiceHandle& handle : catalogue->handles) catalogue->needed[handle.DiceName()] = 0;
    EXPECT_FALSE(service->CanGacha());
    // Doubling an empty list would never get above 8, so filling up has to end here with an empty
    // roll, not a null one.
    std::shared_ptr<GachaRollInfo> roll = service->GenerateRoll(8);
    EXPECT_EQ(roll->Count(), 0);
    EXPECT_FALSE(service->Hunt(*roll));
    EXPECT_EQ(record->resources.Diamonds(), 100);
}

}  // namespace
}  // namespace Harrowdel::testing
