// The level's pause menu at work: it freezes the level while open, switches music, sound and the dice-face hints,
// resumes, or leaves the level for the map.
#pragma once

#include "framework/engine/audio_player.h"
#include "framework/engine/level_loader.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/music.h"
#include "framework/engine/toucher.h"
#include "game/data/episode_list.h"
#include "game/data/meta_recorder.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/pause_menu.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/time_scale.h"
#include "game/player/local/local_device_data.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"

namespace Harrowdel {

class PauseMenuMediator : public DialogMediator<PauseMenu> {
  public:
    static constexpr float kExitFade = 0.3f;
    // Hands the screen-sleep timeout back to the system's own setting; -1 would keep the screen always on.
    static constexpr int kSystemSleepTimeout = -2;

    plat::InjectOptional<kestrel::engine::IEngineLevelLoader> LevelLoader;
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;
    plat::InjectOptional<kestrel::audio::IBackgroundMusic> BackgroundMusic;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<kestrel::engine::ITime> Time;
    // Holds the dice-face hint setting, which saves itself.
    plat::InjectOptional<ILocalDeviceData> LocalDeviceData;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> Player;
    plat::InjectOptional<IMetaRecorder> MetaRecorder;
    plat::InjectOptional<IEpisodeList> Episodes;
    plat::InjectOptional<IGameRecorder> GameRecorder;
    plat::InjectOptional<ITimeChanger> TimeChanger;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    // Leaves the level for the map.
    virtual void BackToMap();
    // The dice-face hint setting as the switch shows it.
    bool FaceInfo() const;

  protected:
    void DoClose() override;
    void OnBackButtonPressed() override;
    plat::Routine ExitRoutine(bool savePlayer);
    void RefreshSwitches(bool instant);

  private:
    void ToggleMute(const char* channel);
    void ToggleFaceInfo();
    void ShowTitle();
    // Stands in for the device setting where none is bound.
    bool faceInfo_ = false;
    int sleepTimeoutBeforeOpen_ = 0;

  protected:
    // The exit under way; a level type's own way back checks it as the ordinary one does.
    plat::RoutineHandle exit_;
};

}  // namespace Harrowdel
