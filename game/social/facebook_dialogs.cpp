/*
 * Drives the Facebook login from two dialogs. The disconnection mediator takes its buttons'
 * listeners off and puts them back, so a tap counts only while no login or failure message is
 * running, and it closes itself after a success or a cancel. The prompt mediator adds its
 * listeners once and leaves them in place.
 */
#include "game/social/facebook_dialogs.h"

#include "game/localization/lang.h"
#include "game/player/local/local_device_data.h"
#include "platform/core/reflect.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(FacebookDisconnectionDialog, Dialog, loginButton, cancelButton);
PLAT_REGISTER(FacebookPrompt, Dialog, loginButton);

void FacebookDisconnectionDialog::SetListeners(std::function<void()> login, std::function<void()> cancel) {
    if (loginButton) loginButton->onClick.RemoveAllListeners();
    if (cancelButton) cancelButton->onClick.RemoveAllListeners();
    if (login && loginButton) loginButton->onClick.AddListener(this, [login] { login(); });
    if (cancel && cancelButton) cancelButton->onClick.AddListener(this, [cancel] { cancel(); });
}

void FacebookDisconnectionDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    Listen();
}

void FacebookDisconnectionDialogMediator::Listen() {
    view->SetListeners([this] { OnLogin(); }, [this] { OnCancel(); });
}

void FacebookDisconnectionDialogMediator::OnLogin() {
    // Both buttons stay without listeners until a failure brings them back through Listen, so a
    // second tap cannot start a second login.
    view->SetListeners({}, {});
    plat::Ref<FacebookDisconnectionDialogMediator> self(this);
    FacebookLogin->LoginFromDialog(plat::Ref<Dialog>(view.Get()), [self](bool success) {
        if (self) self->OnLoginReported(success);
    });
}

void FacebookDisconnectionDialogMediator::OnLoginReported(bool success) {
    if (success) {
        if (view->OnComplete) view->OnComplete(true);
        Close();
        return;
    }
    // With no overlay to show the failure, the buttons work again at once; otherwise they wait
    // until the message is hidden.
    if (!LoadingOverlay) {
        Listen();
        return;
    }
    std::string text = view->Lang ? view->Lang->Get("FBLoginFailed") : "Facebook login failed.";
    plat::Ref<plat::Object> requester(this);
    LoadingOverlay->Show(requester, true, text, std::nullopt, {});
    LoadingOverlay->WaitUntilHidden()->Then(this, [this] { Listen(); });
}

void FacebookDisconnectionDialogMediator::OnCancel() {
    view->SetListeners({}, {});
    if (view->OnComplete) view->OnComplete(false);
    Close();
}

// Unlike OnCancel, this does not call OnComplete, so going back is not reported as a cancel.
void FacebookDisconnectionDialogMediator::OnBackButtonPressed() {
    view->SetListeners({}, {});
    Close();
}

void FacebookPromptMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (auto login = view->LoginButton())
        login->onClick.AddListener(this, [this] {
            plat::Ref<FacebookPromptMediator> self(this);
            // A failed login does nothing more here, and the click listener is still in place for
            // another try.
            FacebookLogin->LoginFromDialog(plat::Ref<Dialog>(view.Get()), [self](bool success) {
                // The whole game reloads under the linked account; the dialog goes with the old scene.
                if (self && success) self->AppResumeController->Resume(true);
            });
        });
    if (auto bottom = view->BottomButton()) bottom->onClick.AddListener(this, [this] { Close(Cancel); });
}

}  // namespace Harrowdel
