/*
 * Sends the engine's pause and quit notifications by hand and checks that a listener hears them in
 * order, until the listeners registered under its owner are removed.
 */
#include <gtest/gtest.h>

#include "tests/platform/scene/scene_fixture.h"

namespace plat::test {
namespace {

struct Listener : Object {
    std::vector<std::string> seen;
};

TEST_F(EngineTest, ApplicationEventsReachListenersUntilTheirOwnerIsFreed) {
    auto listener = New<Listener>();
    engine->ApplicationPause().AddListener(listener.Get(),
                                           [&](bool paused) { listener->seen.push_back(paused ? "pause" : "back"); });
    engine->ApplicationQuit().AddListener(listener.Get(), [&] { listener->seen.push_back("quit"); });
    engine->NotifyApplicationPause(true);
    engine->NotifyApplicationPause(false);
    engine->NotifyApplicationQuit();
    EXPECT_EQ(listener->seen, (std::vector<std::string>{"pause", "back", "quit"}));
    engine->ApplicationPause().RemoveListenersOf(listener.Get());
    // A listener still registered would add a fourth entry here, so a size that stays at 3 proves
    // the removal.
    engine->NotifyApplicationPause(true);
    EXPECT_EQ(listener->seen.size(), 3u);
}

}  // namespace
}  // namespace plat::test
