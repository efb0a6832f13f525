// Purchase records, the dummy store, and how a verification answer becomes the service's answer.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "framework/backend/network/server_settings.h"
#include "framework/backend/platform/purchase_sync.h"
#include "framework/backend/platform/purchase_sync_v2.h"
#include "framework/backend/platform/store.h"
#include "platform/core/reflect.h"
#include "platform/doc/json.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "tests/support/assert_filled.h"

namespace kestrel::payments {
namespace {

// Each call makes a new object, so two products with the same id are equal only if ids are
// compared and not pointers.
ProductPtr MakeProduct(const std::string& id) {
    return std::make_shared<Product>(id, id, "6 RMB", 6.0, "RMB", true);
}

TEST(Purchase, EqualityNeedsAProductAndATransactionIdOnBothSides) {
    ProductPtr pouch = MakeProduct("pouch");
    Purchase a(pouch, Receipt("one payload", "order-1"));
    // Differs from the first purchase in product object and payload, and shares just the product
    // id and the transaction id.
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
    // The missing payload alone makes a receipt deferred, even when a transaction id is present.
    EXPECT_TRUE(Receipt(std::nullopt, "order-1").isDeferred);
    EXPECT_FALSE(Receipt("p", "order-1").isDeferred);
    EXPECT_TRUE(Receipt::Deferred().isDeferred);
    EXPECT_FALSE(Receipt::Deferred().transactionId.has_value());
    // Receipts compare the optional ids directly and ignore the payload, so absent equals absent.
    // Purchase is stricter and treats an absent id as unequal, so the two comparisons cannot stand
    // in for each other.
    EXPECT_EQ(Receipt(std::nullopt, std::nullopt), Receipt("p", std::nullopt)) << "two absent ids are equal";
}

TEST(EngineReceiptData, WrapsAReadingFailure) {
    try {
        EngineReceiptData::Deserialize("{broken");
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        // Only the beginning is compared, since the rest is the reader's own error text. The
        // receipt that could not be read is quoted in the message.
        EXPECT_EQ(std::string(error.what()).rfind("Unable to deserialize receipt (receipt: {broken, exception: ", 0),
                  0u);
    }
    EXPECT_EQ(EngineReceiptData::Deserialize(R"({"Store":"s","TransactionID":"t","Payload":"p"})").TransactionID, "t");
}

TEST(DummyStore, ThrowsUntilReadyAndKeepsItsFirstProducts) {
    plat::Engine engine;
    // The dummy's state is static, so products left by an earlier test would make the new store
    // ready at once.
    DummyStore::Reset();
    auto store = plat::New<DummyStore>();
    EXPECT_FALSE(store->IsReady());
    // Init alone does not make the store ready and its promise stays open. SetProducts is what
    // completes the preparation.
    EXPECT_TRUE(store->Init({}, true)->IsPending());
    // Before that, queries throw instead of giving an empty answer, so a caller cannot mistake
    // "not ready" for "nothing pending".
    EXPECT_THROW(store->AllPendingPurchases(), std::runtime_error);
    EXPECT_THROW(store->GetProductById("pouch"), std::runtime_error);

    store->SetProducts({MakeProduct("pouch")});
    // Sent through another instance, yet it meets the same shared state, which already has its
    // products.
    plat::New<DummyStore>()->SetProducts({MakeProduct("chest")});
    EXPECT_TRUE(plat::New<DummyStore>()->IsReady()) << "one state for every instance";
    EXPECT_TRUE(store->WaitUntilReady()->IsResolved());
    EXPECT_TRUE(store->GetProductById("pouch"));
    EXPECT_FALSE(store->GetProductById("chest")) << "the second list is ignored";
    // Resolves at once with a fixed receipt, and the purchase is not left among the pending ones
    // afterwards.
    auto bought = store->Purchase(store->GetProductById("pouch"));
    ASSERT_TRUE(bought->IsResolved());
    const Purchase& purchase = std::get<0>(bought->Result());
    ASSERT_FILLED(purchase.receipt);
    EXPECT_EQ(purchase.receipt->payload, "payload");
    EXPECT_EQ(purchase.receipt->transactionId, "123");
    EXPECT_EQ(purchase.receipt->iosTransactionReceipt, "transactionReceipt");
    EXPECT_TRUE(store->AllPendingPurchases().empty());
    // Leaves no products behind for the tests that follow.
    DummyStore::Reset();
}

TEST(AnswerVerification, MapsTheServersStatusAndEnvironment) {
    struct Case {
        int status;
        std::optional<std::string> environment;
        std::optional<std::string> failure;
        PurchaseVerificationStatus expected;
        bool sandbox;
        std::optional<std::string> error;
    };
    // Status 0 is VALID, -1 is RETRY, and the positive ones shown are INVALID. The environment is
    // matched without regard to case but as a whole word: "SANDBOX" and "sandbox" count,
    // "Sandboxed" does not. A missing environment counts as not sandbox.
    const Case cases[] = {
        {0, "Production", std::nullopt, PurchaseVerificationStatus::VALID, false, std::nullopt},
        {0, "SANDBOX", std::nullopt, PurchaseVerificationStatus::VALID, true, std::nullopt},
        {-1, "sandbox", std::nullopt, PurchaseVerificationStatus::RETRY, true,
         "Could not verify purchase at this time, it could work later"},
        // No answer from the server: the request's own error says why.
        {-1, std::nullopt, "timed out", PurchaseVerificationStatus::RETRY, false,
         "The verification request failed: timed out"},
        {1, std::nullopt, std::nullopt, PurchaseVerificationStatus::INVALID, false, "Purchase could not be verified"},
        {2, "Sandboxed", std::nullopt, PurchaseVerificationStatus::INVALID, false, "Purchase could not be verified"},
    };
    for (const Case& c : cases) {
        // Stays empty unless the callback runs, so an answer that is never delivered fails the
        // comparison instead of passing as some default.
        std::optional<PurchaseVerificationStatus> status;
        bool sandbox = false;
        std::optional<std::string> error;
        AnswerVerification({c.status, c.environment, c.failure},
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
    // Makes SaveNow return a failed promise, which is how a test imitates a record that could not
    // be saved.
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
    // The base class asks for a way to write the receipt. FixedSync looks only at the gold, so a
    // fixed text is enough.
    void WriteReceipt(plat::Doc& doc, plat::WriteContext&) const override { doc = plat::Doc("r"); }
};

// Answers every request with a fixed status, keeping the data it was given.
struct FixedSync : plat::Object, IPurchaseSync<Coins> {
    int status = 0;
    std::vector<int> sentGold;
    // Calls back before returning, so the service's answer is there as soon as VerifyAndSync comes
    // back and no frames are needed.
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
    // Set apart from the record's 70 on purpose of the check below: 70 arrives, so the service
    // puts the record's data into the request and the caller's 5 does not get through.
    request.data.gold = 5;  // whatever the caller put there
    std::vector<PurchaseVerificationStatus> answers;
    auto collect = [&](PurchaseVerificationStatus status, bool, const std::optional<std::string>&) {
        answers.push_back(status);
    };
    service->VerifyAndSync(*record, request, collect);
    EXPECT_EQ(transport->sentGold, std::vector<int>{70});

    // The dummy has no transport and answers from the save alone: a resolved save gives VALID and
    // a failed one RETRY.
    auto dummy = plat::New<DummyPurchaseSyncService<Coins>>(true);
    dummy->VerifyAndSync(*record, request, collect);
    record->saveFails = true;
    dummy->VerifyAndSync(*record, request, collect);
    // In call order: the real service with status 0, the dummy after a good save, then the dummy
    // after a failed one.
    EXPECT_EQ(answers, (std::vector<PurchaseVerificationStatus>{PurchaseVerificationStatus::VALID,
                                                                PurchaseVerificationStatus::VALID,
                                                                PurchaseVerificationStatus::RETRY}));
}

// A record as a claim sees it, with the copies the device store keeps.
struct ClaimedCoins : CoinRecord, IClaimRecord<Coins> {
    std::optional<std::string> eTag;
    bool fromLastSave = false;
    const Coins& Data() const override { return coins; }
    plat::Ref<plat::Promise<>> SaveNow() override { return CoinRecord::SaveNow(); }
    std::optional<std::string> ETag() const override { return eTag; }
    void SetETag(std::string value) override { eTag = std::move(value); }
    void SetETagFromLastSave(bool value) override { fromLastSave = value; }
};
struct KeptCoins : plat::Object, ILocalValidatedSyncStore<Coins> {
    std::vector<std::string> saved;
    // Notes the tag the record has at the moment of saving, which makes the order of tagging and
    // saving visible to the test.
    void Save(IClaimRecord<Coins>& record) override { saved.push_back(record.ETag().value_or("")); }
};

TEST(PurchaseSyncServiceV2, VerifiesAloneThenClaimsWithTheRecordAndTakesTheNewTag) {
    httplib::Server server;
    // Filled on the server's thread before it answers. The test reads them after the matching
    // promise has settled.
    std::string verifyBody, claimBody, ifMatch;
    // The handler captures this by reference, so a later assignment changes the answer to the next
    // request.
    std::string verifyAnswer = R"({"status":0,"environment":"SANDBOX"})";
    server.Post("/v2/iap/verify", [&](const httplib::Request& request, httplib::Response& response) {
        verifyBody = request.body;
        response.set_content(verifyAnswer, "application/json");
    });
    server.Post("/v2/iap/claim", [&](const httplib::Request& request, httplib::Response& response) {
        claimBody = request.body;
        ifMatch = request.get_header_value("If-Match");
        // The escaped quotes belong to the tag itself, as in an HTTP entity tag, and must survive
        // into the record.
        response.set_content(R"({"status":2,"etag":"\"e2\""})", "application/json");
    });
    // Each connection closes after one request, so no idle connection keeps a server worker busy
    // when the test shuts down.
    server.set_keep_alive_max_count(1);
    // Binding on this thread gives the port straight away, and only the listening moves to the
    // other thread. The loop below it waits until the server is running before a request is sent.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread listening([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    double now = 0;
    plat::Engine engine(plat::EngineOptions{[&] { return now; }});
    auto starter = plat::GameObject::Create("Root")->AddComponent<context::CoroutineStarter>();
    auto client =
        plat::New<network::Client>(plat::Ref<context::IRootCoroutineStarter>(starter),
                                   plat::New<network::RequestMonitor>(nullptr), plat::New<network::RequestCreator>());
    auto service =
        plat::New<network::GameService>(plat::New<network::GameServerSettings>(
                                            network::ServerEnvironment::Dev, fmt::format("http://127.0.0.1:{}", port)),
                                        client, plat::New<network::AccessTokenProvider>());
    auto store = plat::New<KeptCoins>();
    auto v2 = plat::New<PurchaseSyncServiceV2<Coins>>(plat::Ref<network::IGameService>(service),
                                                      plat::Ref<ILocalValidatedSyncStore<Coins>>(store));
    auto settle = [&](const auto& promise) {
        // Real time limits the wait while the engine's own time moves by 0.02 a frame, so the
        // coroutines advance and a lost answer cannot block the test for good.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (promise->IsPending() && std::chrono::steady_clock::now() < deadline) {
            engine.Frame();
            now += 0.02;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };

    // For a purchase with a Google Play payload its two parts are sent as data and signature. The
    // receipt's own payload "p" does not appear in the request below.
    Purchase purchase(MakeProduct("pouch"), Receipt("p", "order-1", GooglePlayPayload{"bought", "signed"}));
    auto verified = v2->Verify(purchase, network::RetryPolicy::Once());
    settle(verified);
    ASSERT_TRUE(verified->IsResolved());
    EXPECT_EQ(std::get<0>(verified->Result()).status, PurchaseRequestStatus::OK);
    EXPECT_TRUE(std::get<0>(verified->Result()).IsSandbox());
    EXPECT_EQ(plat::ParseJson(verifyBody),
              plat::ParseJson(R"({"transactionId":"order-1","receipt":{"data":"bought","signature":"signed"}})"));
    // An answer that names no status is no verdict.
    verifyAnswer = "{}";
    auto unsaid = v2->Verify(purchase, network::RetryPolicy::Once());
    settle(unsaid);
    ASSERT_TRUE(unsaid->IsResolved());
    // Without this rule a missing status could be read as 0, which is OK, and an empty answer
    // would confirm a purchase.
    EXPECT_EQ(std::get<0>(unsaid->Result()).status, PurchaseRequestStatus::RETRY);

    auto record = plat::New<ClaimedCoins>();
    record->coins.gold = 70;
    record->eTag = "\"e1\"";
    auto claimed = v2->Claim("order-1", plat::Ref<IClaimRecord<Coins>>(record), network::RetryPolicy::Once());
    settle(claimed);
    ASSERT_TRUE(claimed->IsResolved());
    // The claim's numbers differ from those of AnswerVerification: there 2 means INVALID, here it
    // is RETRY. The two must not be mapped by the same table.
    EXPECT_EQ(std::get<0>(claimed->Result()).status, PurchaseRequestStatus::RETRY) << "statuses read as numbers";
    // The record's tag is sent unchanged, quotes included, so the server can compare it with the
    // state it holds.
    EXPECT_EQ(ifMatch, "\"e1\"");
    // Verify sends the receipt, while Claim sends the transaction id with the record's type name
    // and its whole data.
    EXPECT_EQ(plat::ParseJson(claimBody),
              plat::ParseJson(R"({"transactionId":"order-1","typeId":"Coins","data":{"gold":70}})"));
    EXPECT_EQ(record->eTag, "\"e2\"");
    EXPECT_TRUE(record->fromLastSave);
    // The tag must be set on the record before the store saves it, or the saved entry would be the
    // old e1. Both steps happen here although the claim's status is RETRY.
    EXPECT_EQ(store->saved, std::vector<std::string>{"\"e2\""}) << "kept on the device with the new tag";

    // listen_after_bind returns once the server is stopped, so stop comes before join. The thread
    // has to be joined, because destroying a joinable std::thread ends the program.
    server.stop();
    listening.join();
}

}  // namespace
}  // namespace kestrel::payments
