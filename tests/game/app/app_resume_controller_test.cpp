/*
 * Checks how the app reacts when it returns from the background: it does nothing, fetches the
 * server time behind the overlay, or restarts. The fixture binds fakes for the app state, the
 * updater and the overlay, then lets the binder create the real controller. A test suspends, moves
 * the clock and resumes through the fake's events, and reads the outcome from the restart count,
 * the recorded requests and the overlay. Time requests stay open until the test settles them, and
 * the overlay halts engine time meanwhile.
 */
#include "game/app/app_resume_controller.h"

#include "tests/game/app/app_fakes.h"

namespace Harrowdel::testing {
namespace {

using kestrel::context::ResumeType;
using kestrel::util::DateTime;

class ResumeTest : public EngineTest {
  protected:
    ResumeTest() {
        // The fakes are bound under their interfaces before the controller is requested, since its
        // dependencies come from this binder.
        binder->Bind<kestrel::context::IAppState>().ToValue(plat::Ref<kestrel::context::IAppState>(appState));
        binder->Bind<kestrel::network::IUpdaterService>().ToValue(
            plat::Ref<kestrel::network::IUpdaterService>(updater));
        binder->Bind<ILoadingOverlay>().ToValue(plat::Ref<ILoadingOverlay>(overlay));
        binder->Bind<AppResumeController>().ToSingleton();
        controller = binder->GetInstance<AppResumeController>();
        // The function reads the member at each call, so changing the clock is all it takes to let
        // time pass for the controller.
        controller->SetClock([this] { return clock; });
    }
    // Suspends, moves the clock on and resumes with the given kind.
    void Away(double seconds, ResumeType type = ResumeType::Default) {
        appState->suspend.Dispatch();
        // The clock moves between the two events, so the difference the controller sees is the
        // absence. A second is 1e7 ticks: 121 seconds become 1,210,000,000.
        clock = kestrel::util::Add(clock, kestrel::util::TimeSpan(static_cast<std::int64_t>(seconds * 1e7)));
        appState->resume.Dispatch(type);
    }

    // Well after the epoch, which leaves room for the case that sets the clock back.
    DateTime clock{kestrel::util::kUnixEpochTicks + 500 * kestrel::util::kTicksPerDay};
    plat::Ref<plat::InjectionBinder> binder = plat::New<plat::InjectionBinder>();
    plat::Ref<FakeAppState> appState = plat::New<FakeAppState>();
    plat::Ref<FakeUpdater> updater = plat::New<FakeUpdater>();
    plat::Ref<FakeOverlay> overlay = plat::New<FakeOverlay>();
    plat::Ref<AppResumeController> controller;
};

// Both limits are exclusive: 120 seconds still do nothing and 121 fetch the time, 30 minutes still
// fetch and one second more restarts. A forced restart ignores the length of the absence.
TEST_F(ResumeTest, TheAbsenceDecidesBetweenNothingASyncAndARestart) {
    struct Case {
        double seconds;
        ResumeType type;
        int restarts, timeRequests;
        bool unhandled;
    } cases[] = {
        {5, ResumeType::Default, 0, 0, true},
        {120, ResumeType::Default, 0, 0, true},
        {121, ResumeType::Default, 0, 1, true},
        {30 * 60, ResumeType::Default, 0, 1, true},
        {30 * 60 + 1, ResumeType::Default, 1, 0, false},
        {5, ResumeType::ForcedRestart, 1, 0, false},
        // A clock set back during the absence counts as a short one.
        {-3600, ResumeType::Default, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // All cases run on one controller, so counts are taken before each resume and compared as
        // differences.
        int restarts = controller->Restarts();
        std::size_t requests = updater->timeRequests.size();
        Away(c.seconds, c.type);
        EXPECT_EQ(controller->Restarts() - restarts, c.restarts);
        EXPECT_EQ(updater->timeRequests.size() - requests, std::size_t(c.timeRequests));
        EXPECT_EQ(overlay->IsVisible(), c.timeRequests > 0);
        // True means that a resume took place which no restart has dealt with; reading it clears
        // it.
        EXPECT_EQ(controller->HandleResume(), c.unhandled);
        EXPECT_FALSE(controller->HandleResume()) << "reported once";
        // An answer without a server time must hide the overlay too. It also keeps this case from
        // leaving the overlay up for the next one.
        if (overlay->IsVisible()) updater->timeRequests.back()->Resolve(nullptr);
        EXPECT_FALSE(overlay->IsVisible());
        Frames(2);
    }
}

TEST_F(ResumeTest, AFailedTimeRequestHidesTheOverlayAndLetsTimeRun) {
    Away(200);
    ASSERT_TRUE(overlay->IsVisible());
    // Failure has to take the same way out as success, or the halted engine time would never start
    // again.
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
    updater->timeRequests.back()->ReportFail(plat::Error(std::runtime_error("no connection")));
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
}

TEST_F(ResumeTest, BlockersHoldTheRestartBackWhileTheyLive) {
    auto purchase = plat::New<plat::Object>();
    controller->SetRefreshBlock(purchase, true);
    controller->SetRefreshBlock(purchase, true);
    // A null blocker is ignored and does not add to the count checked below.
    controller->SetRefreshBlock(nullptr, true);
    controller->SetRefreshBlock(purchase, false);
    EXPECT_EQ(controller->BlockerCount(), 1u) << "registered twice, removed once";
    // An hour is beyond the restart limit, so only the blocker can account for the missing
    // restart.
    Away(3600);
    EXPECT_EQ(controller->Restarts(), 0);
    EXPECT_FALSE(controller->HandleResume()) << "a blocked resume does nothing at all";
    EXPECT_TRUE(updater->timeRequests.empty());
    // The test still holds its reference, so the controller has to notice the destroyed state
    // itself and cannot wait for the reference to go.
    purchase->Destroy();
    Away(3600);
    EXPECT_EQ(controller->Restarts(), 1) << "a destroyed blocker no longer blocks";
    // The dead blocker has also been removed from the list, not merely passed over.
    EXPECT_EQ(controller->BlockerCount(), 0u);
    Frames(3);
}

TEST_F(ResumeTest, ForceResumeForgetsTheBlockersAndRestartRunsPreRestartOnce) {
    auto ad = plat::New<plat::Object>();
    controller->SetRefreshBlock(ad, true);
    int preRestarts = 0;
    controller->PreRestart().AddListener(ad.Get(), [&preRestarts] { ++preRestarts; });
    // With all three flags off, the resume neither restarts nor leaves a mark.
    controller->Resume(false, false, false);
    EXPECT_EQ(controller->Restarts(), 0);
    EXPECT_FALSE(controller->HandleResume()) << "an advert's resume neither syncs nor marks";
    // The blocker is still registered here; a forced resume clears the list first and then
    // restarts.
    controller->ForceResume();
    EXPECT_EQ(controller->Restarts(), 1);
    EXPECT_EQ(controller->BlockerCount(), 0u);
    controller->ForceRestart();
    EXPECT_EQ(preRestarts, 1) << "the listener was dropped after the first restart";
    Frames(3);
    EXPECT_TRUE(engine.Scenes().Find("Restarter") == nullptr) << "the restarter removes itself";
}

}  // namespace
}  // namespace Harrowdel::testing
