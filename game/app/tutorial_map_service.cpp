/*
 * Answers for the tutorial map from two promises given at construction: the tutorials record, kept
 * once it arrives, and the player, waited for anew on each mode change.
 */
#include "game/app/tutorial_map_service.h"

#include <stdexcept>

#include "game/player/player.h"
#include "game/player/sync/syncable.h"

namespace Harrowdel {

TutorialMapService::TutorialMapService(const plat::Ref<plat::Promise<plat::Ref<ITutorialsFeature>>>& featurePromise,
                                       plat::Ref<plat::Promise<SyncedPlayer>> playerPromise)
    : playerPromise_(std::move(playerPromise)) {
    if (featurePromise)
        featurePromise->Then(this, [this](const plat::Ref<ITutorialsFeature>& feature) { feature_ = feature; });
}

plat::Ref<plat::Promise<>> TutorialMapService::SetProgressionMode(ProgressionMode mode) {
    auto done = plat::MakePromise<>();
    // Without a player promise the caller gets a failure at once, not a promise that never
    // settles.
    if (!playerPromise_) {
        done->ReportFail(std::runtime_error("no player to set the map mode of"));
        return done;
    }
    playerPromise_->Then(this, [done, mode](const SyncedPlayer& synced) {
        if (synced && synced->Data()) synced->Data()->progression.SetMode(mode, false);
        done->Resolve();
    });
    // Passes a failed player load on, so the caller isn't left waiting.
    playerPromise_->Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    return done;
}

}  // namespace Harrowdel
