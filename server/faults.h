// The server's clock and the faults that tests set from inside the process; nothing here is reachable over the network.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace server {

class Faults {
  public:
    // Server time in Unix milliseconds: the system clock moved by what tests have set.
    std::int64_t NowMs() const;
    void SetNow(std::int64_t unixMs);
    void Advance(std::chrono::milliseconds by);

    // The next `count` requests whose path starts with `pathPrefix` answer `status` (401, 403, 429, 500, 503) and
    // do nothing else. 429 carries Retry-After; 500 and 503 the maintenance body with maintenance false.
    void FailRequests(int status, int count = 1, std::string pathPrefix = "", int retryAfterSeconds = 1);
    // While on, every request answers `status` with the maintenance body ending at `endUnixMs`.
    void SetMaintenance(bool on, std::int64_t endUnixMs = 0, int status = 503);
    // While on, requests get no answer and take no effect: the connection is held, then dropped.
    void SetSilent(bool on);
    // As SetSilent, for the requests whose path starts with `pathPrefix` alone, until cleared.
    void SilenceRequests(std::string pathPrefix);
    // Holds the requests whose path starts with `pathPrefix` until ReleaseDelayed, then lets them take effect as if
    // they had only now arrived: a request that a stopped game sent and the network delivered late.
    void DelayRequests(std::string pathPrefix);
    void ReleaseDelayed();
    // The next `count` matching requests take effect, but their reply never arrives.
    void LoseReplies(int count = 1, std::string pathPrefix = "");
    // The next `count` matching requests take effect, and their reply arrives whole with its status and headers but
    // with `body` in place of its own: empty, cut short, or no JSON at all, as a proxy or a server that closed an
    // answer of no stated length would give.
    void ReplaceReplies(std::string body, int count = 1, std::string pathPrefix = "");
    // Makes every purchase verification answer this status without looking at the order; nullopt checks again.
    void SetPurchaseStatus(std::optional<int> status);
    // How long a held connection waits before it is dropped.
    void SetHoldLimit(std::chrono::milliseconds limit);
    // How many requests whose path starts with `pathPrefix` have arrived, answered or not.
    int Requests(const std::string& pathPrefix = "") const;
    // How many requests whose path starts with `pathPrefix` took effect and then lost their reply.
    int RepliesLost(const std::string& pathPrefix = "") const;
    // Clears every fault (not the clock) and lets held connections go.
    void Clear();
    // How many requests are held unanswered now, silenced, delayed or with their reply to be lost: a client in the
    // same process need not wait for those replies.
    int Withheld() const;

    // Used by the server around each request.
    struct Injected {
        int status = 0;
        int retryAfterSeconds = 0;
        bool maintenance = false;
        std::int64_t maintenanceEnd = 0;
    };
    // Counts a request as it arrives.
    void Arrived(const std::string& path);
    std::optional<Injected> Before(const std::string& path);
    bool Silent(const std::string& path) const;
    // Waits while the path is delayed.
    void WaitIfDelayed(const std::string& path);
    bool LoseReply(const std::string& path);
    std::optional<std::string> ReplacedReply(const std::string& path);
    std::optional<int> PurchaseStatus() const;
    // Blocks until released, cleared, stopped or the hold limit has passed.
    void Hold();
    // Lets every held connection go, for good.
    void Stop();

  private:
    struct Queued {
        int status;
        int remaining;
        std::string prefix;
        int retryAfter;
    };
    struct Replaced {
        std::string body;
        int remaining;
        std::string prefix;
    };
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::int64_t offsetMs_ = 0;
    std::deque<Queued> failures_;
    std::deque<std::pair<int, std::string>> lost_;
    std::deque<Replaced> replaced_;
    bool maintenance_ = false;
    int maintenanceStatus_ = 503;
    std::int64_t maintenanceEnd_ = 0;
    bool silent_ = false;
    std::vector<std::string> silencedPrefixes_;
    std::vector<std::string> delayedPrefixes_;
    bool stopped_ = false;
    std::uint64_t generation_ = 0;
    std::optional<int> purchaseStatus_;
    std::chrono::milliseconds holdLimit_{60000};
    // Requests held, by the generation they are held in, and those waiting while delayed.
    std::map<std::uint64_t, int> withheld_;
    int delayedWaiting_ = 0;
    std::deque<std::string> seen_;
    std::deque<std::string> lostPaths_;
};

}  // namespace server
