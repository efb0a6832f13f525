// A level scene in miniature for the turn: the engine on a virtual clock, a routine starter, the phase signals, the
// blocker list, an executor provider and the switcher, with numbered test phases whose executors do what a test
// scripts.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "game/level/core/level_signals.h"
#include "game/level/phases/phase_switcher.h"
#include "platform/inject/injection_binder.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace Harrowdel::testing {

// What each numbered executor does, and what happened.
struct Script : plat::Object {
    std::vector<std::string> log;
    std::map<int, int> intercepts;   // runs left that intercept; missing means always, -1 never
    std::map<int, int> frames;       // frames a run waits
    std::map<int, int> yields;       // runs left that yield with a resume callback
    std::map<int, int> levelStarts;  // OnLevelStart calls
    std::map<int, int> runs;
    std::map<int, int> endsLevel;  // runs left that end the level
    plat::Ref<IPhase> jumpTo;      // the first run of a yielding phase jumps here instead

    void Add(std::string entry) { log.push_back(std::move(entry)); }
};

class NumberedPhase : public Phase {
  public:
    virtual int Id() const = 0;
};

template <int N>
class TestPhase : public NumberedPhase {
  public:
    int Id() const override { return N; }
};

template <int N>
class TestExecutor : public PhaseExecutor<IPhase> {
  public:
    plat::Inject<Script> script;
    plat::Inject<PhaseYieldSignal> yieldSignal;
    plat::InjectOptional<LevelEndLatch> latch;

    bool Intercept() override {
        auto found = script->intercepts.find(N);
        if (found == script->intercepts.end()) return true;
        if (found->second <= 0) return false;
        --found->second;
        return true;
    }
    void OnLevelStart() override { ++script->levelStarts[N]; }

  protected:
    plat::Routine DoStart(plat::Ref<IPhase>) override {
        ++script->runs[N];
        script->Add("run" + std::to_string(N));
        for (int i = 0; i < script->frames[N]; ++i) co_await plat::NextFrame();
        if (script->endsLevel[N] > 0 && latch) {
            --script->endsLevel[N];
            latch->Set();
        }
        if (script->yields[N] > 0) {
            --script->yields[N];
            if (script->jumpTo) {
                yieldSignal->Dispatch(script->jumpTo);
                // Never resumed: the jump drops this routine.
                while (true) co_await plat::NextFrame();
            }
            bool resumed = false;
            yieldSignal->Dispatch(Resume(this, [&resumed] { resumed = true; }), {});
            while (!resumed) co_await plat::NextFrame();
            script->Add("resumed" + std::to_string(N));
        }
    }
};

inline int IdOf(const plat::Ref<IPhase>& phase) {
    auto numbered = plat::Cast<NumberedPhase>(phase);
    return numbered ? numbered->Id() : 0;
}

class SwitcherFixture : public ::testing::Test {
  protected:
    SwitcherFixture() {
        engine.Scenes().Register("test", [](plat::Scene&) {});
        engine.Scenes().LoadScene("test");
        Frames(1);
    }

    void SetUp() override {
        auto root = plat::GameObject::Create("Root");
        starter = root->AddComponent<kestrel::context::CoroutineStarter>();
        binder = plat::New<plat::InjectionBinder>();
        binder->Bind<kestrel::context::ICoroutineStarter>().ToValue(starter);
        script = plat::New<Script>();
        binder->Bind<Script>().ToValue(script);
        order = plat::New<ExecutionOrder>();
        binder->Bind<IExecutionOrder>().ToValue(plat::Ref<IExecutionOrder>(order));
        blockers = plat::New<PhaseStartBlockers>();
        binder->Bind<PhaseStartBlockers>().ToValue(blockers);
        binder->Bind<LevelStartSignal>().ToSingleton();
        binder->Bind<PhaseStartSignal>().ToSingleton();
        binder->Bind<PhaseEndSignal>().ToSingleton();
        binder->Bind<PhaseYieldSignal>().ToSingleton();
        binder->Bind<PhaseResumeSignal>().ToSingleton();
        binder->Bind<PhaseLifecycleSignal>().ToSingleton();
        binder->Bind<PhaseSignals>().ToSingleton();
        binder->Bind<LevelEndLatch>().ToSingleton();
        provider = plat::New<SingletonExecutorProvider<IPhaseExecutor, IPhase>>(binder);
        binder->Bind<PhaseSwitcher::PhaseProvider>().ToValue(plat::Ref<PhaseSwitcher::PhaseProvider>(provider));
        Bind<1>();
        Bind<2>();
        Bind<3>();
        Bind<4>();
        Bind<5>();
        signals = binder->GetInstance<PhaseSignals>();
        signals->Lifecycle()->AddListener(script.Get(), [this](plat::Ref<IPhase> phase, PhaseLifecycle step) {
            static const char* names[] = {"Start", "End", "Yield", "Resume"};
            script->Add(std::string(names[static_cast<int>(step)]) + std::to_string(IdOf(phase)));
        });
    }

    template <int N>
    void Bind() {
        binder->Bind(typeid(TestPhase<N>)).To<TestExecutor<N>>();
    }
    template <int N>
    plat::Ref<Phase> Make() {
        plat::Ref<Phase> phase = plat::New<TestPhase<N>>();
        return phase;
    }

    // Makes the switcher over the order as it stands, and starts the level.
    void StartLevel() {
        if (!switcher) {
            binder->Bind<PhaseSwitcher>().ToSingleton();
            switcher = binder->GetInstance<PhaseSwitcher>();
        }
        binder->GetInstance<LevelStartSignal>()->Dispatch();
    }

    // Frames of 0.1 s on the virtual clock.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            now += 0.1;
            engine.Frame();
        }
    }

    // The log from its first entry matching the prefix, cut to count entries.
    std::vector<std::string> Log(std::size_t count) const {
        std::vector<std::string> result(script->log.begin(), script->log.begin() + std::min(count, script->log.size()));
        return result;
    }

    double now = 0.0;
    plat::Engine engine{plat::EngineOptions{.realClock = [this] { return now; }}};
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<plat::InjectionBinder> binder;
    plat::Ref<Script> script;
    plat::Ref<ExecutionOrder> order;
    plat::Ref<PhaseStartBlockers> blockers;
    plat::Ref<SingletonExecutorProvider<IPhaseExecutor, IPhase>> provider;
    plat::Ref<PhaseSignals> signals;
    plat::Ref<PhaseSwitcher> switcher;
};

}  // namespace Harrowdel::testing
