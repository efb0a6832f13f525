// The channel store and purchase verification against the channel stand-in and the stand-in server in this process:
// a 6-yuan product paid as 600 fen with the order reported to the server over HTTP, verification of the purchase with
// the record, a "later" answer that leaves the purchase to the pending list after a restart, reimbursements, and
// frames that stay short throughout.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <thread>

#include "framework/backend/analytics/engine_analytics.h"
#include "framework/backend/platform/one_sdk_login_bridge.h"
#include "framework/backend/platform/one_sdk_store.h"
#include "framework/backend/platform/payment_sync.h"
#include "framework/core/coroutine_starter.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/device/data_directory.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "server/backend_server.h"
#include "tests/support/assert_filled.h"

namespace Harrowdel::OneSDK {
namespace {

namespace fs = std::filesystem;
namespace payments = kestrel::payments;
using Clock = std::chrono::steady_clock;

// The record that goes with a purchase; named like the game's, since its name makes the path.
struct Player {
    int diamonds = 0;
};
PLAT_RECORD(Player, diamonds);

struct Record : plat::Object, payments::ISyncRecord<Player> {
    Player data;
    const Player& Data() const override { return data; }
    plat::Ref<plat::Promise<>> SaveNow() override { return plat::ResolvedPromise(); }
};

struct Catalog : plat::Object, IOneSDKCatalog {
    std::optional<OneSDKProductInfo> FindOneSDKInfo(const std::string& ingameId) const override {
        if (ingameId == "diamonds_small") return OneSDKProductInfo{"46877", 6, "Diamond pouch", "A pouch of diamonds"};
        if (ingameId == "direct_pack") return OneSDKProductInfo{"46878", 30, "", ""};
        return std::nullopt;
    }
};

struct QuietHandler : plat::Object, kestrel::network::INetworkErrorHandler {
    void NetworkErrorOccured(kestrel::network::INetworkPromiseBase&, const plat::Error&) override {}
    void RequestSent() override {}
};

struct NoResume : plat::Object, IAppResumeController {
    void Resume(bool) override {}
};

class ChannelStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 fmt::format("store_{}_{}", ::getpid(), testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        plat::SetDataDirectory(folder);
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        starter = plat::GameObject::Create("Root")->AddComponent<kestrel::context::CoroutineStarter>();
        server::ServerSettings settings;
        settings.passwordIterations = 1000;
        backend = std::make_unique<server::BackendServer>(":memory:", settings);
        int port = backend->Start();
        ASSERT_GT(port, 0);
        url = fmt::format("http://127.0.0.1:{}", port);
        UseChannelStandIn({.gameServerUrl = url});
        standIn = std::dynamic_pointer_cast<ChannelStandInPlugin>(OneSDKPlugin::instance());
        ASSERT_TRUE(standIn);
        Login();
        analytics = plat::New<RunewardEngineAnalytics>(nullptr);
    }
    void TearDown() override {
        OneSDKApi::DestroyInstance();
        OneSDKPlugin::SetFactory(nullptr);
        // The stand-in's connection goes first, so the server need not wait for it.
        standIn.reset();
        backend->Faults().Clear();
        backend->Stop();
        plat::SetDataDirectory({});
        fs::remove_all(folder);
    }

    void Login() {
        httplib::Client client("127.0.0.1", backend->Port());
        nlohmann::json body{{"appId", "harrowdel-cn-android"},
                            {"appToken", "harrowdel-local-secret"},
                            {"appVersion", "5.1.1"},
                            {"deviceId", "device"},
                            {"userId", "buyer"},
                            {"password", "buyer-password"},
                            {"platform", "Android"},
                            {"service", nullptr}};
        auto reply = client.Post("/v1/auth/authenticate", body.dump(), "application/json");
        ASSERT_TRUE(reply && reply->status == 200);
        auto answer = nlohmann::json::parse(reply->body);
        playerId = answer["player"]["id"].get<std::string>();
        tokens = plat::New<kestrel::network::AccessTokenProvider>();
        auto client_ =
            plat::New<kestrel::network::Client>(plat::Ref<kestrel::context::IRootCoroutineStarter>(starter),
                                                plat::New<kestrel::network::RequestMonitor>(plat::New<QuietHandler>()),
                                                plat::New<kestrel::network::RequestCreator>());
        gameServer = plat::New<GameServer>(plat::New<GameServerSettings>(url), client_, tokens, plat::New<NoResume>(),
                                           plat::New<kestrel::network::RequestMonitor>(plat::New<QuietHandler>()),
                                           plat::New<kestrel::network::SilentErrorHandler>());
        tokens->Dispatch(answer["accessToken"].get<std::string>());
    }

    // A store as the root context makes it, its player and catalogue already loaded.
    plat::Ref<OneSDKStore> NewStore() {
        auto player = plat::MakePromise<std::string>();
        player->Resolve(playerId);
        auto catalog = plat::MakePromise<plat::Ref<IOneSDKCatalog>>();
        catalog->Resolve(plat::Ref<IOneSDKCatalog>(plat::New<Catalog>()));
        auto store = plat::New<OneSDKStore>(analytics, player, catalog, plat::Ref<IGameServer>(gameServer));
        store->Init({{"diamonds_small", "46877"}, {"direct_pack", "46878"}}, true);
        return store;
    }

    template <class Done>
    void RunUntil(Done done, double realSeconds = 10.0) {
        auto deadline = Clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done() && Clock::now() < deadline) {
            auto start = Clock::now();
            engine->Frame();
            longestFrame = std::max(longestFrame, Clock::now() - start);
            now += 0.02;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Verifies a purchase as the purchase handler does, with the record's data at that moment.
    std::optional<payments::PurchaseVerificationStatus> Verify(const payments::Purchase& purchase, Record& record) {
        plat::Ref<payments::IPurchaseSync<Player>> transport =
            plat::New<PaymentSync<Player>>(plat::Ref<IGameServer>(gameServer));
        auto service = plat::New<OneSDKPurchaseSyncService<Player>>(transport);
        OneSDKSyncRequest<Player> request;
        if (!purchase.receipt || !purchase.receipt->payload) {
            ADD_FAILURE() << "the purchase has no receipt payload to verify";
            return std::nullopt;
        }
        plat::FromJson(*purchase.receipt->payload, request.receipt);
        std::optional<payments::PurchaseVerificationStatus> answer;
        service->VerifyAndSync(
            record, request, [&](payments::PurchaseVerificationStatus status, bool, const std::optional<std::string>&) {
                answer = status;
            });
        RunUntil([&] { return answer.has_value(); });
        return answer;
    }

    fs::path folder;
    double now = 100.0;
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    std::unique_ptr<server::BackendServer> backend;
    std::string url;
    std::shared_ptr<ChannelStandInPlugin> standIn;
    std::string playerId;
    plat::Ref<kestrel::network::AccessTokenProvider> tokens;
    plat::Ref<GameServer> gameServer;
    plat::Ref<RunewardEngineAnalytics> analytics;
    Clock::duration longestFrame{};
};

TEST_F(ChannelStoreTest, ASixYuanProductIsPaidAsSixHundredFenAndVerifiedWithTheRecord) {
    auto store = NewStore();
    ASSERT_TRUE(store->IsReady());
    EXPECT_EQ(standIn->StandIn().PlayerId(), playerId);
    EXPECT_EQ(analytics->LastEvent(), "Custom.Segment");
    EXPECT_EQ(std::any_cast<std::string>(analytics->Data().at("Segment")), "standin");

    payments::ProductPtr product = store->GetProductById("diamonds_small");
    ASSERT_TRUE(product);
    EXPECT_EQ(product->price, "6 RMB");
    EXPECT_EQ(product->priceNumber, 6.0);
    EXPECT_EQ(product->currency, "RMB");
    EXPECT_EQ(store->GetProductById("46877"), product) << "by the channel's id";
    EXPECT_EQ(store->GetProductById("3"), product) << "by the Coolpad alias of 46877";
    payments::ProductPtr direct = store->GetProductById("direct_pack");
    EXPECT_EQ(direct->name, "direct_pack") << "no channel name: the in-game id";

    std::vector<plat::PaymentPrompt> prompts;
    standIn->StandIn().SetPaymentStep([&](const plat::PaymentPrompt& prompt) { prompts.push_back(prompt); });
    auto paying = store->Purchase(product);
    auto second = store->Purchase(product);
    ASSERT_TRUE(second->IsFailed());
    EXPECT_EQ(second->Failure().What(), "Purchase already in progress.");
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].price, 600);
    EXPECT_EQ(prompts[0].storeId, "46877");
    EXPECT_EQ(prompts[0].description, "A pouch of diamonds");
    EXPECT_NE(prompts[0].text.find("takes no money"), std::string::npos);

    // The confirmation goes to the server first; the PAY answer arrives frames later, once the server has the order.
    standIn->StandIn().ConfirmPayment(prompts[0].orderNo);
    EXPECT_EQ(standIn->ReportsInFlight(), 1u);
    RunUntil([&] { return !paying->IsPending(); });
    ASSERT_TRUE(paying->IsResolved()) << paying->Failure().What();
    payments::Purchase purchase = std::get<0>(paying->Result());
    ASSERT_FILLED(purchase.receipt);
    EXPECT_EQ(purchase.receipt->transactionId, prompts[0].orderNo);
    EXPECT_EQ(purchase.receipt->payload,
              fmt::format(R"({{"orderId":"{}","playerId":"{}","productId":"diamonds_small"}})", prompts[0].orderNo,
                          playerId));
    ASSERT_EQ(store->AllPendingPurchases().size(), 1u);

    auto record = plat::New<Record>();
    record->data.diamonds = 120;
    EXPECT_EQ(Verify(purchase, *record), payments::PurchaseVerificationStatus::VALID);
    store->FinalizePurchase(purchase);
    EXPECT_TRUE(store->AllPendingPurchases().empty());

    // The server kept the record sent with the purchase and owes nothing more.
    httplib::Client client("127.0.0.1", backend->Port());
    const auto& token = tokens->Data();
    ASSERT_FILLED(token);
    auto pending = client.Get("/v1/products/pending", {{"Authorization", "Bearer " + *token}});
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->body, "[]");
    EXPECT_LT(longestFrame, std::chrono::milliseconds(50)) << "no frame waits on the network";
}

TEST_F(ChannelStoreTest, ALaterAnswerLeavesThePurchaseToTheServersPendingListAfterARestart) {
    auto store = NewStore();
    auto paying = store->Purchase(store->GetProductById("diamonds_small"));
    RunUntil([&] { return !paying->IsPending(); });
    ASSERT_TRUE(paying->IsResolved()) << paying->Failure().What();
    payments::Purchase purchase = std::get<0>(paying->Result());

    backend->Faults().SetPurchaseStatus(-1);
    auto record = plat::New<Record>();
    EXPECT_EQ(Verify(purchase, *record), payments::PurchaseVerificationStatus::RETRY);
    backend->Faults().SetPurchaseStatus(std::nullopt);
    // A verification that the server refuses for good still answers, and leaves the purchase pending too.
    backend->Faults().FailRequests(500, 1, "/v1/iap/Player");
    EXPECT_EQ(Verify(purchase, *record), payments::PurchaseVerificationStatus::RETRY);

    // A restart: the new store knows only what the server reports, fetched once it is ready.
    OneSDKApi::DestroyInstance();
    auto restarted = NewStore();
    RunUntil([&] { return !restarted->AllPendingPurchases().empty(); });
    auto owed = restarted->AllPendingPurchases();
    ASSERT_EQ(owed.size(), 1u);
    EXPECT_EQ(owed[0], purchase) << "same product and order";
    EXPECT_EQ(Verify(owed[0], *record), payments::PurchaseVerificationStatus::VALID);
}

// A report whose answer breaks off after its status line is not taken: a silenced server never stored the order, and
// one whose reply was lost has it owed on its pending list.
TEST_F(ChannelStoreTest, AReportCutOffMidAnswerFailsThePaymentAndLeavesOnlyAStoredOrderOwed) {
    const struct {
        const char* name;
        bool stored;
    } cases[] = {{"silenced", false}, {"reply lost", true}};
    // Each run's stores live to the end, as the game's would until it stops.
    std::vector<plat::Ref<OneSDKStore>> stores;
    for (const auto& step : cases) {
        SCOPED_TRACE(step.name);
        OneSDKApi::DestroyInstance();
        auto store = stores.emplace_back(NewStore());
        const int reports = backend->Faults().Requests(plat::PaidOrderNotice::kPath);
        if (step.stored)
            backend->Faults().LoseReplies(1, plat::PaidOrderNotice::kPath);
        else
            backend->Faults().SilenceRequests(plat::PaidOrderNotice::kPath);
        auto paying = store->Purchase(store->GetProductById("diamonds_small"));
        // The held connection is let go once the server has dropped it, so the answer breaks off at once.
        RunUntil([&] {
            return step.stored ? backend->Faults().RepliesLost(plat::PaidOrderNotice::kPath) > 0
                               : backend->Faults().Requests(plat::PaidOrderNotice::kPath) > reports;
        });
        backend->Faults().Clear();
        RunUntil([&] { return !paying->IsPending(); });
        EXPECT_TRUE(paying->IsFailed()) << "a payment the server may not know is not heard as paid";

        OneSDKApi::DestroyInstance();
        auto restarted = stores.emplace_back(NewStore());
        RunUntil([&] { return restarted->AllPendingPurchases().size() == (step.stored ? 1u : 0u); }, 2.0);
        auto owed = restarted->AllPendingPurchases();
        ASSERT_EQ(owed.size(), step.stored ? 1u : 0u);
        if (!step.stored) continue;
        auto record = plat::New<Record>();
        EXPECT_EQ(Verify(owed[0], *record), payments::PurchaseVerificationStatus::VALID);
    }
}

// A verification answered whole but without a verdict that reads is no verdict: the purchase is tried again later,
// never granted on it.
TEST_F(ChannelStoreTest, AVerificationAnswerWithoutAReadableVerdictLeavesThePurchaseForLater) {
    auto store = NewStore();
    auto paying = store->Purchase(store->GetProductById("diamonds_small"));
    RunUntil([&] { return !paying->IsPending(); });
    ASSERT_TRUE(paying->IsResolved()) << paying->Failure().What();
    payments::Purchase purchase = std::get<0>(paying->Result());

    // The server's own answer would be "later", so a purchase heard as valid was granted on nothing.
    backend->Faults().SetPurchaseStatus(-1);
    plat::ExpectLoggedError unreadable("answered a body that cannot be read");
    for (const char* body : {"", "{}", R"({"status": 0)", "<html>busy</html>"}) {
        SCOPED_TRACE(body);
        backend->Faults().ReplaceReplies(body, 1, "/v1/iap/Player");
        auto record = plat::New<Record>();
        EXPECT_EQ(Verify(purchase, *record), payments::PurchaseVerificationStatus::RETRY);
    }
}

TEST_F(ChannelStoreTest, AnswersWithoutTheServer) {
    // A reimbursement that comes before the store exists is held for it, and is valid without a request.
    OneSDKApi::GetInstance();
    standIn->StandIn().RequestReimbursement("46877");
    engine->Frame();
    standIn->StandIn().RequestReimbursement("nothing-like-it");
    engine->Frame();
    plat::ExpectLoggedError missing("No product with ID 'nothing-like-it' was found.");
    auto store = NewStore();
    auto pending = store->AllPendingPurchases();
    ASSERT_EQ(pending.size(), 1u);
    const auto& receipt = pending[0].receipt;
    ASSERT_FILLED(receipt);
    EXPECT_EQ(receipt->transactionId, "reimburse");
    EXPECT_EQ(missing.Seen(), 1);

    backend->Stop();
    auto record = plat::New<Record>();
    EXPECT_EQ(Verify(pending[0], *record), payments::PurchaseVerificationStatus::VALID);

    // A cancelled payment fails with the channel's error, and frees the slot.
    std::vector<plat::PaymentPrompt> prompts;
    standIn->StandIn().SetPaymentStep([&](const plat::PaymentPrompt& prompt) { prompts.push_back(prompt); });
    auto cancelled = store->Purchase(store->GetProductById("diamonds_small"));
    standIn->StandIn().CancelPayment(prompts.at(0).orderNo);
    RunUntil([&] { return !cancelled->IsPending(); });
    ASSERT_TRUE(cancelled->IsFailed());
    EXPECT_EQ(cancelled->Failure().What(), "PAY_CANCEL");
    EXPECT_TRUE(store->Purchase(store->GetProductById("diamonds_small"))->IsPending());
}

TEST_F(ChannelStoreTest, AStoreWithoutAnInitialisedSdkStaysNotReady) {
    struct Uninitialised : ChannelStandInPlugin {
        using ChannelStandInPlugin::ChannelStandInPlugin;
        bool isInitialized() override { return false; }
    };
    OneSDKPlugin::SetFactory([] { return std::make_shared<Uninitialised>(ChannelStandInOptions{}); });
    plat::ExpectLoggedError refused("Unable to initialize store (reason: API has not been initialized).");
    auto store = NewStore();
    ASSERT_TRUE(store->WaitUntilReady()->IsFailed());
    EXPECT_NE(store->WaitUntilReady()->Failure().As<OneSDKInitFailedException>(), nullptr);
    plat::ExpectLoggedError notReady("Store is not ready.");
    EXPECT_EQ(store->GetProductById("diamonds_small"), nullptr);
    EXPECT_TRUE(store->Purchase(nullptr)->IsFailed());
    EXPECT_THROW(store->Init({}, true), OneSDKException);
}

TEST_F(ChannelStoreTest, TheChannelLoginGoesThroughTheBridge) {
    auto login = plat::New<OneSDKLoginService>(plat::Ref<kestrel::context::IRootCoroutineStarter>(starter),
                                               std::make_shared<OneSDKApiLoginBridge>());
    EXPECT_FALSE(login->IsLoggedIn());
    auto done = login->Login();
    RunUntil([&] { return !done->IsPending(); });
    ASSERT_TRUE(done->IsResolved()) << done->Failure().What();
    EXPECT_TRUE(login->IsLoggedIn());
    EXPECT_EQ(login->Token(), "standin-user");
}

}  // namespace
}  // namespace Harrowdel::OneSDK
