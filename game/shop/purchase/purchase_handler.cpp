/*
 * Settles real-money purchases as one coroutine, Settle, fed by two entry points: Purchase, which
 * first asks the store for payment, and ConsumeUnclaimedPurchase, which starts from a purchase
 * already in hand. Both put everything into a shared Settling object, which Settle, Verify and the
 * answer callback read and write, and which carries the promise the caller waits on. The grant is
 * made in memory before Verify runs, so each later exit has to either keep it or undo it. The
 * order notes in the player record let a later run see that a grant was already made.
 */
#include "game/shop/purchase/purchase_handler.h"

#include <algorithm>
#include <stdexcept>

#include "framework/backend/analytics/error_analytics.h"
#include "framework/backend/analytics/game_events.h"
#include "framework/backend/platform/payment_sync.h"
#include "framework/core/log.h"
#include "game/social/social_service.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

using kestrel::debug::Log;
using kestrel::payments::PurchaseVerificationStatus;

namespace {

const char* NameOf(PurchaseVerificationStatus status) {
    switch (status) {
        case PurchaseVerificationStatus::VALID:
            return "VALID";
        case PurchaseVerificationStatus::INVALID:
            return "INVALID";
        case PurchaseVerificationStatus::RETRY:
            return "RETRY";
    }
    // Reached only for a value outside the enumerators, and reads the same as the status a
    // purchase starts with.
    return "RETRY";
}

const char* NameOf(kestrel::payments::PurchaseEnvironment environment) {
    switch (environment) {
        case kestrel::payments::PurchaseEnvironment::Undefined:
            return "Undefined";
        case kestrel::payments::PurchaseEnvironment::Sandbox:
            return "Sandbox";
        case kestrel::payments::PurchaseEnvironment::Production:
            return "Production";
    }
    return "Undefined";
}

// Either the receipt or its id may be absent; both give an empty string, so the failure log can
// call this without checks.
std::string TransactionId(const kestrel::payments::Purchase& purchase) {
    return purchase.receipt && purchase.receipt->transactionId ? *purchase.receipt->transactionId : "";
}

// A missing receipt or payload gives a default payload without an error, while malformed JSON can
// throw. OrderIdOf and Verify each catch that, with different results.
OneSDK::OneSDKReceiptPayload ReadPayload(const kestrel::payments::Purchase& purchase) {
    OneSDK::OneSDKReceiptPayload payload;
    if (purchase.receipt && purchase.receipt->payload) plat::FromJson(*purchase.receipt->payload, payload);
    return payload;
}

// The channel's own order number; empty for a reimbursement, whose number is shared, and for an unreadable receipt.
std::string OrderIdOf(const kestrel::payments::Purchase& purchase) {
    // An unreadable receipt is no failure at this point: Verify reads the same payload later and
    // turns the error into INVALID.
    try {
        std::string orderId = ReadPayload(purchase).orderId;
        // Since reimbursements share one number, noting it would make the second one look already
        // granted, and its goods would be skipped.
        return orderId == OneSDK::kReimburseOrderId ? std::string() : orderId;
    } catch (const std::exception&) {
        return {};
    }
}

// Answers a verification once. When the request layer drops the answer without calling it, the last copy of the
// callback going away counts as RETRY, so that the purchase is undone and left with the store instead of waiting
// behind the overlay for ever.
class VerificationAnswer {
  public:
    using Report = std::function<void(PurchaseVerificationStatus, bool, const std::string&)>;
    explicit VerificationAnswer(Report report) : report_(std::move(report)) {}
    // After Answer has run, report_ is empty and this does nothing, so a normal answer is not
    // followed by a RETRY.
    ~VerificationAnswer() {
        if (report_) report_(PurchaseVerificationStatus::RETRY, false, "no answer came back");
    }
    void Answer(PurchaseVerificationStatus status, bool sandbox, const std::string& note) {
        if (!report_) return;
        // The report is moved out and the member cleared before the call, so a second answer, even
        // one made from inside the report, finds nothing to call. The explicit nullptr is needed
        // because a moved-from std::function is left in an unspecified state.
        Report report = std::move(report_);
        report_ = nullptr;
        report(status, sandbox, note);
    }

  private:
    // Doubles as the "not yet answered" flag: it is non-empty exactly until the answer is given.
    Report report_;
};

}  // namespace

// Members are initialised in the order of their declaration, so player_ is set before record_ is
// built from it. The name in the last initialiser carries the underscore on purpose: the parameter
// has been moved from by then.
PurchaseHandler::PurchaseHandler(plat::Ref<ILoadingOverlay> loadingOverlay, plat::Ref<IAppResumeController> appResume,
                                 plat::Ref<kestrel::payments::IStore> store,
                                 plat::Ref<kestrel::analytics::IAnalytics> analytics,
                                 plat::Ref<kestrel::context::IRootCoroutineStarter> coroutines,
                                 plat::Ref<kestrel::ILangBase> lang, plat::Ref<kestrel::sync::ISyncable<Player>> player,
                                 plat::Ref<kestrel::payments::IPurchaseSyncService<Player>> purchaseSync,
                                 plat::Ref<IRunewardEngineAnalytics> engineAnalytics,
                                 plat::Ref<ISpendingTracker> spendingTracker, plat::Ref<ISocialService> social)
    : loadingOverlay_(std::move(loadingOverlay)),
      appResume_(std::move(appResume)),
      store_(std::move(store)),
      analytics_(std::move(analytics)),
      coroutines_(std::move(coroutines)),
      lang_(std::move(lang)),
      player_(std::move(player)),
      purchaseSync_(std::move(purchaseSync)),
      engineAnalytics_(std::move(engineAnalytics)),
      spendingTracker_(std::move(spendingTracker)),
      social_(std::move(social)),
      record_(plat::New<SyncedPlayerRecord>(player_)) {}

// Shows the overlay, blocks the refresh on resume, takes the payment and hands the purchase to
// Settle. The returned promise resolves only when Settle has finalised the purchase; a payment
// error, a deferred payment or a failed settlement rejects it.
plat::Ref<plat::Promise<>> PurchaseHandler::Purchase(const kestrel::payments::ProductPtr& product, IAPType iapType,
                                                     IAPSource iapSource, PurchaseTransaction addProduct) {
    auto result = plat::MakePromise<>();
    if (!product) {
        result->ReportFail(std::runtime_error("There is no product to purchase."));
        return result;
    }
    Log::InfoFormat("[PurchaseHandler] Initiating purchase (product: {0}, type: {1}, source: {2}).", product->ingameId,
                    NameOf(iapType), NameOf(iapSource));
    // The handler itself is the key for the overlay and the refresh block, so Hide and the release
    // must pass the same object.
    plat::Ref<plat::Object> self(this);
    if (loadingOverlay_) {
        loadingOverlay_->Show(self, false, std::string(), std::nullopt, {});
        loadingOverlay_->ShowSpinner(true);
    }
    if (appResume_) {
        appResume_->SetRefreshBlock(self, true);
        // Tied to the promise rather than to single exits, so that success and every kind of
        // failure lift the block alike.
        result->Finally(this, [this] {
            if (appResume_) appResume_->SetRefreshBlock(plat::Ref<plat::Object>(this), false);
        });
    }
    auto transaction = std::make_shared<PurchaseTransaction>(std::move(addProduct));
    auto paid = store_->Purchase(product);
    paid->Then(this, [this, result, transaction, iapType, iapSource](const kestrel::payments::Purchase& purchase) {
        // A deferred payment has no money behind it yet, so nothing is granted. The overlay is
        // hidden by hand and no message appears, because the listener that calls ShowFailure is
        // attached only below this branch.
        if (!purchase.receipt || purchase.receipt->isDeferred) {
            if (loadingOverlay_) loadingOverlay_->Hide(plat::Ref<plat::Object>(this));
            result->ReportFail(std::runtime_error("The payment is deferred."));
            return;
        }
        // Settle reports its failures only through the promise, so this listener is what shows
        // them to the player. It must be attached before Settle starts, after the deferred case
        // has been dealt with.
        result->Fail(this, [this](const plat::Error& error) { ShowFailure(error); });
        auto state = std::make_shared<Settling>(Settling{purchase, iapType, iapSource, *transaction, result});
        coroutines_->Start(Settle(state, true));
    });
    // The store's error never reaches Settle, so it is shown here directly and then passed on
    // unchanged, which lets the caller still tell a cancellation from a real failure.
    paid->Fail(this, [this, result](const plat::Error& error) {
        ShowFailure(error);
        result->ReportFail(error);
    });
    return result;
}

// Enters the road after payment, so it shows no overlay, sets no refresh block and attaches no
// failure message; the caller learns the outcome from the promise alone. With preSave false,
// Settle goes straight to the grant.
plat::Ref<plat::Promise<>> PurchaseHandler::ConsumeUnclaimedPurchase(const kestrel::payments::Purchase& purchase,
                                                                     IAPType iapType, IAPSource iapSource, bool preSave,
                                                                     PurchaseTransaction addProduct) {
    Log::InfoFormat("[PurchaseHandler] Claiming purchase (product: {0}, type: {1}, source: {2}).",
                    purchase.product ? purchase.product->ingameId : "", NameOf(iapType), NameOf(iapSource));
    auto result = plat::MakePromise<>();
    // Settle dereferences the product without a check, so a purchase without one has to stop here.
    if (!purchase.product) {
        result->ReportFail(std::runtime_error("The purchase names no product."));
        return result;
    }
    auto state = std::make_shared<Settling>(Settling{purchase, iapType, iapSource, std::move(addProduct), result});
    coroutines_->Start(Settle(state, preSave));
    return result;
}

void PurchaseHandler::ShowFailure(const plat::Error& error) {
    if (!loadingOverlay_) return;
    plat::Ref<plat::Object> self(this);
    loadingOverlay_->Hide(self);
    // As gives null for errors of another type, so only a store exception marked as cancelled ends
    // quietly, with the overlay already hidden.
    const auto* store = error.As<kestrel::payments::IAPPurchaseException>();
    if (store && store->cancelled) return;
    // Without a language service the key itself serves as the text.
    std::string message = lang_ ? lang_->Get("PurchaseFailed") : "PurchaseFailed";
    loadingOverlay_->Show(self, true, message, std::string("Ok"), {});
    loadingOverlay_->ShowSpinner(false);
}

std::string PurchaseHandler::PlayerId(const Settling&) const {
    // The reports name the player record's own id: the receipt's may be unreadable, and reading it must not throw on
    // a road that is already reporting a failure.
    const std::shared_ptr<Player> record = player_->Data();
    if (!record) return std::string();
    const auto& id = record->Id;
    return id ? *id : std::string();
}

// An empty order id never counts as held, so reimbursements and unreadable receipts always take
// the granting branch.
bool PurchaseHandler::HoldsGrant(const std::string& orderId) const {
    if (orderId.empty() || !player_->Data()) return false;
    const std::vector<std::string>& held = player_->Data()->spending.grantedOrders;
    return std::find(held.begin(), held.end(), orderId) != held.end();
}

// Needs a loaded record. For an empty id it returns an empty action, which the combined undo in
// Settle tests before calling.
UndoAction PurchaseHandler::NoteGrant(const std::string& orderId) {
    if (orderId.empty()) return {};
    // An order whose confirmation was lost with the game stays noted; the oldest such notes make room for new ones.
    constexpr std::size_t kMaxNotes = 16;
    std::shared_ptr<Player> record = player_->Data();
    std::vector<std::string>& held = record->spending.grantedOrders;
    // Trims to 15 so that the new note brings the list to 16 at most: with 16 notes the oldest one
    // goes, with 20 the oldest five.
    if (held.size() >= kMaxNotes) held.erase(held.begin(), held.end() - (kMaxNotes - 1));
    held.push_back(orderId);
    // The action holds the record it wrote to, so it removes the note from that same object and
    // not from whatever Data() returns later.
    return [record, orderId] {
        std::vector<std::string>& notes = record->spending.grantedOrders;
        notes.erase(std::remove(notes.begin(), notes.end(), orderId), notes.end());
    };
}

// Does nothing when the note is absent, so it can run after the undo has already removed it.
void PurchaseHandler::ForgetGrant(const std::string& orderId) {
    if (orderId.empty() || !player_->Data()) return;
    std::vector<std::string>& held = player_->Data()->spending.grantedOrders;
    held.erase(std::remove(held.begin(), held.end(), orderId), held.end());
}

// Takes the state by value, so the coroutine keeps it, and the product reference into it, alive
// across every wait. The order is save, grant, verify, then keep or undo. Each exit reports to the
// promise exactly once, and the purchase is finalised only after a VALID or INVALID answer.
plat::Routine PurchaseHandler::Settle(std::shared_ptr<Settling> state, bool preSave) {
    const kestrel::payments::Product& product = *state->purchase.product;
    if (preSave) {
        Log::Info("[PurchaseHandler] Syncing player before verification...");
        auto saved = player_->SaveNow(kestrel::network::RetryPolicy::Three());
        co_await saved;
        // Nothing has been granted at this point, so there is nothing to undo; the purchase is not
        // finalised and can be settled again.
        if (!saved->IsResolved()) {
            ErrorAnalytics::Send("[PurchaseHandler] Pre-sync failed (id: {0})", PlayerId(*state));
            state->result->ReportFail(PurchaseHandlerException(PurchaseIssue::FailedToPresave));
            co_return;
        }
    }

    // Must be read before Track, which turns the player into a spender; afterwards every purchase
    // would look like a repeat.
    state->firstPurchase = player_->Data()->spending.status != PlayerSpendingStatus::Spender;
    state->orderId = OrderIdOf(state->purchase);
    // A record saved while this order's verification was on its way, and then loaded after the game was stopped,
    // holds the goods already; granting them again would pay the order twice.
    state->grantHeld = HoldsGrant(state->orderId);
    if (state->grantHeld) {
        Log::InfoFormat("[PurchaseHandler] The record already holds the goods of order {0}; confirming it.",
                        state->orderId);
        // The earlier run already counted this purchase as spending, so it must not be announced
        // as the first one.
        state->firstPurchase = false;
    }
    if (!state->grantHeld) {
        try {
            // The goods come first, then the spending, then the note. If Track throws, it has
            // changed nothing, and the catch block only has to take back the goods.
            state->transaction.Apply();
            UndoAction spendingUndo = spendingTracker_->Track(product);
            UndoAction noteUndo = NoteGrant(state->orderId);
            // Undoes in reverse order, the note before the spending. It stays empty for a held
            // grant, so the failure road below leaves that record's spending alone.
            state->spendingUndo = [spendingUndo, noteUndo] {
                if (noteUndo) noteUndo();
                if (spendingUndo) spendingUndo();
            };
        } catch (const std::exception& error) {
            ErrorAnalytics::Send("[PurchaseHandler] Applying product failed (id: {0}, product: {1}, error: {2})",
                                 PlayerId(*state), product.ingameId, error.what());
            // A grant that went through stays in memory otherwise, and the purchase, left with the store, would be
            // granted a second time when it is settled again.
            if (state->transaction.Applied() && state->transaction.CanRollback()) {
                try {
                    state->transaction.Rollback();
                } catch (const std::exception& rollback) {
                    ErrorAnalytics::Send(
                        "[PurchaseHandler] Rolling back product failed (id: {0}, product: {1}, error: {2})",
                        PlayerId(*state), product.ingameId, rollback.what());
                    state->result->ReportFail(PurchaseHandlerException(PurchaseIssue::FailedToRollback));
                    co_return;
                }
            }
            state->result->ReportFail(PurchaseHandlerException(PurchaseIssue::FailedToApply));
            co_return;
        }
    }

    // Set before the call, since Verify can answer at once, as it does for an unreadable receipt;
    // a reset after it would wipe that answer and the wait below would not end.
    state->status = PurchaseVerificationStatus::RETRY;
    state->verificationDone = false;
    Verify(state);
    co_await plat::WaitUntil(this, [state] { return state->verificationDone; });

    // Success is not reported here. An answer without a note is logged as "none", so an INVALID
    // status with no error text reads "result: INVALID, answer: none".
    if (state->status != PurchaseVerificationStatus::VALID)
        ErrorAnalytics::Send(
            "[PurchaseHandler] Verification done (result: {0}, answer: {1}, userId: {2}, environment: {3}, "
            "transactionId: {4})",
            NameOf(state->status), state->answer.empty() ? "none" : state->answer, PlayerId(*state),
            NameOf(state->purchase.environment), TransactionId(state->purchase));

    if (state->status == PurchaseVerificationStatus::VALID) {
        // A reimbursement is not verified by the server, so nothing has stored its grant yet: the record is written
        // before the store forgets the purchase.
        if (ReadPayload(state->purchase).orderId == OneSDK::kReimburseOrderId) {
            auto saved = player_->SaveNow(kestrel::network::RetryPolicy::Always());
            co_await saved;
            // Turning the status back to RETRY sends an unsaved reimbursement down the undo road
            // below, with the purchase left in the store. This is why VALID is tested a second
            // time instead of joining the two blocks.
            if (!saved->IsResolved()) state->status = PurchaseVerificationStatus::RETRY;
        }
    }

    if (state->status == PurchaseVerificationStatus::VALID) {
        // The server has the order as claimed now, so the note has done its work.
        ForgetGrant(state->orderId);
        store_->FinalizePurchase(state->purchase);
        if (social_) social_->UpdatePatronStatus();
        if (engineAnalytics_) engineAnalytics_->PurchaseCompleted(product);
        if (analytics_) {
            analytics_->Get<IAPCompleted>()->Send(product, state->type, state->source, state->purchase.receipt,
                                                  state->purchase.environment);
            if (state->firstPurchase)
                analytics_->Get<FirstPurchase>()->Send(
                    product.ingameId, state->source,
                    player_->Data()->progression.GetTotalProgress(ProgressionMode::Normal));
        }
        if (loadingOverlay_) loadingOverlay_->Hide(plat::Ref<plat::Object>(this));
        // Resolved last, so a caller's listeners run when the purchase is finalised and the
        // overlay is gone.
        state->result->Resolve();
        co_return;
    }

    // From here on the status is RETRY or INVALID, and both take the grant back before they part
    // ways. The spending and the note were added after the goods, so they go first.
    if (state->spendingUndo) state->spendingUndo();
    if (state->transaction.CanRollback()) {
        try {
            state->transaction.Rollback();
        } catch (const std::exception& error) {
            ErrorAnalytics::Send("[PurchaseHandler] Rolling back product failed (id: {0}, product: {1}, error: {2})",
                                 PlayerId(*state), product.ingameId, error.what());
            state->result->ReportFail(PurchaseHandlerException(PurchaseIssue::FailedToRollback));
            co_return;
        }
    }
    if (loadingOverlay_) loadingOverlay_->Hide(plat::Ref<plat::Object>(this));
    // Not finalised, so the store can offer the purchase again. A held grant keeps its note on
    // this road, and the next attempt will again confirm it rather than grant it.
    if (state->status == PurchaseVerificationStatus::RETRY) {
        state->result->ReportFail(PurchaseHandlerException(PurchaseIssue::FailedToVerify));
    } else {
        if (state->grantHeld)
            ErrorAnalytics::Send("[PurchaseHandler] Refused order already granted (id: {0}, order: {1})",
                                 PlayerId(*state), state->orderId);
        // A fresh grant's note went with the undo above; this call matters for a held grant, which
        // had no undo. Finalising then keeps the refused purchase from coming back.
        ForgetGrant(state->orderId);
        store_->FinalizePurchase(state->purchase);
        state->result->ReportFail(PurchaseHandlerException(PurchaseIssue::InvalidReceipt));
    }
}

// Starts the check and returns; the outcome arrives through the state, at once or later. The
// callback shares ownership of the answer object, so once this function has returned, dropping the
// callback is what triggers the RETRY.
void PurchaseHandler::Verify(const std::shared_ptr<Settling>& state) {
    auto answer = std::make_shared<VerificationAnswer>(
        [state](PurchaseVerificationStatus status, bool sandbox, const std::string& note) {
            state->status = status;
            state->answer = note;
            // Only a VALID answer decides the environment; otherwise the purchase keeps the value
            // it came with, and that is what the failure log prints.
            if (status == PurchaseVerificationStatus::VALID)
                state->purchase.environment = sandbox ? kestrel::payments::PurchaseEnvironment::Sandbox
                                                      : kestrel::payments::PurchaseEnvironment::Production;
            // Set after the other fields, because this flag is what lets Settle go on and read
            // them.
            state->verificationDone = true;
        });
    OneSDK::OneSDKSyncRequest<Player> request;
    try {
        request.receipt = ReadPayload(state->purchase);
    } catch (const std::exception& error) {
        Log::ErrorFormat("[PurchaseHandler] Unreadable receipt (error: {0})", error.what());
        // A receipt that cannot be parsed will not improve with another try, so it counts as
        // INVALID and the purchase is finalised, not retried.
        answer->Answer(PurchaseVerificationStatus::INVALID, false, "the receipt could not be read");
        return;
    }
    // Passes the live record, which already contains the grant made in Settle, so the data read
    // for the sync includes the goods.
    purchaseSync_->VerifyAndSync(
        *record_, request,
        [answer](PurchaseVerificationStatus status, bool sandbox, const std::optional<std::string>& error) {
            answer->Answer(status, sandbox, error.value_or(""));
        });
}

}  // namespace Harrowdel
