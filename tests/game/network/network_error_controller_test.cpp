// The network error overlay: which text each reported failure shows, the ten-second window of server errors, and
// the overlay taken away by a success or by the end of the request that put it up.
#include <gtest/gtest.h>

#include "game/network/network_error_controller.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {
namespace {

namespace network = kestrel::network;

// Runs the controller against a real overlay and label, with no server: reports are made by hand
// on promises that are never sent. The engine reads its time from now, so the ten-second window is
// crossed by moving that number.
class NetworkErrorControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        auto root = plat::GameObject::Create("LoadingOverlay");
        label = plat::GameObject::Create("Message")->AddComponent<plat::Text>();
        label->GameObject().Transform().SetParent(&root->Transform());
        overlay = root->AddComponent<LoadingOverlay>();
        overlay->messageLabel = label;
        lang = plat::New<Lang>();
        controller = plat::New<NetworkErrorController>(plat::Ref<ILoadingOverlay>(overlay), plat::Ref<ILang>(lang));
    }
    // Each call makes a separate pending promise, so two requests to the same path still count as
    // two for the controller.
    plat::Ref<network::NetworkPromise<int>> Request() {
        return plat::New<network::NetworkPromise<int>>("/v1/sync/Player", network::HTTPMethod::POST);
    }
    void Report(network::NetworkPromise<int>& promise, const plat::Error& error) {
        controller->NetworkErrorOccured(promise, error);
    }
    // Uses EXPECT_TRUE because an ASSERT cannot stand in a function that returns a value. A hidden
    // overlay is thus noted as a failure, and the label's last text is still compared.
    std::string Shown() const {
        EXPECT_TRUE(overlay->IsVisible());
        return label->Content();
    }
    // The clock moves before the frame runs, so that frame and the report after it already see the
    // new time.
    void Later(double seconds) {
        now += seconds;
        engine->Frame();
    }

    double now = 50.0;
    // Declared before the refs, so it is destroyed after them: members go in reverse order, and
    // the scene objects still have their engine while they are released.
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<LoadingOverlay> overlay;
    plat::Ref<plat::Text> label;
    plat::Ref<Lang> lang;
    plat::Ref<NetworkErrorController> controller;
};

TEST_F(NetworkErrorControllerTest, NoConnectionShowsTheRetryingTextAtOnceAndHoldsTheGame) {
    auto save = Request();
    Report(*save, network::NetworkException(0));
    EXPECT_EQ(Shown(), "Connection lost. Trying to reconnect…");
    EXPECT_EQ(engine->Time().TimeScale(), 0.0f);
    EXPECT_FALSE(overlay->Requests().front().hasButton);
    // The next request sent takes the overlay down and lets time run again within the same call;
    // no frame is needed in between.
    controller->RequestSent();
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_EQ(engine->Time().TimeScale(), 1.0f);
}

TEST_F(NetworkErrorControllerTest, ServerErrorsShowTheDefaultTextForTenSecondsWhileTheOverlayStaysUp) {
    auto request = Request();
    Report(*request, network::NetworkException(503));
    EXPECT_EQ(Shown(), "Connection lost. Trying to reconnect…") << "hidden before: the window closed at once";
    EXPECT_FALSE(controller->FatalErrorTime());
    // The overlay is now up from the first 503, and that is what lets the second one open the
    // window and change the text.
    Report(*request, network::NetworkException(503));
    EXPECT_EQ(Shown(), "Network requests are taking longer than expected…");
    ASSERT_TRUE(controller->FatalErrorTime());
    Later(9.0);
    Report(*request, network::NetworkException(502));
    EXPECT_EQ(Shown(), "Network requests are taking longer than expected…");
    Later(2.0);
    // Eleven seconds after the window opened, but only two after the last report. The reconnecting
    // text shows that the report at nine seconds did not prolong the window.
    Report(*request, network::NetworkException(502));
    EXPECT_EQ(Shown(), "Connection lost. Trying to reconnect…");
    controller->RequestSent();
    EXPECT_FALSE(controller->FatalErrorTime()) << "hiding closes the window";
}

TEST_F(NetworkErrorControllerTest, MaintenanceNamesTheTimeLeftAndA404ChangesNothing) {
    struct Case {
        std::int64_t minutes;
        const char* duration;
    };
    // Hours are cut to whole ones and not put in the singular, so 90 minutes give "1 hours"; 25
    // hours are not turned into days; below one hour minutes are shown; an end already five
    // minutes past counts as 0 minutes.
    for (Case c : {Case{90, "1 hours"}, Case{25 * 60, "25 hours"}, Case{45, "45 minutes"}, Case{-5, "0 minutes"}}) {
        SCOPED_TRACE(c.duration);
        auto request = Request();
        Report(*request, network::MaintenanceBreakException("Maintenance Break!", 0, c.minutes * 60'000));
        EXPECT_EQ(Shown(), std::string("There is a maintenance break on the servers. We estimate it will take ") +
                               c.duration + ". We apologize for the inconvenience.");
        // The 404 comes while the maintenance text is up, so finding the duration again proves
        // that it neither replaced the text nor hid the overlay.
        Report(*request, network::NetworkException(404));
        EXPECT_NE(Shown().find(c.duration), std::string::npos);
        // Hides the overlay so that the next case starts from the same state as the first.
        controller->RequestSent();
        EXPECT_FALSE(overlay->IsVisible());
    }
    // The controller is not rebuilt: it has to take its text from the language set at the time of
    // the report.
    lang->SetLanguage("zh");
    auto request = Request();
    Report(*request, network::MaintenanceBreakException("Maintenance Break!", 0, 45 * 60'000));
    EXPECT_EQ(Shown(), "服务器正在维护，预计需要45分钟。给您带来不便，敬请谅解。");
}

TEST_F(NetworkErrorControllerTest, ARequestThatFailsForGoodTakesItsOverlayAwayUnlessAnotherIsStillRetried) {
    // A 500 is not retried: once its request has failed, nothing is left to wait for.
    auto login = Request();
    Report(*login, network::NetworkException(500));
    // The promise is failed before the controller hears of it, so RequestFailed meets a request
    // that is already settled.
    login->FailWith(network::NetworkException(500));
    controller->RequestFailed(*login);
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_EQ(engine->Time().TimeScale(), 1.0f);

    // Two requests without a connection; the one under Once ends, the one under Always goes on.
    auto once = Request();
    auto always = Request();
    Report(*once, network::NetworkException(0));
    Report(*always, network::NetworkException(0));
    once->FailWith(network::NetworkException(0));
    // Both requests were reported, so the end of one must not release the game while the other
    // still waits. The overlay belongs to the reported requests together.
    controller->RequestFailed(*once);
    EXPECT_TRUE(overlay->IsVisible());
    EXPECT_EQ(engine->Time().TimeScale(), 0.0f);

    // A request that was never reported (refused token, too many requests) leaves the overlay to its own.
    auto refused = Request();
    refused->FailWith(network::NetworkException(401));
    controller->RequestFailed(*refused);
    EXPECT_TRUE(overlay->IsVisible());

    always->FailWith(network::NetworkException(0));
    // This was the last reported request still open, so now the overlay goes.
    controller->RequestFailed(*always);
    EXPECT_FALSE(overlay->IsVisible());
}

}  // namespace
}  // namespace Harrowdel
