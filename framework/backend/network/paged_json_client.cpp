/*
 * Sends JSON requests for paged streams through an existing network service. GetJson resolves the
 * policy's name, builds the request on the service's client, adds the stream's headers and passes
 * it to Send, which attaches the service's own monitor and checks.
 */
#include "framework/backend/network/paged_json_client.h"

#include <stdexcept>

namespace kestrel::network {

PagedJsonClient::PagedJsonClient(plat::Ref<INetworkService> service) : service_(std::move(service)) {
    if (service_.IsEmpty()) throw std::invalid_argument("a paged client needs a network service");
}

RetryPolicyPtr PagedJsonClient::PolicyNamed(const std::string& name) {
    // Compares the name exactly, case included, with each preset's ToString, and returns the
    // shared preset itself.
    for (const RetryPolicyPtr* preset :
         {&RetryPolicy::Once(), &RetryPolicy::OnceSilently(), &RetryPolicy::Three(), &RetryPolicy::Deployment(),
          &RetryPolicy::DeploymentBundleUpload(), &RetryPolicy::Always(), &RetryPolicy::AlwaysSilently(),
          &RetryPolicy::AlwaysIfExists(), &RetryPolicy::WebsocketConnectionRetry(),
          &RetryPolicy::WebsocketConnectionAlwaysRetry()})
        if ((*preset)->ToString() == name) return *preset;
    return nullptr;
}

plat::Ref<plat::Promise<plat::Doc>> PagedJsonClient::GetJson(
    const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers,
    const std::string& retryPolicy) {
    RetryPolicyPtr policy = PolicyNamed(retryPolicy);
    if (!policy) {
        // An unknown name is reported through the promise, so the caller handles it like a failed
        // request.
        auto refused = plat::MakePromise<plat::Doc>();
        refused->ReportFail(plat::Error(std::invalid_argument("no retry policy is called \"" + retryPolicy + "\"")));
        return refused;
    }
    auto request = service_->GetClient()->GetJson<plat::Doc>(url);
    // Headers must be in place before Send, which executes the request.
    for (const auto& [header, value] : headers) request->Request->AddHeader(header, value);
    return service_->Send(request, policy);
}

}  // namespace kestrel::network
