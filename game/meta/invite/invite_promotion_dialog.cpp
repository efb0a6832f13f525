/*
 * Passes a tap on either template button through the dialog's own events to the mediator, which
 * closes the dialog on the close event and leaves it open on the invite event.
 */
#include "game/meta/invite/invite_promotion_dialog.h"

#include "platform/core/reflect.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(FacebookInvitePromotionDialog, Dialog, inviteButton, closeButton);
PLAT_REGISTER(FacebookInvitePromotionDialogMediator, plat::Component);

// The template's two buttons raise the dialog's two events.
void FacebookInvitePromotionDialog::Awake() {
    DirectOpenDialog::Awake();
    // A template may lack either button; the dialog still wakes, and that event has no tap to
    // raise it.
    if (inviteButton) inviteButton->onClick.AddListener(this, &FacebookInvitePromotionDialog::Event_InviteClicked);
    if (closeButton) closeButton->onClick.AddListener(this, &FacebookInvitePromotionDialog::Event_CloseClicked);
}

void FacebookInvitePromotionDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    view->InviteClicked.AddListener(this, &FacebookInvitePromotionDialogMediator::OnInviteClicked);
    view->CloseClicked.AddListener(this, &FacebookInvitePromotionDialogMediator::OnCloseClicked);
}

}  // namespace Harrowdel
