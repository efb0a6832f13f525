#include "framework/engine/toucher.h"
#include "game/app/meta/meta_context.h"
#include "game/shop/boosters/booster_dialogs.h"
#include "game/shop/purchase/pending_purchase_dialog.h"

namespace Harrowdel {

void MetaContext::BindPurchaseDialogs() {
    dialogBinder.BindDialog<IPendingPurchaseDialog, PendingPurchaseDialog, PendingPurchaseDialogMediator,
                            PendingPurchaseDialogProxy>("Dialogs/Meta/PendingPurchaseDialog");
    dialogBinder.BindDialog<IBoosterDialog, BoosterDialog, BoosterDialogMediator, BoosterDialogProxy>(
        "Dialogs/Meta/BoosterDialog");
    dialogBinder.BindDialog<IPermanentBoosterDialog, PermanentBoosterDialog, PermanentBoosterDialogMediator,
                            PermanentBoosterDialogProxy>("Dialogs/Meta/PermanentBoosterDialog");
}

}  // namespace Harrowdel
