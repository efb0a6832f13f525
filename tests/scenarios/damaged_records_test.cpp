// A returning player's device and record, damaged by hand: each start keeps the player's account and progress, or
// tells the player what happened and how to go on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/data/episode_list.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/player/sync/player_loader.h"
#include "platform/device/atomic_file.h"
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

// The login file, damaged by hand. Where its user id and password still read, the player keeps the account, and the
// file is mended; where nothing reads, the file is set aside (a second damaged file beside the first), a new game
// begins and the player is told so and offered the recovery.
TEST_F(DamagedRecords, ADamagedLoginFileKeepsTheAccountOrIsSetAsideAndThePlayerIsTold) {
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(CountThroughTutorials());
    Record().progression.SetProgress(ProgressionMode::Normal, 4);
    ASSERT_NO_FATAL_FAILURE(Save());
    const std::optional<std::string> account = Record().Id;
    const std::filesystem::path login = folder_ / "auth.json";
    std::optional<std::string> stored = plat::ReadWholeFile(login);
    ASSERT_TRUE(stored);

    // A field of the wrong type beside a good user id and password.
    std::string wrongType = *stored;
    const auto version = wrongType.find("\"version\":");
    ASSERT_NE(version, std::string::npos);
    wrongType.insert(version + 10, "[],\"was\":");
    plat::WriteFileAtomically(login, wrongType);
    Relaunch();
    ASSERT_EQ(Play("wait Login/Play\ntap Login/Play\n"), 0) << out_.str();
    ASSERT_TRUE(StartedInto()) << out_.str();
    EXPECT_EQ(Record().Id, account) << "a login file with its user id and password intact made a new player";
    EXPECT_TRUE(Scenes().IsLoaded("Meta"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "auth.json.unreadable"));

    // Nothing of it reads: twice, so that the second damaged file does not take the first one's place.
    for (const char* damaged : {"{\"userId\": \"", "\x01\x02 not a login"}) {
        plat::WriteFileAtomically(login, damaged);
        Relaunch();
        ASSERT_EQ(Play("allow \"credentials file cannot be read\"\n"
                       "allow \"[PlayerLoader] Player state not found from server\"\n"
                       "wait Login/Play\ntap Login/Play\n"),
                  0)
            << out_.str();
        Shot(std::string("damaged-login-") + (damaged[0] == '{' ? "first" : "second"));
        ASSERT_TRUE(Until([this] { return Open<PromptDialog>(); }, 600)) << "the player is not told";
        ASSERT_EQ(Play("frames 30\ntap OK\n"), 0) << out_.str();
        ASSERT_TRUE(StartedInto()) << out_.str();
    }
    EXPECT_EQ(plat::ReadWholeFile(folder_ / "auth.json.unreadable"), std::optional<std::string>("{\"userId\": \""));
    EXPECT_EQ(plat::ReadWholeFile(folder_ / "auth.json.unreadable-2"),
              std::optional<std::string>("\x01\x02 not a login"));
}

}  // namespace
