// A returning player's device and record, damaged by hand: each start keeps the player's account and progress, or
// tells the player what happened and how to go on.
#include <gtest/gtest.h>

#include "game/data/episode_list.h"
#include "game/player/sync/player_loader.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;

class DamagedRecords : public ScenarioGame {
  protected:
    DamagedRecords() : ScenarioGame("damaged-records") {}

    // A new player's first start up to a loaded record.
    void FirstStart() {
        ASSERT_EQ(
            Play("allow \"[PlayerLoader] Player state not found from server\"\nwait Login/Play\ntap Login/Play\n"), 0)
            << out_.str();
        ASSERT_TRUE(StartedInto());
    }
    bool StartedInto() {
        return Until([this] {
            return (Scenes().IsLoaded("FirstTimeFlow") || Scenes().IsLoaded("Meta")) &&
                   Root().GetInstance<SyncablePlayerPromise>()->IsResolved();
        });
    }
};

// A record whose tutorial counter went missing (null and absent both read as 0) still holds seven map levels won:
// the player comes back to the map, never to the story book, and the tutorials count as done.
TEST_F(DamagedRecords, AMissingTutorialCounterKeepsAPlayerWithMapProgressOnTheMap) {
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(CountThroughTutorials());
    const int tutorials = Record().progression.GetTotalProgress(ProgressionMode::Tutorial);
    Record().progression.SetProgress(ProgressionMode::Normal, 7);
    Record().progression.SetProgress(ProgressionMode::Tutorial, 0);
    ASSERT_NO_FATAL_FAILURE(Save());

    Relaunch();
    ASSERT_EQ(Play("wait Login/Play\ntap Login/Play\n"), 0) << out_.str();
    ASSERT_TRUE(StartedInto()) << out_.str();
    EXPECT_FALSE(Scenes().IsLoaded("FirstTimeFlow")) << "a player seven levels into the map met the story book";
    EXPECT_TRUE(Scenes().IsLoaded("Meta"));
    ASSERT_TRUE(Until([&] { return Record().progression.GetTotalProgress(ProgressionMode::Tutorial) == tutorials; }));
    EXPECT_EQ(Record().progression.GetTotalProgress(ProgressionMode::Normal), 7);
    EXPECT_TRUE(Record().progression.FirstTimeFlowCompleted);
}

}  // namespace
