// A restart asked for while the loading screen saves the player on the way into a level: the save's reply is lost,
// its retry finds the server's copy newer, and the game starts again to load it. The loading screen must not go on
// to ask for the level's scene then: that load would wait for an activation nobody is left to give, ahead of the
// restarted splash's own, and the game would never leave its start-up.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "tests/scenarios/in_process_server.h"
#include "tests/scenarios/scenario_game.h"

namespace Harrowdel {
namespace {

class RestartOnLevelEntry : public InProcessServer, public ScenarioGame {
  protected:
    RestartOnLevelEntry()
        // A lost reply's connection is dropped after two seconds rather than the server's minute.
        : InProcessServer([](server::BackendServer& server) { server.Faults().SetHoldLimit(std::chrono::seconds(2)); }),
          ScenarioGame("restart-on-level-entry", "en", Url()) {}
};

TEST_F(RestartOnLevelEntry, TheRestartedGameComesBackOntoTheMap) {
    for (int i = 0; i < 10; ++i)
        if (Play("allow \"[PlayerLoader] Player state not found from server\"\nwait Login/Play\n") == 0) break;
    ASSERT_EQ(Play(FirstWinScript("en")), 0) << out_.str();
    SettleOnMap();
    CountThroughTutorials();
    Save();
    Restart();
    SettleOnMap();

    // A save the server takes whose reply is lost: the game's tag stays behind the server's copy.
    backend->Faults().LoseReplies(1, "/v1/sync/Player");
    auto lost = Synced().SaveNow(nullptr);
    ASSERT_TRUE(Until([&] { return !lost->IsPending(); }, 12000)) << "the lost reply never ended the save";
    ASSERT_EQ(backend->Faults().RepliesLost("/v1/sync/Player"), 1);
    // The level's entry saves with that tag, is refused, and the game restarts to load the server's copy.
    ASSERT_EQ(Play("tap \"1\"\nwait PrelevelDialog\nframes 60\ntap Play\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Scenes().IsLoaded("Splash"); }, 3600)) << "the game did not restart";
    // Back through the splash onto the map, with the record the server holds.
    EXPECT_TRUE(Until([this] { return Scenes().IsLoaded("Meta") && !Scenes().IsLoaded("Splash"); }, 3600))
        << "the restarted game stays in its start-up";
}

}  // namespace
}  // namespace Harrowdel
