/*
 * Hands the binder one entry per dialog: the interface, then the dialog, mediator and proxy
 * classes behind it, and a path. The class names are checked when the code is built but the path
 * is plain text, so both must be kept in step by hand.
 */
#include "game/app/meta/purchase_bindings.h"

#include "framework/engine/toucher.h"
#include "game/shop/boosters/booster_dialogs.h"
#include "game/shop/purchase/pending_purchase_dialog.h"

namespace Harrowdel {

void BindPurchaseDialogs(DialogBinder& dialogs) {
    dialogs.BindDialog<IPendingPurchaseDialog, PendingPurchaseDialog, PendingPurchaseDialogMediator,
                       PendingPurchaseDialogProxy>("Dialogs/Meta/PendingPurchaseDialog");
    dialogs.BindDialog<IBoosterDialog, BoosterDialog, BoosterDialogMediator, BoosterDialogProxy>(
        "Dialogs/Meta/BoosterDialog");
    dialogs.BindDialog<IPermanentBoosterDialog, PermanentBoosterDialog, PermanentBoosterDialogMediator,
                       PermanentBoosterDialogProxy>("Dialogs/Meta/PermanentBoosterDialog");
}

}  // namespace Harrowdel
