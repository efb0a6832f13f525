// Two small dialogs around the social-network login: the disconnection dialog, which offers to log in again or to
// cancel and reports the choice to its opener, and the prompt, which invites the player to log in and restarts the
// game under the linked account once the login succeeds.
#pragma once

#include <functional>
#include <string>

#include "framework/backend/network/game_server.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/toucher.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/social/external_login_flows.h"

namespace Harrowdel {

class ILocalDeviceData;

struct FacebookDisconnectionDialogArgs {
    std::function<void(bool)> onComplete;
};

class IFacebookDisconnectionDialog : public virtual IDirectOpenDialog<FacebookDisconnectionDialogArgs> {};

class FacebookDisconnectionDialog : public DirectOpenDialog<FacebookDisconnectionDialogArgs>,
                                    public IFacebookDisconnectionDialog {
  public:
    plat::Ref<plat::Button> loginButton;
    plat::Ref<plat::Button> cancelButton;

    // The opener's action; it hears true after a login, false after a cancel.
    std::function<void(bool)> OnComplete;

    // Clears both buttons' click listeners, then adds each given action to its button.
    void SetListeners(std::function<void()> login, std::function<void()> cancel);

  protected:
    void DoDirectOpen(FacebookDisconnectionDialogArgs args) override { OnComplete = std::move(args.onComplete); }
};

class FacebookDisconnectionDialogMediator : public DialogMediator<FacebookDisconnectionDialog> {
  public:
    plat::Inject<IFacebookLogin> FacebookLogin;
    plat::InjectOptional<ILocalDeviceData> LocalDeviceData;
    plat::InjectOptional<ILoadingOverlay> LoadingOverlay;

    void OnRegister() override;

  protected:
    void OnBackButtonPressed() override;

  private:
    void Listen();
    void OnLogin();
    void OnLoginReported(bool success);
    void OnCancel();
};

class FacebookDisconnectionDialogProxy
    : public DialogProxyOf<FacebookDisconnectionDialog, FacebookDisconnectionDialogArgs>,
      public IFacebookDisconnectionDialog {};

class IFacebookPrompt : public virtual IDirectOpenDialog<> {};

class FacebookPrompt : public DirectOpenDialog<>, public IFacebookPrompt {
  public:
    plat::Ref<plat::Button> loginButton;
    const plat::Ref<plat::Button>& LoginButton() const { return loginButton; }
};

class FacebookPromptMediator : public DialogMediator<FacebookPrompt> {
  public:
    static constexpr const char* Cancel = "Cancel";

    plat::Inject<IFacebookLogin> FacebookLogin;
    plat::Inject<IAppResumeController> AppResumeController;

    void OnRegister() override;

  protected:
    void OnBackButtonPressed() override { Close(Cancel); }
};

class FacebookPromptProxy : public DialogProxyOf<FacebookPrompt>, public IFacebookPrompt {};

}  // namespace Harrowdel
