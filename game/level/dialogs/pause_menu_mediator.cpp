#include "game/level/dialogs/pause_menu_mediator.h"

#include "game/data/episode.h"
#include "game/data/level_meta.h"
#include "game/data/level_parameters.h"
#include "game/localization/lang.h"
#include "platform/core/reflect.h"
#include "platform/device/screen_sleep.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

void PauseMenuMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (auto button = view->BackToMapButton()) button->onClick.AddListener(this, [this] { BackToMap(); });
    if (auto button = view->MusicButton()) button->onClick.AddListener(this, [this] { ToggleMute("Music"); });
    if (auto button = view->SoundButton()) button->onClick.AddListener(this, [this] { ToggleMute("Sfx"); });
    if (auto button = view->FaceInfoButton()) button->onClick.AddListener(this, [this] { ToggleFaceInfo(); });
    ShowTitle();
    if (auto bottom = view->BottomButton()) bottom->onClick.AddListener(this, [this] { Close(); });
    // A menu swept away with the whole stack (the tournament's close ends the level over it) lets the level run
    // again, as its own close does.
    view->OnClose().AddListener(this, [this] {
        if (Time) Time->SetTimeScale(1.0f);
        plat::SetScreenSleepTimeout(sleepTimeoutBeforeOpen_);
    });
}

void PauseMenuMediator::ToggleMute(const char* channel) {
    if (AudioPlayer) AudioPlayer->SetMute(channel, !AudioPlayer->IsMute(channel));
    RefreshSwitches(false);
}

bool PauseMenuMediator::FaceInfo() const {
    return LocalDeviceData ? LocalDeviceData->ShowDiceFaceInfo() : faceInfo_;
}

void PauseMenuMediator::ToggleFaceInfo() {
    if (LocalDeviceData)
        LocalDeviceData->SetShowDiceFaceInfo(!LocalDeviceData->ShowDiceFaceInfo());
    else
        faceInfo_ = !faceInfo_;
    RefreshSwitches(false);
}

// The level parameters' own title, else the name of the level being played.
void PauseMenuMediator::ShowTitle() {
    std::string title;
    if (MetaRecorder) {
        if (auto parameters = MetaRecorder->LevelParameters()) title = parameters->Title();
        const auto& selected = MetaRecorder->SelectedLevel();
        if (title.empty() && Lang && selected && selected->levelMeta) {
            LevelMeta& level = *selected->levelMeta;
            // A level of the map without a name of its own shows its number; a board kept off the map (a trial)
            // has no number, so it shows its own name, or else the menu's own title.
            const bool onMap = level.SagaMapNumber() > 0;
            if (!onMap) {
                if (Lang->HasKey(level.LocalizedNameKey())) title = Lang->Get(level.LocalizedNameKey());
            } else {
                const bool named =
                    LevelMeta::IsTrueText(Lang->UseLevelGeneric()) || Lang->HasKey(level.LocalizedNameKey());
                title = named ? LevelMeta::GetLocalizedName(*Lang, level) : Lang->Level(level.SagaMapNumber());
            }
        }
    }
    if (!title.empty()) view->SetTitle(std::move(title));
}

void PauseMenuMediator::RefreshSwitches(bool instant) {
    bool music = !AudioPlayer || !AudioPlayer->IsMute("Music");
    bool sound = !AudioPlayer || !AudioPlayer->IsMute("Sfx");
    view->SetState(music, sound, FaceInfo(), instant);
}

// The level stands still from here until the menu closes.
plat::Ref<plat::Promise<>> PauseMenuMediator::OnPreOpen(bool reshow) {
    if (Time) Time->SetTimeScale(0.0f);
    sleepTimeoutBeforeOpen_ = plat::ScreenSleepTimeout();
    plat::SetScreenSleepTimeout(kSystemSleepTimeout);
    RefreshSwitches(true);
    return DialogMediator::OnPreOpen(reshow);
}

void PauseMenuMediator::DoClose() {
    if (Time) Time->SetTimeScale(1.0f);
    plat::SetScreenSleepTimeout(sleepTimeoutBeforeOpen_);
    DialogMediator::DoClose();
}

void PauseMenuMediator::OnBackButtonPressed() {
    auto bottom = view->BottomButton();
    if (bottom && bottom->IsInteractable()) bottom->Press();
}

void PauseMenuMediator::BackToMap() {
    if (exit_) return;
    // The double-speed toggle and the loot found so far are kept when the level is left.
    bool changed = false;
    if (Player && TimeChanger) {
        bool& stored = Player->Data()->doubleSpeed;
        const bool now = TimeChanger->GetDoubleSpeedStatus();
        changed = stored != now;
        stored = now;
    }
    if (GameRecorder && GameRecorder->FlushLoot()) changed = true;
    if (changed && Player) Player->SaveNow(nullptr);
    exit_ = StartRoutine(ExitRoutine(false));
}

plat::Routine PauseMenuMediator::ExitRoutine(bool savePlayer) {
    if (auto group = view->CanvasGroup()) group->SetInteractable(false);
    if (BackgroundMusic) BackgroundMusic->Stop(kExitFade);
    co_await plat::WaitRealSeconds(kExitFade);
    if (Time) Time->SetTimeScale(1.0f);
    Progression* progression = Player ? &Player->Data()->progression : nullptr;
    if (MetaRecorder) {
        const auto& selected = MetaRecorder->SelectedLevel();
        const LevelType type = selected ? selected->type : LevelType::Sagamap;
        if (selected && selected->levelMeta) selected->levelMeta->Unload();
        MetaRecorder->SetIsEnteringLevel(false);
        // The map's next level: the one at the player's progress, or the very last once all are won.
        if (progression && Episodes) {
            const auto& slice = Episodes->GetSlice(*progression);
            plat::Ref<LevelMeta> next = slice.Next(*progression);
            if (!next)
                if (auto last = slice.LastEpisode(); last && !last->Levels().empty()) next = last->Levels().back();
            if (next) MetaRecorder->SelectLevel(type, next, nullptr, -1, nullptr);
        }
    }
    const bool inTutorial = progression && progression->GetTotalProgress(ProgressionMode::Tutorial) < 1;
    if (LevelLoader) LevelLoader->Load(inTutorial ? "FirstTimeFlow" : "LoadingScreen", false);
}

}  // namespace Harrowdel
