// The start of a level in the level scene, and its restart. The start command turns a freshly launched scene (or
// one whose level goes on with its next stage) into a running level: it counts the run, loads the level data,
// rebuilds the board, lifts the loading screen and announces the level's readiness and start. The restart spends
// a new attempt's energy, saves the player and loads the level scene anew.
#pragma once

#include "framework/engine/level_loader.h"
#include "game/data/meta_recorder.h"
#include "game/level/core/level_restart.h"
#include "game/player/inventory.h"
#include "game/player/sync/player_loader.h"
#include "platform/inject/command_binder.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

class IEpisode;
class LevelMeta;
class Player;

class LevelSceneStartCommand : public plat::Command {
  public:
    void Execute();

  protected:
    // The start sequence; a variant runs it and adds its own steps.
    virtual void DoExecute(Harrowdel::Player& player);
    // Merges the run's and the episode's occupant overrides and the episode's replace groups.
    void EpisodeInit(IEpisode& episode);
    // Forgets every tile's occupant, then populates the grid; resolves once every occupant is placed.
    plat::Ref<plat::Promise<>> LevelInit(plat::Ref<LevelMeta> level);
    // Unloads the loading scene, when it is loaded, then resolves the promise.
    plat::Routine UnloadLoadingScreen(plat::Ref<plat::Promise<>> done);
};

// The energy sink of a new attempt at a level of this type.
ResourceSink RestartSink(LevelType type);

class RestartCommand : public plat::Command {
  public:
    plat::Inject<IMetaRecorder> MetaRecorder;
    plat::Inject<SyncablePlayerPromise> Player;
    plat::Inject<kestrel::engine::IEngineLevelLoader> LevelLoader;
    plat::Inject<IInventoryController> InventoryController;
    // TODO(titans): ITitansService, which starts the battle of a titan level before its energy is spent.

    // Once the player record is there: spends the attempt's energy, saves at once and loads the level scene anew.
    void Execute();

  private:
    void Restart(plat::Ref<kestrel::sync::ISyncable<Harrowdel::Player>> synced);
};

}  // namespace Harrowdel
