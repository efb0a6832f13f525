/*
 * Exercises the callback queue on an engine whose clock the test moves by hand. Start hands out an
 * id for a callback, Complete or Failed stores the answer under that id from whatever thread calls
 * it, and the callback runs later, while the engine runs frames. The queue therefore needs a
 * coroutine starter on a live object, and nothing is delivered until Frames is called.
 */
#include "framework/core/callback_queue.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace {

using namespace kestrel;

class QueueTest : public testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        auto starter = plat::GameObject::Create("Root")->AddComponent<context::CoroutineStarter>();
        starter->SetKeepAlive(true);
        queue = plat::New<queue::CallbackQueue>(plat::Ref<context::IRootCoroutineStarter>(starter));
    }
    void TearDown() override {
        // The queue holds a starter that sits on one of the engine's objects, so it is released
        // while the engine still exists.
        queue.Reset();
        engine.reset();
    }
    // Frames of 0.05 s: a delivery every second frame.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            now += 0.05;
            engine->Frame();
        }
    }
    double now = 0.0;
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<queue::CallbackQueue> queue;
};

TEST_F(QueueTest, AnswersFromAnyThreadArriveOnePerTickOldestFirst) {
    std::vector<std::string> got;
    auto record = [&](const queue::ICallbackResponse& r) {
        got.push_back(fmt::format("{}:{}", r.Status(), r.Data().value_or("none")));
    };
    std::string a = queue->Start(record), b = queue->Start(record), c = queue->Start(record);
    EXPECT_TRUE(std::regex_match(a, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    std::thread plugin([&] {
        // Order of answering counts, not order of starting: b is answered before a, so "0:two"
        // comes first although a was started first.
        queue->Complete(b, "two");
        queue->Failed(a, 7);
        queue->Complete(c, "three");
        queue->Complete(c, "again");  // answered already: ignored
        queue->Complete("unknown", "x");
    });
    // Joining before the first frame puts the answers in the queue in a fixed order, which keeps
    // the expected sequence exact.
    plugin.join();
    Frames(3);
    EXPECT_EQ(got, std::vector<std::string>{"0:two"});
    Frames(4);
    EXPECT_EQ(got, (std::vector<std::string>{"0:two", "7:none", "0:three"}));
    Frames(6);
    EXPECT_EQ(got.size(), 3u);
}

TEST_F(QueueTest, CallbacksMayStartTransactionsAndTimeScaleZeroHolds) {
    std::string inner;
    std::string outer = queue->Start([&](const queue::ICallbackResponse&) { inner = queue->Start(nullptr); });
    queue->Complete(outer, "");
    // Ten frames are 0.5 s of clock time, ample for a delivery at normal scale, so an empty inner
    // id shows that the wait follows scaled time.
    engine->Time().SetTimeScale(0.0f);
    Frames(10);
    EXPECT_TRUE(inner.empty());
    engine->Time().SetTimeScale(1.0f);
    Frames(3);
    EXPECT_FALSE(inner.empty());
}

}  // namespace
