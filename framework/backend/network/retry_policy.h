// Retry policies: how long one attempt of a request may take, how many attempts it gets, how long to wait between
// them, which answers end it at once, and whether its failures are shown to the player.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kestrel::network {

class IRetryPolicy {
  public:
    virtual ~IRetryPolicy() = default;
    virtual int Timeout() const = 0;
    // Whether the attempt numbered `attempt` may follow a failed answer of that status.
    virtual bool ShouldRetry(int responseStatus, int attempt) const = 0;
    // Whether the attempt numbered `attempt` (the first is 0) may be made.
    virtual bool ShouldRetry(int attempt) const = 0;
    // Seconds to wait after the failed attempt numbered `attempt`.
    virtual int Delay(int attempt) const = 0;
    // Seconds that the attempt numbered `attempt` may take.
    virtual int GetTimeout(int attempt) const = 0;
    virtual bool FailSilently() const = 0;
    virtual int MaxAttempts() const = 0;
    virtual int Interval() const = 0;
    virtual std::string ToString() const = 0;
};

// Policies are shared and never change, so callers hold them by pointer and presets compare by identity.
using RetryPolicyPtr = std::shared_ptr<const IRetryPolicy>;

class RetryPolicy : public IRetryPolicy {
  public:
    // The maxAttempts value that means unlimited.
    static constexpr int Inf = 0;

    RetryPolicy(std::string name, int timeout);
    RetryPolicy(std::string name, int timeout, int maxAttempts, int interval, std::vector<int> skipRetry);
    RetryPolicy(std::string name, int timeout, int maxAttempts, int interval, bool failSilently,
                std::vector<int> skipRetry);

    int Timeout() const override { return timeout_; }
    bool ShouldRetry(int responseStatus, int attempt) const override;
    bool ShouldRetry(int attempt) const override;
    int Delay(int attempt) const override;
    int GetTimeout(int attempt) const override;
    bool FailSilently() const override { return failSilently_; }
    int MaxAttempts() const override { return maxAttempts_; }
    int Interval() const override { return interval_; }
    std::string ToString() const override { return name_; }
    const std::vector<int>& SkipRetry() const { return skipRetry_; }

    // The shared presets, made once on first use.
    static const RetryPolicyPtr& Once();
    static const RetryPolicyPtr& OnceSilently();
    static const RetryPolicyPtr& Three();
    static const RetryPolicyPtr& Deployment();
    static const RetryPolicyPtr& DeploymentBundleUpload();
    static const RetryPolicyPtr& Always();
    static const RetryPolicyPtr& AlwaysSilently();
    static const RetryPolicyPtr& AlwaysIfExists();
    static const RetryPolicyPtr& WebsocketConnectionRetry();
    static const RetryPolicyPtr& WebsocketConnectionAlwaysRetry();

  private:
    int timeout_;
    int maxAttempts_;
    int interval_;
    bool failSilently_;
    std::vector<int> skipRetry_;
    std::string name_;
};

}  // namespace kestrel::network
