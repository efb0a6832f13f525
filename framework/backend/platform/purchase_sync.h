// Purchase verification: after the store took the money, the server is asked whether the purchase is genuine and,
// in the same request, given the player record that already holds the goods. VALID keeps the goods, INVALID takes
// them back for good, RETRY takes them back and leaves the purchase pending for a later start.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/backend/platform/store.h"
#include "platform/core/codec.h"
#include "platform/core/doc.h"

namespace kestrel::payments {

enum class PurchaseVerificationStatus { VALID = 0, INVALID = 1, RETRY = 2 };

// The server's answer: status 0 valid, -1 try again later, anything else invalid; "Sandbox" marks a test purchase.
// A request that got no answer at all stands in as -1 with the reason in `failure`, which is never read or written.
struct PurchaseSyncResponse {
    // An answer that names no status gives no verdict, and reads as "try again later".
    int status = -1;
    std::optional<std::string> environment;
    std::optional<std::string> failure;
};

using OnPurchaseSyncComplete = std::function<void(const PurchaseSyncResponse& response)>;
using OnPurhasedWithSync =
    std::function<void(PurchaseVerificationStatus status, bool isSandbox, const std::optional<std::string>& error)>;

// Marks the request records, whose body is {"data": the record, "receipt": the store's part}.
struct PurchaseSyncRequestBase {};

template <class T>
struct AbstractPurhaseSyncRequest : PurchaseSyncRequestBase {
    virtual ~AbstractPurhaseSyncRequest() = default;
    // The record stored with the purchase; filled by the service.
    T data{};
    virtual void WriteReceipt(plat::Doc& doc, plat::WriteContext& context) const = 0;
};

template <class T>
struct GooglePurchaseSyncRequest : AbstractPurhaseSyncRequest<T> {
    GooglePurchaseData receipt;
    void WriteReceipt(plat::Doc& doc, plat::WriteContext&) const override {
        doc = plat::Doc::MakeMap();
        doc.Set("data", plat::Doc(receipt.data));
        doc.Set("signature", plat::Doc(receipt.signature));
    }
};

template <class T>
struct ApplePurhaseSyncRequest : AbstractPurhaseSyncRequest<T> {
    std::string receipt;
    std::string transactionId;
    void WriteReceipt(plat::Doc& doc, plat::WriteContext&) const override { doc = plat::Doc(receipt); }
};

// What verification needs of a synced record: its current data, and saving it now.
template <class T>
class ISyncRecord {
  public:
    virtual ~ISyncRecord() = default;
    virtual const T& Data() const = 0;
    virtual plat::Ref<plat::Promise<>> SaveNow() = 0;
};

// The transport: sends a request and answers once, also when the request failed for good (then status -1).
template <class T>
class IPurchaseSync {
  public:
    virtual ~IPurchaseSync() = default;
    virtual void Sync(const AbstractPurhaseSyncRequest<T>& request, OnPurchaseSyncComplete onComplete) = 0;
};

template <class T>
class IPurchaseSyncService {
  public:
    virtual ~IPurchaseSyncService() = default;
    virtual void VerifyAndSync(ISyncRecord<T>& syncable, AbstractPurhaseSyncRequest<T>& request,
                               OnPurhasedWithSync onComplete) = 0;
};

inline constexpr const char* SANDBOX = "Sandbox";

// Whether an environment names the sandbox, in any case.
bool IsSandboxEnvironment(const std::optional<std::string>& environment);
// Passes the server's answer on as the service's answer.
void AnswerVerification(const PurchaseSyncResponse& response, const OnPurhasedWithSync& onComplete);

template <class T>
class PurchaseSyncService : public plat::Object, public IPurchaseSyncService<T> {
  public:
    explicit PurchaseSyncService(plat::Ref<IPurchaseSync<T>> purchaseSync) : purchaseSync_(std::move(purchaseSync)) {}
    void VerifyAndSync(ISyncRecord<T>& syncable, AbstractPurhaseSyncRequest<T>& request,
                       OnPurhasedWithSync onComplete) override {
        request.data = syncable.Data();
        purchaseSync_->Sync(
            request, [onComplete](const PurchaseSyncResponse& response) { AnswerVerification(response, onComplete); });
    }

  protected:
    plat::Ref<IPurchaseSync<T>> purchaseSync_;
};

// Saves the record and calls the purchase valid; a failed save answers RETRY, so the purchase stays pending.
template <class T>
class DummyPurchaseSyncService : public plat::Object, public IPurchaseSyncService<T> {
  public:
    explicit DummyPurchaseSyncService(bool sandbox) : sandbox_(sandbox) {}
    void VerifyAndSync(ISyncRecord<T>& syncable, AbstractPurhaseSyncRequest<T>&,
                       OnPurhasedWithSync onComplete) override {
        auto saved = syncable.SaveNow();
        bool sandbox = sandbox_;
        saved->Then(this, [onComplete, sandbox] { onComplete(PurchaseVerificationStatus::VALID, sandbox, {}); });
        saved->Fail(this, [onComplete, sandbox](const plat::Error&) {
            onComplete(PurchaseVerificationStatus::RETRY, sandbox,
                       "Could not verify purchase at this time, it could work later");
        });
    }

  private:
    bool sandbox_;
};

}  // namespace kestrel::payments

namespace plat {

template <class T>
struct Codec<T, std::enable_if_t<std::is_base_of_v<kestrel::payments::PurchaseSyncRequestBase, T>>> {
    static std::string Name() { return "a purchase verification request"; }
    static void Read(const Doc&, T&, ReadContext&) {}
    static void Write(Doc& doc, const T& value, WriteContext& context) {
        doc = Doc::MakeMap();
        Doc data;
        Codec<decltype(value.data)>::Write(data, value.data, context);
        doc.Set("data", std::move(data));
        Doc receipt;
        value.WriteReceipt(receipt, context);
        doc.Set("receipt", std::move(receipt));
    }
};

}  // namespace plat
