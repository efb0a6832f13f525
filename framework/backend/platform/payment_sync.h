// The game's side of purchase verification: the transport over the game server, and the channel variant that calls
// a reimbursed purchase valid without asking the server.
#pragma once

#include "framework/backend/network/game_server.h"
#include "framework/backend/platform/one_sdk_store.h"
#include "framework/backend/platform/purchase_sync.h"
#include "platform/core/type_name.h"

namespace Harrowdel {

namespace detail {
// The "iap" endpoint of version "v1".
struct IapEndpoint : IEndpoint {
    std::string Resource() const override { return "iap"; }
    std::string Version() const override { return "v1"; }
};
}  // namespace detail

// POSTs the request to "/v1/iap/" + the record type's name under Always. A request that fails for good still
// answers, as "try again later" with the request's error, so the purchase handler is never left waiting.
template <class T>
class PaymentSync : public plat::Object, public kestrel::payments::IPurchaseSync<T> {
  public:
    explicit PaymentSync(plat::Ref<IGameServer> gameServer) : gameServer_(std::move(gameServer)) {}

    void Sync(const kestrel::payments::AbstractPurhaseSyncRequest<T>& request,
              kestrel::payments::OnPurchaseSyncComplete onComplete) override {
        auto answer = gameServer_->template Post<kestrel::payments::PurchaseSyncResponse>(
            detail::IapEndpoint{}, request, network::RetryPolicy::Always(), plat::ShortTypeName(typeid(T)));
        answer->Then(this,
                     [onComplete](const kestrel::payments::PurchaseSyncResponse& response) { onComplete(response); });
        answer->Fail(this, [onComplete](const plat::Error& error) {
            const std::string what = error.What();
            onComplete(
                kestrel::payments::PurchaseSyncResponse{-1, std::nullopt, what.empty() ? "no reason given" : what});
        });
    }

  private:
    plat::Ref<IGameServer> gameServer_;
};

namespace OneSDK {

template <class T>
struct OneSDKSyncRequest : kestrel::payments::AbstractPurhaseSyncRequest<T> {
    OneSDKReceiptPayload receipt;
    void WriteReceipt(plat::Doc& doc, plat::WriteContext& context) const override {
        plat::Codec<OneSDKReceiptPayload>::Write(doc, receipt, context);
    }
};

// The order id of purchases that the channel asked to deliver again.
inline constexpr const char* kReimburseOrderId = "reimburse";

template <class T>
class OneSDKPurchaseSyncService : public kestrel::payments::PurchaseSyncService<T> {
  public:
    using kestrel::payments::PurchaseSyncService<T>::PurchaseSyncService;

    void VerifyAndSync(kestrel::payments::ISyncRecord<T>& syncable,
                       kestrel::payments::AbstractPurhaseSyncRequest<T>& request,
                       kestrel::payments::OnPurhasedWithSync onComplete) override {
        auto* channel = dynamic_cast<OneSDKSyncRequest<T>*>(&request);
        if (channel && channel->receipt.orderId == kReimburseOrderId) {
            onComplete(kestrel::payments::PurchaseVerificationStatus::VALID, false, std::nullopt);
            return;
        }
        kestrel::payments::PurchaseSyncService<T>::VerifyAndSync(syncable, request, std::move(onComplete));
    }
};

}  // namespace OneSDK
}  // namespace Harrowdel
