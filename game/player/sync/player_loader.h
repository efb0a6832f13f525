// Brings the player record into memory once per run: loads the synced record, turns a missing or too old record into
// a new player made from the packaged initial record, retries failed loads with a growing pause, and publishes the
// record through the root's readiness promises. A refused token ends the retries: the game server's refusal starts
// the restart through the login. A write refused because the server's copy changed restarts the game, so that the
// newer copy is loaded.
#pragma once

// The signal it dispatches with the episode and level played next, PlayerLevelInitializedSignal, is the meta
// recorder's, which listens to it.
#include "framework/backend/identity/authentication_service.h"
#include "framework/backend/network/game_server.h"
#include "framework/core/coroutine_starter.h"
#include "game/data/episode.h"
#include "game/data/episode_list.h"
#include "game/data/level_meta.h"
#include "game/data/meta_recorder.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class IPlayerLoader {
  public:
    virtual ~IPlayerLoader() = default;
    // Resolves once a record was found or a new one made; never fails.
    virtual plat::Ref<plat::Promise<>> Load() = 0;
    // Publishes the record; called once, after Load has resolved.
    virtual void DispatchResults() = 0;
    // True while the server's record could not be read on the last attempt: loading goes on trying, and the
    // player is to be told why the start waits.
    virtual bool RecordUnreadable() const = 0;
};

// The root's promises of the record and of the synced record, which the loader resolves.
using SyncablePlayerPromise = plat::Promise<plat::Ref<kestrel::sync::ISyncable<Player>>>;

class PlayerLoader : public plat::Object, public IPlayerLoader {
  public:
    plat::Ref<plat::Promise<>> Load() override;
    void DispatchResults() override;
    bool RecordUnreadable() const override { return recordUnreadable_; }

    // The seconds before the next attempt after a failed load.
    float RetryDelay() const { return retryDelay_; }

    // The packaged record of a new player.
    plat::Inject<std::shared_ptr<Player>> initialPlayer{"Initial"};
    plat::Inject<kestrel::sync::ISyncable<Player>> player;
    plat::Inject<plat::Promise<std::shared_ptr<Player>>> resultPromise;
    plat::Inject<SyncablePlayerPromise> syncableResultPromise;
    plat::Inject<IEpisodeList> episodeList;
    plat::Inject<PlayerLevelInitializedSignal> playerLevelInitialized;
    plat::Inject<kestrel::network::IAuthenticationService> authenticationService;
    plat::Inject<kestrel::context::IRootCoroutineStarter> coroutineStarter;
    plat::InjectOptional<IAppResumeController> appResumer;

  private:
    void Attempt(plat::Ref<plat::Promise<>> promise);
    void Loaded(bool found, plat::Promise<>* promise);
    void Failed(const plat::Error& error, plat::Ref<plat::Promise<>> promise);
    void CreateNewPlayer();
    void MendTutorialProgress(Player& record);
    void OnSaveError(const plat::Error& error);
    bool AllCompleted(ProgressionMode mode);
    plat::Routine RetryAfter(float seconds, plat::Ref<plat::Promise<>> promise);

    float retryDelay_ = 1.0f;
    bool tutorialsMended_ = false;
    bool recordUnreadable_ = false;
};

}  // namespace Harrowdel
