/*
 * Tests how an app's lifecycle calls turn into signals, how coroutine starters end their routines
 * at a scene change, and how a pauseable routine keeps its place. The tests collect what happened
 * as strings in a shared Events object and compare them in order, so a repeated or missing event
 * shows up as a failure. Frames moves the routines on; entries that appear before it come from the
 * start call itself.
 */
#include "framework/core/app_state.h"

#include <gtest/gtest.h>

#include "framework/core/coroutine_starter.h"
#include "platform/core/log.h"
#include "platform/inject/injection_binder.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "tests/framework/core/clocked_engine_test.h"

namespace {

using namespace kestrel::context;

using AppTest = kestrel::test::ClockedEngineTest<10>;

struct Events : plat::Object {
    std::vector<std::string> seen;
};

TEST_F(AppTest, PauseAndQuitBecomeSuspendResumeAndShutdown) {
    auto root = plat::GameObject::Create("Root");
    auto state = root->AddComponent<AppState>();
    auto events = plat::New<Events>();
    state->Suspend().AddListener(events.Get(), [&] { events->seen.push_back("suspend"); });
    state->Resume().AddListener(events.Get(), [&](ResumeType type) {
        events->seen.push_back(type == ResumeType::Default ? "resume" : "forced");
    });
    state->Shutdown().AddListener(events.Get(), [&] { events->seen.push_back("shutdown"); });
    state->OnResume();  // no pause before: nothing
    // The second pause adds no entry because the state is already suspended. ForceRestart reports
    // through the same Resume signal, but with a type other than Default.
    state->OnPause();
    state->OnPause();
    state->OnResume();
    state->ForceRestart();
    state->OnQuit();
    EXPECT_EQ(events->seen, (std::vector<std::string>{"suspend", "resume", "forced", "shutdown"}));
    EXPECT_FALSE(state->IsSuspended());
}

class Ticker {
  public:
    // The parameters are taken by value so that the coroutine frame owns copies; references could
    // dangle when the loop resumes on a later frame.
    static plat::Routine Count(plat::Ref<Events> events, std::string name) {
        for (;;) {
            events->seen.push_back(name);
            co_await plat::NextFrame();
        }
    }
};

TEST_F(AppTest, SceneStartersStopAtASceneChangeAndTheRootOneRunsOn) {
    auto signal = plat::New<ChangingSceneSignal>();
    auto root = plat::GameObject::Create("Root")->AddComponent<CoroutineStarter>();
    root->SetKeepAlive(true);
    root->SetChangingScene(signal);
    // A scene's starter is given the signal when its context first hands it out.
    auto scene = plat::GameObject::Create("Scene")->AddComponent<CoroutineStarter>();
    auto binder = plat::New<plat::InjectionBinder>();
    binder->Bind<ChangingSceneSignal>().ToValue(signal);
    binder->Bind<ICoroutineStarter>().ToValue(plat::Ref<ICoroutineStarter>(scene));
    // More than a check: without this call the scene starter would not have the signal, and the
    // dispatch below would leave its routine running.
    EXPECT_TRUE(binder->GetInstance<ICoroutineStarter>() == plat::Ref<ICoroutineStarter>(scene));
    auto events = plat::New<Events>();
    EXPECT_TRUE(root->Start(Ticker::Count(events, "root")));
    EXPECT_TRUE(scene->Start(Ticker::Count(events, "scene")));
    signal->Dispatch();
    Frames(2);
    // The first two entries come from the Start calls, which run each routine to its first wait.
    // The dispatch ends the scene's routine, so the two frames add only root entries.
    EXPECT_EQ(events->seen, (std::vector<std::string>{"root", "scene", "root", "root"}));
    EXPECT_EQ(signal->ListenerCount(), 1u);

    auto handle = root->Start(Ticker::Count(events, "other"));
    root->Stop(handle);
    root->Stop(nullptr);
    scene->GameObject().Destroy();
    Frames(1);
    binder->Clear();
    // Must exist before the failing start in order to count its error.
    plat::ExpectLoggedError expected("Unable to start coroutine");
    EXPECT_FALSE(scene->Start(Ticker::Count(events, "late")));
    EXPECT_EQ(expected.Seen(), 1);
}

}  // namespace

#include "framework/core/pauseable_coroutine.h"

namespace {

using kestrel::context::PauseableCoroutine;

TEST_F(AppTest, PauseableRoutineHoldsWhilePausedAndReportsItsState) {
    auto runner = plat::GameObject::Create("Runner")->AddComponent<CoroutineStarter>();
    auto events = plat::New<Events>();
    struct Steps {
        static plat::Routine Two(plat::Ref<Events> events) {
            events->seen.push_back("a");
            co_await plat::NextFrame();
            events->seen.push_back("b");
        }
    };
    auto routine = plat::New<PauseableCoroutine>(plat::Ref<plat::Component>(runner), Steps::Two(events));
    EXPECT_FALSE(routine->IsStarted());
    routine->Start();
    // Start has already logged "a" and reached the wait. Paused there, the routine gains no "b" in
    // three frames yet still counts as running.
    routine->Pause();
    Frames(3);
    EXPECT_EQ(events->seen, std::vector<std::string>{"a"});
    EXPECT_TRUE(routine->IsRunning());
    EXPECT_TRUE(routine->IsPaused());
    EXPECT_EQ(routine->Describe(), "State: Running, Paused: True");
    routine->Continue();
    Frames(1);
    EXPECT_EQ(events->seen.back(), "b");
    EXPECT_TRUE(routine->IsFinished());
    // A finished routine refuses a second start by throwing.
    EXPECT_THROW(routine->Start(), std::logic_error);
}

}  // namespace
