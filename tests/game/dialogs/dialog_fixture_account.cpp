// The fixture's account dialogs: the two sign-in offers and the options' account dialog.
#include "dialog_fixture.h"

#include "game/dialogs/account_dialog.h"
#include "game/dialogs/account_dialogs.h"

namespace Harrowdel::testing {

void DialogsContext::BindAccountDialogs() {
    dialogs.BindDialog<IAppleLoginDialog, AppleLoginDialog, AppleLoginDialogMediator, AppleLoginDialogProxy>(
        "Dialogs/Meta/AppleLoginDialog");
    dialogs
        .BindDialog<IFacebookLoginDialog, FacebookLoginDialog, FacebookLoginDialogMediator, FacebookLoginDialogProxy>(
            "Dialogs/Meta/FacebookLoginDialog");
    dialogs.BindDialog<IOptionsFacebookDialog, OptionsFacebookDialog, OptionsFacebookDialogMediator,
                       OptionsFacebookDialogProxy>("Dialogs/Meta/OptionsFacebookDialog");
}

}  // namespace Harrowdel::testing
