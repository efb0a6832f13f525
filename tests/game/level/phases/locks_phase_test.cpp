// The turn's grant of locks: it fills the counter up to the level's maximum and floats only what it gave.
#include <gtest/gtest.h>

#include "framework/core/coroutine_starter.h"
#include "game/level/phases/locks_phase.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "tests/game/level/phases/phase_fakes.h"

namespace Harrowdel::testing {
namespace {

// Keeps the usable locks as the real recorder does and records each change it announces.
class LocksRecorder : public TargetRecorder {
  public:
    int locks = 0;
    int maxLocks = 3;
    std::vector<int> shown;

    void UseLocks(int amount, bool display, bool ignoreMax) override {
        const int next = locks - amount;
        if ((next >= 0 && next <= maxLocks) || (ignoreMax && next >= 0)) {
            const int old = locks;
            locks = next;
            if (display) shown.push_back(locks - old);
        } else if (display) {
            shown.push_back(0);
        }
    }
    int Locks() const override { return locks; }
    int MaxLocks() const override { return maxLocks; }
};

TEST(LocksPhaseTest, TheTurnsLocksFillUpToTheMaximumAndAFullCounterFloatsNothing) {
    struct Case {
        int locks, perTurn, after;
        std::vector<int> shown;
    };
    // With 3 at most: room for all, room for part, a full counter, and a counter raised past the maximum by a skill.
    const std::vector<Case> cases{{0, 2, 2, {2}}, {2, 2, 3, {1}}, {3, 1, 3, {}}, {4, 1, 4, {}}};
    double now = 0.0;
    plat::Engine engine{plat::EngineOptions{.realClock = [&now] { return now; }}};
    engine.Scenes().Register("test", [](plat::Scene&) {});
    engine.Scenes().LoadScene("test");
    engine.Frame();
    auto root = plat::GameObject::Create("Starter");
    auto starter = root->AddComponent<kestrel::context::CoroutineStarter>();
    for (const Case& c : cases) {
        auto recorder = plat::New<LocksRecorder>();
        recorder->locks = c.locks;
        auto phase = plat::New<LocksPhase>();
        phase->locksToGive = c.perTurn;
        auto executor = plat::New<LocksPhaseExecutor>();
        executor->gameRecorder.Set(plat::Ref<IGameRecorder>(recorder));
        executor->dice.Set(std::make_shared<std::vector<plat::Ref<IDiceView>>>());
        executor->SetExecutable(plat::Ref<IExecutable>(plat::Ref<ILocksPhase>(phase)));
        auto task = starter->Start(executor->Start());
        now += 0.1;
        engine.Frame();
        EXPECT_FALSE(task && task->IsRunning());
        EXPECT_EQ(recorder->locks, c.after) << c.locks << " + " << c.perTurn;
        EXPECT_EQ(recorder->shown, c.shown) << c.locks << " + " << c.perTurn;
    }
}

}  // namespace
}  // namespace Harrowdel::testing
