/*
 * Checks the load phase recorder by opening scoped phases around short sleeps and reading back the
 * split. A LoadPhase counts from its construction to the end of its scope, so the braces in the
 * tests decide what is measured. The recorder's state is static and shared by both tests, so each
 * calls Begin before its phases and End before it reads results.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/load_phases.h"

namespace plat {
namespace {

using namespace std::chrono_literals;

// The result points into the caller's vector, which must outlive it. Null means that no phase has
// the name, and the tests use that to prove absence.
const LoadPhases::Phase* Named(const std::vector<LoadPhases::Phase>& split, const std::string& name) {
    for (const LoadPhases::Phase& phase : split)
        if (phase.name == name) return &phase;
    return nullptr;
}

TEST(LoadPhases, NestedPhasesCountTheirOwnTimeAndAddUpToTheWhole) {
    LoadPhases::Begin();
    const auto start = std::chrono::steady_clock::now();
    {
        LoadPhase outer("outer");
        std::this_thread::sleep_for(10ms);
        for (int i = 0; i < 2; ++i) {
            LoadPhase inner("inner");
            std::this_thread::sleep_for(15ms);
        }
        std::this_thread::sleep_for(10ms);
    }
    const double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    LoadPhases::End();

    const auto split = LoadPhases::Split();
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].name, "outer");  // in the order first entered
    EXPECT_EQ(split[0].count, 1);
    EXPECT_EQ(split[1].count, 2);
    // Outer sleeps 10 ms on either side of the loop, so 20 ms are its own; two runs of inner make
    // 30 ms. A sleep can run long but not short, hence lower bounds.
    EXPECT_GE(split[0].seconds, 0.020);
    EXPECT_GE(split[1].seconds, 0.030);
    // Fails if inner's time is also counted in outer: that would give about 50 + 30 ms against a
    // whole of about 50.
    EXPECT_LE(split[0].seconds + split[1].seconds, whole);
    EXPECT_EQ(LoadPhases::WaitSeconds(), 0.0);
}

TEST(LoadPhases, AWaitCountsWholeAndOnlyTheRecordingThreadCounts) {
    LoadPhases::Begin();
    {
        LoadPhase work("work");
        std::this_thread::sleep_for(5ms);
        LoadPhase wait("minimum time", true);
        LoadPhase during("drawn meanwhile");  // inside the wait: the wait's
        // Joined at once, so the other thread's phase begins and ends while this thread is still
        // recording.
        std::thread([] { LoadPhase elsewhere("elsewhere"); }).join();
        std::this_thread::sleep_for(20ms);
    }
    LoadPhases::End();

    const auto split = LoadPhases::Split();
    EXPECT_EQ(split.size(), 2u);
    EXPECT_FALSE(Named(split, "drawn meanwhile"));
    EXPECT_FALSE(Named(split, "elsewhere"));
    ASSERT_TRUE(Named(split, "minimum time"));
    EXPECT_TRUE(Named(split, "minimum time")->wait);
    EXPECT_GE(LoadPhases::WaitSeconds(), 0.020);

    // Nothing counts while nothing records.
    {
        LoadPhase ignored("ignored");
    }
    EXPECT_EQ(LoadPhases::Split().size(), 2u);
    EXPECT_NE(LoadPhases::Describe().find("waiting: minimum time"), std::string::npos);
}

}  // namespace
}  // namespace plat
