// Where a frame's processor time goes, part by part: for benchmarks that look for the frames that run long and ask
// what ran in them. Off unless asked for; on, each part of Engine::Frame reads this thread's processor clock.
#pragma once

#include <array>

namespace plat {

enum class FramePart {
    Input,        // the input steps
    Starts,       // Start of the components that woke
    Update,       // Update
    FixedSteps,   // FixedUpdate and the routines of each fixed step
    Routines,     // the routines waiting for a frame, a time or a condition
    AfterUpdate,  // tweens and timers
    LateUpdate,   // LateUpdate
    Layout,       // the layout steps
    UiMesh,       // text and mesh rebuilds
    Draw,         // the draw steps: collecting, sorting and submitting what the cameras see
    EndOfFrame,   // the end-of-frame routines and the deferred destroys
    Loads,        // scene loads and unloads, and the scopes they end
    Collect,      // the collection of unreferenced objects
};
inline constexpr int kFramePartCount = 13;

struct FrameProfile {
    std::array<double, kFramePartCount> seconds{};  // this thread's processor time in each part
    int starts = 0;                                 // components started
};

const char* FramePartName(FramePart part);

// Turns the timing of frame parts on or off; off costs one test a part.
void SetFrameProfiling(bool on);
bool FrameProfiling();
// The parts of the last frame that ran while profiling was on.
const FrameProfile& LastFrameProfile();

}  // namespace plat
