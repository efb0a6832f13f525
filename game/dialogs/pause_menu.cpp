/*
 * Shows the pause menu's switches and fixes its height; the button getters return empty references
 * when a switch group is missing.
 */
#include "game/dialogs/pause_menu.h"

#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(PauseMenu, Dialog, audioSwitches, pauseSwitches, backToMapButton);

plat::Ref<plat::Button> PauseMenu::MusicButton() const {
    return audioSwitches ? audioSwitches->MusicButton() : nullptr;
}
plat::Ref<plat::Button> PauseMenu::SoundButton() const {
    return audioSwitches ? audioSwitches->SoundButton() : nullptr;
}
plat::Ref<plat::Button> PauseMenu::FaceInfoButton() const {
    return pauseSwitches ? pauseSwitches->FacesButton() : nullptr;
}

void PauseMenu::SetState(bool music, bool sound, bool faces, bool instant) {
    if (audioSwitches) audioSwitches->SetState(music, sound, instant);
    if (pauseSwitches) pauseSwitches->SetState(faces, instant);
}

void PauseMenu::Start() {
    DirectOpenDialog::Start();
    // Keeps the width and replaces the height outright, so the result does not depend on the
    // designed height and repeating it changes nothing.
    if (auto content = Content()) content->SetSizeDelta({content->SizeDelta().x, kContentHeight});
}

}  // namespace Harrowdel
