// The one road every in-app purchase takes: the store takes the money, the player record is saved, the goods are
// granted and the spending tracked, the server verifies the receipt with the record that holds the goods, and then
// the grant is kept and the store purchase consumed, or the grant undone. Purchases the store still holds from an
// earlier attempt are settled on the same road from the save on.
#pragma once

#include <memory>
#include <optional>

#include "framework/backend/analytics/analytics.h"
#include "framework/backend/analytics/engine_analytics.h"
#include "framework/backend/network/game_server.h"
#include "framework/backend/platform/purchase_sync.h"
#include "framework/core/coroutine_starter.h"
#include "framework/engine/loading_overlay.h"
#include "game/localization/lang_base.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/shop/purchase/purchase.h"
#include "game/shop/purchase/spending.h"

namespace Harrowdel {

class ISocialService;

// The synced player record as purchase verification sees it.
class SyncedPlayerRecord : public plat::Object, public kestrel::payments::ISyncRecord<Player> {
  public:
    explicit SyncedPlayerRecord(plat::Ref<kestrel::sync::ISyncable<Player>> player) : player_(std::move(player)) {}
    const Player& Data() const override { return *player_->Data(); }
    plat::Ref<plat::Promise<>> SaveNow() override { return player_->SaveNow(nullptr); }

  private:
    plat::Ref<kestrel::sync::ISyncable<Player>> player_;
};

class PurchaseHandler : public plat::Object, public IPurchaseHandler {
  public:
    using PurchaseIssue = Harrowdel::PurchaseIssue;

    PurchaseHandler(plat::Ref<ILoadingOverlay> loadingOverlay, plat::Ref<IAppResumeController> appResume,
                    plat::Ref<kestrel::payments::IStore> store, plat::Ref<kestrel::analytics::IAnalytics> analytics,
                    plat::Ref<kestrel::context::IRootCoroutineStarter> coroutines, plat::Ref<kestrel::ILangBase> lang,
                    plat::Ref<kestrel::sync::ISyncable<Player>> player,
                    plat::Ref<kestrel::payments::IPurchaseSyncService<Player>> purchaseSync,
                    plat::Ref<IRunewardEngineAnalytics> engineAnalytics, plat::Ref<ISpendingTracker> spendingTracker,
                    plat::Ref<ISocialService> social);

    plat::Ref<plat::Promise<>> Purchase(const kestrel::payments::ProductPtr& product, IAPType iapType,
                                        IAPSource iapSource, PurchaseTransaction addProduct) override;
    plat::Ref<plat::Promise<>> ConsumeUnclaimedPurchase(const kestrel::payments::Purchase& purchase, IAPType iapType,
                                                        IAPSource iapSource, bool preSave,
                                                        PurchaseTransaction addProduct) override;

  private:
    // The working state of one purchase, owned by its routine and its listeners.
    struct Settling {
        kestrel::payments::Purchase purchase;
        IAPType type;
        IAPSource source;
        PurchaseTransaction transaction;
        plat::Ref<plat::Promise<>> result;
        kestrel::payments::PurchaseVerificationStatus status = kestrel::payments::PurchaseVerificationStatus::RETRY;
        bool verificationDone = false;
        // What the verification's answer said, for the log when it was not VALID.
        std::string answer;
        bool firstPurchase = false;
        UndoAction spendingUndo;
        // The channel's order number, when the purchase has one of its own (a reimbursement has none).
        std::string orderId;
        // The record loaded at this start already held this order's goods: it is confirmed, not granted again.
        bool grantHeld = false;
    };

    plat::Routine Settle(std::shared_ptr<Settling> state, bool preSave);
    void Verify(const std::shared_ptr<Settling>& state);
    // Hides the overlay, and for anything but a cancellation puts PurchaseFailed on it with a close button.
    void ShowFailure(const plat::Error& error);
    std::string PlayerId(const Settling& state) const;
    bool HoldsGrant(const std::string& orderId) const;
    // Notes in the record, with the grant, that it holds this order's goods; the action returned removes the note.
    UndoAction NoteGrant(const std::string& orderId);
    void ForgetGrant(const std::string& orderId);

    plat::Ref<ILoadingOverlay> loadingOverlay_;
    plat::Ref<IAppResumeController> appResume_;
    plat::Ref<kestrel::payments::IStore> store_;
    plat::Ref<kestrel::analytics::IAnalytics> analytics_;
    plat::Ref<kestrel::context::IRootCoroutineStarter> coroutines_;
    plat::Ref<kestrel::ILangBase> lang_;
    plat::Ref<kestrel::sync::ISyncable<Player>> player_;
    plat::Ref<kestrel::payments::IPurchaseSyncService<Player>> purchaseSync_;
    plat::Ref<IRunewardEngineAnalytics> engineAnalytics_;
    plat::Ref<ISpendingTracker> spendingTracker_;
    plat::Ref<ISocialService> social_;
    plat::Ref<SyncedPlayerRecord> record_;
};

}  // namespace Harrowdel
