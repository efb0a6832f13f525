// The parts that run on the scene graph: the timer service and routine waits on promises.
#include <gtest/gtest.h>

#include "framework/core/promise_util.h"
#include "framework/core/promise_wait.h"
#include "framework/core/timer_service.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "tests/framework/core/clocked_engine_test.h"

namespace {

using namespace kestrel;

using SceneTest = kestrel::test::ClockedEngineTest<10>;

struct Done : plat::Object {
    int count = 0;
    void Hit() { ++count; }
};

TEST_F(SceneTest, TimerServiceTicksByScaledOrRealTime) {
    auto object = plat::GameObject::Create("Timers");
    auto service = object->AddComponent<timer::TimerService>();
    auto done = plat::New<Done>();
    // Two timers alike but for their mode. At time scale 0 six frames finish only the Normal one,
    // which runs on real time; the Scaled one gets no time until the scale is back at 1.
    service->Add(timer::ActionTimer<>::Make(0.35f, done.Get(), &Done::Hit), timer::TimerUpdateMode::Normal);
    service->Add(timer::ActionTimer<>::Make(0.35f, done.Get(), &Done::Hit), timer::TimerUpdateMode::Scaled);
    engine->Time().SetTimeScale(0.0f);
    Frames(6);
    EXPECT_EQ(done->count, 1);
    engine->Time().SetTimeScale(1.0f);
    Frames(6);
    EXPECT_EQ(done->count, 2);
    // Finished timers leave the runner, so no job remains.
    EXPECT_TRUE(service->Runner().Jobs().empty());
}

class Waiter : public plat::Component {
  public:
    std::vector<std::string> steps;
    plat::Ref<plat::Promise<int>> promise;
    int answer = 0;

    // Each wait is followed by an entry in steps, so the last entry tells which wait the routine
    // has passed.
    plat::Routine Run() {
        // An absent promise must not hold the routine.
        co_await *promise::Yield(plat::Ref<plat::Promise<>>());
        steps.push_back("absent");
        co_await promise::Yield(promise::PromiseUtil::Success());
        steps.push_back("settled");
        co_await promise::Yield(promise);
        steps.push_back("pending");
        // The promise has settled by the time this line runs, so only the condition holds the
        // routine. It has to be asked again on later frames, as answer can change without any
        // notice.
        co_await promise::Yield<int>(promise, [this](const int& v) { return v == answer; });
        steps.push_back("decided");
    }
};

TEST_F(SceneTest, WaitForPromiseHoldsTheRoutineUntilItSettlesAndTheResultAllows) {
    auto object = plat::GameObject::Create("Waiter");
    auto waiter = object->AddComponent<Waiter>();
    waiter->promise = plat::MakePromise<int>();
    waiter->answer = 5;
    (void)waiter->StartRoutine(waiter->Run());
    // Three frames are enough to pass the absent and the settled promise; the routine then stops
    // at the open one.
    Frames(3);
    EXPECT_EQ(waiter->steps, (std::vector<std::string>{"absent", "settled"}));
    waiter->promise->Resolve(4);
    Frames(3);
    EXPECT_EQ(waiter->steps.back(), "pending");  // 4 is not the answer: still waiting
    waiter->answer = 4;
    Frames(2);
    EXPECT_EQ(waiter->steps.back(), "decided");
}

TEST(PromiseCache, AgeLimitAndFailedEntries) {
    plat::DateTime now{1'000'000};
    // The cache reads time through this function, so the test ages entries by adding ticks to now.
    auto cache = plat::New<promise::PromiseCache<int>>([&] { return now; });
    auto pending = plat::MakePromise<int>();
    cache->Set("a", pending);
    // An entry is valid while its age is below the limit, so a limit of 0 finds nothing, even
    // right after storing.
    EXPECT_FALSE(cache->Get("a", 0));
    EXPECT_TRUE(cache->Get("a", 10) == pending);
    now.ticks += 10;
    EXPECT_FALSE(cache->Get("a", 10));  // an age equal to the limit has expired
    cache->Set("a", pending);           // storing again starts the age again
    EXPECT_TRUE(cache->Get("a", 10));
    pending->ReportFail(plat::Error(std::runtime_error("x")));
    // The failed entry is hidden, not removed: once the setting is changed, the same entry is
    // found again.
    EXPECT_FALSE(cache->Get("a", 10));
    cache->SetReturnFailedPromises(true);
    EXPECT_TRUE(cache->Get("a", 10));
    EXPECT_FALSE(cache->Get("b", 10));
}

}  // namespace
