// A restart asked for while the loading screen saves the player on the way into a level: the save finds the server's
// copy newer, and the game starts again to load it. The loading screen must not go on
// to ask for the level's scene then: that load would wait for an activation nobody is left to give, ahead of the
// restarted splash's own, and the game would never leave its start-up.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "game/app/flows/loading_screen.h"
#include "tests/scenarios/in_process_server.h"
#include "tests/scenarios/scenario_game.h"

namespace Harrowdel {
namespace {

class RestartOnLevelEntry : public InProcessServer, public ScenarioGame {
  protected:
    RestartOnLevelEntry() : ScenarioGame("restart-on-level-entry", "en", Url()) {}

    // A returning player, past every tutorial, back on the map after a restart.
    void ReturnToMap() {
        WaitForLogin();
        ASSERT_EQ(Play(FirstWinScript("en")), 0) << out_.str();
        SettleOnMap();
        CountThroughTutorials();
        Save();
        Restart();
        SettleOnMap();
    }
};

TEST_F(RestartOnLevelEntry, TheRestartedGameComesBackOntoTheMap) {
    ReturnToMap();

    // The server's copy moves on and the game's tag stays behind it, as when another device has saved.
    const std::string behind = Synced().ETag();
    auto saved = Synced().SaveNow(nullptr);
    ASSERT_TRUE(Until([&] { return !saved->IsPending(); }, 1200));
    ASSERT_TRUE(saved->IsResolved());
    Synced().SetETag(behind);
    // The level's entry saves with that tag, is refused, and the game restarts to load the server's copy.
    ASSERT_EQ(Play("tap \"1\"\nwait PrelevelDialog\nframes 60\ntap Play\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Scenes().IsLoaded("Splash"); }, 3600)) << "the game did not restart";
    // Back through the splash onto the map, with the record the server holds.
    EXPECT_TRUE(Until([this] { return Scenes().IsLoaded("Meta") && !Scenes().IsLoaded("Splash"); }, 3600))
        << "the restarted game stays in its start-up";
}

// The restart comes later, while the level's scene waits, loaded and held, for the loading screen's minimum time:
// the restart's own load is queued behind that held one.
TEST_F(RestartOnLevelEntry, ARestartWhileTheLevelWaitsToComeInLeadsBackToTheMap) {
    ReturnToMap();

    auto waiting = [this] {
        plat::Ref<LoadingScreenView> screen = Scenes().FindFirst<LoadingScreenView>();
        plat::Ref<LoadingScreenMediator> mediator =
            screen ? screen->GameObject().GetComponent<LoadingScreenMediator>() : plat::Ref<LoadingScreenMediator>();
        return mediator && mediator->Waiting();
    };
    ASSERT_EQ(Play("tap \"1\"\nwait PrelevelDialog\nframes 60\ntap Play\n"), 0) << out_.str();
    ASSERT_TRUE(Until(waiting, 1200)) << "the loading screen never waited with the level held";
    Root().GetInstance<IAppResumeController>()->ForceRestart();
    // The level is not let in on the way: it would be built only to be unloaded by the restart.
    struct Watch : plat::Object {
        bool levelCame = false;
    };
    plat::Ref<Watch> watch = plat::New<Watch>();
    Scenes().sceneLoaded.AddListener(watch.Get(), [raw = watch.Get()](plat::Scene& scene, plat::LoadMode) {
        if (scene.Name() == "Main") raw->levelCame = true;
    });
    ASSERT_TRUE(Until([this] { return Scenes().IsLoaded("Splash"); }, 1200)) << "the restart never came";
    EXPECT_TRUE(Until([this] { return Scenes().IsLoaded("Meta") && !Scenes().IsLoaded("Splash"); }, 3600))
        << "the restarted game stays in its start-up";
    EXPECT_FALSE(watch->levelCame) << "the level came in although the game started again";
}

}  // namespace
}  // namespace Harrowdel
