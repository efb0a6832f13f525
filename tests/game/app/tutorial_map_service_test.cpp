// The tutorial map service: the map's level count from the tutorials record, and a lasting change of the player's
// map mode that waits for the player.
#include "game/app/tutorial_map_service.h"

#include <gtest/gtest.h>

#include "game/player/player.h"
#include "game/player/sync/syncable.h"

namespace Harrowdel {
namespace {

TEST(TutorialMapService, CountsTheTutorialMapsLevelsOnceTheRecordHasCome) {
    auto features = plat::MakePromise<plat::Ref<ITutorialsFeature>>();
    auto service = plat::New<TutorialMapService>(features, plat::MakePromise<SyncedPlayer>());
    // Until the record comes the index is 0. Five levels then give 5, not 4: the index equals the
    // level count.
    EXPECT_EQ(service->FtueLastIndex(), 0);
    auto record = plat::New<TutorialsFeature>();
    record->ftueLevelCount = 5;
    features->Resolve(plat::Ref<ITutorialsFeature>(record));
    EXPECT_EQ(service->FtueLastIndex(), 5);
}

TEST(TutorialMapService, SetsTheModeForGoodOnceThePlayerIsThere) {
    auto synced = plat::MakePromise<SyncedPlayer>();
    // The tutorials promise stays pending for the whole test, which shows that a mode change waits
    // for the player alone.
    auto service = plat::New<TutorialMapService>(plat::MakePromise<plat::Ref<ITutorialsFeature>>(), synced);
    auto player = std::make_shared<Player>();
    // Starting from a mode other than Hard keeps the final checks from passing without a change.
    player->progression.SetMode(ProgressionMode::Tutorial, false);

    auto set = service->SetProgressionMode(ProgressionMode::Hard);
    EXPECT_TRUE(set->IsPending()) << "no player yet";
    auto record = plat::New<kestrel::sync::Syncable<Player>>();
    // The record wraps the test's own player and is filled before the promise resolves, because
    // the waiting change runs on it then and is read back through the same pointer.
    record->Initialize(player);
    synced->Resolve(SyncedPlayer(record));

    EXPECT_TRUE(set->IsResolved());
    EXPECT_EQ(player->progression.GetMode(), ProgressionMode::Hard);
    EXPECT_EQ(player->progression.mode, ProgressionMode::Hard) << "the stored mode, not one for this run alone";
}

}  // namespace
}  // namespace Harrowdel
