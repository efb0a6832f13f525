#include <gtest/gtest.h>

#include "platform/host/host.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/frame_picture.h"

#if defined(__GLIBC__)
#include <malloc.h>

#include <cstdlib>
#endif

namespace plat {
namespace {

struct FrameCounter : Object {
    int draws = 0;
    int suspends = 0;
    int resumes = 0;
    void Draw() { ++draws; }
};

// A minimised window runs no frame at all: nothing is drawn, no game time passes, and the frame after restoring is
// the next one.
TEST(Host, SuspendedLoopRunsAndDrawsNothing) {
    Host host({.offscreen = true, .virtualClock = true, .targetFrameRate = 0, .audio = false});
    Ref<FrameCounter> counter = New<FrameCounter>();
    host.Engine().AddFrameStep(FramePhase::Draw, counter.Get(), &FrameCounter::Draw);
    host.suspending.AddListener(counter.Get(), [raw = counter.Get()] { ++raw->suspends; });
    host.resumed.AddListener(counter.Get(), [raw = counter.Get()] { ++raw->resumes; });

    host.RunOnce();
    ASSERT_EQ(counter->draws, 1);

    host.Suspend();
    host.Suspend();
    const int frames = host.Engine().Time().FrameCount();
    const double clock = host.Now();
    for (int i = 0; i < 3; ++i) host.RunOnce();
    EXPECT_EQ(counter->draws, 1);
    EXPECT_EQ(host.Engine().Time().FrameCount(), frames);
    EXPECT_EQ(host.Now(), clock);

    host.Resume();
    host.RunOnce();
    EXPECT_EQ(counter->draws, 2);
    EXPECT_EQ(counter->suspends, 1);
    EXPECT_EQ(counter->resumes, 1);
}

// A frame marked as showing the last picture runs no Draw step, the host's clear among them, and the mark lasts one
// frame; a frame that must draw (a screenshot's) draws whatever was marked.
TEST(Host, FrameThatKeepsItsPictureDrawsNothing) {
    Host host({.offscreen = true, .virtualClock = true, .targetFrameRate = 0, .audio = false});
    Ref<FrameCounter> counter = New<FrameCounter>();
    bool still = false;
    host.Engine().AddFrameStep(FramePhase::AfterUpdate, counter.Get(), [&still] {
        if (still) KeepLastPicture();
    });
    host.Engine().AddFrameStep(FramePhase::Draw, counter.Get(), &FrameCounter::Draw);

    host.RunOnce();
    ASSERT_EQ(counter->draws, 1);
    const int calls = host.Renderer().Stats().drawCalls;

    still = true;
    host.RunOnce();
    host.RunOnce();
    EXPECT_EQ(counter->draws, 1);
    EXPECT_TRUE(LastPictureKept());
    // The clear is a Draw step too: the renderer's figures are still the last drawn frame's.
    EXPECT_EQ(host.Renderer().Stats().drawCalls, calls);

    host.DrawNextFrame();
    host.RunOnce();
    EXPECT_EQ(counter->draws, 2);
    EXPECT_FALSE(LastPictureKept());

    still = false;
    host.RunOnce();
    EXPECT_EQ(counter->draws, 3);
    EXPECT_FALSE(LastPictureKept());
}

// The sanitizers bring an allocator of their own, which neither takes the host's setting nor reports its blocks.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_TEST_OWN_ALLOCATOR 1
#endif
#endif

#if defined(__GLIBC__) && !defined(HOST_TEST_OWN_ALLOCATOR)
void* volatile kept = nullptr;  // so that the blocks below are really allocated

// A large block freed while the game runs goes back to the system, also after others of its size came and went:
// an art page decoded and uploaded must not stay resident in the heap's free lists.
TEST(Host, LargeBlocksKeepPagesOfTheirOwn) {
    Host host({.offscreen = true, .virtualClock = true, .targetFrameRate = 0, .audio = false});
    constexpr std::size_t kBlock = 4u << 20;
    for (int round = 0; round < 3; ++round) {
        const std::size_t before = mallinfo2().hblkhd;
        kept = std::malloc(kBlock);
        ASSERT_NE(kept, nullptr);
        EXPECT_GE(mallinfo2().hblkhd, before + kBlock) << "round " << round;
        std::free(kept);
        EXPECT_EQ(mallinfo2().hblkhd, before) << "round " << round;
    }
}

// A block just under that size, taken and freed again and again as the driver does for each draw call, does not
// grow the heap and give it back each time: its pages stay put.
TEST(Host, BlocksOfEachDrawCallDoNotGrowAndShrinkTheHeap) {
    Host host({.offscreen = true, .virtualClock = true, .targetFrameRate = 0, .audio = false});
    constexpr std::size_t kBlock = 192u << 10;
    std::size_t heap = 0;
    for (int round = 0; round < 4; ++round) {
        kept = std::malloc(kBlock);
        ASSERT_NE(kept, nullptr);
        const std::size_t held = mallinfo2().arena;
        std::free(kept);
        EXPECT_EQ(mallinfo2().arena, held) << "round " << round;
        if (round == 0) heap = held;
        EXPECT_EQ(held, heap) << "round " << round;
    }
}
#endif

}  // namespace
}  // namespace plat
