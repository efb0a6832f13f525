// The records of a purchase that travel between the store, the purchase handler, the verification service and
// the analytics: the product, the store's receipt and the purchase that pairs them.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kestrel::payments {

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

}  // namespace kestrel::payments
