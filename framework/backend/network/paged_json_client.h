// The game server's client as paged data streams use it: a JSON GET with the stream's own headers, sent under one
// of the shared retry presets, named by the stream.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/backend/network/network_service.h"
#include "framework/backend/network/retry_policy.h"
#include "framework/core/network_data_stream.h"

namespace kestrel::network {

class PagedJsonClient : public plat::Object, public util::IPagedJsonClient {
  public:
    explicit PagedJsonClient(plat::Ref<INetworkService> service);

    // Fails at once, sending nothing, when no preset has the policy's name.
    plat::Ref<plat::Promise<plat::Doc>> GetJson(const std::string& url,
                                                const std::vector<std::pair<std::string, std::string>>& headers,
                                                const std::string& retryPolicy) override;

    // The shared preset of that name ("Once", "Three", "Always" ...), or none.
    static RetryPolicyPtr PolicyNamed(const std::string& name);

  private:
    plat::Ref<INetworkService> service_;
};

}  // namespace kestrel::network
