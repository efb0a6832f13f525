#include "server/faults.h"

namespace server {
namespace {

std::int64_t SystemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool Matches(const std::string& path, const std::string& prefix) {
    return path.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::int64_t Faults::NowMs() const {
    std::lock_guard lock(mutex_);
    return SystemMs() + offsetMs_;
}

void Faults::SetNow(std::int64_t unixMs) {
    std::lock_guard lock(mutex_);
    offsetMs_ = unixMs - SystemMs();
}

void Faults::Advance(std::chrono::milliseconds by) {
    std::lock_guard lock(mutex_);
    offsetMs_ += by.count();
}

void Faults::FailRequests(int status, int count, std::string pathPrefix, int retryAfterSeconds) {
    std::lock_guard lock(mutex_);
    failures_.push_back({status, count, std::move(pathPrefix), retryAfterSeconds});
}

void Faults::SetMaintenance(bool on, std::int64_t endUnixMs, int status) {
    std::lock_guard lock(mutex_);
    maintenance_ = on;
    maintenanceEnd_ = endUnixMs;
    maintenanceStatus_ = status;
}

void Faults::SetSilent(bool on) {
    {
        std::lock_guard lock(mutex_);
        silent_ = on;
        ++generation_;
    }
    released_.notify_all();
}

void Faults::DelayRequests(std::string pathPrefix) {
    std::lock_guard lock(mutex_);
    delayedPrefixes_.push_back(std::move(pathPrefix));
}

void Faults::ReleaseDelayed() {
    {
        std::lock_guard lock(mutex_);
        delayedPrefixes_.clear();
        ++generation_;
    }
    released_.notify_all();
}

void Faults::WaitIfDelayed(const std::string& path) {
    std::unique_lock lock(mutex_);
    auto delayed = [&] {
        return std::any_of(delayedPrefixes_.begin(), delayedPrefixes_.end(),
                           [&](const std::string& prefix) { return Matches(path, prefix); });
    };
    if (!delayed()) return;
    ++delayedWaiting_;
    released_.wait_for(lock, holdLimit_, [&] { return stopped_ || !delayed(); });
    --delayedWaiting_;
}

void Faults::LoseReplies(int count, std::string pathPrefix) {
    std::lock_guard lock(mutex_);
    lost_.emplace_back(count, std::move(pathPrefix));
}

void Faults::ReplaceReplies(std::string body, int count, std::string pathPrefix) {
    std::lock_guard lock(mutex_);
    replaced_.push_back({std::move(body), count, std::move(pathPrefix)});
}

void Faults::SetPurchaseStatus(std::optional<int> status) {
    std::lock_guard lock(mutex_);
    purchaseStatus_ = status;
}

void Faults::SetHoldLimit(std::chrono::milliseconds limit) {
    std::lock_guard lock(mutex_);
    holdLimit_ = limit;
}

void Faults::Clear() {
    {
        std::lock_guard lock(mutex_);
        failures_.clear();
        lost_.clear();
        replaced_.clear();
        maintenance_ = false;
        silent_ = false;
        silencedPrefixes_.clear();
        delayedPrefixes_.clear();
        purchaseStatus_.reset();
        ++generation_;
    }
    released_.notify_all();
}

int Faults::Requests(const std::string& pathPrefix) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(seen_.begin(), seen_.end(), [&](const std::string& path) { return Matches(path, pathPrefix); }));
}

int Faults::RepliesLost(const std::string& pathPrefix) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lostPaths_.begin(), lostPaths_.end(),
                                          [&](const std::string& path) { return Matches(path, pathPrefix); }));
}

void Faults::Arrived(const std::string& path) {
    std::lock_guard lock(mutex_);
    seen_.push_back(path);
}

std::optional<Faults::Injected> Faults::Before(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (maintenance_) return Injected{maintenanceStatus_, 0, true, maintenanceEnd_};
    for (auto it = failures_.begin(); it != failures_.end(); ++it) {
        if (!Matches(path, it->prefix)) continue;
        Injected injected{it->status, it->retryAfter, false, 0};
        if (--it->remaining <= 0) failures_.erase(it);
        return injected;
    }
    return std::nullopt;
}

void Faults::SilenceRequests(std::string pathPrefix) {
    std::lock_guard lock(mutex_);
    silencedPrefixes_.push_back(std::move(pathPrefix));
}

bool Faults::Silent(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return silent_ || std::any_of(silencedPrefixes_.begin(), silencedPrefixes_.end(),
                                  [&](const std::string& prefix) { return Matches(path, prefix); });
}

bool Faults::LoseReply(const std::string& path) {
    std::lock_guard lock(mutex_);
    for (auto it = lost_.begin(); it != lost_.end(); ++it) {
        if (!Matches(path, it->second)) continue;
        if (--it->first <= 0) lost_.erase(it);
        lostPaths_.push_back(path);
        return true;
    }
    return false;
}

std::optional<std::string> Faults::ReplacedReply(const std::string& path) {
    std::lock_guard lock(mutex_);
    for (auto it = replaced_.begin(); it != replaced_.end(); ++it) {
        if (!Matches(path, it->prefix)) continue;
        std::string body = it->body;
        if (--it->remaining <= 0) replaced_.erase(it);
        return body;
    }
    return std::nullopt;
}

std::optional<int> Faults::PurchaseStatus() const {
    std::lock_guard lock(mutex_);
    return purchaseStatus_;
}

void Faults::Hold() {
    std::unique_lock lock(mutex_);
    std::uint64_t generation = generation_;
    ++withheld_[generation];
    released_.wait_for(lock, holdLimit_, [&] { return stopped_ || generation_ != generation; });
    if (--withheld_[generation] == 0) withheld_.erase(generation);
}

int Faults::Withheld() const {
    std::lock_guard lock(mutex_);
    // What was let go counts from the moment it was, not from when its thread wakes to say so: held requests of an
    // earlier generation, and delayed ones once no path is delayed any more (every release clears them all).
    if (stopped_) return 0;
    auto held = withheld_.find(generation_);
    return (held == withheld_.end() ? 0 : held->second) + (delayedPrefixes_.empty() ? 0 : delayedWaiting_);
}

void Faults::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    released_.notify_all();
}

}  // namespace server
