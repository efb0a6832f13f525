// The side missions' settings record: one fixed chain of levels per element, each with its own episode, the slots
// of its levels, the teams its levels use and its steps (levels to win, rewards to collect, quests to claim).
#pragma once

#include <string>
#include <vector>

#include "framework/io/resource_handle.h"
#include "framework/util/rlist_wrapper.h"
#include "game/data/board_records.h"
#include "game/data/daily_level_feature.h"
#include "game/data/dice_record.h"
#include "game/data/episode_feature.h"
#include "game/data/feature_records.h"
#include "game/data/level_meta.h"
#include "game/data/runeward_live_feature.h"

namespace Harrowdel::SideMissions {

enum class MissionStepType { Level = 0, Reward = 1, UnlockCondition = 2 };

struct MissionReward {
    int experience = 0;
    // Free rolls of the dice gacha.
    int wyrdlots = 0;
};

class IMissionStep {
  public:
    virtual ~IMissionStep() = default;
    virtual MissionStepType Type() const = 0;
    // Each of these throws std::logic_error on a step of another type.
    virtual int LevelNumber() const = 0;
    // The id of the unique quest that must be claimed before the chain goes on. The quest lives in the quest
    // bundle, so the step names it by id (`unlockCondition: {questId: co1}`), which the content check holds to a
    // unique quest; the quest service finds it.
    virtual const std::string& UnlockCondition() const = 0;
    virtual const MissionReward& Reward() const = 0;
};

// A unique quest named by its id.
struct MissionQuest {
    std::string questId;
};

struct MissionStep : IMissionStep {
    MissionStepType type = MissionStepType::Level;
    // A level step: the number, from 1, of the last level of its group.
    int levelNumber = 0;
    MissionReward reward;
    MissionQuest unlockCondition;
    // Set only in the expanded list: the episode's level of that number.
    plat::Ref<LevelMeta> level;

    MissionStepType Type() const override { return type; }
    int LevelNumber() const override;
    const std::string& UnlockCondition() const override;
    const MissionReward& Reward() const override;
};

// Which stored team the levels from an index on use.
struct DicePositionMap {
    DicePosition dicePosition = DicePosition::SagaMap;
    int fromLevelIndex = 0;
};

using MissionStepWrapper = kestrel::util::RListWrapper<MissionStep>;

class ISideMission {
  public:
    virtual ~ISideMission() = default;
    // The key of the mission's progress in the player record.
    virtual const std::string& Name() const = 0;
    virtual const std::string& TitleKey() const = 0;
    // A level's name, with {0} the level number.
    virtual const std::string& LevelKey() const = 0;
    virtual const ProgressRequirement& Requirement() const = 0;
    virtual plat::Ref<IDailyLevelConfiguration> LevelConfig() const = 0;
    virtual const IFortunesFavor& FortunesFavor() const = 0;
    virtual plat::Ref<IEpisode> Episode() const = 0;
    virtual const kestrel::io::PrefabHandle<>& MissionPrefab() const = 0;
    virtual const kestrel::io::PrefabHandle<>& LevelPrefab() const = 0;
    virtual const kestrel::io::PrefabHandle<>& UnlockConditionPrefab() const = 0;
    // The team of the last entry from at most that index on; throws std::invalid_argument below every entry.
    virtual DicePosition PositionType(int levelIndex) const = 0;
    virtual int LevelCount() const = 0;
    // The levels won at that progress.
    virtual int ProgressToLevelSteps(int progress) const = 0;
    // Every level of a level step on its own, with rewards and conditions in between.
    virtual void GetSteps(std::vector<MissionStep>& result) const = 0;
    // The level's position in the expanded steps; throws std::invalid_argument for a level not among them.
    virtual int GetProgressIndexForLevel(const plat::Ref<LevelMeta>& level) const = 0;
};

struct SideMission : ISideMission {
    std::string name;
    std::string titleKey;
    std::string levelKey;
    ProgressRequirement requirement;
    plat::Ref<DailyLevelConfiguration> levelConfig;
    ::Harrowdel::FortunesFavor fortunesFavor;
    plat::Ref<EpisodeFeature> episode;
    // The hub's rows of the mission, of its levels and rewards, and of its conditions.
    kestrel::io::PrefabHandle<> missionPrefab;
    kestrel::io::PrefabHandle<> levelPrefab;
    kestrel::io::PrefabHandle<> unlockConditionPrefab;
    std::vector<DicePositionMap> positionTypes;
    MissionStepWrapper steps;

    const std::string& Name() const override { return name; }
    const std::string& TitleKey() const override { return titleKey; }
    const std::string& LevelKey() const override { return levelKey; }
    const ProgressRequirement& Requirement() const override { return requirement; }
    plat::Ref<IDailyLevelConfiguration> LevelConfig() const override { return levelConfig; }
    const IFortunesFavor& FortunesFavor() const override { return fortunesFavor; }
    plat::Ref<IEpisode> Episode() const override { return episode; }
    const kestrel::io::PrefabHandle<>& MissionPrefab() const override { return missionPrefab; }
    const kestrel::io::PrefabHandle<>& LevelPrefab() const override { return levelPrefab; }
    const kestrel::io::PrefabHandle<>& UnlockConditionPrefab() const override { return unlockConditionPrefab; }
    DicePosition PositionType(int levelIndex) const override;
    int LevelCount() const override;
    int ProgressToLevelSteps(int progress) const override;
    void GetSteps(std::vector<MissionStep>& result) const override;
    int GetProgressIndexForLevel(const plat::Ref<LevelMeta>& level) const override;
};

using SideMissionsWrapper = kestrel::util::RListWrapper<SideMission>;

}  // namespace Harrowdel::SideMissions

namespace Harrowdel {

// The packaged configuration names the record in the game's own namespace.
class ISideMissionsFeature {
  public:
    virtual ~ISideMissionsFeature() = default;
    // Clears the list, then adds the missions in order.
    virtual void GetMissions(std::vector<const SideMissions::ISideMission*>& result) const = 0;
};

class SideMissionsFeature : public RunewardLiveFeature, public ISideMissionsFeature {
  public:
    void GetMissions(std::vector<const SideMissions::ISideMission*>& result) const override;

    SideMissions::SideMissionsWrapper missions;
};

}  // namespace Harrowdel
