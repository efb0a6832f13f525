// The meta scene "Meta": its context binds the main menu, the map and the start-up events in their running order,
// and runs the start-up once "StartPromise" has settled.
#pragma once

#include "framework/core/context_view.h"
#include "game/app/meta/meta_startup.h"
#include "game/app/scene_context.h"
#include "game/meta/map/map_sound_player.h"
#include "game/tournaments/screens/tournament_reward_dialog.h"

namespace Harrowdel {

class MetaContextView : public AbstractContextView {
  public:
    MapSounds mapSounds;
    DialogHandle credits;

  protected:
    plat::Ref<kestrel::context::SceneContext> CreateContext() override;
};

class MetaContext : public AbstractSceneContext {
  public:
    explicit MetaContext(plat::Ref<kestrel::context::GameContextView> view)
        : AbstractSceneContext(std::move(view)), startupBinder_(*this) {}

  protected:
    void DoMapBindings() override;
    void DoLaunch() override;
    bool LoadDice() override { return true; }

  private:
    void BindStartupEvents();
    void BindBackground();
    void BindMap();
    // The Wyrdlot, its odds and results dialogs and its menu button.
    void BindGacha();
    void BindJournal();
    void BindFortuneTeller();
    void BindDailyLevels();
    void BindQuests();
    void BindCalendar();
    void BindPatrols();
    void BindResourceBars();
    // The options button, the credits it leads to, and the invitation that only an edition with a social network opens.
    void BindShellDialogs();
    void PlayMetaMusic();
    void RunStartup();

    MetaStartupBinder startupBinder_;
};

}  // namespace Harrowdel
