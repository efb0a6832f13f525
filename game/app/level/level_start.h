// The start of a level in the level scene, and its restart. The start command turns a freshly launched scene (or
// one whose level goes on with its next stage) into a running level: it counts the run, loads the level data,
// rebuilds the board, lifts the loading screen and announces the level's readiness and start. The restart spends
// a new attempt's energy, saves the player and loads the level scene anew.
#pragma once

#include "game/level/core/level_restart.h"
#include "platform/inject/command_binder.h"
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

class RestartCommand : public plat::Command {
  public:
    void Execute();
};

}  // namespace Harrowdel
