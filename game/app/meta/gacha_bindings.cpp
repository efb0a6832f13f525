/*
 * Binds the gacha's dialogs, its card-shattering effect and its button into the map scene's
 * context. DoMapBindings calls it after binding the overlay that the dialogs are parented to.
 */
#include "game/app/meta/meta_context.h"
#include "game/effects/fracture_creator.h"
#include "game/effects/voronoi.h"
#include "game/meta/gacha/gacha_button.h"
#include "game/meta/gacha/gacha_dialog.h"
#include "game/meta/gacha/gacha_info_dialogs.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

void MetaContext::BindGacha() {
    // The compiler checks the four types of each dialog but not its template path, which has to
    // match the asset.
    dialogBinder.BindDialog<IGachaDialog, GachaDialog, GachaDialogMediator, GachaDialogProxy>(
        "Dialogs/Meta/GachaDialog");
    dialogBinder.BindDialog<IHuntInfoDialog, HuntInfoDialog, HuntInfoDialogMediator, HuntInfoDialogProxy>(
        "Dialogs/Meta/HuntInfoDialog");
    dialogBinder.BindDialog<IWyrdlotResultsDialog, WyrdlotResultsDialog, WyrdlotResultsDialogMediator,
                            WyrdlotResultsDialogProxy>("Dialogs/Meta/WyrdlotResultsDialog");
    // The strip's cards break when it stops; each shatter computes with a generator of its own.
    Bind<IFractureCreator>().ToValue(plat::Ref<IFractureCreator>(
        plat::New<FractureCreator>([] { return std::make_shared<Voronoi::FortuneVoronoi>(); })));
    BindFromHierarchy<IGachaButton, GachaButton>(nullptr, true);
    // Mediation goes by the concrete class, while the binding above also names the interface.
    Mediation().Bind<GachaButton>().To<GachaButtonMediator>();
}

}  // namespace Harrowdel
