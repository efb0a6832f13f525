#include "tools/drive/server_fault_schedule.h"

#include <fmt/format.h>

#include <array>
#include <ostream>

#include "server/faults.h"

namespace Harrowdel::Drive {

namespace {

// The error lines that the game writes by design when an exchange with the server failed: each is the error that
// its caller gives such a failure, where the caller cannot go on without the server (the login, the player's load, a
// purchase that must be saved and verified before its goods are granted), and each is followed by a retry. A failed
// write of the player record is not among them: the record warns of the writes it tries again and leaves the rest to
// its callers, who warn too; the restart after a refused write warns as well.
constexpr const char* kFaultReports[] = {
    "[AuthenticationService] User authentication failed",
    "failed to relogin",
    "[PlayerLoader] Failed to load player state from server",
    // The store keeps the purchase for the next start.
    "[PurchaseHandler] Pre-sync failed",
    "[PurchaseHandler] Verification done (result: RETRY",
    // The orders paid but not yet granted are asked for again at the next start.
    "[OneSDKStore] Failed to fetch pending purchases",
};

// How long after a fault is cleared its effects may still be logged: a lost reply shows at the next save.
constexpr int kAftermathSeconds = 120;

}  // namespace

std::string FaultReportsText() {
    std::string text;
    for (const char* line : kFaultReports) text += fmt::format("{}\"{}\"", text.empty() ? "" : ", ", line);
    return text;
}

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
