#include "framework/backend/platform/store.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/doc/json.h"

namespace kestrel::payments {

PLAT_RECORD(EngineReceiptData, Store, TransactionID, Payload);
PLAT_RECORD(GooglePurchaseData, data, signature);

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
    if (!purchase.receipt) return;
    data = purchase.receipt->googlePlayData.purchaseData;
    signature = purchase.receipt->googlePlayData.dataSignature;
}

EngineReceiptData EngineReceiptData::Deserialize(const std::string& receipt) {
    EngineReceiptData data;
    try {
        plat::FromJson(receipt, data);
    } catch (const std::exception& error) {
        std::throw_with_nested(std::runtime_error(
            fmt::format("Unable to deserialize receipt (receipt: {0}, exception: {1})", receipt, error.what())));
    }
    return data;
}

namespace {
struct DummyState {
    bool ready = false;
    std::vector<ProductPtr> products;
    plat::Ref<plat::Promise<>> initPromise;
    std::optional<std::string> initError;
};
DummyState& Dummy() {
    static DummyState state;
    if (!state.initPromise) state.initPromise = plat::NewIn<plat::Promise<>>(plat::Scope::Root());
    return state;
}
void RequireReady() {
    if (!Dummy().ready) throw std::runtime_error("The store is not ready.");
}
}  // namespace

void DummyStore::Reset() {
    Dummy() = DummyState{};
}

plat::Ref<plat::Promise<>> DummyStore::WaitUntilReady() {
    return Dummy().initPromise;
}

bool DummyStore::IsReady() const {
    return Dummy().ready;
}

const std::optional<std::string>& DummyStore::InitializationError() const {
    return Dummy().initError;
}

plat::Ref<plat::Promise<>> DummyStore::Init(const std::vector<IdMapping>&, bool) {
    return Dummy().initPromise;
}

void DummyStore::SetProducts(const std::vector<ProductPtr>& products) {
    DummyState& state = Dummy();
    if (state.ready) return;
    state.products = products;
    state.ready = true;
    state.initPromise->Resolve();
}

std::vector<Purchase> DummyStore::AllPendingPurchases() {
    RequireReady();
    return {};
}

ProductPtr DummyStore::GetProductById(const std::string& id) {
    RequireReady();
    auto& products = Dummy().products;
    auto found = std::find_if(products.begin(), products.end(), [&](const ProductPtr& p) { return p->ingameId == id; });
    return found == products.end() ? nullptr : *found;
}

plat::Ref<plat::Promise<Purchase>> DummyStore::Purchase(const ProductPtr& product) {
    RequireReady();
    auto promise = plat::MakePromise<kestrel::payments::Purchase>();
    promise->Resolve(kestrel::payments::Purchase(product, Receipt("payload", "123", "transactionReceipt")));
    return promise;
}

}  // namespace kestrel::payments
