// The purchase road as its callers see it: a caller describes what a product grants as a transaction that can undo
// itself, hands it to the purchase handler, and receives a promise that resolves once the store was paid, the server
// verified the receipt and the grant is kept for good.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "framework/backend/analytics/game_events.h"
#include "framework/backend/platform/store.h"
#include "game/player/inventory.h"
#include "platform/core/promise.h"

namespace Harrowdel {

// IAPType and IAPSource, handed through to analytics and logs only, are the analytics events' own.

// Why a purchase was not granted for good.
enum class PurchaseIssue {
    FailedToPresave = 0,
    FailedToApply = 1,
    FailedToRollback = 2,
    FailedToVerify = 3,
    InvalidReceipt = 4,
};

const char* ToString(PurchaseIssue issue);

// The failure a purchase handler's promise carries when the store was paid but the goods could not be kept; its
// message is the issue's name.
class PurchaseHandlerException : public std::runtime_error {
  public:
    explicit PurchaseHandlerException(PurchaseIssue issue) : std::runtime_error(ToString(issue)), issue(issue) {}
    PurchaseIssue issue;
};

// The grant step of one purchase. `apply` changes the player record and returns the action that undoes exactly that
// change, or an empty action when the change cannot be undone.
class PurchaseTransaction {
  public:
    using ApplyFunction = std::function<UndoAction()>;

    explicit PurchaseTransaction(ApplyFunction apply) : apply_(std::move(apply)) {}

    // Runs the grant once; a second call does nothing.
    void Apply() {
        if (applied_) return;
        applied_ = true;
        rollback_ = apply_();
        canRollback_ = static_cast<bool>(rollback_);
    }
    void Rollback() {
        if (rollback_) rollback_();
    }
    bool Applied() const { return applied_; }
    bool CanRollback() const { return canRollback_; }

  private:
    ApplyFunction apply_;
    UndoAction rollback_;
    bool canRollback_ = false;
    bool applied_ = false;
};

class IPurchaseHandler {
  public:
    virtual ~IPurchaseHandler() = default;
    // Charges the player for the product, verifies the receipt and grants the transaction. The promise resolves once
    // the grant is kept; it fails with the store's exception, with a plain std::runtime_error (no product, payment
    // deferred) or with PurchaseHandlerException. While it runs the loading overlay covers the screen; a failure
    // other than a cancellation leaves the PurchaseFailed message on it.
    virtual plat::Ref<plat::Promise<>> Purchase(const kestrel::payments::ProductPtr& product, IAPType iapType,
                                                IAPSource iapSource, PurchaseTransaction addProduct) = 0;
    // Settles a purchase the store already holds from an earlier attempt, from the pre-save on. It shows nothing and
    // takes no refresh block of its own: the caller does both.
    virtual plat::Ref<plat::Promise<>> ConsumeUnclaimedPurchase(const kestrel::payments::Purchase& purchase,
                                                                IAPType iapType, IAPSource iapSource, bool preSave,
                                                                PurchaseTransaction addProduct) = 0;
};

}  // namespace Harrowdel
