#include "framework/backend/platform/store.h"

#include <algorithm>

namespace kestrel::payments {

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
