// Purchase records, the dummy store, and how a verification answer becomes the service's answer.
#include <gtest/gtest.h>

#include "framework/backend/platform/purchase_sync.h"
#include "framework/backend/platform/store.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"

namespace kestrel::payments {
namespace {

ProductPtr MakeProduct(const std::string& id) {
    return std::make_shared<Product>(id, id, "6 RMB", 6.0, "RMB", true);
}

TEST(Purchase, EqualityNeedsAProductAndATransactionIdOnBothSides) {
    ProductPtr pouch = MakeProduct("pouch");
    Purchase a(pouch, Receipt("one payload", "order-1"));
    Purchase b(MakeProduct("pouch"), Receipt("another payload", "order-1"));
    EXPECT_EQ(a, b) << "payloads do not matter";
    EXPECT_FALSE(a == Purchase(pouch, Receipt("p", "order-2")));
    EXPECT_FALSE(a == Purchase(MakeProduct("chest"), Receipt("p", "order-1")));
    Purchase anonymous(pouch, Receipt("p", std::nullopt));
    EXPECT_FALSE(anonymous == anonymous) << "without an id a purchase equals nothing, not even itself";
    EXPECT_FALSE(Purchase() == Purchase());

    EXPECT_EQ(a.ToString(), "[Purchase (product: pouch, transaction: order-1, payload: one payload)");
    EXPECT_EQ(Purchase().ToString(), "[Purchase ()]");
}

TEST(Receipt, IsDeferredWithoutAPayload) {
    EXPECT_TRUE(Receipt(std::nullopt, "order-1").isDeferred);
    EXPECT_FALSE(Receipt("p", "order-1").isDeferred);
    EXPECT_TRUE(Receipt::Deferred().isDeferred);
    EXPECT_FALSE(Receipt::Deferred().transactionId.has_value());
    EXPECT_EQ(Receipt(std::nullopt, std::nullopt), Receipt("p", std::nullopt)) << "two absent ids are equal";
}

TEST(EngineReceiptData, WrapsAReadingFailure) {
    try {
        EngineReceiptData::Deserialize("{broken");
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Unable to deserialize receipt (receipt: {broken, exception: ", 0),
                  0u);
    }
    EXPECT_EQ(EngineReceiptData::Deserialize(R"({"Store":"s","TransactionID":"t","Payload":"p"})").TransactionID, "t");
}

TEST(DummyStore, ThrowsUntilReadyAndKeepsItsFirstProducts) {
    plat::Engine engine;
    DummyStore::Reset();
    auto store = plat::New<DummyStore>();
    EXPECT_FALSE(store->IsReady());
    EXPECT_TRUE(store->Init({}, true)->IsPending());
    EXPECT_THROW(store->AllPendingPurchases(), std::runtime_error);
    EXPECT_THROW(store->GetProductById("pouch"), std::runtime_error);

    store->SetProducts({MakeProduct("pouch")});
    plat::New<DummyStore>()->SetProducts({MakeProduct("chest")});
    EXPECT_TRUE(plat::New<DummyStore>()->IsReady()) << "one state for every instance";
    EXPECT_TRUE(store->WaitUntilReady()->IsResolved());
    EXPECT_TRUE(store->GetProductById("pouch"));
    EXPECT_FALSE(store->GetProductById("chest")) << "the second list is ignored";
    auto bought = store->Purchase(store->GetProductById("pouch"));
    ASSERT_TRUE(bought->IsResolved());
    const Purchase& purchase = std::get<0>(bought->Result());
    EXPECT_EQ(purchase.receipt->payload, "payload");
    EXPECT_EQ(purchase.receipt->transactionId, "123");
    EXPECT_EQ(purchase.receipt->iosTransactionReceipt, "transactionReceipt");
    EXPECT_TRUE(store->AllPendingPurchases().empty());
    DummyStore::Reset();
}

TEST(AnswerVerification, MapsTheServersStatusAndEnvironment) {
    struct Case {
        int status;
        std::optional<std::string> environment;
        PurchaseVerificationStatus expected;
        bool sandbox;
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {0, "Production", PurchaseVerificationStatus::VALID, false, std::nullopt},
        {0, "SANDBOX", PurchaseVerificationStatus::VALID, true, std::nullopt},
        {-1, "sandbox", PurchaseVerificationStatus::RETRY, true,
         "Could not verify purchase at this time, it could work later"},
        {1, std::nullopt, PurchaseVerificationStatus::INVALID, false, "Purchase could not be verified"},
        {2, "Sandboxed", PurchaseVerificationStatus::INVALID, false, "Purchase could not be verified"},
    };
    for (const Case& c : cases) {
        std::optional<PurchaseVerificationStatus> status;
        bool sandbox = false;
        std::optional<std::string> error;
        AnswerVerification({c.status, c.environment},
                           [&](PurchaseVerificationStatus s, bool isSandbox, const std::optional<std::string>& e) {
                               status = s;
                               sandbox = isSandbox;
                               error = e;
                           });
        EXPECT_EQ(status, c.expected) << c.status;
        EXPECT_EQ(sandbox, c.sandbox) << c.status;
        EXPECT_EQ(error, c.error) << c.status;
    }
}

struct Coins {
    int gold = 0;
};
PLAT_RECORD(Coins, gold);

struct CoinRecord : plat::Object, ISyncRecord<Coins> {
    Coins coins;
    bool saveFails = false;
    const Coins& Data() const override { return coins; }
    plat::Ref<plat::Promise<>> SaveNow() override {
        auto saved = plat::MakePromise<>();
        if (saveFails)
            saved->ReportFail(std::runtime_error("offline"));
        else
            saved->Resolve();
        return saved;
    }
};

struct CoinRequest : AbstractPurhaseSyncRequest<Coins> {
    void WriteReceipt(plat::Doc& doc, plat::WriteContext&) const override { doc = plat::Doc("r"); }
};

// Answers every request with a fixed status, keeping the data it was given.
struct FixedSync : plat::Object, IPurchaseSync<Coins> {
    int status = 0;
    std::vector<int> sentGold;
    void Sync(const AbstractPurhaseSyncRequest<Coins>& request, OnPurchaseSyncComplete onComplete) override {
        sentGold.push_back(request.data.gold);
        onComplete({status, "Production"});
    }
};

TEST(PurchaseSyncService, SendsTheRecordAsItIsAtTheCallAndTheDummyRetriesAFailedSave) {
    plat::Engine engine;
    auto transport = plat::New<FixedSync>();
    auto service = plat::New<PurchaseSyncService<Coins>>(plat::Ref<IPurchaseSync<Coins>>(transport));
    auto record = plat::New<CoinRecord>();
    record->coins.gold = 70;
    CoinRequest request;
    request.data.gold = 5;  // whatever the caller put there
    std::vector<PurchaseVerificationStatus> answers;
    auto collect = [&](PurchaseVerificationStatus status, bool, const std::optional<std::string>&) {
        answers.push_back(status);
    };
    service->VerifyAndSync(*record, request, collect);
    EXPECT_EQ(transport->sentGold, std::vector<int>{70});

    auto dummy = plat::New<DummyPurchaseSyncService<Coins>>(true);
    dummy->VerifyAndSync(*record, request, collect);
    record->saveFails = true;
    dummy->VerifyAndSync(*record, request, collect);
    EXPECT_EQ(answers, (std::vector<PurchaseVerificationStatus>{PurchaseVerificationStatus::VALID,
                                                                PurchaseVerificationStatus::VALID,
                                                                PurchaseVerificationStatus::RETRY}));
}

}  // namespace
}  // namespace kestrel::payments
