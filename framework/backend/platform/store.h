// How the game sees an app store: the store interface, the cancel exception, and a store without a payment
// backend. The records it trades in are in purchase_records.h.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/backend/payments/purchase_records.h"
#include "platform/core/promise.h"

namespace kestrel::payments {

// The edition's payment platform; only OneSDK has a store here, None gets the dummy.
enum class PaymentsPlatform { None = 0, EngineIAP = 1, OneSDK = 2, Baidu = 3, Huawei = 4 };

// A purchase the store could not complete; `cancelled` when the player backed out.
class IAPPurchaseException : public std::runtime_error {
  public:
    IAPPurchaseException(bool cancelled, std::string reason)
        : std::runtime_error(reason), cancelled(cancelled), reason(std::move(reason)) {}
    bool cancelled;
    std::string reason;
};

class IStore {
  public:
    virtual ~IStore() = default;
    // Settles once the store has its products; fails when it cannot get them.
    virtual plat::Ref<plat::Promise<>> WaitUntilReady() = 0;
    virtual bool IsReady() const = 0;
    // Paid purchases not yet finalized, as a list the caller may keep.
    virtual std::vector<Purchase> AllPendingPurchases() = 0;
    // The product for an in-game id (a store may also take its own ids), or null.
    virtual ProductPtr GetProductById(const std::string& id) = 0;
    virtual plat::Ref<plat::Promise<>> Init(const std::vector<IdMapping>& productMapping, bool useLocalValidation) = 0;
    virtual plat::Ref<plat::Promise<Purchase>> Purchase(const ProductPtr& product) = 0;
    // The purchase is settled: the store stops listing it as pending.
    virtual void FinalizePurchase(const kestrel::payments::Purchase& purchase) = 0;
};

// A store without a payment backend. Its state is shared by every instance.
class DummyStore : public plat::Object, public IStore {
  public:
    plat::Ref<plat::Promise<>> WaitUntilReady() override;
    bool IsReady() const override;
    std::vector<kestrel::payments::Purchase> AllPendingPurchases() override;
    ProductPtr GetProductById(const std::string& id) override;
    plat::Ref<plat::Promise<>> Init(const std::vector<IdMapping>& productMapping, bool useLocalValidation) override;
    plat::Ref<plat::Promise<kestrel::payments::Purchase>> Purchase(const ProductPtr& product) override;
    void FinalizePurchase(const kestrel::payments::Purchase&) override {}

    // The first call makes the store ready with these products; later ones are ignored.
    void SetProducts(const std::vector<ProductPtr>& products);
    const std::optional<std::string>& InitializationError() const;
    // Forgets the shared state, as a new process would.
    static void Reset();
};

}  // namespace kestrel::payments
