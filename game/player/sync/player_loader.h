// Brings the player record into memory once per run: loads the synced record, turns a missing or too old record into
// a new player made from the packaged initial record, retries failed loads with a growing pause, and publishes the
// record through the root's readiness promises. A refused token ends the retries: the game server's refusal starts
// the restart through the login. A write refused because the server's copy changed restarts the game, so that the
// newer copy is loaded.
#pragma once

// The signal it dispatches with the episode and level played next, PlayerLevelInitializedSignal, is the meta
// recorder's, which listens to it.
#include "game/data/meta_recorder.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class IPlayerLoader {
  public:
    virtual ~IPlayerLoader() = default;
    // Resolves once a record was found or a new one made; never fails.
    virtual plat::Ref<plat::Promise<>> Load() = 0;
    // Publishes the record; called once, after Load has resolved.
    virtual void DispatchResults() = 0;
};

}  // namespace Harrowdel
