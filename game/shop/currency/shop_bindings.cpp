/*
 * Ties the shop dialog's interface to its view, mediator, proxy and path, then pairs two plain
 * views, the remove-ads banner and the shop menu entry, with their mediators.
 */
#include "game/shop/currency/shop_bindings.h"

#include "game/shop/currency/hard_currency_shop.h"
#include "game/shop/currency/shop_menu.h"

namespace Harrowdel {

void BindHardCurrencyShop(kestrel::context::GameContext& context, DialogBinder& dialogs) {
    dialogs.BindDialog<IHardCurrencyShopDialog, HardCurrencyShopDialog, HardCurrencyShopDialogMediator,
                       HardCurrencyShopDialogProxy>("Dialogs/Meta/HardCurrencyShopDialog");
    context.Mediation().Bind<BuyToRemoveAdsBanner>().To<BuyToRemoveAdsBannerMediator>();
    context.Mediation().Bind<ShopMenuUI>().To<ShopMenuUIMediator>();
}

}  // namespace Harrowdel
