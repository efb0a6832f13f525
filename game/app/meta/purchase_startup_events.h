// The start-up step that settles the purchases the store still holds: paid in an earlier run and never verified, or
// verified "later", or handed back by the channel. Each is granted through the purchase handler and reported in the
// pending purchase dialog.
#pragma once

#include <optional>

#include "framework/backend/network/game_server.h"
#include "framework/backend/platform/store.h"
#include "framework/engine/loading_overlay.h"
#include "game/app/meta/meta_startup.h"
#include "game/data/shop_catalogue.h"
#include "game/localization/lang.h"
#include "game/meta/dice/upgrade/dice_upgrade_service.h"
#include "game/player/inventory.h"
#include "game/player/local/local_device_data.h"
#include "game/player/sync/resource_container.h"
#include "game/shop/boosters/boosters.h"
#include "game/shop/offers/offer_service.h"
#include "game/shop/purchase/pending_purchase_dialog.h"
#include "game/shop/purchase/purchase.h"

namespace Harrowdel {

class UnclaimedPurchasesStartup : public MetaStartupEvent {
  public:
    // A purchase is given up, and consumed, at its fourth failed attempt.
    static constexpr int PURCHASE_FAILURE_LIMIT = 3;

    // What one pending purchase was for.
    struct Data : PurchaseContents {
        IAPType iapType = IAPType::HardCurrencyBundle;
        IAPSource iapSource = IAPSource::Unknown;
        PurchaseTransaction::ApplyFunction addToInventory;
        std::string localizedName;
        bool permanentBooster = false;
    };

    plat::InjectOptional<kestrel::payments::IStore> Store;
    plat::InjectOptional<IInventoryController> Inventory;
    plat::InjectOptional<ILoadingOverlay> LoadingOverlay;
    plat::InjectOptional<IBoosterService> BoosterService;
    plat::InjectOptional<IPurchaseHandler> PurchaseHandler;
    plat::InjectOptional<IAppResumeController> AppResume;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<ILocalDeviceData> LocalDeviceData;
    plat::InjectOptional<IOfferService> OfferService;
    plat::InjectOptional<ResourcesChangedSignal> ResourcesChanged;
    plat::InjectOptional<IDiceUpgradeService> DiceUpgrade;
    plat::InjectOptional<IPendingPurchaseDialog> PendingPurchaseDialog;
    plat::InjectOptional<plat::Promise<plat::Ref<IHardCurrencyPriceSettings>>> PriceSettings;

    // The resolvers, tried in this order: diamond pack, offer, timed booster, permanent booster.
    std::optional<Data> Resolve(const kestrel::payments::Purchase& purchase) const;

  protected:
    plat::Routine DoMetaStart() override;

  private:
    std::optional<Data> ResolveDiamondPack(const std::string& ingameId) const;
    std::optional<Data> ResolveOffer(const std::string& ingameId) const;
    std::optional<Data> ResolveBooster(const std::string& ingameId) const;
    std::string Text(const std::string& key, const kestrel::TextParams& params = {}) const;
};

}  // namespace Harrowdel
