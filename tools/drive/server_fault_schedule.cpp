#include "tools/drive/server_fault_schedule.h"

#include <fmt/format.h>

#include <array>
#include <ostream>

#include "server/faults.h"

namespace Harrowdel::Drive {

namespace {

// What the network layer, the synced records, the login and the loader write when an exchange with the server
// failed: the failure's own text, or the restart that a refused save leads to.
constexpr const char* kFaultReports[] = {
    "Network error (statusCode",
    "Got network error on sync",
    "Maintenance Break",
    "Request timeout",
    "Too many requests (retryAfter",
    "[PlayerLoader] Failed to load player state from server",
    "[PlayerLoader] The server's player state changed since it was loaded",
    // A purchase whose save or verification met the fault: the store keeps it for the next start.
    "[PurchaseHandler] Pre-sync failed",
    "[PurchaseHandler] Verification done (result: RETRY",
};

// How long after a fault is cleared its effects may still be logged: a lost reply shows at the next save.
constexpr int kAftermathSeconds = 120;

}  // namespace

ServerFaultSchedule::ServerFaultSchedule(server::Faults& faults, std::uint64_t seed, double perMinute, int frameRate,
                                         std::ostream& out)
    : faults_(faults),
      // Apart from the input's source, so that turning faults on does not change the touches.
      random_(seed ^ 0x5eedfa17c0ffeeULL),
      chancePerFrame_(perMinute / (60.0 * frameRate)),
      frameRate_(frameRate),
      out_(out) {}

void ServerFaultSchedule::Step() {
    ++frame_;
    if (until_ >= 0) {
        if (frame_ >= until_) Clear();
        return;
    }
    if (expectUntil_ >= 0 && frame_ >= expectUntil_) Expect(false);
    if (std::uniform_real_distribution<double>(0.0, 1.0)(random_) >= chancePerFrame_) return;
    ++started_;
    Expect(true);
    out_ << fmt::format("monkey: frame {}: server fault: {}\n", frame_, Begin());
}

void ServerFaultSchedule::Clear() {
    if (until_ < 0) return;
    until_ = -1;
    faults_.Clear();
    expectUntil_ = frame_ + kAftermathSeconds * frameRate_;
    out_ << fmt::format("monkey: frame {}: server faults cleared\n", frame_);
}

void ServerFaultSchedule::Expect(bool on) {
    if (on) {
        expectUntil_ = -1;
        if (expected_.empty())
            for (const char* text : kFaultReports) expected_.push_back(std::make_unique<plat::ExpectLoggedError>(text));
        return;
    }
    seenBefore_ = ErrorsReportingFaults();
    expected_.clear();
    expectUntil_ = -1;
}

int ServerFaultSchedule::ErrorsReportingFaults() const {
    int seen = seenBefore_;
    for (const auto& expected : expected_) seen += expected->Seen();
    return seen;
}

std::string ServerFaultSchedule::Begin() {
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); };
    auto lasting = [&](int seconds) { until_ = frame_ + seconds * frameRate_; };
    switch (between(0, 3)) {
        case 0: {
            constexpr std::array statuses = {500, 503, 429};
            const int status = statuses[std::size_t(between(0, int(statuses.size()) - 1))];
            const int count = between(1, 4);
            faults_.FailRequests(status, count, "", between(1, 5));
            lasting(10);
            return fmt::format("the next {} requests answer {}", count, status);
        }
        case 1: {
            const int seconds = between(2, 8);
            faults_.SetSilent(true);
            lasting(seconds);
            return fmt::format("silence for {} s", seconds);
        }
        case 2: {
            const int count = between(1, 2);
            faults_.LoseReplies(count);
            lasting(20);
            return fmt::format("the replies of the next {} requests are lost", count);
        }
        default: {
            const int seconds = between(5, 30);
            faults_.SetMaintenance(true, faults_.NowMs() + std::int64_t(between(20, 90)) * 1000);
            lasting(seconds);
            return fmt::format("maintenance for {} s", seconds);
        }
    }
}

}  // namespace Harrowdel::Drive
