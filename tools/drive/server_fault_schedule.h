// Server faults switched on and off at random moments of a run, for the in-process stand-in server.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace server {
class Faults;
}

namespace Harrowdel::Drive {

// One fault at a time, drawn from the seed: a few failing requests (500, 503 or 429), silence for a few seconds,
// replies lost after the request took effect, or maintenance for a short while. Each is cleared again after its
// time; every switch is written out with its frame.
//
// A server that fails makes a few callers log the errors they give such a failure by design: a failed login, a
// failed load of the player, a purchase that could not be saved or verified; each of them tries again. From a
// fault's start to two minutes of the game's clock after it was cleared, those lines count as warnings; any other
// error still counts, a failed save of the player record included, which is only ever a warning.
// Those error lines, quoted and joined, for the driver's help.
std::string FaultReportsText();

class ServerFaultSchedule {
  public:
    // perMinute: how many faults begin in a minute of the game's clock, on average, while none is on.
    ServerFaultSchedule(server::Faults& faults, std::uint64_t seed, double perMinute, int frameRate, std::ostream& out);

    // Once a frame.
    void Step();
    // Clears the fault that is on, if any.
    void Clear();

    int Started() const { return started_; }
    bool Active() const { return until_ >= 0; }
    // Errors that reported a fault and so counted as warnings.
    int ErrorsReportingFaults() const;

  private:
    std::string Begin();
    void Expect(bool on);

    server::Faults& faults_;
    std::mt19937_64 random_;
    double chancePerFrame_;
    int frameRate_;
    std::ostream& out_;
    int frame_ = 0;
    int until_ = -1;
    int started_ = 0;
    // The frame up to which errors that report a failed exchange are expected.
    int expectUntil_ = -1;
    std::vector<std::unique_ptr<plat::ExpectLoggedError>> expected_;
    int seenBefore_ = 0;
};

}  // namespace Harrowdel::Drive
