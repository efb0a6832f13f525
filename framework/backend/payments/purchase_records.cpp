/*
 * Builds, compares and prints the purchase records and reads an engine receipt from JSON.
 * Products, receipts and transaction ids may be absent, so they are checked before use: comparison
 * then answers false, and printing puts empty text in their place. A receipt that cannot be read
 * is reported by exception.
 */
#include "framework/backend/payments/purchase_records.h"

#include <fmt/format.h>

#include <exception>
#include <stdexcept>

#include "platform/core/reflect.h"
#include "platform/doc/json.h"

namespace kestrel::payments {

PLAT_RECORD(EngineReceiptData, Store, TransactionID, Payload);
PLAT_RECORD(GooglePurchaseData, data, signature);

// A receipt is deferred exactly when it has no payload; an empty string still counts as one, so it
// gives a receipt that is not deferred.
Receipt::Receipt(std::optional<std::string> payload, std::optional<std::string> transactionId,
                 std::optional<std::string> iosTransactionReceipt, GooglePlayPayload googlePlayData)
    : isDeferred(!payload.has_value()),
      payload(std::move(payload)),
      transactionId(std::move(transactionId)),
      iosTransactionReceipt(std::move(iosTransactionReceipt)),
      googlePlayData(std::move(googlePlayData)) {}

const Receipt& Receipt::Deferred() {
    static const Receipt deferred(std::nullopt, std::nullopt);
    return deferred;
}

bool Purchase::operator==(const Purchase& other) const {
    if (!product || !other.product || !receipt || !other.receipt) return false;
    // Missing ids are refused before comparing, unlike in Receipt, where two absent ids are equal.
    if (!receipt->transactionId || !other.receipt->transactionId) return false;
    return product->ingameId == other.product->ingameId && *receipt->transactionId == *other.receipt->transactionId;
}

std::string Purchase::ToString() const {
    if (!product) return "[Purchase ()]";
    std::string transaction = receipt && receipt->transactionId ? *receipt->transactionId : "";
    std::string payload = receipt && receipt->payload ? *receipt->payload : "";
    return fmt::format("[Purchase (product: {0}, transaction: {1}, payload: {2})", product->ingameId, transaction,
                       payload);
}

GooglePurchaseData::GooglePurchaseData(const Purchase& purchase) {
    // Without a receipt both strings stay empty.
    if (!purchase.receipt) return;
    data = purchase.receipt->googlePlayData.purchaseData;
    signature = purchase.receipt->googlePlayData.dataSignature;
}

EngineReceiptData EngineReceiptData::Deserialize(const std::string& receipt) {
    EngineReceiptData data;
    try {
        plat::FromJson(receipt, data);
    } catch (const std::exception& error) {
        // The message carries the receipt text and the cause; the original exception stays nested
        // for callers that need its type.
        std::throw_with_nested(std::runtime_error(
            fmt::format("Unable to deserialize receipt (receipt: {0}, exception: {1})", receipt, error.what())));
    }
    return data;
}

}  // namespace kestrel::payments
