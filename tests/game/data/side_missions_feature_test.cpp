// The side missions' record: the expansion of authored steps, the levels won at a progress, a level's progress
// index and the team a level uses.
#include "game/data/side_missions_feature.h"

#include <gtest/gtest.h>

namespace {

using namespace Harrowdel;
using namespace Harrowdel::SideMissions;

MissionStep Step(MissionStepType type, int levelNumber = 0) {
    MissionStep step;
    step.type = type;
    step.levelNumber = levelNumber;
    return step;
}

SideMission Mission(int episodeLevels, std::vector<MissionStep> steps) {
    SideMission mission;
    mission.episode = plat::New<EpisodeFeature>();
    for (int i = 0; i < episodeLevels; ++i) mission.episode->levels.push_back(plat::New<LevelMeta>());
    mission.steps = MissionStepWrapper(std::move(steps));
    return mission;
}

TEST(SideMissionTest, AuthoredStepsExpandToOneStepALevel) {
    using enum MissionStepType;
    SideMission mission =
        Mission(8, {Step(Level, 3), Step(Reward), Step(Level, 5), Step(UnlockCondition), Step(Level, 8)});
    std::vector<MissionStep> expanded = {Step(Reward)};
    mission.GetSteps(expanded);
    std::vector<int> shape;
    for (auto& step : expanded) shape.push_back(step.type == Level ? step.LevelNumber() : -static_cast<int>(step.type));
    EXPECT_EQ(shape, (std::vector<int>{1, 2, 3, -1, 4, 5, -2, 6, 7, 8}));
    EXPECT_EQ(expanded[4].level, mission.episode->levels[3]);

    // Level 4 comes after three levels and the reward; level 6 after the condition too.
    EXPECT_EQ(mission.GetProgressIndexForLevel(mission.episode->levels[3]), 4);
    EXPECT_EQ(mission.GetProgressIndexForLevel(mission.episode->levels[5]), 7);
    EXPECT_THROW(mission.GetProgressIndexForLevel(plat::New<LevelMeta>()), std::invalid_argument);

    EXPECT_THROW(expanded[3].LevelNumber(), std::logic_error);
    EXPECT_THROW(expanded[0].Reward(), std::logic_error);
}

TEST(SideMissionTest, LevelsWonCountOnlyTheLevelsOfAProgress) {
    using enum MissionStepType;
    SideMission mission = Mission(5, {Step(Level, 3), Step(Reward), Step(Level, 5)});
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {2, 2}, {3, 3}, {4, 3}, {5, 4}, {6, 5}, {9, 5}};
    for (auto [progress, won] : cases) EXPECT_EQ(mission.ProgressToLevelSteps(progress), won) << progress;
}

TEST(SideMissionTest, TeamsChangeFromTheirFirstLevelIndex) {
    SideMission mission;
    mission.positionTypes = {{DicePosition::Fire, 0}, {DicePosition::Misfortune, 10}};
    EXPECT_EQ(mission.PositionType(0), DicePosition::Fire);
    EXPECT_EQ(mission.PositionType(9), DicePosition::Fire);
    EXPECT_EQ(mission.PositionType(10), DicePosition::Misfortune);
    mission.positionTypes = {{DicePosition::Fire, 2}};
    EXPECT_THROW(mission.PositionType(1), std::invalid_argument);

    auto feature = plat::New<SideMissionsFeature>();
    feature->missions.list.resize(2);
    feature->missions.list[1].name = "chaos";
    std::vector<const ISideMission*> listed(3, nullptr);
    feature->GetMissions(listed);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1]->Name(), "chaos");
}

}  // namespace
