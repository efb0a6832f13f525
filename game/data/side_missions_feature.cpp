/*
 * Turns a side mission's compact authored steps into the steps a player goes through, and converts
 * between progress and levels. A level step names the last level of a run, so one record can stand
 * for several levels, while a reward or an unlock condition counts as one step. GetSteps writes
 * the runs out, and ProgressToLevelSteps does the same count without building the list. Both rely
 * on level numbers rising from step to step.
 */
#include "game/data/side_missions_feature.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"

namespace Harrowdel::SideMissions {

PLAT_ENUM(MissionStepType, Level, Reward, UnlockCondition);
PLAT_RECORD(MissionReward, experience, wyrdlots);
PLAT_RECORD(MissionQuest, questId);
PLAT_RECORD(MissionStep, type, levelNumber, reward, unlockCondition);
PLAT_RECORD(DicePositionMap, dicePosition, fromLevelIndex);
PLAT_RECORD(SideMission, name, titleKey, levelKey, requirement, levelConfig, fortunesFavor, episode, missionPrefab,
            levelPrefab, unlockConditionPrefab, positionTypes, steps);

// The type decides which field of a step means anything; this getter and the next two throw
// std::logic_error when asked for another type's field.
int MissionStep::LevelNumber() const {
    if (type != MissionStepType::Level) throw std::logic_error("MissionStep.LevelNumber of a step that is no level");
    return levelNumber;
}

const std::string& MissionStep::UnlockCondition() const {
    if (type != MissionStepType::UnlockCondition)
        throw std::logic_error("MissionStep.UnlockCondition of a step that is no unlock condition");
    return unlockCondition.questId;
}

const MissionReward& MissionStep::Reward() const {
    if (type != MissionStepType::Reward) throw std::logic_error("MissionStep.Reward of a step that is no reward");
    return reward;
}

// Searches from the back for the last entry that has begun, so the entries must stand in rising
// order of fromLevelIndex. With entries from 0 and 5, index 4 takes the first and index 5 the
// second. An index before the first entry throws.
DicePosition SideMission::PositionType(int levelIndex) const {
    for (auto it = positionTypes.rbegin(); it != positionTypes.rend(); ++it)
        if (it->fromLevelIndex <= levelIndex) return it->dicePosition;
    throw std::invalid_argument("SideMission.PositionType: no team for level index " + std::to_string(levelIndex));
}

// Counts the slots of the level configuration, not the level steps; without a configuration it is
// 0.
int SideMission::LevelCount() const {
    return levelConfig ? static_cast<int>(levelConfig->Slots().size()) : 0;
}

// How many of the first progress steps are levels. For level 3, a reward and level 5, a progress
// of 4 covers three levels and the reward and gives 3; a progress of 5 gives 4.
int SideMission::ProgressToLevelSteps(int progress) const {
    int sum = 0;
    int previous = 0;
    for (const MissionStep& step : steps) {
        // Once a step has used up more than was left, progress is negative, and std::min would
        // take levels away from the sum again.
        if (progress < 0) break;
        int size = 1;
        if (step.type == MissionStepType::Level) {
            size = step.levelNumber - previous;
            previous = step.levelNumber;
            sum += std::min(progress, size);
        }
        progress -= size;
    }
    return sum;
}

// Level 3, a reward and level 5 become levels 1, 2, 3, the reward, then levels 4 and 5. The
// caller's vector is emptied first.
void SideMission::GetSteps(std::vector<MissionStep>& result) const {
    result.clear();
    std::vector<plat::Ref<LevelMeta>> levels = episode ? episode->Levels() : std::vector<plat::Ref<LevelMeta>>{};
    int counter = 0;
    for (const MissionStep& step : steps) {
        if (step.type != MissionStepType::Level) {
            result.push_back(step);
            continue;
        }
        for (int number = counter + 1; number <= step.levelNumber; ++number) {
            MissionStep level;
            level.type = MissionStepType::Level;
            level.levelNumber = number;
            // Level numbers start at 1 and the episode's list at 0. A number beyond the list, or a
            // mission without an episode, leaves the step's level null.
            if (number >= 1 && number <= static_cast<int>(levels.size()))
                level.level = levels[static_cast<std::size_t>(number - 1)];
            result.push_back(std::move(level));
        }
        counter = step.levelNumber;
    }
}

// The index counts rewards and unlock conditions too: in the example of GetSteps, level 4 is at
// index 4.
int SideMission::GetProgressIndexForLevel(const plat::Ref<LevelMeta>& level) const {
    std::vector<MissionStep> expanded;
    GetSteps(expanded);
    for (std::size_t i = 0; i < expanded.size(); ++i)
        if (level && expanded[i].type == MissionStepType::Level && expanded[i].level == level)
            return static_cast<int>(i);
    throw std::invalid_argument("SideMission.GetProgressIndexForLevel: the level is not among the mission's steps");
}

}  // namespace Harrowdel::SideMissions

namespace Harrowdel {

PLAT_REGISTER(SideMissionsFeature, RunewardLiveFeature, missions);

// The pointers lead into missions, which keeps ownership; they hold only while that vector is
// unchanged.
void SideMissionsFeature::GetMissions(std::vector<const SideMissions::ISideMission*>& result) const {
    result.clear();
    for (const SideMissions::SideMission& mission : missions) result.push_back(&mission);
}

}  // namespace Harrowdel
