// What a virtual clock waits for.
//
// Off screen the frames run on a virtual clock, and a frame costs whatever real time the machine gives it. Work that
// runs beside the frames (a reply of a server on this machine, an atlas decoded on a worker thread) would then be
// done at whichever frame the machine's load lets it finish, and one seed would play a different game on a busy
// machine than on a quiet one. So a source of such work registers a ClockWait, and a host on a virtual clock settles
// them all before each frame: what was asked for in one frame is there in the next, however long it took. A windowed
// game's clock is real and never waits.
//
// Everything here is for the main thread.
#pragma once

#include <cstdint>

namespace plat {

class ClockWait {
  public:
    virtual ~ClockWait() = default;
    // Whether work is under way that the next frame must find done.
    virtual bool Outstanding() = 0;
    // Moves the work on, waiting up to `seconds` of real time for some of it.
    virtual void Wait(double seconds) = 0;
};

void AddClockWait(ClockWait& wait);
void RemoveClockWait(ClockWait& wait);

// Whether the frames run on a clock that waits (set by the host while it runs on a virtual clock).
void SetClockWaits(bool on);
bool ClockWaits();

// Before a frame: waits until no source has work outstanding, or until `limitSeconds` of real time have passed (false
// then), and counts the frame. Does nothing but count while the clock does not wait.
bool SettleClockWaits(double limitSeconds = 60.0);
// How many frames have been settled: work asked for while this is N is done once it is N + 1.
std::uint64_t SettledFrames();

}  // namespace plat
