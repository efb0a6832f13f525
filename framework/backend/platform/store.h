// How the game sees an app store: the store interface, the records that travel between the store, the purchase
// handler and the verification service, the cancel exception, and a store without a payment backend.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/promise.h"

namespace kestrel::payments {

// The edition's payment platform; only OneSDK has a store here, None gets the dummy.
enum class PaymentsPlatform { None = 0, EngineIAP = 1, OneSDK = 2, Baidu = 3, Huawei = 4 };

enum class PurchaseEnvironment { Undefined = 0, Sandbox = 1, Production = 2 };

// One sellable product, shared by reference.
class Product {
  public:
    Product(std::string ingameId, std::string name, std::string price, double priceNumber, std::string currency,
            bool isAvailable)
        : ingameId(std::move(ingameId)),
          name(std::move(name)),
          price(std::move(price)),
          currency(std::move(currency)),
          priceNumber(priceNumber),
          isAvailable(isAvailable) {}

    std::string ingameId;
    std::string name;
    // The display text of the price, as the shop shows it.
    std::string price;
    std::string currency;
    // In the currency's main unit.
    double priceNumber = 0.0;
    bool isAvailable = false;
};
using ProductPtr = std::shared_ptr<const Product>;

// A product's id in the game and in the store's own catalogue.
struct IdMapping {
    std::string ingameId;
    std::string storeId;
    bool operator==(const IdMapping&) const = default;
};

struct GooglePlayPayload {
    std::string purchaseData;
    std::string dataSignature;
    bool operator==(const GooglePlayPayload&) const = default;
};

// A store's proof of a purchase. Receipts are equal when their transaction ids are (two absent ids too).
class Receipt {
  public:
    Receipt(std::optional<std::string> payload, std::optional<std::string> transactionId,
            std::optional<std::string> iosTransactionReceipt = std::nullopt, GooglePlayPayload googlePlayData = {});
    Receipt(std::optional<std::string> payload, std::optional<std::string> transactionId,
            GooglePlayPayload googlePlayData)
        : Receipt(std::move(payload), std::move(transactionId), std::nullopt, std::move(googlePlayData)) {}
    // A purchase waiting for outside approval: no payload, nothing else.
    static const Receipt& Deferred();

    bool operator==(const Receipt& other) const { return transactionId == other.transactionId; }

    bool isDeferred = true;
    std::optional<std::string> payload;
    std::optional<std::string> transactionId;
    std::optional<std::string> iosTransactionReceipt;
    GooglePlayPayload googlePlayData;
};

// What was bought with its proof. Equal only when both have a product and a transaction id and both match, so a
// purchase without an id equals nothing, itself included.
class Purchase {
  public:
    Purchase() = default;
    Purchase(ProductPtr product, Receipt receipt) : product(std::move(product)), receipt(std::move(receipt)) {}

    bool operator==(const Purchase& other) const;
    std::string ToString() const;

    ProductPtr product;
    std::optional<Receipt> receipt;
    PurchaseEnvironment environment = PurchaseEnvironment::Undefined;
};

// The Google Play part of a verification request.
struct GooglePurchaseData {
    GooglePurchaseData() = default;
    explicit GooglePurchaseData(const Purchase& purchase);
    std::string data;
    std::string signature;
};

// The unified receipt of the engine's own purchasing service; a data shape only in this edition.
struct EngineReceiptData {
    std::string Store;
    std::string TransactionID;
    std::string Payload;
    // Throws "Unable to deserialize receipt (...)" with the reading failure nested.
    static EngineReceiptData Deserialize(const std::string& receipt);
};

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
