/*
 * Answers which titan runs now, ran last or comes next, and turns scores and battle results into
 * tiers, rewards and new scores. The titan lookups compare the timings in the authored list and
 * return pointers into it, so that list must stay unchanged while they are in use. A battle's
 * duration or remaining hit points become the input of a score table, whose interpolated value is
 * added to the previous score. That score selects a tier, and a star count selects the reward
 * collection to draw from.
 */
#include "game/data/titans_feature.h"

#include <algorithm>
#include <cmath>

#include "framework/util/random.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(TitanData, titanName, dicePositionId, level, hitpointsMultiplier, timing, rewardElement, widgetAlive,
            widgetDead, widgetDecor, widgetBannerColor, widgetTitanBgColor, dialogAlive, dialogDead, dialogTitanBgColor,
            infoTextKey, levelEndAlive, levelEndDead);
PLAT_RECORD(TitanTier, requiredScore, hitPoints, difficultyMultiplier, stars);
PLAT_RECORD(ResultScore, result, score);
PLAT_RECORD(TitanRewardInfo, type, minAmount, maxAmount);
PLAT_RECORD(TitanRewardCollection, rewards);
PLAT_REGISTER(TitansFeature, RunewardLiveFeature, periodType, titans, episode, tiers, winScores, loseScores,
              maxAttempts, attemptRechargeTime, rewardDelay, retryDelay, victoryElementalRewards,
              victoryNonElementalRewards, defeatElementalRewards, defeatNonElementalRewards);

// A maximum not above the minimum gives the minimum without a random draw, so 20 with a maximum of
// 0 pays exactly 20. For 5 to 8 the call is Range(5, 9), as the upper bound is left out.
TitanReward::TitanReward(const TitanRewardInfo& info)
    : rewardType(info.type),
      amount(info.maxAmount <= info.minAmount
                 ? info.minAmount
                 : kestrel::util::GlobalRandom().Range(info.minAmount, info.maxAmount + 1)) {}

const std::vector<const ITitanTier*>& TitansFeature::Tiers() {
    // The view is built once and points into tiers.list, so the list must not be resized or
    // replaced after the first call.
    if (!tierViewBuilt_) {
        tierView_.clear();
        for (const TitanTier& tier : tiers.list) tierView_.push_back(&tier);
        tierViewBuilt_ = true;
    }
    return tierView_;
}

const ITitanData* TitansFeature::GetActiveTitan(DateTime time) const {
    for (const TitanData& titan : titans.list)
        if (titan.timing.GetStatus(time) == EventStatus::Active) return &titan;
    return nullptr;
}

const ITitanData* TitansFeature::GetPreviousTitan(DateTime time) const {
    const ITitanData* latest = nullptr;
    std::int64_t latestStart = 0;
    for (const TitanData& titan : titans.list) {
        std::int64_t start = titan.timing.GetCurrentPeriodStart(time).ticks;
        // The latest period start wins, and on a tie the earlier list entry stays. Testing the
        // pointer first keeps the initial 0 from being taken for a real start.
        if (!latest || start > latestStart) {
            latest = &titan;
            latestStart = start;
        }
    }
    return latest;
}

const ITitanData* TitansFeature::GetNextTitan(DateTime time) const {
    const ITitanData* next = nullptr;
    std::int64_t nextStart = 0;
    for (const TitanData& titan : titans.list) {
        std::int64_t start = titan.timing.GetCurrentPeriodStart(time).ticks;
        if (start <= time.ticks) continue;
        if (!next || start < nextStart) {
            next = &titan;
            nextStart = start;
        }
    }
    return next;
}

const ITitanData* TitansFeature::GetCurrentTitan(DateTime time, int& period) const {
    period = 0;
    const ITitanData* titan = GetActiveTitan(time);
    bool previous = false;
    if (!titan) {
        titan = GetPreviousTitan(time);
        previous = true;
    }
    if (!titan) return nullptr;
    int index = 0;
    while (&titans.list[static_cast<std::size_t>(index)] != titan) ++index;
    // Each full rotation adds the titan count. With 3 titans, index 1 and current period 4, a
    // running titan gets 1 + 3 * 4 = 13, and one found as the previous titan gets 1 + 3 * 3 = 10.
    period = index + titans.Count() * (titan->Timing().GetCurrentPeriod(time) - (previous ? 1 : 0));
    return titan;
}

const ITitanData* TitansFeature::GetTitan(int index) const {
    if (index < 0 || index >= titans.Count()) return nullptr;
    return &titans.list[static_cast<std::size_t>(index)];
}

const ITitanTier* TitansFeature::GetTier(int score) const {
    // The scan from the back needs tiers in ascending order of required score. With 0, 100 and
    // 250, a score of 180 fails 250 and stops at 100.
    for (auto tier = tiers.list.rbegin(); tier != tiers.list.rend(); ++tier)
        if (tier->requiredScore <= score) return &*tier;
    return tiers.list.empty() ? nullptr : &tiers.list.front();
}

void TitansFeature::GetRewards(int stars, bool elemental, bool victory, std::vector<TitanReward>& result) const {
    const TitanRewardCollectionWrapper& collections =
        victory ? (elemental ? victoryElementalRewards : victoryNonElementalRewards)
                : (elemental ? defeatElementalRewards : defeatNonElementalRewards);
    result.clear();
    // This test must precede the clamp, whose upper bound would otherwise be -1, below its lower
    // one. The result is already cleared, so the caller gets no old rewards.
    if (collections.list.empty()) return;
    // With three collections, 0 or 1 stars use the first and 5 stars the last.
    int index = std::clamp(stars - 1, 0, collections.Count() - 1);
    for (const TitanRewardInfo& info : collections[index].rewards) result.emplace_back(info);
}

int TitansFeature::GetResultScore(const std::vector<ResultScore>& table, float input) {
    // A signed length lets length - 2 go negative for a short table, so the loop is skipped
    // instead of wrapping round.
    int length = static_cast<int>(table.size());
    for (int i = 0; i <= length - 2; ++i) {
        const ResultScore& from = table[static_cast<std::size_t>(i)];
        const ResultScore& to = table[static_cast<std::size_t>(i + 1)];
        // Needs points in ascending order of result. The last segment takes every remaining input,
        // and the clamp of t then holds it to the end score. For points (1, 30), (3, 10) and (6,
        // 0), input 2 gives t = 0.5 and a score of 20, while input 9 gives 0.
        if (i != length - 2 && input > to.result) continue;
        float span = to.result - from.result;
        // Two points at the same input would divide by zero; they act as a step instead, with the
        // second score from that input on.
        float t = span == 0.0f ? (input < from.result ? 0.0f : 1.0f) : (input - from.result) / span;
        t = std::clamp(t, 0.0f, 1.0f);
        float value = static_cast<float>(from.score) + static_cast<float>(to.score - from.score) * t;
        return static_cast<int>(std::nearbyint(value));
    }
    return 0;
}

int TitansFeature::GetScoreAfterWinning(int previousScore, TimeSpan battleDuration) const {
    // Ticks become fractional hours, so a battle of 90 minutes looks up 1.5.
    double hours =
        static_cast<double>(battleDuration.count()) / static_cast<double>(kestrel::util::kTicksPerSecond * 3600);
    return previousScore + GetResultScore(winScores, static_cast<float>(hours));
}

int TitansFeature::GetScorePenaltyAfterLosing(int previousScore, int fullHitPoints, int remainingHitPoints) const {
    // A battle without hit points has nothing left of them.
    float percent =
        fullHitPoints > 0 ? static_cast<float>(remainingHitPoints) * 100.0f / static_cast<float>(fullHitPoints) : 0.0f;
    // The table's value is added, so a loss of points has to be a negative score in loseScores.
    // With 250 of 1000 hit points left, the lookup is at 25.
    return previousScore + GetResultScore(loseScores, percent);
}

}  // namespace Harrowdel
