// Purchases in the real game against the stand-in channel and the stand-in server in this process: the server's
// answer decides whether the diamonds stay, a cancelled payment changes nothing, a purchase cut short at any step by
// a kill or a dead network is granted exactly once after the restart, and a seven-day booster ends at the midnight
// eight days on.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/backend/identity/authentication_service.h"
#include "framework/backend/network/game_server.h"
#include "framework/backend/platform/one_sdk_plugin.h"
#include "framework/engine/loading_overlay.h"
#include "game/app/meta/meta_startup.h"
#include "game/meta/map/map_view.h"
#include "game/player/inventory.h"
#include "game/shop/boosters/booster_dialogs.h"
#include "game/shop/boosters/boosters.h"
#include "game/shop/purchase/pending_purchase_dialog.h"
#include "game/shop/purchase/purchase.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "tests/scenarios/in_process_server.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;
namespace payments = kestrel::payments;

// Day D, 15:00 on the server's clock.
constexpr plat::DateTime kAfternoon = plat::DateTime::FromCivil(2026, 3, 10, 15, 0, 0);

std::int64_t UnixMs(plat::DateTime time) {
    return (time.ticks - plat::DateTime::UnixEpochDays * plat::DateTime::TicksPerDay) / 10'000;
}

class Purchases : public InProcessServer, public ScenarioGame {
  protected:
    Purchases()
        : InProcessServer([](server::BackendServer& server) { server.Faults().SetNow(UnixMs(kAfternoon)); }),
          ScenarioGame("purchase", "en", Url()) {}

    // A returning player on the map, past every tutorial.
    void ReturnToMap() {
        // Purchases that are not verified are reported as errors, as they should be.
        ASSERT_EQ(Play("allow \"[PurchaseHandler]\"\nallow \"[UnclaimedPurchasesStartup]\"\n"), 0);
        WaitForLogin();
        ASSERT_EQ(Play(FirstWinScript("en")), 0) << out_.str();
        SettleOnMap();
        CountThroughTutorials();
        Save();
        Restart();
        FinishStartup();
    }

    // Lets the meta start-up run to its end, acknowledging each pending purchase dialog; the statuses shown.
    std::vector<PendingPurchaseStatus> FinishStartup() {
        std::vector<PendingPurchaseStatus> shown;
        EXPECT_TRUE(Until(
            [&] {
                plat::Ref<PendingPurchaseDialog> dialog = Scenes().FindFirst<PendingPurchaseDialog>();
                if (dialog && dialog->IsOpen() && dialog->okButton && dialog->okButton->IsInteractable()) {
                    shown.push_back(dialog->Args().status);
                    Shot("pending-purchase-" + std::to_string(shown.size()));
                    dialog->okButton->Press();
                }
                auto startup = SceneService<IMetaStartup>();
                return startup && startup->Completed()->IsResolved();
            },
            6000))
            << out_.str();
        return shown;
    }

    std::shared_ptr<plat::ChannelSdkStandIn> StandIn() {
        auto plugin = std::dynamic_pointer_cast<OneSDK::ChannelStandInPlugin>(OneSDK::OneSDKPlugin::instance());
        return plugin ? std::shared_ptr<plat::ChannelSdkStandIn>(plugin, &plugin->StandIn()) : nullptr;
    }
    plat::Ref<IPurchaseHandler> Handler() { return Root().GetInstance<IPurchaseHandler>(); }
    plat::Ref<payments::IStore> Store() { return Root().GetInstance<payments::IStore>(); }
    int Diamonds() { return Root().GetInstance<IInventoryController>()->GetDiamonds(); }
    int Pending() { return static_cast<int>(Store()->AllPendingPurchases().size()); }
    int Bought(const std::string& product) {
        auto found = Record().spending.purchases.find(product);
        return found == Record().spending.purchases.end() ? 0 : found->second;
    }

    // Buys the 60-diamond pack as the shop does, the grant being the diamonds with their undo.
    plat::Ref<plat::Promise<>> BuyDiamonds() {
        plat::Ref<IInventoryController> inventory = Root().GetInstance<IInventoryController>();
        return Handler()->Purchase(
            Store()->GetProductById("diamonds_60"), IAPType::HardCurrencyBundle, IAPSource::DiamondShop,
            PurchaseTransaction([inventory] { return inventory->Add(GameResources(0, 60), ResourceSource::SHOP); }));
    }
    bool Settled(const plat::Ref<plat::Promise<>>& promise) {
        return Until([&] { return !promise->IsPending(); }, 3000);
    }
    std::optional<PurchaseIssue> IssueOf(const plat::Ref<plat::Promise<>>& promise) {
        const auto* failure = promise->Failure().As<PurchaseHandlerException>();
        return failure ? std::optional<PurchaseIssue>(failure->issue) : std::nullopt;
    }
    bool FailureShown() {
        plat::Ref<LoadingOverlay> overlay = Scenes().FindFirst<LoadingOverlay>();
        return overlay && overlay->CurrentMode() == LoadingOverlay::Mode::ButtonWithMessage;
    }
    void CloseFailure() {
        plat::Ref<LoadingOverlay> overlay = Scenes().FindFirst<LoadingOverlay>();
        ASSERT_TRUE(overlay && overlay->button);
        overlay->button->Press();
        Frames(5);
    }
};

TEST_F(Purchases, TheServersAnswerDecidesWhetherTheDiamondsStay) {
    ReturnToMap();
    const int start = Diamonds();

    // Valid: the record goes to the server before verification, and the diamonds and their count stay.
    const int savesBefore = Faults().Requests("/v1/sync/Player");
    auto valid = BuyDiamonds();
    ASSERT_TRUE(Settled(valid)) << out_.str();
    EXPECT_TRUE(valid->IsResolved()) << valid->Failure().What();
    EXPECT_GT(Faults().Requests("/v1/sync/Player"), savesBefore) << "the pre-save";
    EXPECT_EQ(Faults().Requests("/v1/iap/Player"), 1);
    EXPECT_EQ(Diamonds(), start + 60);
    EXPECT_EQ(Bought("diamonds_60"), 1);
    EXPECT_EQ(Record().spending.status, PlayerSpendingStatus::Spender);
    EXPECT_EQ(Pending(), 0);
    EXPECT_FALSE(FailureShown());

    // Later: undone, the message shown, and the purchase kept for the next meta start, which grants it.
    Faults().SetPurchaseStatus(-1);
    auto later = BuyDiamonds();
    ASSERT_TRUE(Settled(later));
    EXPECT_EQ(IssueOf(later), PurchaseIssue::FailedToVerify);
    EXPECT_EQ(Diamonds(), start + 60);
    EXPECT_EQ(Bought("diamonds_60"), 1);
    EXPECT_EQ(Pending(), 1);
    EXPECT_TRUE(FailureShown());
    CloseFailure();
    Faults().SetPurchaseStatus(std::nullopt);
    // The restart's own map, not the one it replaces.
    plat::Ref<MapView> before = Map();
    Root().GetInstance<IAppResumeController>()->ForceRestart();
    ASSERT_TRUE(Until([&] { return Map() && Map() != before; }, 3000)) << out_.str();
    EXPECT_EQ(FinishStartup(), std::vector<PendingPurchaseStatus>{PendingPurchaseStatus::Resolved});
    EXPECT_EQ(Diamonds(), start + 120);
    EXPECT_EQ(Bought("diamonds_60"), 2);
    EXPECT_EQ(Pending(), 0);

    // Invalid: nothing is granted or counted, and the purchase is consumed.
    Faults().SetPurchaseStatus(1);
    auto invalid = BuyDiamonds();
    ASSERT_TRUE(Settled(invalid));
    EXPECT_EQ(IssueOf(invalid), PurchaseIssue::InvalidReceipt);
    EXPECT_EQ(Diamonds(), start + 120);
    EXPECT_EQ(Bought("diamonds_60"), 2);
    EXPECT_EQ(Pending(), 0);
    EXPECT_TRUE(FailureShown());
    Shot("purchase-failed");
    CloseFailure();
    Faults().SetPurchaseStatus(std::nullopt);

    // Cancelled at the channel: nothing changes and no verification is asked for.
    const int verifications = Faults().Requests("/v1/iap/Player");
    StandIn()->SetPaymentStep([this](const plat::PaymentPrompt& prompt) { StandIn()->CancelPayment(prompt.orderNo); });
    auto cancelled = BuyDiamonds();
    ASSERT_TRUE(Settled(cancelled));
    EXPECT_TRUE(cancelled->IsFailed());
    EXPECT_FALSE(IssueOf(cancelled));
    EXPECT_EQ(Diamonds(), start + 120);
    EXPECT_EQ(Faults().Requests("/v1/iap/Player"), verifications);
    EXPECT_EQ(Pending(), 0);

    // A receipt that cannot be read is refused without asking the server, and the report of it does not trip over
    // the same receipt: the run goes on with nothing granted.
    plat::Ref<IInventoryController> inventory = Root().GetInstance<IInventoryController>();
    auto unreadable = Handler()->ConsumeUnclaimedPurchase(
        payments::Purchase(Store()->GetProductById("diamonds_60"), payments::Receipt("{not json", "broken-1")),
        IAPType::HardCurrencyBundle, IAPSource::Unknown, true,
        PurchaseTransaction([inventory] { return inventory->Add(GameResources(0, 60), ResourceSource::SHOP); }));
    ASSERT_TRUE(Settled(unreadable)) << out_.str();
    EXPECT_EQ(IssueOf(unreadable), PurchaseIssue::InvalidReceipt);
    EXPECT_EQ(Diamonds(), start + 120);
    EXPECT_EQ(Bought("diamonds_60"), 2);
    EXPECT_EQ(Faults().Requests("/v1/iap/Player"), verifications);
}

// The game renews its access token every so often, on its own clock. A purchase whose save before the verification
// went with the old token and whose verification goes with the new one comes from the same run of the game, and is
// verified, not put off as if another start had taken the record up.
TEST_F(Purchases, APurchaseThatOutlivesItsTokenIsVerified) {
    ReturnToMap();
    const int start = Diamonds();
    // The save is held at the server until the new token is in use.
    Faults().DelayRequests("/v1/sync/Player");
    const int saves = Faults().Requests("/v1/sync/Player");
    auto bought = BuyDiamonds();
    ASSERT_TRUE(Until([&] { return Faults().Requests("/v1/sync/Player") > saves; }, 600)) << out_.str();
    auto renewed = Root().GetInstance<kestrel::network::IAuthenticationService>()->Relogin();
    ASSERT_TRUE(Until([&] { return !renewed->IsPending(); }, 600)) << out_.str();
    ASSERT_TRUE(renewed->IsResolved());
    Faults().ReleaseDelayed();
    ASSERT_TRUE(Settled(bought)) << out_.str();
    EXPECT_TRUE(bought->IsResolved()) << bought->Failure().What();
    EXPECT_EQ(Diamonds(), start + 60);
    EXPECT_EQ(Pending(), 0);
    EXPECT_FALSE(FailureShown());
}

// Where a purchase is cut short, and how.
enum class Cut {
    PaidNotYetHeard,        // the channel reported the order; the game was killed before it heard
    PreSaveUnanswered,      // the network died while the record was being saved before the grant
    VerificationCut,        // the network died with the grant applied and the verification on its way
    VerificationReplyLost,  // the server verified and stored the record, and the answer never came
    SavedInVerification,    // the record, grant and all, was saved while the verification was still refused
    VerificationLate,       // the verification reached the server only after the new run had loaded the record
    Settled,                // killed right after the purchase settled
};

TEST_F(Purchases, APaidOrderCutShortAtAnyStepIsGrantedOnceAfterARestart) {
    ReturnToMap();
    const struct {
        Cut cut;
        const char* name;
    } cases[] = {{Cut::PaidNotYetHeard, "paid, not heard"},
                 {Cut::PreSaveUnanswered, "pre-save unanswered"},
                 {Cut::VerificationCut, "network cut in verification"},
                 {Cut::VerificationReplyLost, "verification reply lost"},
                 {Cut::SavedInVerification, "saved during verification"},
                 {Cut::VerificationLate, "verification delivered after the relaunch"},
                 {Cut::Settled, "settled"}};
    for (const auto& step : cases) {
        SCOPED_TRACE(step.name);
        const int start = Diamonds();
        const int verifications = Faults().Requests("/v1/iap");
        std::string order;
        StandIn()->SetPaymentStep([&order](const plat::PaymentPrompt& prompt) { order = prompt.orderNo; });
        auto promise = BuyDiamonds();
        ASSERT_TRUE(Until([&] { return !order.empty(); }, 300));
        const int reports = Faults().Requests(plat::PaidOrderNotice::kPath);
        const int saves = Faults().Requests("/v1/sync/Player");
        // The save that follows the payment can leave before the test hears of the payment, so it is silenced first.
        if (step.cut == Cut::PreSaveUnanswered) Faults().SilenceRequests("/v1/sync/Player");
        StandIn()->ConfirmPayment(order);
        // The game sends the channel's report as its frames run; it has not heard the answer when the server has
        // the order.
        ASSERT_TRUE(Until([&] { return Faults().Requests(plat::PaidOrderNotice::kPath) > reports; }, 600));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));

        switch (step.cut) {
            case Cut::PaidNotYetHeard:
                break;
            case Cut::PreSaveUnanswered:
                ASSERT_TRUE(Until([&] { return Faults().Requests("/v1/sync/Player") > saves; }, 600));
                Frames(30);
                EXPECT_EQ(Diamonds(), start) << "nothing is granted before the save";
                break;
            case Cut::VerificationCut:
                ASSERT_TRUE(Until([&] { return Diamonds() == start + 60; }, 600));
                Faults().SetSilent(true);
                Frames(30);
                break;
            case Cut::VerificationReplyLost: {
                Faults().LoseReplies(100, "/v1/iap");
                // Only once the server has stored the record and claimed the order does its answer go missing.
                ASSERT_TRUE(Until([&] { return Faults().RepliesLost("/v1/iap") > 0; }, 600));
                EXPECT_TRUE(promise->IsPending());
                break;
            }
            case Cut::SavedInVerification: {
                // The verification goes unanswered; meanwhile the record's own save carries the grant.
                Faults().SilenceRequests("/v1/iap");
                ASSERT_TRUE(Until([&] { return Faults().Requests("/v1/iap") > verifications; }, 600));
                ASSERT_EQ(Diamonds(), start + 60);
                Save();
                EXPECT_TRUE(promise->IsPending());
                break;
            }
            case Cut::VerificationLate: {
                Faults().DelayRequests("/v1/iap");
                ASSERT_TRUE(Until([&] { return Faults().Requests("/v1/iap") > verifications; }, 600));
                EXPECT_EQ(Diamonds(), start + 60);
                break;
            }
            case Cut::Settled:
                ASSERT_TRUE(Settled(promise));
                break;
        }
        // The late verification goes through once the new run has loaded the record without the goods.
        std::jthread late;
        if (step.cut == Cut::VerificationLate)
            late = std::jthread([this, loads = Faults().Requests("/v1/sync/Player")] {
                for (int i = 0; i < 3000 && Faults().Requests("/v1/sync/Player") <= loads; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                Faults().ReleaseDelayed();
            });
        Relaunch();
        if (!late.joinable()) Faults().Clear();
        StandIn()->SetPaymentStep(nullptr);
        ASSERT_EQ(Play("allow \"[PurchaseHandler]\"\nwait Login/Play\ntap Login/Play\nwait Map\n"), 0) << out_.str();
        if (late.joinable()) {
            late.join();
            Faults().Clear();
        }
        FinishStartup();
        EXPECT_EQ(Diamonds(), start + 60);
        EXPECT_EQ(Pending(), 0);
        // Another start grants nothing more.
        Restart();
        EXPECT_TRUE(FinishStartup().empty());
        EXPECT_EQ(Diamonds(), start + 60);
    }
}

TEST_F(Purchases, ASevenDayBoosterBoughtInTheAfternoonEndsAtTheMidnightEightDaysOn) {
    ReturnToMap();
    plat::Ref<IBoosterService> boosters = Root().GetInstance<IBoosterService>();
    ASSERT_TRUE(boosters->IsReady());
    ASSERT_FALSE(boosters->IsActive());
    ASSERT_EQ(boosters->Feature()->DurationInDays(), 7);
    auto promise = Handler()->Purchase(Store()->GetProductById(boosters->Feature()->Product()->IngameId()),
                                       IAPType::Booster, IAPSource::Booster,
                                       PurchaseTransaction([boosters] { return boosters->ActivateOrExtend(); }));
    ASSERT_TRUE(Settled(promise));
    ASSERT_TRUE(promise->IsResolved()) << promise->Failure().What();
    const plat::DateTime::Civil end = Record().boosterExpireTime.ToCivil();
    EXPECT_EQ(std::tie(end.year, end.month, end.day, end.hour, end.minute), std::make_tuple(2026, 3, 18, 0, 0));
    EXPECT_EQ(Record().boosterPurchaseTime.ToCivil().day, 10);
    EXPECT_TRUE(boosters->IsTimedActive());

    // It applies until its end, and no longer.
    Faults().SetNow(UnixMs(plat::DateTime::FromCivil(2026, 3, 17, 23, 50, 0)));
    Restart();
    FinishStartup();
    boosters = Root().GetInstance<IBoosterService>();
    EXPECT_TRUE(boosters->IsActive()) << "late on the last day";
    Faults().SetNow(UnixMs(plat::DateTime::FromCivil(2026, 3, 18, 0, 5, 0)));
    Restart();
    FinishStartup();
    boosters = Root().GetInstance<IBoosterService>();
    EXPECT_FALSE(boosters->IsActive()) << "past midnight";
}

}  // namespace

namespace {

TEST_F(Purchases, TheBoosterDialogsSellTheirFormAndThenReadActive) {
    ReturnToMap();
    plat::Ref<IBoosterService> boosters = Root().GetInstance<IBoosterService>();
    auto timed = SceneService<IBoosterDialog>();
    ASSERT_TRUE(timed);
    auto closed = timed->DirectOpen(BoosterDialogArgs{true});
    plat::Ref<BoosterDialog> dialog;
    ASSERT_TRUE(Until([&] {
        dialog = Scenes().FindFirst<BoosterDialog>();
        return dialog && dialog->IsOpen() && dialog->BottomButton() && dialog->BottomButton()->IsInteractable();
    }));
    EXPECT_EQ(dialog->BottomButtonText(), "18 RMB");
    EXPECT_EQ(dialog->Title(), "7-Day Deal");
    Shot("booster-dialog");
    dialog->BottomButton()->Press();
    EXPECT_FALSE(dialog->BottomButton()->IsInteractable()) << "one purchase at a time";
    ASSERT_TRUE(Until([&] { return !closed->IsPending(); })) << out_.str();
    EXPECT_TRUE(boosters->IsTimedActive());

    // Opened again while it runs, it sells nothing.
    timed->DirectOpen(BoosterDialogArgs{true});
    ASSERT_TRUE(Until([&] { return dialog->IsOpen() && dialog->BottomButtonText() == "Active"; }));
    EXPECT_FALSE(dialog->BottomButton()->IsInteractable());
    Shot("booster-dialog-active");
    dialog->CloseDialogButton()->Press();
    ASSERT_TRUE(Until([&] { return !dialog->IsOpen(); }));

    auto permanent = SceneService<IPermanentBoosterDialog>();
    ASSERT_TRUE(permanent);
    auto permanentClosed = permanent->DirectOpen();
    plat::Ref<PermanentBoosterDialog> forever;
    ASSERT_TRUE(Until([&] {
        forever = Scenes().FindFirst<PermanentBoosterDialog>();
        return forever && forever->IsOpen() && forever->BottomButton()->IsInteractable();
    }));
    EXPECT_EQ(forever->BottomButtonText(), "98 RMB") << "a timed booster does not make the permanent one owned";
    Shot("permanent-booster-dialog");
    forever->BottomButton()->Press();
    ASSERT_TRUE(Until([&] { return !permanentClosed->IsPending(); })) << out_.str();
    EXPECT_TRUE(boosters->IsPermanentActive());
    EXPECT_FALSE(boosters->IsTimedActive());
}

}  // namespace
