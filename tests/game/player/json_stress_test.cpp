// The adapter's stress from many threads: ten threads start over two seconds, every record comes back equal, and
// removing the component stops them all.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "game/player/json_stress.h"
#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace {

using namespace Harrowdel;

TEST(JsonData, MatchComparesTextsAndChildrenInOrder) {
    JsonData a{.Name = "n", .Description = "d", .Value = "1"};
    a.Children = {{.Name = "x"}, {.Name = "y"}};
    JsonData b = a;
    EXPECT_TRUE(a.Match(b));
    std::swap(b.Children[0], b.Children[1]);
    EXPECT_FALSE(a.Match(b));
    b = a;
    b.Children[1].Children.push_back({});
    EXPECT_FALSE(a.Match(b));
    b = a;
    b.Value = "2";
    EXPECT_FALSE(a.Match(b));
    EXPECT_EQ(a.ToString(), "n d 1");
}

TEST(JsonSerializationTest, TenThreadsShareOneAdapterAndStopWithTheComponent) {
    double now = 0.0;
    auto engine = std::make_unique<plat::Engine>(plat::EngineOptions{[&now] { return now; }});
    const int errors = plat::LoggedErrorCount();
    plat::Ref<plat::GameObject> object = plat::GameObject::Create("Stress");
    plat::Ref<JsonSerializationTest> stress = object->AddComponent<JsonSerializationTest>();
    // Two and a half seconds of frames start one thread every fifth of a second, ten at most.
    for (int frame = 0; frame < 150; ++frame) {
        now += 1.0 / 60.0;
        engine->Frame();
    }
    EXPECT_EQ(stress->JobCount(), 10u);
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    const auto stopping = std::chrono::steady_clock::now();
    object->Destroy();
    now += 1.0 / 60.0;
    engine->Frame();
    const auto stopped = std::chrono::steady_clock::now() - stopping;
    EXPECT_LT(stopped, std::chrono::milliseconds(400)) << "each thread ends after its round";
    EXPECT_EQ(plat::LoggedErrorCount(), errors) << "a record came back different";
    engine.reset();
}

}  // namespace
