// Stand-ins for the few services the app root's pieces lean on: the app state, the updater, the overlay.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "framework/backend/identity/server_time.h"
#include "framework/backend/identity/updater_service.h"
#include "framework/core/app_state.h"
#include "framework/engine/loading_overlay.h"
#include "platform/scene/engine.h"
#include "platform/tween/tween_driver.h"

namespace Harrowdel::testing {

struct FakeAppState : plat::Object, kestrel::context::IAppState {
    plat::Event<> suspend, shutdown;
    plat::Event<kestrel::context::ResumeType> resume;
    plat::Event<>& Suspend() override { return suspend; }
    plat::Event<kestrel::context::ResumeType>& Resume() override { return resume; }
    plat::Event<>& Shutdown() override { return shutdown; }
    // A forced restart reaches listeners as an ordinary resume event with its own kind, not
    // through a separate path.
    void ForceRestart() override { resume.Dispatch(kestrel::context::ResumeType::ForcedRestart); }
};

// Answers each time request with a promise the test settles.
struct FakeUpdater : plat::Object, kestrel::network::IUpdaterService {
    // Kept in order of request, so back() is the latest. Nothing here settles them, and a request
    // stays open until the test resolves or fails it.
    std::vector<plat::Ref<plat::Promise<plat::Ref<kestrel::network::IServerTime>>>> timeRequests;
    std::vector<plat::Ref<plat::Promise<kestrel::network::UpdateResponse>>> updateRequests;
    std::vector<bool> updateRechecks;
    plat::Ref<plat::Promise<kestrel::network::UpdateResponse>> CheckUpdate(bool forceRecheck) override {
        updateRechecks.push_back(forceRecheck);
        updateRequests.push_back(plat::MakePromise<kestrel::network::UpdateResponse>());
        return updateRequests.back();
    }
    plat::Ref<plat::Promise<plat::Ref<kestrel::network::IServerTime>>> GetServerTime(bool forceRecheck) override {
        // Fails the running test when a caller would accept a cached time, though the request is
        // still recorded and answered.
        EXPECT_TRUE(forceRecheck);
        timeRequests.push_back(plat::MakePromise<plat::Ref<kestrel::network::IServerTime>>());
        return timeRequests.back();
    }
    void ForceTimeout(bool) override {}
};

// Counts requesters, and halts time while any is shown, as the real overlay does.
struct FakeOverlay : plat::Object, ILoadingOverlay {
    std::vector<plat::Ref<plat::Object>> requesters;
    bool IsVisible() const override { return !requesters.empty(); }
    // The promise is not kept, so the fake never resolves it; code that waits on it does not go
    // on.
    plat::Ref<plat::Promise<>> WaitUntilHidden() override { return plat::MakePromise<>(); }
    void SetMessage(std::string) override {}
    void ShowSpinner(bool) override {}
    void Show(plat::Ref<plat::Object> requester) override {
        // A requester shown twice is listed twice, but one Hide erases all its entries, so shows
        // and hides need not balance.
        requesters.push_back(requester);
        plat::Engine::Current().Time().SetTimeScale(0.0f);
    }
    void Show(plat::Ref<plat::Object> requester, bool, std::optional<std::string>, std::optional<std::string>,
              std::function<void()>) override {
        // Passes on to the short form so that both count and halt time alike; the other arguments
        // are ignored.
        Show(std::move(requester));
    }
    void Hide(plat::Ref<plat::Object> requester) override {
        std::erase(requesters, requester);
        // Time runs again only when the last requester has gone, so one caller cannot end the halt
        // that another still needs.
        if (requesters.empty()) plat::Engine::Current().Time().SetTimeScale(1.0f);
    }
    void Hide() override { requesters.clear(); }
};

// An engine on a virtual clock with one empty scene, named "Splash" so that restarts have somewhere to go.
struct EngineTest : ::testing::Test {
    // Declared before the engine, whose clock reads it: members are built in order of declaration,
    // and the other order could hand the engine an uninitialised value.
    double now = 0.0;
    // The clock captures this, so the fixture must stay at its address for as long as the engine
    // lives.
    plat::Engine engine{plat::EngineOptions{.realClock = [this] { return now; }}};
    EngineTest() {
        plat::TweenDriver::Install(engine);
        engine.Scenes().Register("Splash", [](plat::Scene&) {});
        engine.Scenes().LoadScene("Splash");
        // One frame is run after the load, before the constructors of derived fixtures begin.
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the frame, so each frame sees a step of 0.1 seconds and ten
            // frames make one second.
            now += 0.1;
            engine.Frame();
        }
    }
};

}  // namespace Harrowdel::testing
