// The store of this edition: products from the purchase catalogue priced in yuan, payment through the channel SDK,
// paid purchases pending until the purchase handler finalizes them, plus what the game server still owes the player
// and what the channel asks to deliver again.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/backend/analytics/engine_analytics.h"
#include "framework/backend/network/game_server.h"
#include "framework/backend/platform/one_sdk_api.h"
#include "framework/backend/platform/store.h"

namespace Harrowdel::OneSDK {

// A product as the channel SDK knows it: its id, its whole-yuan price, its name and description.
struct OneSDKProductInfo {
    std::string id;
    int rmbPrice = 0;
    std::string name;
    std::string description;
};

// What the store reads of the purchase catalogue: the channel part of a product, by in-game id.
class IOneSDKCatalog {
  public:
    virtual ~IOneSDKCatalog() = default;
    virtual std::optional<OneSDKProductInfo> FindOneSDKInfo(const std::string& ingameId) const = 0;
};

// The receipt payload that the verification sends to the server; written compact, keys in this order.
struct OneSDKReceiptPayload {
    std::string orderId;
    std::string playerId;
    std::string productId;
    std::string ToJson() const;
};

class OneSDKStore : public plat::Object, public kestrel::payments::IStore {
  public:
    struct ProductWrapper {
        kestrel::payments::ProductPtr product;
        std::string storeId;
        std::string description;
    };

    // `playerId` settles with the loaded player's id.
    OneSDKStore(plat::Ref<IRunewardEngineAnalytics> analytics, plat::Ref<plat::Promise<std::string>> playerId,
                plat::Ref<plat::Promise<plat::Ref<IOneSDKCatalog>>> catalog, plat::Ref<IGameServer> gameServer);
    ~OneSDKStore() override;

    plat::Ref<plat::Promise<>> WaitUntilReady() override { return initPromise_; }
    bool IsReady() const override { return isReady_; }
    std::vector<kestrel::payments::Purchase> AllPendingPurchases() override { return pendingPurchases_; }
    kestrel::payments::ProductPtr GetProductById(const std::string& id) override;
    plat::Ref<plat::Promise<>> Init(const std::vector<kestrel::payments::IdMapping>& productMapping,
                                    bool useLocalValidation) override;
    plat::Ref<plat::Promise<kestrel::payments::Purchase>> Purchase(
        const kestrel::payments::ProductPtr& product) override;
    void FinalizePurchase(const kestrel::payments::Purchase& purchase) override;

    // Tells the channel that the player levelled up; the level is not passed on.
    void ReportLevelUp(int level);
    void OnReimbursementRequested(std::string productId);

    // The Coolpad channel's own product numbers, tried beside the plain ids.
    static const std::map<std::string, std::string>& CoolpadIdMapping();

  private:
    void BuildProducts(const std::vector<kestrel::payments::IdMapping>& mapping, const IOneSDKCatalog& catalog);
    void Ready();
    void FetchPendingPurchases();
    kestrel::payments::Receipt MakeReceipt(const kestrel::payments::Product& product, const std::string& orderId) const;

    plat::Ref<IRunewardEngineAnalytics> analytics_;
    plat::Ref<plat::Promise<std::string>> playerPromise_;
    plat::Ref<plat::Promise<plat::Ref<IOneSDKCatalog>>> catalogPromise_;
    plat::Ref<IGameServer> gameServer_;
    plat::Ref<plat::Promise<>> initPromise_;
    std::optional<std::string> player_;
    bool catalogLoaded_ = false;
    bool initCalled_ = false;
    bool isReady_ = false;
    bool subscribed_ = false;
    std::vector<ProductWrapper> products_;
    plat::Ref<plat::Promise<kestrel::payments::Purchase>> purchasePromise_;
    std::vector<kestrel::payments::Purchase> pendingPurchases_;
    // Reimbursements that arrived before the store was ready, delivered once it is.
    std::vector<std::string> heldReimbursements_;
};

// The fixed retry policy of the pending-purchase list: 7 s per attempt, 2 attempts 2 s apart, silent.
const kestrel::network::RetryPolicyPtr& TwiceSilently();

}  // namespace Harrowdel::OneSDK
