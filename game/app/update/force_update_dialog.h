// The update dialog: "New version!" with a line saying an update is required and a button to the store page. Opened
// to inform, the player may close it; opened to block, nothing closes it and the game goes no further.
#pragma once

#include "framework/backend/platform/integration.h"
#include "framework/engine/toucher.h"
#include "game/dialogs/dialog_binder.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"

namespace plat {
class Text;
}

namespace Harrowdel {

enum class ForceUpdateDialogMode { UpdateAvailable = 0, ForceUpdate = 1 };

class IForceUpdateDialog : public virtual IDirectOpenDialog<ForceUpdateDialogMode> {};

class ForceUpdateDialog : public DirectOpenDialog<ForceUpdateDialogMode>, public IForceUpdateDialog {
  public:
    using Mode = ForceUpdateDialogMode;

    plat::Ref<plat::Text> descriptionLabel;
    Mode OpenMode = Mode::UpdateAvailable;

  protected:
    void Start() override;
    void DoDirectOpen(Mode mode) override;
};

class ForceUpdateDialogMediator : public DialogMediator<ForceUpdateDialog> {
  public:
    plat::InjectOptional<kestrel::integration::IIntegration> Integration;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

  protected:
    // The back key and a tap on the dim close the dialog only when it merely informs.
    void OnOpen() override;

  private:
    bool Closable() const { return view->OpenMode == ForceUpdateDialog::Mode::UpdateAvailable; }
    void ShowCloseButton();
    void OpenStore();
};

class ForceUpdateDialogProxy : public DialogProxyOf<ForceUpdateDialog, ForceUpdateDialogMode>,
                               public IForceUpdateDialog {};

}  // namespace Harrowdel
