// The level's pause menu, its view and the handle that opens it: music, sound and the dice-face hint switches, and
// the way back to the map. What it does with the level is its mediator's (game/level/dialogs/pause_menu_mediator.h).
#pragma once

#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/options_switches.h"

namespace Harrowdel {

class IPauseMenu : public virtual IDirectOpenDialog<> {};

class PauseMenu : public DirectOpenDialog<>, public IPauseMenu {
  public:
    static constexpr float kContentHeight = 1355.0f;

    plat::Ref<AudioSwitches> audioSwitches;
    plat::Ref<PauseMenuSwitches> pauseSwitches;
    plat::Ref<plat::Button> backToMapButton;

    plat::Ref<plat::Button> MusicButton() const;
    plat::Ref<plat::Button> SoundButton() const;
    plat::Ref<plat::Button> FaceInfoButton() const;
    plat::Ref<plat::Button> BackToMapButton() const { return backToMapButton; }
    void SetState(bool music, bool sound, bool faces, bool instant);

  protected:
    void Start() override;
};

class PauseMenuProxy : public DialogProxyOf<PauseMenu>, public IPauseMenu {};

}  // namespace Harrowdel
