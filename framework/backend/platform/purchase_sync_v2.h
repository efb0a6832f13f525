// The newer verification protocol: a purchase is first verified on its own ("/v2/iap/verify"), then claimed together
// with the record that holds its goods ("/v2/iap/claim"), which answers the record's new ETag. No edition binds it
// yet; the purchase handler speaks the first protocol.
#pragma once

#include <optional>
#include <string>

#include "framework/backend/network/network_service.h"
#include "framework/backend/platform/purchase_sync.h"
#include "platform/core/type_name.h"

namespace kestrel::payments {

enum class PurchaseRequestStatus { OK = 0, FAILED = 1, RETRY = 2 };

// The answers to a verification and to a claim. One that names no status gives no verdict, and reads as RETRY.
struct PurchaseVerificationResult {
    PurchaseRequestStatus status = PurchaseRequestStatus::RETRY;
    std::optional<std::string> environment;
    // "Sandbox" in any case.
    bool IsSandbox() const { return IsSandboxEnvironment(environment); }
};

struct PurchaseClaimResult {
    PurchaseRequestStatus status = PurchaseRequestStatus::RETRY;
    std::optional<std::string> etag;
    std::optional<std::string> error;
};

// The body of a verification: the transaction and the Google Play part of its receipt.
struct PurhaseVerifyRequest {
    PurhaseVerifyRequest() = default;
    explicit PurhaseVerifyRequest(const Purchase& purchase)
        : transactionId(purchase.receipt ? purchase.receipt->transactionId.value_or("") : ""), receipt(purchase) {}
    std::string transactionId;
    GooglePurchaseData receipt;
};

// The body of a claim: the transaction, the record type's name and the record.
template <class T>
struct PurhaseClaimRequest {
    std::string transactionId;
    std::string typeId;
    T data{};
};

// A synced record as a claim needs it: its data, its ETag, and a copy kept on the device.
template <class T>
class IClaimRecord : public ISyncRecord<T> {
  public:
    // Null while the server has given none.
    virtual std::optional<std::string> ETag() const = 0;
    virtual void SetETag(std::string eTag) = 0;
    virtual void SetETagFromLastSave(bool fromLastSave) = 0;
};

// The device's store of validated records, written without asking the server.
template <class T>
class ILocalValidatedSyncStore {
  public:
    virtual ~ILocalValidatedSyncStore() = default;
    virtual void Save(IClaimRecord<T>& record) = 0;
};

template <class T>
class IPurchaseSyncServiceV2 {
  public:
    virtual ~IPurchaseSyncServiceV2() = default;
    virtual plat::Ref<plat::Promise<PurchaseVerificationResult>> Verify(const Purchase& purchase,
                                                                        const network::RetryPolicyPtr& retryPolicy) = 0;
    virtual plat::Ref<plat::Promise<PurchaseClaimResult>> Claim(const std::string& transactionId,
                                                                plat::Ref<IClaimRecord<T>> syncable,
                                                                const network::RetryPolicyPtr& retryPolicy) = 0;
};

template <class T>
class PurchaseSyncServiceV2 : public plat::Object, public IPurchaseSyncServiceV2<T> {
  public:
    PurchaseSyncServiceV2(plat::Ref<network::IGameService> gameService,
                          plat::Ref<ILocalValidatedSyncStore<T>> localSyncStore)
        : gameService_(std::move(gameService)), localSyncStore_(std::move(localSyncStore)) {}

    plat::Ref<plat::Promise<PurchaseVerificationResult>> Verify(const Purchase& purchase,
                                                                const network::RetryPolicyPtr& retryPolicy) override {
        return gameService_->template Post<PurchaseVerificationResult>("/v2/iap/verify", PurhaseVerifyRequest(purchase),
                                                                       retryPolicy);
    }

    // The answer's ETag becomes the record's, as if the record had just been saved, and the record is kept on the
    // device at once, so that the next save of the record meets no stale tag.
    plat::Ref<plat::Promise<PurchaseClaimResult>> Claim(const std::string& transactionId,
                                                        plat::Ref<IClaimRecord<T>> syncable,
                                                        const network::RetryPolicyPtr& retryPolicy) override {
        PurhaseClaimRequest<T> body{transactionId, plat::ShortTypeName(typeid(T)), syncable->Data()};
        auto request = gameService_->GetClient()->template PostJson<PurchaseClaimResult>("/v2/iap/claim", body);
        if (auto eTag = syncable->ETag(); eTag && !eTag->empty()) request->Request->AddHeader("If-Match", *eTag);
        auto claimed = request->Execute(retryPolicy);
        plat::Ref<ILocalValidatedSyncStore<T>> store = localSyncStore_;
        claimed->Then(this, [syncable, store](const PurchaseClaimResult& result) {
            if (!syncable) return;
            syncable->SetETag(result.etag.value_or(""));
            syncable->SetETagFromLastSave(true);
            if (store) store->Save(*syncable);
        });
        return claimed;
    }

  private:
    plat::Ref<network::IGameService> gameService_;
    plat::Ref<ILocalValidatedSyncStore<T>> localSyncStore_;
};

// Calls every purchase verified in the sandbox and every claim done.
template <class T>
class DummyPurchaseSyncServiceV2 : public plat::Object, public IPurchaseSyncServiceV2<T> {
  public:
    plat::Ref<plat::Promise<PurchaseVerificationResult>> Verify(const Purchase&,
                                                                const network::RetryPolicyPtr&) override {
        auto promise = plat::MakePromise<PurchaseVerificationResult>();
        promise->Resolve(PurchaseVerificationResult{PurchaseRequestStatus::OK, std::string(SANDBOX)});
        return promise;
    }
    plat::Ref<plat::Promise<PurchaseClaimResult>> Claim(const std::string&, plat::Ref<IClaimRecord<T>>,
                                                        const network::RetryPolicyPtr&) override {
        auto promise = plat::MakePromise<PurchaseClaimResult>();
        promise->Resolve(PurchaseClaimResult{PurchaseRequestStatus::OK, std::nullopt, std::nullopt});
        return promise;
    }
};

}  // namespace kestrel::payments

namespace plat {

template <class T>
struct Codec<kestrel::payments::PurhaseClaimRequest<T>> {
    static std::string Name() { return "a purchase claim"; }
    static void Read(const Doc& doc, kestrel::payments::PurhaseClaimRequest<T>& value, ReadContext& context) {
        if (const Doc* id = doc.Find("transactionId")) Codec<std::string>::Read(*id, value.transactionId, context);
        if (const Doc* type = doc.Find("typeId")) Codec<std::string>::Read(*type, value.typeId, context);
        if (const Doc* data = doc.Find("data"); data && !data->IsNull()) Codec<T>::Read(*data, value.data, context);
    }
    static void Write(Doc& doc, const kestrel::payments::PurhaseClaimRequest<T>& value, WriteContext& context) {
        doc = Doc::MakeMap();
        doc.Set("transactionId", Doc(value.transactionId));
        doc.Set("typeId", Doc(value.typeId));
        Doc data;
        Codec<T>::Write(data, value.data, context);
        doc.Set("data", std::move(data));
    }
    static void Copy(kestrel::payments::PurhaseClaimRequest<T>& to,
                     const kestrel::payments::PurhaseClaimRequest<T>& from, CloneContext&) {
        to = from;
    }
};

}  // namespace plat
