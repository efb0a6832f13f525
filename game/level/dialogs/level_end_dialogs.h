// The dialogs a level ends in: the win dialog and the fail dialog. Both leave the level when the player is done with
// them: a stage with a next one goes on in the same scene, anything else returns to the map through the loading
// screen. The fail dialog also offers a new attempt.
// TODO(step9): the treasures and loot shown and saved, the speed setting, the music, the dim on leaving, the fail
// tips and the revive offer.
#pragma once

#include "framework/engine/level_loader.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/toucher.h"
#include "game/data/meta_recorder.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/level/core/level_end_dialogs.h"
#include "game/level/core/level_restart.h"
#include "game/level/core/level_signals.h"
#include "platform/inject/inject.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

// The common view of the end dialogs: the exit button, and whether it closes by itself.
class LevelEndDialog : public DirectOpenDialog<bool> {
  public:
    plat::Ref<plat::Button> exit;

    plat::Ref<plat::Button> Exit() const { return exit; }
    bool AutoClose() const { return autoClose_; }

  protected:
    void DoDirectOpen(bool autoClose) override { autoClose_ = autoClose; }

  private:
    bool autoClose_ = false;
};

class LevelWinDialog : public LevelEndDialog, public ILevelWinDialog {};

class LevelFailDialog : public LevelEndDialog, public ILevelFailDialog {
  public:
    plat::Ref<plat::Button> retry;
};

// The steps both end dialogs share: leaving the level once the player closes the dialog.
class LevelEndDialogMediatorCore {
  public:
    plat::Inject<IMetaRecorder> MetaRecorder;
    plat::Inject<kestrel::engine::IEngineLevelLoader> LevelLoader;
    plat::Inject<StartSignal> Start;

  protected:
    virtual ~LevelEndDialogMediatorCore() = default;
    // A won stage with a next one starts it in this scene; everything else returns through the loading screen.
    void LeaveLevel(bool win);
};

template <class D>
class LevelEndDialogMediator : public DialogMediator<D>, public LevelEndDialogMediatorCore {
  public:
    void OnRegister() override {
        DialogMediator<D>::OnRegister();
        if (auto exit = this->view->Exit()) exit->onClick.AddListener(this, [this] { Leave(); });
    }

  protected:
    virtual bool Win() const = 0;
    void OnOpen() override {
        DialogMediator<D>::OnOpen();
        if (this->view->AutoClose()) Leave();
    }
    void OnBackButtonPressed() override { Leave(); }
    void Leave() {
        if (this->IsClosing()) return;
        this->Close(std::function<void()>([this] { LeaveLevel(Win()); }));
    }
};

class LevelWinDialogMediator : public LevelEndDialogMediator<LevelWinDialog> {
  protected:
    bool Win() const override { return true; }
};

class LevelFailDialogMediator : public LevelEndDialogMediator<LevelFailDialog> {
  public:
    plat::Inject<RestartSignal> Restart;

    void OnRegister() override;

  protected:
    bool Win() const override { return false; }
};

class LevelWinDialogProxy : public DialogProxyOf<LevelWinDialog, bool>, public ILevelWinDialog {};
class LevelFailDialogProxy : public DialogProxyOf<LevelFailDialog, bool>, public ILevelFailDialog {};

}  // namespace Harrowdel
