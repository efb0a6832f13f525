#include "game/app/meta/meta_context.h"
#include "game/meta/gacha/gacha_button.h"
#include "game/meta/gacha/gacha_dialog.h"
#include "game/meta/gacha/gacha_info_dialogs.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

void MetaContext::BindGacha() {
    dialogBinder.BindDialog<IGachaDialog, GachaDialog, GachaDialogMediator, GachaDialogProxy>(
        "Dialogs/Meta/GachaDialog");
    dialogBinder.BindDialog<IHuntInfoDialog, HuntInfoDialog, HuntInfoDialogMediator, HuntInfoDialogProxy>(
        "Dialogs/Meta/HuntInfoDialog");
    dialogBinder.BindDialog<IWyrdlotResultsDialog, WyrdlotResultsDialog, WyrdlotResultsDialogMediator,
                            WyrdlotResultsDialogProxy>("Dialogs/Meta/WyrdlotResultsDialog");
    BindFromHierarchy<IGachaButton, GachaButton>(nullptr, true);
    Mediation().Bind<GachaButton>().To<GachaButtonMediator>();
}

}  // namespace Harrowdel
