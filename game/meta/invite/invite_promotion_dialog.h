// The invitation to bring friends along, for a player logged in to a social network. This edition has no such
// network: the dialog is registered but nothing opens it, and its invite button does nothing.
#pragma once

#include "framework/engine/loading_overlay.h"
#include "framework/engine/toucher.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"

namespace Harrowdel {

class IFacebookInvitePromotionDialog : public virtual IDirectOpenDialog<> {};

class FacebookInvitePromotionDialog : public DirectOpenDialog<>, public IFacebookInvitePromotionDialog {
  public:
    // The template's buttons call these.
    plat::Event<> InviteClicked;
    plat::Event<> CloseClicked;

    void Event_InviteClicked() { InviteClicked.Dispatch(); }
    void Event_CloseClicked() { CloseClicked.Dispatch(); }

    plat::Ref<plat::Button> inviteButton;
    plat::Ref<plat::Button> closeButton;

  protected:
    void Awake() override;
};

class FacebookInvitePromotionDialogMediator : public DialogMediator<FacebookInvitePromotionDialog> {
  public:
    void OnRegister() override;
    // There is nothing to invite with: the dialog stays as it is.
    void OnInviteClicked() {}
    void OnCloseClicked() { Close(); }
};

class FacebookInvitePromotionDialogProxy : public DialogProxyOf<FacebookInvitePromotionDialog>,
                                           public IFacebookInvitePromotionDialog {};

}  // namespace Harrowdel
