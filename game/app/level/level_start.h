// The start of a level in the level scene, and its restart. The start command turns a freshly launched scene (or
// one whose level goes on with its next stage) into a running level: it counts the run, loads the level data,
// rebuilds the board, lifts the loading screen and announces the level's readiness and start. The restart spends
// a new attempt's energy, saves the player and loads the level scene anew.
#pragma once

#include <string>
#include <vector>

#include "framework/backend/analytics/analytics.h"
#include "framework/backend/identity/server_time.h"
#include "framework/core/coroutine_starter.h"
#include "framework/engine/level_loader.h"
#include "framework/engine/music.h"
#include "game/app/level/level_activities.h"
#include "game/data/episode_list.h"
#include "game/data/level_parameters.h"
#include "game/data/meta_recorder.h"
#include "game/highlight/highlighter.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/level_restart.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/occupant_overrides.h"
#include "game/player/experience.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/sync/player_loader.h"
#include "game/player/sync/syncable.h"
#include "game/titans/titans_service.h"
#include "game/tournaments/service/tournament_service.h"
#include "platform/inject/command_binder.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

class LevelCreator;

class LevelSceneStartCommand : public plat::Command {
  public:
    plat::Inject<kestrel::sync::ISyncable<Harrowdel::Player>> Player;
    plat::Inject<IMetaRecorder> MetaRecorder;
    plat::Inject<LevelLoadedSignal> LevelLoaded;
    plat::Inject<LevelReadySignal> LevelReady;
    plat::Inject<LevelStartSignal> LevelStart;
    plat::Inject<IGameRecorder> GameRecorder;
    plat::Inject<kestrel::network::IServerTime> ServerTime;
    plat::Inject<Harrowdel::LevelCreator> LevelCreator;
    plat::Inject<IGridController> GridController;
    plat::Inject<IHighlighter> Highlighter;
    // Absent when no music suits the level.
    plat::InjectOptional<std::shared_ptr<kestrel::audio::Music>> LevelMusic;
    plat::Inject<kestrel::audio::IBackgroundMusic> BackgroundMusic;
    plat::Inject<OccupantOverrideList> OccupantOverrides;
    plat::Inject<OccupantReplaceGroupList> ReplaceGroups;
    plat::Inject<ILevelParameters> LevelParameters;
    plat::Inject<IExperience> Experience;
    plat::Inject<std::string> LoadingSceneName{"Loading"};
    plat::Inject<kestrel::context::ICoroutineStarter> Coroutine;
    plat::InjectOptional<kestrel::analytics::IAnalytics> Analytics;
    plat::InjectOptional<IEpisodeList> EpisodeList;
    // The timed activities whose progress the started event of their levels names.
    plat::InjectOptional<IDailyLevelActivity> DailyLevelActivity;
    plat::InjectOptional<ISpecialEventActivity> SpecialEventActivity;
    plat::InjectOptional<IRecurringEventActivity> RecurringEventActivity;
    plat::InjectOptional<ISideMissionActivity> SideMissionActivity;
    // The running tournament, whose name a tournament leg's started event names.
    plat::InjectOptional<ITournamentService> TournamentService;
    // The current titan, whose attempts a titan level counts.
    plat::InjectOptional<ITitansService> TitansService;

    void Execute();

  protected:
    // The start sequence; a variant runs it and adds its own steps.
    virtual void DoExecute(Harrowdel::Player& player);
    // Merges the run's and the episode's occupant overrides and the episode's replace groups.
    void EpisodeInit(IEpisode& episode);
    // Forgets every tile's occupant, then populates the grid; resolves once every occupant is placed.
    plat::Ref<plat::IPromise<>> LevelInit(plat::Ref<LevelMeta> level);
    // Unloads the loading scene, when it is loaded, then resolves the promise.
    plat::Routine UnloadLoadingScreen(plat::Ref<plat::Promise<>> done);

  private:
    void SendStartedEvent(const SelectedLevel& selected, Harrowdel::Player& player);
    // The side activity's started event, when the activity runs.
    void SendActivityStarted(LevelType type, const char* typeName, ILevelActivity* activity);
    int RewardExperience(const SelectedLevel& selected, const Harrowdel::Player& player) const;
};

// Appends the run's overrides, each marked to always win, then the episode's, skipping an occupant the run already
// overrides; the lists keep what earlier runs in the scene appended.
void MergeOccupantOverrides(std::vector<OccupantOverride>& into, std::vector<OccupantOverride>& run,
                            const std::vector<OccupantOverride>& episode);
// A side mission's progress as the player record keeps it; 0 when it has none, which is not stored.
int SideMissionProgress(const Harrowdel::Player& player, const std::string& mission);
// Counts one more attempt at the titan, adding its record when it has none; the new count.
int CountTitanAttempt(Harrowdel::Player& player, const std::string& titan);

// The energy sink of a new attempt at a level of this type.
ResourceSink RestartSink(LevelType type);

class RestartCommand : public plat::Command {
  public:
    plat::Inject<IMetaRecorder> MetaRecorder;
    plat::Inject<SyncablePlayerPromise> Player;
    plat::Inject<kestrel::engine::IEngineLevelLoader> LevelLoader;
    plat::Inject<IInventoryController> InventoryController;
    // Starts the battle again for a titan level before its energy is spent.
    plat::InjectOptional<ITitansService> TitansService;

    // Once the player record is there: spends the attempt's energy, saves at once and loads the level scene anew.
    void Execute();

  private:
    void Restart(plat::Ref<kestrel::sync::ISyncable<Harrowdel::Player>> synced);
};

}  // namespace Harrowdel
