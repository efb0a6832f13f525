/*
 * Supplies the close-action promises of directly opened dialogs: one that has already failed, for
 * a refused standalone opening, and one that stays pending until CloseImmediately resolves it.
 */
#include "game/dialogs/direct_open_dialog.h"

namespace Harrowdel {

CloseActionPromise StandaloneRefused(const std::string& what) {
    auto refused = plat::MakePromise<std::string>();
    refused->ReportFail(
        plat::Error(std::logic_error("Dialog stack is not empty. Unable to open standalone dialog " + what)));
    return refused;
}

void DirectOpenDialogBase::CloseImmediately(std::string closeAction) {
    Dialog::CloseImmediately(closeAction);
    if (dialogPromise_) dialogPromise_->Resolve(closeAction);
}

CloseActionPromise DirectOpenDialogBase::BlurAndActivate() {
    dialogPromise_ = plat::MakePromise<std::string>();
    // Held locally because switching the object on may run code that replaces dialogPromise_.
    auto promise = dialogPromise_;
    GameObject().SetActive(true);
    return promise;
}

}  // namespace Harrowdel
