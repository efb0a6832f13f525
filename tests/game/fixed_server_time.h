// A server clock that stands still where the test puts it, always synchronised.
#pragma once

#include "framework/backend/identity/server_time.h"

namespace Harrowdel::testing {

// Everything is worked out from `now`, and SetSynchTime is ignored, so the time changes only when
// a test assigns it.
struct FixedServerTime : plat::Object, kestrel::network::IServerTime {
    explicit FixedServerTime(plat::DateTime now = {}) : now(now) {}

    plat::DateTime now;
    // A tick is 100 nanoseconds, so 10,000 make a millisecond. One second after the Unix epoch is
    // 10,000,000 ticks, which gives 1000 here and 1 in CurrentSeconds.
    std::int64_t CurrentMillis() const override { return (now.ticks - kestrel::util::kUnixEpochTicks) / 10'000; }
    std::int64_t CurrentSeconds() const override { return CurrentMillis() / 1000; }
    plat::DateTime CurrentTime() const override { return now; }
    plat::DateTime SynchTime() const override { return now; }
    void SetSynchTime(plat::DateTime) override {}
    float RealtimeSinceStartup() const override { return 0; }
    plat::Event<>& Synchronized() override { return synchronized; }
    bool IsSynchronized() const override { return true; }
    plat::Event<> synchronized;
};

}  // namespace Harrowdel::testing
