#include "platform/core/clock_waits.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace plat {
namespace {

struct Waits {
    std::vector<ClockWait*> sources;
    bool on = false;
    std::uint64_t frames = 0;
};

// Never destroyed: clients held by other statics leave it during the program's exit, in no fixed order.
Waits& TheWaits() {
    static Waits* waits = new Waits;
    return *waits;
}

}  // namespace

void AddClockWait(ClockWait& wait) {
    std::vector<ClockWait*>& sources = TheWaits().sources;
    if (std::find(sources.begin(), sources.end(), &wait) == sources.end()) sources.push_back(&wait);
}

void RemoveClockWait(ClockWait& wait) {
    std::erase(TheWaits().sources, &wait);
}

void SetClockWaits(bool on) {
    TheWaits().on = on;
}

bool ClockWaits() {
    return TheWaits().on;
}

bool SettleClockWaits(double limitSeconds) {
    using Clock = std::chrono::steady_clock;
    Waits& waits = TheWaits();
    ++waits.frames;
    if (!waits.on) return true;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limitSeconds));
    // A source may register or drop another while it waits (a reply that ends a client's last transfer), so each
    // round looks at a copy.
    for (;;) {
        bool outstanding = false;
        std::vector<ClockWait*> sources = waits.sources;
        for (ClockWait* source : sources) {
            if (std::find(waits.sources.begin(), waits.sources.end(), source) == waits.sources.end()) continue;
            if (!source->Outstanding()) continue;
            outstanding = true;
            const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
            if (left <= 0.0) return false;
            // Short slices, so that one source's wait does not keep another's finished work from being collected.
            source->Wait(std::min(left, 0.005));
        }
        if (!outstanding) return true;
    }
}

std::uint64_t SettledFrames() {
    return TheWaits().frames;
}

}  // namespace plat
