#include "framework/backend/network/retry_policy.h"

#include <algorithm>

namespace kestrel::network {

RetryPolicy::RetryPolicy(std::string name, int timeout) : RetryPolicy(std::move(name), timeout, 1, 1, false, {}) {}

RetryPolicy::RetryPolicy(std::string name, int timeout, int maxAttempts, int interval, std::vector<int> skipRetry)
    : RetryPolicy(std::move(name), timeout, maxAttempts, interval, false, std::move(skipRetry)) {}

RetryPolicy::RetryPolicy(std::string name, int timeout, int maxAttempts, int interval, bool failSilently,
                         std::vector<int> skipRetry)
    : timeout_(timeout),
      maxAttempts_(maxAttempts),
      interval_(interval),
      failSilently_(failSilently),
      skipRetry_(std::move(skipRetry)),
      name_(std::move(name)) {}

bool RetryPolicy::ShouldRetry(int responseStatus, int attempt) const {
    if (std::find(skipRetry_.begin(), skipRetry_.end(), responseStatus) != skipRetry_.end()) return false;
    return ShouldRetry(attempt);
}

bool RetryPolicy::ShouldRetry(int attempt) const {
    return maxAttempts_ == Inf || attempt < maxAttempts_;
}

int RetryPolicy::Delay(int attempt) const {
    return std::min(attempt * interval_, 5 * interval_);
}

// Each later attempt gets a second more, up to 10 seconds; a longer base stays as it is.
int RetryPolicy::GetTimeout(int attempt) const {
    return std::min(std::max(timeout_, 10), attempt + timeout_);
}

namespace {
RetryPolicyPtr Make(std::string name, int timeout, int maxAttempts, int interval, bool silent,
                    std::vector<int> skip = {}) {
    return std::make_shared<const RetryPolicy>(std::move(name), timeout, maxAttempts, interval, silent, skip);
}
}  // namespace

#define KESTREL_PRESET(NAME, ...)                                      \
    const RetryPolicyPtr& RetryPolicy::NAME() {                        \
        static const RetryPolicyPtr preset = Make(#NAME, __VA_ARGS__); \
        return preset;                                                 \
    }

KESTREL_PRESET(Once, 7, 1, 0, false)
KESTREL_PRESET(OnceSilently, 7, 1, 0, true)
KESTREL_PRESET(Three, 7, 3, 1, false)
KESTREL_PRESET(Deployment, 7, 3, 10, false)
KESTREL_PRESET(DeploymentBundleUpload, 60, 3, 10, false)
KESTREL_PRESET(Always, 7, Inf, 1, false)
KESTREL_PRESET(AlwaysSilently, 7, Inf, 1, true)
KESTREL_PRESET(AlwaysIfExists, 7, Inf, 1, false, {404})
KESTREL_PRESET(WebsocketConnectionRetry, 5, 5, 1, false)
KESTREL_PRESET(WebsocketConnectionAlwaysRetry, 5, Inf, 1, false)

#undef KESTREL_PRESET

}  // namespace kestrel::network
