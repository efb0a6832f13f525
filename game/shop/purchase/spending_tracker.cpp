/*
 * Updates the spending summary in the player record and hands back a closure that restores it. The
 * record and the catalogue arrive through promises, and Track refuses to work until both are
 * there. It looks up the product, copies the old values, writes the new ones and gives the copies
 * to the closure.
 */
#include "game/shop/purchase/spending_tracker.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Harrowdel {

SpendingTracker::SpendingTracker(plat::Ref<kestrel::network::IServerTime> serverTime,
                                 plat::Ref<plat::Promise<plat::Ref<kestrel::sync::ISyncable<Player>>>> player,
                                 plat::Ref<plat::Promise<plat::Ref<IIAPCatalogFeature>>> catalog)
    : serverTime_(std::move(serverTime)) {
    player->Then(this, [this](const plat::Ref<kestrel::sync::ISyncable<Player>>& record) { player_ = record; });
    catalog->Then(this, [this](const plat::Ref<IIAPCatalogFeature>& feature) { catalog_ = feature; });
}

UndoAction SpendingTracker::Track(const kestrel::payments::Product& product) {
    // All checks come before the first write, so a throw leaves the record as it was and the
    // caller has no spending to undo.
    if (!player_ || !player_->Data()) throw std::logic_error("The player record has not loaded yet.");
    if (!catalog_) throw std::logic_error("The purchase catalogue has not loaded yet.");
    std::shared_ptr<IAPInfo> info = catalog_->FindProductInfo(product.ingameId);
    if (!info) throw std::invalid_argument(fmt::format("No catalogue entry for product '{0}'.", product.ingameId));

    // The record object is replaced only by a load, which ends the run's purchases; holding it is safe.
    std::shared_ptr<Player> record = player_->Data();
    Player::Spending& spending = record->spending;
    // Copied before any change, because the undo writes old values back instead of subtracting.
    // With 500 spent and a product worth 99, the total becomes 599 and the undo sets 500.
    const PlayerSpendingStatus status = spending.status;
    const int moneySpent = spending.moneySpent;
    const DateTime lastPurchaseTime = spending.lastPurchaseTime;
    const auto count = spending.purchases.find(product.ingameId);
    const int purchases = count != spending.purchases.end() ? count->second : 0;
    const std::string id = product.ingameId;

    spending.status = PlayerSpendingStatus::Spender;
    spending.moneySpent += info->Value();
    spending.lastPurchaseTime = serverTime_->CurrentTime();
    spending.purchases[id] = purchases + 1;
    // Only the step to Spender raises the event; a later purchase by the same player leaves the
    // status equal and stays silent.
    if (spending.status != status) spedingStatusChanged_.Dispatch();

    plat::Ref<SpendingTracker> self(this);
    return [self, record, status, moneySpent, lastPurchaseTime, purchases, id] {
        Player::Spending& undone = record->spending;
        // Compared before the status is restored, since afterwards the two would always be equal.
        const bool changed = undone.status != status;
        undone.status = status;
        undone.moneySpent = moneySpent;
        undone.lastPurchaseTime = lastPurchaseTime;
        // A product never bought before ends with a count of 0 rather than no entry; Track reads
        // both as 0.
        undone.purchases[id] = purchases;
        if (changed && self) self->spedingStatusChanged_.Dispatch();
    };
}

}  // namespace Harrowdel
