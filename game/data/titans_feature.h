// The titans' settings record: the rotation of guild bosses with their timings, levels, pictures and reward element,
// the tiers that set a titan's strength from the guild's score, the score tables that move that score after each
// period, the attempt rules and the chest collections; with the lookups that the titans service and the titan
// dialogs make over them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/io/resource_handle.h"
#include "framework/util/rlist_wrapper.h"
#include "framework/util/time_values.h"
#include "game/data/board_records.h"
#include "game/data/dice_record.h"
#include "game/data/episode_feature.h"
#include "game/data/event_timing.h"
#include "game/data/level_meta.h"
#include "game/data/rewards.h"
#include "game/data/runeward_live_feature.h"
#include "platform/core/color.h"

namespace Harrowdel {

class ITitanData {
  public:
    virtual ~ITitanData() = default;
    // Also the text key of the titan's display name.
    virtual const std::string& TitanName() const = 0;
    virtual const IEventTiming& Timing() const = 0;
    virtual plat::Ref<LevelMeta> Level() const = 0;
    virtual DicePosition DicePositionId() const = 0;
    virtual const kestrel::io::SpriteHandle& WidgetAlive() const = 0;
    virtual const kestrel::io::SpriteHandle& WidgetDead() const = 0;
    virtual const kestrel::io::SpriteHandle& WidgetDecor() const = 0;
    virtual plat::Color WidgetBannerColor() const = 0;
    virtual plat::Color WidgetTitanBgColor() const = 0;
    virtual const kestrel::io::SpriteHandle& DialogAlive() const = 0;
    virtual const kestrel::io::SpriteHandle& DialogDead() const = 0;
    virtual plat::Color DialogTitanBgColor() const = 0;
    virtual const std::string& InfoTextKey() const = 0;
    virtual const kestrel::io::SpriteHandle& LevelEndAlive() const = 0;
    virtual const kestrel::io::SpriteHandle& LevelEndDead() const = 0;
    virtual int HitPointsMultiplier() const = 0;
    virtual ElementType RewardElement() const = 0;
};

struct TitanData : ITitanData {
    const std::string& TitanName() const override { return titanName; }
    const IEventTiming& Timing() const override { return timing; }
    plat::Ref<LevelMeta> Level() const override { return level; }
    DicePosition DicePositionId() const override { return dicePositionId; }
    const kestrel::io::SpriteHandle& WidgetAlive() const override { return widgetAlive; }
    const kestrel::io::SpriteHandle& WidgetDead() const override { return widgetDead; }
    const kestrel::io::SpriteHandle& WidgetDecor() const override { return widgetDecor; }
    plat::Color WidgetBannerColor() const override { return widgetBannerColor; }
    plat::Color WidgetTitanBgColor() const override { return widgetTitanBgColor; }
    const kestrel::io::SpriteHandle& DialogAlive() const override { return dialogAlive; }
    const kestrel::io::SpriteHandle& DialogDead() const override { return dialogDead; }
    plat::Color DialogTitanBgColor() const override { return dialogTitanBgColor; }
    const std::string& InfoTextKey() const override { return infoTextKey; }
    const kestrel::io::SpriteHandle& LevelEndAlive() const override { return levelEndAlive; }
    const kestrel::io::SpriteHandle& LevelEndDead() const override { return levelEndDead; }
    int HitPointsMultiplier() const override { return hitpointsMultiplier; }
    ElementType RewardElement() const override { return rewardElement; }

    std::string titanName;
    DicePosition dicePositionId = DicePosition::TitanFire;
    plat::Ref<LevelMeta> level;
    int hitpointsMultiplier = 1;
    EventTiming timing;
    ElementType rewardElement = ElementType::NoElement;
    kestrel::io::SpriteHandle widgetAlive;
    kestrel::io::SpriteHandle widgetDead;
    kestrel::io::SpriteHandle widgetDecor;
    plat::Color widgetBannerColor{1, 1, 1, 1};
    plat::Color widgetTitanBgColor{1, 1, 1, 1};
    kestrel::io::SpriteHandle dialogAlive;
    kestrel::io::SpriteHandle dialogDead;
    plat::Color dialogTitanBgColor{1, 1, 1, 1};
    std::string infoTextKey;
    kestrel::io::SpriteHandle levelEndAlive;
    kestrel::io::SpriteHandle levelEndDead;
};

class ITitanTier {
  public:
    virtual ~ITitanTier() = default;
    virtual int RequiredScore() const = 0;
    virtual int HitPoints() const = 0;
    virtual float DifficultyMultiplier() const = 0;
    virtual int Stars() const = 0;
};

struct TitanTier : ITitanTier {
    int RequiredScore() const override { return requiredScore; }
    int HitPoints() const override { return hitPoints; }
    float DifficultyMultiplier() const override { return difficultyMultiplier; }
    int Stars() const override { return stars; }

    int requiredScore = 0;
    int hitPoints = 0;
    float difficultyMultiplier = 1.0f;
    int stars = 1;
};

// One point of a score table: the score change at an input (hours of a win, or percent of hit points left).
struct ResultScore {
    float result = 0.0f;
    int score = 0;
};

struct TitanRewardInfo {
    RewardType type = RewardType::Gold;
    int minAmount = 0;
    int maxAmount = 0;
};

struct TitanRewardCollection {
    std::vector<TitanRewardInfo> rewards;
};

using TitanRewardCollectionWrapper = kestrel::util::RListWrapper<TitanRewardCollection>;

// One chest: what it pays, and for shards the dice that got them (empty when none could).
struct TitanReward {
    TitanReward() = default;
    TitanReward(RewardType type, int amount) : rewardType(type), amount(amount) {}
    // The amount is drawn from the info's range, both ends included.
    explicit TitanReward(const TitanRewardInfo& info);

    RewardType rewardType = RewardType::None;
    int amount = 0;
    std::string dice;
};

// One guild's battle against one titan in one titan period.
class ITitanInstance {
  public:
    virtual ~ITitanInstance() = default;
    virtual const ITitanData* Titan() const = 0;
    virtual const ITitanTier* Tier() const = 0;
    virtual int Period() const = 0;
    // The tier's hit points times the titan's multiplier.
    virtual int TotalHitPoints() const = 0;
    virtual int RemainingHitPoints() const = 0;
    // The guild server's id of the battle.
    virtual const std::string& BattleId() const = 0;
};

class ITitansFeature {
  public:
    virtual ~ITitansFeature() = default;
    virtual plat::Ref<IEpisode> Episode() const = 0;
    virtual const std::vector<const ITitanTier*>& Tiers() = 0;
    virtual int MaxAttempts() const = 0;
    virtual TimeSpan AttemptRechargeTime() const = 0;
    virtual const std::string& PeriodType() const = 0;
    virtual TimeSpan RewardDelay() const = 0;
    // The wait before the guild server is asked again after it refused to create a battle.
    virtual TimeSpan RetryDelay() const = 0;
    // The running titan, or the one that ran last when none runs; period numbers every titan's turn in the
    // rotation. Null only without titans.
    virtual const ITitanData* GetCurrentTitan(DateTime time, int& period) const = 0;
    // The titan whose next period starts first after the time; null when none starts later.
    virtual const ITitanData* GetNextTitan(DateTime time) const = 0;
    virtual const ITitanData* GetPreviousTitan(DateTime time) const = 0;
    virtual int TitanCount() const = 0;
    // Null outside [0, count).
    virtual const ITitanData* GetTitan(int index) const = 0;
    // The highest tier the score reaches; the first one below every tier. Null only without tiers.
    virtual const ITitanTier* GetTier(int score) const = 0;
    // One reward per entry of the collection of that many stars (clamped to the collections there are).
    virtual void GetRewards(int stars, bool elemental, bool victory, std::vector<TitanReward>& result) const = 0;
    virtual int GetScoreAfterWinning(int previousScore, TimeSpan battleDuration) const = 0;
    virtual int GetScorePenaltyAfterLosing(int previousScore, int fullHitPoints, int remainingHitPoints) const = 0;
};

class TitansFeature : public RunewardLiveFeature, public ITitansFeature {
  public:
    plat::Ref<IEpisode> Episode() const override { return episode; }
    const std::vector<const ITitanTier*>& Tiers() override;
    int MaxAttempts() const override { return maxAttempts; }
    TimeSpan AttemptRechargeTime() const override { return attemptRechargeTime; }
    const std::string& PeriodType() const override { return periodType; }
    TimeSpan RewardDelay() const override { return rewardDelay; }
    TimeSpan RetryDelay() const override { return retryDelay; }
    const ITitanData* GetCurrentTitan(DateTime time, int& period) const override;
    const ITitanData* GetNextTitan(DateTime time) const override;
    const ITitanData* GetPreviousTitan(DateTime time) const override;
    int TitanCount() const override { return titans.Count(); }
    const ITitanData* GetTitan(int index) const override;
    const ITitanTier* GetTier(int score) const override;
    void GetRewards(int stars, bool elemental, bool victory, std::vector<TitanReward>& result) const override;
    int GetScoreAfterWinning(int previousScore, TimeSpan battleDuration) const override;
    int GetScorePenaltyAfterLosing(int previousScore, int fullHitPoints, int remainingHitPoints) const override;

    // The table's value at the input, interpolated between its points and rounded half to even; the end points'
    // scores beyond either end, and 0 for a table of fewer than two points.
    static int GetResultScore(const std::vector<ResultScore>& table, float input);

    std::string periodType = "default";
    kestrel::util::RListWrapper<TitanData> titans;
    plat::Ref<EpisodeFeature> episode;
    kestrel::util::RListWrapper<TitanTier> tiers;
    std::vector<ResultScore> winScores;
    std::vector<ResultScore> loseScores;
    int maxAttempts = 3;
    TimeSpanVar attemptRechargeTime;
    TimeSpanVar rewardDelay;
    TimeSpanVar retryDelay{300000000};
    TitanRewardCollectionWrapper victoryElementalRewards;
    TitanRewardCollectionWrapper victoryNonElementalRewards;
    TitanRewardCollectionWrapper defeatElementalRewards;
    TitanRewardCollectionWrapper defeatNonElementalRewards;

  private:
    const ITitanData* GetActiveTitan(DateTime time) const;

    std::vector<const ITitanTier*> tierView_;
    bool tierViewBuilt_ = false;
};

}  // namespace Harrowdel
