// The daily level: one entry per weekday naming the favoured element, the element of the shards it pays and that
// day's level configuration. The record is also the challenge a daily level is played under.
#pragma once

#include <optional>
#include <vector>

#include "framework/io/resource_manager.h"
#include "framework/util/time_values.h"
#include "game/data/board_records.h"
#include "game/data/feature_records.h"
#include "game/data/level_meta.h"
#include "game/data/level_values.h"

namespace Harrowdel {

using kestrel::util::DayOfWeek;

// The levels of a daily level by the player's progress, and the gold it pays by default.
class IDailyLevelConfiguration {
  public:
    virtual ~IDailyLevelConfiguration() = default;
    virtual void Load(kestrel::io::IResourceManager& resources) = 0;
    virtual const std::vector<plat::Ref<LevelMeta>>& Slots() const = 0;
    virtual const LootHandle& GoldLoot() const = 0;
};

// TODO(events): the daily-level configuration's own rules arrive with the timed meta features.
class DailyLevelConfiguration : public plat::Object, public IDailyLevelConfiguration {
  public:
    void Load(kestrel::io::IResourceManager& resources) override;
    const std::vector<plat::Ref<LevelMeta>>& Slots() const override { return slots; }
    const LootHandle& GoldLoot() const override { return goldLoot; }

    std::vector<plat::Ref<LevelMeta>> slots;
    LootHandle goldLoot;
};

enum class DailyLevelPlayable { No = 0, NotPlayedToday = 1, OnCooldown = 2, Yes = 3 };

class IDailyLevel {
  public:
    virtual ~IDailyLevel() = default;
    virtual ElementType FortunesFavor() const = 0;
    virtual ElementType Shards() const = 0;
    virtual plat::Ref<IDailyLevelConfiguration> Config() const = 0;
    virtual DayOfWeek GetDayOfWeek() const = 0;
    // Throws std::out_of_range outside the slot list.
    virtual plat::Ref<LevelMeta> GetSlot(int progress) const = 0;
    virtual const std::vector<plat::Ref<LevelMeta>>& Slots() const = 0;
    virtual DailyLevelPlayable Playable() const = 0;
    virtual void SetPlayable(DailyLevelPlayable playable) = 0;
};

struct DailyLevel : IDailyLevel {
    ElementType FortunesFavor() const override { return fortunesFavors; }
    ElementType Shards() const override { return shards; }
    plat::Ref<IDailyLevelConfiguration> Config() const override { return config; }
    DayOfWeek GetDayOfWeek() const override { return dayOfWeek; }
    plat::Ref<LevelMeta> GetSlot(int progress) const override;
    const std::vector<plat::Ref<LevelMeta>>& Slots() const override;
    DailyLevelPlayable Playable() const override { return playable; }
    void SetPlayable(DailyLevelPlayable value) override { playable = value; }
    void Load(kestrel::io::IResourceManager& resources) {
        if (config) config->Load(resources);
    }
    DailyLevel& SetDayOfWeek(DayOfWeek day) {
        dayOfWeek = day;
        return *this;
    }

    ElementType fortunesFavors = ElementType::NoElement;
    ElementType shards = ElementType::NoElement;
    plat::Ref<DailyLevelConfiguration> config;
    DayOfWeek dayOfWeek = DayOfWeek::Sunday;
    DailyLevelPlayable playable = DailyLevelPlayable::No;
};

// Stored lists of the weekday entries and of elements; nothing reads them yet.
using DailyLevelWrapper = kestrel::util::RListWrapper<DailyLevel>;
using ElementTypeWrapper = kestrel::util::RListWrapper<ElementType>;

class IDailyLevelFeature {
  public:
    virtual ~IDailyLevelFeature() = default;
    virtual void Load(kestrel::io::IResourceManager& resources) = 0;
    // The weekday's entry with its day written; null for a value outside Sunday to Saturday.
    virtual IDailyLevel* GetLevel(DayOfWeek day) = 0;
    // Monday first, Sunday last; built once.
    virtual const std::vector<IDailyLevel*>& All() = 0;
    virtual float LevelPool() const = 0;
    virtual TimeSpan RefreshTime() const = 0;
};

class DailyLevelFeature : public RunewardLiveFeature, public IDailyLevelFeature, public ILevelChallenge {
  public:
    void Load(kestrel::io::IResourceManager& resources) override;
    IDailyLevel* GetLevel(DayOfWeek day) override;
    const std::vector<IDailyLevel*>& All() override;
    float LevelPool() const override { return levelPool; }
    TimeSpan RefreshTime() const override { return refreshTime; }
    // No in-level tutorials in a daily level.
    bool TutorialsEnabled() const override { return false; }
    // Nor a challenge piece on the HUD.
    kestrel::io::PrefabHandle<> InGameView() const override { return {}; }

    float levelPool = 0.0f;
    DailyLevel monday;
    DailyLevel tuesday;
    DailyLevel wednesday;
    DailyLevel thursday;
    DailyLevel friday;
    DailyLevel saturday;
    DailyLevel sunday;
    TimeSpanVar refreshTime{};

  private:
    std::optional<std::vector<IDailyLevel*>> all_;
};

}  // namespace Harrowdel
