#include "framework/backend/platform/one_sdk_store.h"

#include <fmt/format.h>

#include <algorithm>

#include "framework/backend/platform/purchase_sync.h"
#include "framework/core/log.h"
#include "platform/core/reflect.h"
#include "platform/device/guid.h"
#include "platform/doc/json.h"

namespace Harrowdel::OneSDK {

using kestrel::debug::Log;
using kestrel::payments::Product;
using kestrel::payments::ProductPtr;
using kestrel::payments::Purchase;
using kestrel::payments::Receipt;

PLAT_RECORD(OneSDKProductInfo, id, rmbPrice, name, description);
PLAT_RECORD(OneSDKReceiptPayload, orderId, playerId, productId);

namespace {
struct ProductsEndpoint : IEndpoint {
    std::string Resource() const override { return "products"; }
    std::string Version() const override { return "v1"; }
};
}  // namespace

std::string OneSDKReceiptPayload::ToJson() const {
    return plat::ToJson(*this);
}

const kestrel::network::RetryPolicyPtr& TwiceSilently() {
    static const kestrel::network::RetryPolicyPtr policy =
        std::make_shared<kestrel::network::RetryPolicy>("TwiceSilently", 7, 2, 2, true, std::vector<int>{});
    return policy;
}

const std::map<std::string, std::string>& OneSDKStore::CoolpadIdMapping() {
    static const std::map<std::string, std::string> mapping = {
        {"1", "46925"},  {"2", "46876"},  {"3", "46877"},  {"4", "46878"},  {"5", "46879"},
        {"6", "46880"},  {"7", "51478"},  {"8", "51459"},  {"9", "51460"},  {"10", "51461"},
        {"11", "51462"}, {"12", "51463"}, {"13", "51464"}, {"14", "51465"}, {"15", "51466"},
        {"16", "51467"}, {"17", "51468"}, {"18", "51469"}, {"19", "51470"}};
    return mapping;
}

OneSDKStore::OneSDKStore(plat::Ref<IRunewardEngineAnalytics> analytics, plat::Ref<plat::Promise<std::string>> playerId,
                         plat::Ref<plat::Promise<plat::Ref<IOneSDKCatalog>>> catalog, plat::Ref<IGameServer> gameServer)
    : analytics_(std::move(analytics)),
      playerPromise_(std::move(playerId)),
      catalogPromise_(std::move(catalog)),
      gameServer_(std::move(gameServer)),
      initPromise_(plat::MakePromise<>()) {
    initPromise_->Then(this, [this] { FetchPendingPurchases(); });
}

OneSDKStore::~OneSDKStore() {
    // The bridge outlives a restart of the root; it must not call a store that is gone.
    if (subscribed_ && OneSDKApi::Exists()) OneSDKApi::GetInstance().StopListening(this);
}

plat::Ref<plat::Promise<>> OneSDKStore::Init(const std::vector<kestrel::payments::IdMapping>& productMapping, bool) {
    if (initCalled_) throw OneSDKException("Init has already been called.");
    initCalled_ = true;
    auto bothLoaded = [this] {
        if (!player_ || !catalogLoaded_) return;
        subscribed_ = true;
        OneSDKApi& api = OneSDKApi::GetInstance();
        api.ListenForReimbursements(this, &OneSDKStore::OnReimbursementRequested);
        if (!api.Initialized()) {
            Log::Error("[OneSDKStore] Unable to initialize store (reason: API has not been initialized).");
            initPromise_->ReportFail(OneSDKInitFailedException("API has not been initialized"));
            return;
        }
        api.SetPlayerId(*player_);
        std::optional<std::string> channel = api.GetChannelId();
        if (analytics_) analytics_->SetCustomSegment(channel && !channel->empty() ? *channel : "unknown_channel");
        Ready();
    };
    playerPromise_->Then(this, [this, bothLoaded](const std::string& id) {
        player_ = id;
        bothLoaded();
    });
    catalogPromise_->Then(this, [this, productMapping, bothLoaded](const plat::Ref<IOneSDKCatalog>& catalog) {
        BuildProducts(productMapping, *catalog);
        catalogLoaded_ = true;
        bothLoaded();
    });
    return initPromise_;
}

void OneSDKStore::Ready() {
    isReady_ = true;
    auto held = std::move(heldReimbursements_);
    heldReimbursements_.clear();
    for (std::string& productId : held) OnReimbursementRequested(std::move(productId));
    initPromise_->Resolve();
}

void OneSDKStore::BuildProducts(const std::vector<kestrel::payments::IdMapping>& mapping,
                                const IOneSDKCatalog& catalog) {
    products_.clear();
    for (const auto& entry : mapping) {
        OneSDKProductInfo info = catalog.FindOneSDKInfo(entry.ingameId).value_or(OneSDKProductInfo{});
        std::string name = info.name.empty() ? entry.ingameId : info.name;
        std::string description = info.description.empty() ? name : info.description;
        auto product = std::make_shared<Product>(entry.ingameId, name, fmt::format("{0} RMB", info.rmbPrice),
                                                 static_cast<double>(info.rmbPrice), "RMB", true);
        products_.push_back({product, entry.storeId, description});
    }
}

ProductPtr OneSDKStore::GetProductById(const std::string& id) {
    if (!isReady_) {
        Log::Error("[OneSDKStore] Store is not ready.");
        return nullptr;
    }
    const auto& coolpad = CoolpadIdMapping();
    auto alias = coolpad.find(id);
    for (const ProductWrapper& wrapper : products_) {
        if (wrapper.storeId == id || wrapper.product->ingameId == id ||
            (alias != coolpad.end() && alias->second == wrapper.storeId))
            return wrapper.product;
    }
    Log::ErrorFormat("[OneSDKStore] No product with ID '{0}' was found.", id);
    return nullptr;
}

Receipt OneSDKStore::MakeReceipt(const Product& product, const std::string& orderId) const {
    OneSDKReceiptPayload payload{orderId, player_.value_or(""), product.ingameId};
    return Receipt(payload.ToJson(), orderId);
}

plat::Ref<plat::Promise<Purchase>> OneSDKStore::Purchase(const ProductPtr& product) {
    auto failed = [](const char* reason) {
        auto promise = plat::MakePromise<kestrel::payments::Purchase>();
        promise->ReportFail(std::runtime_error(reason));
        return promise;
    };
    if (!isReady_) {
        Log::Error("[OneSDKStore] Store is not ready.");
        return failed("Store is not ready.");
    }
    if (purchasePromise_) return failed("Purchase already in progress.");
    auto wrapper = std::find_if(products_.begin(), products_.end(), [&](const ProductWrapper& w) {
        return product && w.product->ingameId == product->ingameId;
    });
    if (wrapper == products_.end()) return failed("Unknown product.");

    auto promise = plat::MakePromise<kestrel::payments::Purchase>();
    purchasePromise_ = promise;
    std::string orderNo = plat::NewGuid();
    auto fen = static_cast<std::int32_t>(static_cast<std::int64_t>(product->priceNumber) * 100);
    ProductPtr paid = wrapper->product;
    plat::Ref<OneSDKStore> self(this);
    OneSDKApi::GetInstance().Pay(orderNo, player_.value_or(""), wrapper->storeId, fen, wrapper->product->name,
                                 wrapper->description, [self, promise, orderNo, paid](OneSDKPurchaseResult result) {
                                     if (!self) return;
                                     self->purchasePromise_ = nullptr;
                                     if (result.error) {
                                         promise->ReportFail(*result.error);
                                         return;
                                     }
                                     kestrel::payments::Purchase purchase(paid, self->MakeReceipt(*paid, orderNo));
                                     self->pendingPurchases_.push_back(purchase);
                                     promise->Resolve(purchase);
                                 });
    return promise;
}

void OneSDKStore::FinalizePurchase(const kestrel::payments::Purchase& purchase) {
    if (!isReady_) {
        Log::Error("[OneSDKStore] Store is not ready.");
        return;
    }
    auto found = std::find(pendingPurchases_.begin(), pendingPurchases_.end(), purchase);
    if (found != pendingPurchases_.end()) pendingPurchases_.erase(found);
}

void OneSDKStore::ReportLevelUp(int) {
    OneSDKApi::GetInstance().ReportLevelUp();
}

void OneSDKStore::OnReimbursementRequested(std::string productId) {
    if (!isReady_) {
        heldReimbursements_.push_back(std::move(productId));
        return;
    }
    ProductPtr product = GetProductById(productId);
    if (!product) return;
    pendingPurchases_.push_back(kestrel::payments::Purchase(product, MakeReceipt(*product, "reimburse")));
}

void OneSDKStore::FetchPendingPurchases() {
    auto pending = gameServer_->Get<std::vector<OneSDKReceiptPayload>>(ProductsEndpoint{}, TwiceSilently(), "pending");
    pending->Then(this, [this](const std::vector<OneSDKReceiptPayload>& entries) {
        for (const OneSDKReceiptPayload& entry : entries) {
            try {
                ProductPtr product = GetProductById(entry.productId);
                if (!product) {
                    Log::ErrorFormat(
                        "[OneSDKStore] Unable find a product for pending purchase (orderId: {0}, productId: {1})",
                        entry.orderId, entry.productId);
                    continue;
                }
                pendingPurchases_.push_back(kestrel::payments::Purchase(product, MakeReceipt(*product, entry.orderId)));
            } catch (const std::exception& error) {
                Log::ErrorFormat(
                    "[OneSDKStore] Resolving pending purchase failed (orderId: {0}, productId: {1}, error: {2})",
                    entry.orderId, entry.productId, error.what());
            }
        }
    });
    pending->Fail(this, [](const plat::Error& error) {
        Log::ErrorFormat("[OneSDKStore] Failed to fetch pending purchases (error: {0})", error.What());
    });
}

}  // namespace Harrowdel::OneSDK
