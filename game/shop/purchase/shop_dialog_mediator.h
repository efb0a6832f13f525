// The base of the mediators of dialogs that sell a product for money: what every one of them needs to buy it.
#pragma once

#include <memory>

#include "framework/backend/analytics/analytics.h"
#include "framework/backend/network/game_server.h"
#include "framework/backend/platform/store.h"
#include "framework/engine/toucher.h"
#include "game/data/shop_catalogue.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/shop/purchase/purchase.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

// Every scene context has these from the root; optional so that a dialog can be laid out without them.
class ShopDialogMediatorCore {
  public:
    plat::InjectOptional<kestrel::payments::IStore> Store;
    plat::InjectOptional<kestrel::sync::ISyncable<Harrowdel::Player>> Player;
    plat::InjectOptional<IAppResumeController> AppResume;
    plat::InjectOptional<IPurchaseHandler> PurchaseHandler;
    plat::InjectOptional<kestrel::analytics::IAnalytics> Analytics;

  protected:
    virtual ~ShopDialogMediatorCore() = default;
    // The store's product of a catalogue product, while the store is ready and knows it.
    kestrel::payments::ProductPtr StoreProduct(const std::shared_ptr<IAPInfo>& product) const {
        if (!Store || !Store->IsReady() || !product) return nullptr;
        return Store->GetProductById(product->IngameId());
    }
};

template <class D>
class ShopDialogMediator : public DialogMediator<D>, public ShopDialogMediatorCore {};

}  // namespace Harrowdel
