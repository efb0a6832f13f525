// The titans' settings record: which titan is current, previous or next in a rotation and its period number, the
// tier a score reaches, the score tables with their rounding, and the chest collections chosen by stars and result.
#include "game/data/titans_feature.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/doc/asset_database.h"

namespace {

using namespace Harrowdel;
using kestrel::util::kTicksPerSecond;

constexpr std::int64_t kHour = kTicksPerSecond * 3600;
constexpr std::int64_t kDay = kHour * 24;
constexpr std::int64_t kStart = 639340128000000000;

DateTime At(std::int64_t ticks) {
    return {ticks, kestrel::util::DateTimeKind::Utc};
}

TitanData Titan(std::string name, std::int64_t start, std::int64_t duration, std::int64_t interval) {
    TitanData titan;
    titan.titanName = std::move(name);
    titan.timing = EventTiming(At(start), TimeSpan(duration), 0, TimeSpan(interval));
    return titan;
}

plat::Ref<TitansFeature> TwoWeeklyTitans() {
    // A runs the first five days of even weeks, B the first five days of odd weeks.
    auto feature = plat::New<TitansFeature>();
    feature->titans.list = {Titan("A", kStart, 5 * kDay, 14 * kDay),
                            Titan("B", kStart + 7 * kDay, 5 * kDay, 14 * kDay)};
    return feature;
}

TEST(TitansFeatureTest, TheRotationNumbersEveryTitansTurnAndKeepsTheLastOneBetweenTurns) {
    auto feature = TwoWeeklyTitans();
    struct Case {
        std::int64_t at;
        const char* current;
        int period;
        const char* next;
    };
    const Case cases[] = {
        {kStart + kDay, "A", 0, "B"},
        {kStart + 6 * kDay, "A", 0, "B"},  // between turns: the one that ran last,
                                           // with its number
        {kStart + 8 * kDay, "B", 1, "A"},
        {kStart + 15 * kDay, "A", 2, "B"},
        {kStart + 22 * kDay, "B", 3, "A"},
        {kStart + 27 * kDay, "B", 3, "A"},
    };
    for (const Case& c : cases) {
        int period = -1;
        const ITitanData* current = feature->GetCurrentTitan(At(c.at), period);
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->TitanName(), c.current) << (c.at - kStart) / kDay << " days in";
        EXPECT_EQ(period, c.period) << (c.at - kStart) / kDay << " days in";
        ASSERT_NE(feature->GetNextTitan(At(c.at)), nullptr);
        EXPECT_EQ(feature->GetNextTitan(At(c.at))->TitanName(), c.next);
    }
    EXPECT_EQ(feature->GetTitan(1)->TitanName(), "B");
    EXPECT_EQ(feature->GetTitan(2), nullptr);
    EXPECT_EQ(feature->GetTitan(-1), nullptr);
}

TEST(TitansFeatureTest, TiersAreChosenFromTheTopAndTheFirstTakesEveryLowerScore) {
    auto feature = plat::New<TitansFeature>();
    for (int i = 0; i < 3; ++i) {
        TitanTier tier;
        tier.requiredScore = i * 1000;
        tier.hitPoints = (i + 1) * 100;
        tier.stars = i + 1;
        feature->tiers.list.push_back(tier);
    }
    EXPECT_EQ(feature->GetTier(1500)->Stars(), 2);
    EXPECT_EQ(feature->GetTier(-5)->Stars(), 1);
    EXPECT_EQ(feature->GetTier(2000)->Stars(), 3);
    ASSERT_EQ(feature->Tiers().size(), 3u);
    EXPECT_EQ(feature->Tiers()[1]->HitPoints(), 200);
}

TEST(TitansFeatureTest, ScoreTablesInterpolateClampAtTheirEndsAndRoundHalvesToEven) {
    const std::vector<ResultScore> win = {{0, 100}, {1, 50}, {4, 0}};
    struct Case {
        std::vector<ResultScore> table;
        float input;
        int score;
    };
    const Case cases[] = {
        {win, 0.5f, 75},
        {win, 6.0f, 0},
        {win, -1.0f, 100},
        {win, 2.5f, 25},
        {{{0, 10}, {1, 11}}, 0.5f, 10},  // 10.5 goes to the even 10
        {{{0, 10}, {1, 13}}, 0.5f, 12},  // 11.5 goes to the even 12
        {{{0, 7}}, 0.5f, 0},             // a single point answers nothing
    };
    for (const Case& c : cases) EXPECT_EQ(TitansFeature::GetResultScore(c.table, c.input), c.score) << c.input;

    auto feature = plat::New<TitansFeature>();
    feature->winScores = win;
    feature->loseScores = {{0, 0}, {100, -200}};
    EXPECT_EQ(feature->GetScoreAfterWinning(1000, TimeSpan(kHour / 2)), 1075);
    EXPECT_EQ(feature->GetScorePenaltyAfterLosing(1000, 400, 100), 950);
}

TEST(TitansFeatureTest, ChestCollectionsFollowResultElementAndClampedStars) {
    auto feature = plat::New<TitansFeature>();
    auto collection = [](RewardType type, int amount) {
        return TitanRewardCollection{{TitanRewardInfo{type, amount, amount}}};
    };
    feature->victoryElementalRewards.list = {collection(RewardType::Shard, 1), collection(RewardType::Shard, 2)};
    feature->victoryNonElementalRewards.list = {collection(RewardType::Gold, 3)};
    feature->defeatElementalRewards.list = {collection(RewardType::Diamond, 4)};
    feature->defeatNonElementalRewards.list = {collection(RewardType::Gold, 5),
                                               {{{RewardType::Gold, 6, 6}, {RewardType::Diamond, 7, 9}}}};
    std::vector<TitanReward> rewards;
    feature->GetRewards(0, true, true, rewards);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].amount, 1);
    feature->GetRewards(9, true, true, rewards);
    EXPECT_EQ(rewards[0].amount, 2);
    feature->GetRewards(1, false, true, rewards);
    EXPECT_EQ(rewards[0].rewardType, RewardType::Gold);
    feature->GetRewards(1, true, false, rewards);
    EXPECT_EQ(rewards[0].rewardType, RewardType::Diamond);
    feature->GetRewards(2, false, false, rewards);
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0].amount, 6);
    EXPECT_GE(rewards[1].amount, 7);
    EXPECT_LE(rewards[1].amount, 9);
}

TEST(TitansFeatureTest, TheShippedRotationRunsOneTitanAtATimeWithTiersAndChestsTheDialogsCanShow) {
    plat::AssetDatabase database{std::filesystem::path(HARROWDEL_DATA_DIR) / "LiveFeatures/titans"};
    auto feature = database.LoadObject<TitansFeature>("titans");
    ASSERT_TRUE(feature);
    ASSERT_EQ(feature->TitanCount(), 6);
    // Over two rotations, every hour on the half hour: never two titans at once, every titan in turn, and the
    // period numbers counting each titan's turn once.
    const std::int64_t start = feature->GetTitan(0)->Timing().Start() + kHour / 2;
    std::vector<int> periods;
    for (std::int64_t at = start; at < start + 24 * kDay; at += kHour) {
        int active = 0;
        for (int i = 0; i < feature->TitanCount(); ++i)
            active += feature->GetTitan(i)->Timing().GetStatus(At(at)) == EventStatus::Active;
        EXPECT_LE(active, 1);
        int period = -1;
        ASSERT_NE(feature->GetCurrentTitan(At(at), period), nullptr);
        if (periods.empty() || periods.back() != period) periods.push_back(period);
    }
    EXPECT_EQ(periods, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    ASSERT_FALSE(feature->Tiers().empty());
    for (const ITitanTier* tier : feature->Tiers()) {
        EXPECT_GE(tier->Stars(), 1);
        EXPECT_LE(tier->Stars(), 5);
    }
    EXPECT_EQ(feature->GetTier(1500)->RequiredScore(), 1000);
    for (bool victory : {true, false})
        for (bool elemental : {true, false})
            for (int stars = 1; stars <= 5; ++stars) {
                std::vector<TitanReward> rewards;
                feature->GetRewards(stars, elemental, victory, rewards);
                EXPECT_GE(rewards.size(), 1u);
                EXPECT_LE(rewards.size(), 5u);
                for (const TitanReward& reward : rewards) {
                    EXPECT_TRUE(reward.rewardType == RewardType::Gold || reward.rewardType == RewardType::Diamond ||
                                (elemental && reward.rewardType == RewardType::Shard));
                    EXPECT_GT(reward.amount, 0);
                }
            }
    // A quick kill raises the score, a titan left whole lowers it.
    EXPECT_GT(feature->GetScoreAfterWinning(1500, TimeSpan(2 * kHour)), 1500);
    EXPECT_LT(feature->GetScorePenaltyAfterLosing(1500, 100, 90), 1500);
}

}  // namespace
