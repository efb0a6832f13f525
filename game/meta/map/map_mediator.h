// The world map's mediator: builds the map when the meta scene starts, plays the advance once after a first win,
// turns pages on the page buttons, turns a level press into the level's selection, hides the map behind opaque
// dimming and rebuilds it when the map's mode changes.
#pragma once

#include <memory>

#include "framework/engine/level_loader.h"
#include "framework/engine/target_framerate.h"
#include "framework/engine/view_mediator.h"
#include "framework/io/resource_manager.h"
#include "game/data/episode_list.h"
#include "game/data/feature_records.h"
#include "game/data/meta_recorder.h"
#include "game/meta/core/map_level_starter.h"
#include "game/meta/core/map_types.h"
#include "game/meta/map/map_view.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/quests/journal/journal_dialog.h"

namespace Harrowdel {

class ILang;
class IBackgroundDimming;
struct BackgroundDimmingState;

// Whether the map should play the advance for the recorder's last result, for a mode whose progress (its total
// less one) is given: a first win of a saga or tutorial level of that mode, with nothing selected since the win but
// the level after it, and never before the mode's first level is won. A pause quits a level without a result, so
// the old win is then no longer fresh.
bool ShouldAdvance(const IMetaRecorder& recorder, ProgressionMode mode, int progress);

class MapMediator : public ViewMediator<MapView> {
  public:
    plat::Inject<kestrel::io::IResourceManager> ResourceManager;
    plat::Inject<IEpisodeList> EpisodeList;
    plat::Inject<kestrel::sync::ISyncable<Player>> Player;
    plat::InjectOptional<kestrel::performance::ITargetFramerate> TargetFramerate;
    plat::Inject<IMetaRecorder> MetaRecorder;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<IMapSoundPlayer> MapSoundPlayer;
    plat::InjectOptional<IMapFeature> MapFeature;
    plat::InjectOptional<IBackgroundDimming> BackgroundDimming;
    plat::InjectOptional<MapModeChangedSignal> ModeChanged;
    plat::Inject<kestrel::engine::IEngineLevelLoader> LevelLoader;
    plat::InjectOptional<IMapLevelStarter> LevelStarter;
    plat::InjectOptional<IJournalService> Journal;
    // The main menu's journal button, where a found story page flies to.
    plat::InjectOptional<IJournalButton> JournalButton;

    void OnRegister() override;
    // The mode's total progress less one: -1 before its first win.
    int GetProgress() const;

  protected:
    void OnDestroy() override;

  private:
    void Build();
    Harrowdel::Progression* Progression() const;
    std::vector<plat::Ref<IEpisode>> GetEpisodes() const;
    MapView::InitArgs Args(int totalProgress, int lastLevelProgress, bool preventReveal);
    plat::Routine AfterLevel(int progress);
    void OnLevelClicked(plat::Ref<LevelMeta> level);
    void OnSwipe(int direction);
    void OnLeftSwipe() { OnSwipe(-1); }
    void OnRightSwipe() { OnSwipe(1); }
    void OnBackgroundDimmingStateChanged(BackgroundDimmingState state);
    void OnMapModeChanged();

    std::shared_ptr<MapLoader> loader_;
    kestrel::io::PrefabHandle<> buttonTemplate_;
};

}  // namespace Harrowdel
