// The tournaments' settings record: tier ranges over a leaderboard, the level and weekday lookups, the names of a
// blacklisted definition, and the stored keys the designers' data uses.
#include "game/data/tournament_feature.h"

#include <gtest/gtest.h>

#include "platform/doc/json.h"

namespace {

using namespace Harrowdel;

plat::Ref<Tournament> WithTiers(std::initializer_list<float> maxima) {
    auto tournament = plat::New<Tournament>();
    std::vector<Tier> tiers;
    for (float max : maxima) tiers.emplace_back(0.0f, max);
    tournament->SetTiers(std::move(tiers));
    return tournament;
}

std::vector<std::pair<int, int>> Ranges(const std::vector<ITier*>& tiers) {
    std::vector<std::pair<int, int>> ranges;
    for (ITier* tier : tiers) ranges.emplace_back(tier->Best(), tier->Worst());
    return ranges;
}

TEST(TournamentFeatureTest, TiersFollowEachOtherAndEachCoversAPosition) {
    struct Case {
        int players;
        std::vector<std::pair<int, int>> ranges;
    };
    const Case cases[] = {
        {1000, {{1, 100}, {101, 400}, {401, 1000}}},
        {5, {{1, 1}, {2, 2}, {3, 5}}},
        {0, {{1, 1}, {2, 2}, {3, 3}}},
    };
    auto tournament = WithTiers({100, 400, 1000});
    for (const Case& c : cases) {
        auto tiers = tournament->GetTiersWithPositions(c.players);
        EXPECT_EQ(Ranges(tiers), c.ranges) << c.players << " players";
        EXPECT_EQ(tiers[2]->TierIndex(), 2);
    }

    // Below every range and beyond every range both fall to the last tier.
    auto tiers = tournament->Tiers();
    EXPECT_EQ(tournament->GetTier(0, 1000), tiers[2]);
    EXPECT_EQ(tournament->GetTier(5000, 1000), tiers[2]);
    EXPECT_EQ(tournament->GetTier(100, 1000), tiers[0]);
    EXPECT_EQ(tournament->GetTier(101, 1000), tiers[1]);
    EXPECT_TRUE(tiers[1]->IsWithin(400));
    EXPECT_FALSE(tiers[1]->IsWithin(401));
    EXPECT_FLOAT_EQ(tiers[1]->MaxPercentage(), 40.0f);
}

TEST(TournamentFeatureTest, LevelMultipliersWeekdaysAndBlacklistedNames) {
    auto tournament = plat::New<Tournament>();
    EXPECT_EQ(tournament->GetForceMultiplier(3), 1.0f);
    tournament->forceMultipliers = {1.0f, 1.1f, 1.2f, 1.3f, 1.5f};
    EXPECT_EQ(tournament->Size(), 5);
    EXPECT_EQ(tournament->GetForceMultiplier(7), 1.5f);
    EXPECT_EQ(tournament->GetForceMultiplier(1), 1.1f);

    tournament->monday.difficultyMultipler = 2.0f;
    tournament->sunday.fortunesFavor.fire = true;
    EXPECT_EQ(tournament->GetDayConfig(0).DifficultyMultiplier(), 2.0f);
    EXPECT_TRUE(tournament->GetDayConfig(6).FortunesFavor().IsActive(ElementType::Fire));
    TournamentDay outside = tournament->GetDayConfig(7);
    EXPECT_EQ(outside.DifficultyMultiplier(), 1.0f);
    EXPECT_FALSE(outside.FortunesFavor().IsActive(ElementType::Fire));

    TournamentDef definition;
    definition.tournamentName = "Gauntlet";
    definition.tournamentSpanName = "Grand Gauntlet";
    definition.blacklistedSpanName = "Grand Gauntlet B";
    definition.SetBlacklisted(true);
    EXPECT_EQ(definition.Name(), "Gauntlet") << "an empty blacklisted name keeps the normal one";
    EXPECT_EQ(definition.SpanName(), "Grand Gauntlet B");
    definition.SetBlacklisted(false);
    EXPECT_EQ(definition.SpanName(), "Grand Gauntlet");
}

TEST(TournamentFeatureTest, TheStoredKeysAreTheDesignersOnes) {
    TournamentDay day;
    plat::FromJson(R"({"fortunesFavor": {"water": true}, "difficultyMultipler": 1.5})", day);
    EXPECT_EQ(day.DifficultyMultiplier(), 1.5f);
    EXPECT_TRUE(day.FortunesFavor().IsActive(ElementType::Water));

    Tier tier;
    plat::FromJson(R"({"tier": "Gold", "percentage": {"min": 0, "max": 100}, "gachaRolls": 2,
                       "spanResourceReward": {"diamonds": 50, "gold": 0}})",
                   tier);
    EXPECT_EQ(tier.TierName(), "Gold");
    EXPECT_EQ(tier.GachaRoll(), 2);
    EXPECT_EQ(tier.SpanResourceReward().Diamonds(), 50);
    EXPECT_EQ(tier.NameColor(), (plat::Color{1, 1, 1, 1})) << "colours default to opaque white";
    EXPECT_EQ(tier.Ornament(), "") << "no picture before it is loaded";
    EXPECT_EQ(tier.ToString(), "Tier 0-100");

    TournamentScoring scoring;
    plat::FromJson(R"({"maxMultiplier": {"overriding": true, "number": 4},
                       "recipesScores": [{"evidence": "r1", "recipe": "recipes/Stew.asset", "score": 30}],
                       "monsterScores": [{"evidence": "g1", "monster": "occupants/Goblin.asset", "score": 10}]})",
                   scoring);
    EXPECT_EQ(scoring.MaxMultiplier().GetValue(1), 4);
    EXPECT_EQ(scoring.LevelClearScore().GetValue(250), 250);
    ASSERT_EQ(scoring.RecipeScores().size(), 1u);
    EXPECT_EQ(scoring.RecipeScores()[0].Recipe(), "Stew");
    EXPECT_TRUE(scoring.Contains("Goblin"));
    EXPECT_FALSE(scoring.Contains("Goblin.asset"));
}

}  // namespace
