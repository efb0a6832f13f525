#include "game/dialogs/pause_menu.h"

#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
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
    if (auto content = Content()) content->SetSizeDelta({content->SizeDelta().x, kContentHeight});
}

void PauseMenuMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (auto button = view->BackToMapButton()) button->onClick.AddListener(this, [this] { BackToMap(); });
    if (auto button = view->MusicButton()) button->onClick.AddListener(this, [this] { ToggleMute("Music"); });
    if (auto button = view->SoundButton()) button->onClick.AddListener(this, [this] { ToggleMute("Sfx"); });
    if (auto button = view->FaceInfoButton())
        button->onClick.AddListener(this, [this] {
            faceInfo_ = !faceInfo_;
            RefreshSwitches(false);
        });
    // TODO(app): the title is the level parameters' title, else the localised name of the selected level.
    if (auto bottom = view->BottomButton()) bottom->onClick.AddListener(this, [this] { Close(); });
}

void PauseMenuMediator::ToggleMute(const char* channel) {
    if (AudioPlayer) AudioPlayer->SetMute(channel, !AudioPlayer->IsMute(channel));
    RefreshSwitches(false);
}

void PauseMenuMediator::RefreshSwitches(bool instant) {
    bool music = !AudioPlayer || !AudioPlayer->IsMute("Music");
    bool sound = !AudioPlayer || !AudioPlayer->IsMute("Sfx");
    view->SetState(music, sound, faceInfo_, instant);
}

// The level stands still from here until the menu closes.
plat::Ref<plat::Promise<>> PauseMenuMediator::OnPreOpen(bool reshow) {
    if (Time) Time->SetTimeScale(0.0f);
    sleepTimeoutBeforeOpen_ = kSystemSleepTimeout;
    RefreshSwitches(true);
    return DialogMediator::OnPreOpen(reshow);
}

void PauseMenuMediator::DoClose() {
    if (Time) Time->SetTimeScale(1.0f);
    DialogMediator::DoClose();
}

void PauseMenuMediator::OnBackButtonPressed() {
    auto bottom = view->BottomButton();
    if (bottom && bottom->IsInteractable()) bottom->Press();
}

void PauseMenuMediator::BackToMap() {
    exit_ = StartRoutine(ExitRoutine(false));
}

plat::Routine PauseMenuMediator::ExitRoutine(bool savePlayer) {
    if (auto group = view->CanvasGroup()) group->SetInteractable(false);
    if (BackgroundMusic) BackgroundMusic->Stop(kExitFade);
    co_await plat::WaitRealSeconds(kExitFade);
    if (Time) Time->SetTimeScale(1.0f);
    // TODO(app): unload the selected level's data and select the next level of the current mode, without
    // parameters, in the meta recorder; the tutorial's progress chooses "FirstTimeFlow" over "LoadingScreen".
    if (LevelLoader) LevelLoader->Load("LoadingScreen", false);
}

}  // namespace Harrowdel
