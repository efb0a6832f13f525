// The spending summary in the player record, kept by the purchase handler through Track and its undo.
#pragma once

#include "framework/backend/identity/server_time.h"
#include "game/data/shop_catalogue.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/shop/purchase/spending.h"

namespace Harrowdel {

// Usable once both promises given to the constructor have resolved; until then Track throws.
class SpendingTracker : public plat::Object, public ISpendingTracker {
  public:
    SpendingTracker(plat::Ref<kestrel::network::IServerTime> serverTime,
                    plat::Ref<plat::Promise<plat::Ref<kestrel::sync::ISyncable<Player>>>> player,
                    plat::Ref<plat::Promise<plat::Ref<IIAPCatalogFeature>>> catalog);

    // The caller keeps the returned action for as long as the purchase may still fail, and drops
    // it uncalled on success.
    UndoAction Track(const kestrel::payments::Product& product) override;
    plat::Event<>& SpedingStatusChanged() override { return spedingStatusChanged_; }

  private:
    plat::Ref<kestrel::network::IServerTime> serverTime_;
    // Empty until its promise delivers, as is catalog_ below; Track tests both.
    plat::Ref<kestrel::sync::ISyncable<Player>> player_;
    plat::Ref<IIAPCatalogFeature> catalog_;
    // Dispatched by Track and by the undo closures, which hold a reference to this tracker.
    plat::Event<> spedingStatusChanged_;
};

}  // namespace Harrowdel
