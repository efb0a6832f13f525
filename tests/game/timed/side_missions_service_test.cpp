// The side missions' service over a player record: a mission's place read back and moved on, the missions a player's
// progress opens, the first level that opens the adventures, and the level chosen in the hub.
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/player/sync/syncable.h"
#include "game/timed/side_missions/side_missions_service.h"

namespace {

using namespace Harrowdel;
using namespace Harrowdel::SideMissions;

// T is deduced from the argument, so callers first convert to a Ref of the interface to get the
// promise type that the service takes.
template <class T>
plat::Ref<plat::Promise<plat::Ref<T>>> Resolved(plat::Ref<T> value) {
    auto promise = plat::MakePromise<plat::Ref<T>>();
    promise->Resolve(value);
    return promise;
}

struct Record : kestrel::sync::Syncable<Player> {};

// The level number matters only for a Level step; a Reward step keeps 0.
MissionStep Step(MissionStepType type, int levelNumber = 0) {
    MissionStep step;
    step.type = type;
    step.levelNumber = levelNumber;
    return step;
}

SideMission Mission(std::string name, ElementType element, ProgressRequirement requirement) {
    SideMission mission;
    mission.name = std::move(name);
    mission.requirement = requirement;
    // Only these three flags are set from the element.
    mission.fortunesFavor.fire = element == ElementType::Fire;
    mission.fortunesFavor.water = element == ElementType::Water;
    mission.fortunesFavor.chaos = element == ElementType::Chaos;
    mission.episode = plat::New<EpisodeFeature>();
    // Five levels, so the last step's level number, 5, has a level behind it.
    for (int i = 0; i < 5; ++i) mission.episode->levels.push_back(plat::New<LevelMeta>());
    using enum MissionStepType;
    // A Level step covers the levels up to its number, so progress runs through levels 1, 2, 3,
    // the reward, then levels 4 and 5. Progress 4 is therefore three levels won, and progress 5 is
    // four.
    mission.steps = MissionStepWrapper({Step(Level, 3), Step(Reward), Step(Level, 5)});
    return mission;
}

class SideMissionsServiceTest : public ::testing::Test {
  protected:
    SideMissionsServiceTest() {
        // Fire and water tie at level 30 but count in different modes, and chaos comes later at
        // 45. Normal progress of 30 thus opens fire alone, and the tie tests which mission is
        // taken as first.
        feature->missions = SideMissionsWrapper({Mission("fire", ElementType::Fire, {30, ProgressionMode::Normal}),
                                                 Mission("water", ElementType::Water, {30, ProgressionMode::Hard}),
                                                 Mission("chaos", ElementType::Chaos, {45, ProgressionMode::Normal})});
        record->Initialize(std::make_shared<Player>());
        service = plat::New<SideMissionsService>(Resolved(plat::Ref<ISideMissionsFeature>(feature)),
                                                 Resolved(plat::Ref<kestrel::sync::ISyncable<Player>>(record)));
    }
    const ISideMission& Fire() { return *service->FindSideMission(ElementType::Fire); }
    Player& Data() { return *record->Data(); }

    plat::Ref<SideMissionsFeature> feature = plat::New<SideMissionsFeature>();
    plat::Ref<Record> record = plat::New<Record>();
    plat::Ref<SideMissionsService> service;
};

TEST_F(SideMissionsServiceTest, AMissionNeverListedReadsMinusOneAndCountsAsNewOnceOpen) {
    ASSERT_FALSE(service->Ready()->IsPending());
    EXPECT_EQ(service->GetProgress(Fire()), -1);
    EXPECT_EQ(service->GetLevelProgress(Fire()), 0);
    EXPECT_FALSE(service->HasNewMissions()) << "nothing is open at progress 0";
    // Only the normal mode moves, so water, which asks for 30 in hard, stays shut.
    Data().progression.SetProgress(ProgressionMode::Normal, 30);
    EXPECT_TRUE(service->IsUnlocked(Fire()));
    EXPECT_FALSE(service->IsUnlocked(*service->FindSideMission(ElementType::Water))) << "its level counts in hard";
    EXPECT_TRUE(service->HasNewMissions());
    std::vector<const ISideMission*> open;
    service->GetMissions(true, open);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->Name(), "fire");
    // A mission without an entry starts from -1, so one step brings it to 0. Having an entry is
    // enough to stop it counting as new, even with no level won.
    service->ChangeProgress(Fire(), 1);
    EXPECT_EQ(service->GetProgress(Fire()), 0);
    EXPECT_FALSE(service->HasNewMissions());
}

TEST_F(SideMissionsServiceTest, ProgressMovesByNameAndCountsOnlyTheLevelsWon) {
    Data().sideMissions.push_back({std::string("fire"), 4});
    EXPECT_EQ(service->GetLevelProgress(Fire()), 3) << "three levels and the reward";
    service->ChangeProgress(Fire(), 1);
    EXPECT_EQ(service->GetLevelProgress(Fire()), 4);
    // The existing entry was changed in place; a second one for the same name would make the size
    // 2.
    EXPECT_EQ(Data().sideMissions.size(), 1u);
    EXPECT_EQ(service->GetProgress(*service->FindSideMission(ElementType::Chaos)), -1);
    EXPECT_EQ(service->FindSideMission(ElementType::Air), nullptr);
}

TEST_F(SideMissionsServiceTest, TheFirstUnlockIsTheSmallestLevelTheFirstOnATie) {
    const ProgressRequirement first = service->FirstUnlockLevel();
    EXPECT_EQ(first.level, 30);
    EXPECT_EQ(first.mode, ProgressionMode::Normal);
    // The missions are emptied after the service was built and the next call already throws, so
    // the service reads them from the feature at each call.
    feature->missions = SideMissionsWrapper();
    EXPECT_THROW(service->FirstUnlockLevel(), std::logic_error);
}

TEST_F(SideMissionsServiceTest, TheSelectionRemembersItsProgressAndTheLevelIndexOutlivesAClear) {
    Data().sideMissions.push_back({std::string("fire"), 2});
    // The selection notes the progress at this moment, 2. Advancing is judged against that note,
    // so the step to 3 below turns the answer true.
    service->SetSelectedMissionAndLevel(&Fire(), 2);
    EXPECT_FALSE(service->HasAdvancedProgress());
    service->ChangeProgress(Fire(), 1);
    EXPECT_TRUE(service->HasAdvancedProgress()) << "the chosen level was won";
    service->ClearSelectedMissionAndLevel();
    // Both outputs start with values that differ from the expected ones, so the checks show that
    // the call writes them: a null mission, but the old level index 2.
    const ISideMission* mission = &Fire();
    int level = -1;
    service->GetSelectedMissionAndLevel(mission, level);
    EXPECT_EQ(mission, nullptr);
    EXPECT_EQ(level, 2);
    // Progress did move from 2 to 3, but without a selected mission there is nothing to compare it
    // with.
    EXPECT_FALSE(service->HasAdvancedProgress());
}

TEST(SideMissionsServiceReady, AFailedRecordFailsReadiness) {
    // The missions are resolved at once and the player is left pending, so readiness hangs on the
    // record alone and has to pass its failure on.
    auto player = plat::MakePromise<plat::Ref<kestrel::sync::ISyncable<Player>>>();
    auto service = plat::New<SideMissionsService>(
        Resolved(plat::Ref<ISideMissionsFeature>(plat::New<SideMissionsFeature>())), player);
    EXPECT_TRUE(service->Ready()->IsPending());
    player->ReportFail(plat::Error(std::runtime_error("no record")));
    EXPECT_TRUE(service->Ready()->IsFailed());
}

}  // namespace
