#include "game/app/update/force_update_dialog.h"

#include "framework/core/log.h"
#include "platform/core/reflect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(ForceUpdateDialog, Dialog, descriptionLabel);

void ForceUpdateDialog::Start() {
    DirectOpenDialog::Start();
    if (descriptionLabel && Lang) descriptionLabel->SetText(Lang->Get("ForceUpdateDesc"));
}

void ForceUpdateDialog::DoDirectOpen(Mode mode) {
    OpenMode = mode;
    settings.closeButton = mode == Mode::UpdateAvailable;
}

void ForceUpdateDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    ShowCloseButton();
    // The dialog stays open: in the blocking mode the store is the only way on.
    if (auto button = view->BottomButton()) button->onClick.AddListener(this, &ForceUpdateDialogMediator::OpenStore);
}

// A dialog instance may open again in the other mode, so the close button follows each opening.
plat::Ref<plat::Promise<>> ForceUpdateDialogMediator::OnPreOpen(bool reshow) {
    ShowCloseButton();
    return DialogMediator::OnPreOpen(reshow);
}

void ForceUpdateDialogMediator::OnOpen() {
    if (Closable()) DialogMediator::OnOpen();
}

void ForceUpdateDialogMediator::ShowCloseButton() {
    if (auto close = view->CloseDialogButton()) close->GameObject().SetActive(Closable());
}

void ForceUpdateDialogMediator::OpenStore() {
    std::string url = Integration ? Integration->RateURL() : std::string();
    if (url.empty()) {
        kestrel::debug::Log::Error("[ForceUpdateDialog] The edition names no store page.");
        return;
    }
    kestrel::UrlOpener::Open(url, [url](bool opened) {
        if (!opened) kestrel::debug::Log::ErrorFormat("[ForceUpdateDialog] Could not open the store page {}.", url);
    });
}

}  // namespace Harrowdel
