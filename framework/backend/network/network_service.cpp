/*
 * Connects a service to its client: the constructor sets the base URL and subscribes to token
 * changes, and SetAccessToken then renews the bearer header and announces the connection. The
 * settings constructors replace a missing retry policy with RetryPolicy::Always. Reading upload
 * files and switching on the certificate check are handled here too.
 */
#include "framework/backend/network/network_service.h"

#include <atomic>

#include "platform/device/atomic_file.h"

namespace kestrel::network {

std::string INetworkService::ReadUpload(const std::string& path) {
    auto bytes = plat::ReadWholeFile(path);
    // PostFile calls this while building the request, so the exception reaches its caller directly
    // and not through a promise.
    if (!bytes) throw std::runtime_error("cannot read the file to upload: " + path);
    return *bytes;
}

NetworkService::NetworkService(const IServerSettings& serverSettings, plat::Ref<IClient> client,
                               plat::Ref<IAccessTokenProvider> tokenProvider)
    : client_(std::move(client)) {
    // The settings are only read during construction, so BasicNetworkService can pass a temporary.
    client_->SetBaseUrl(serverSettings.ServiceUrl());
    // Without a provider nothing subscribes, and the service stays unconnected unless
    // SetAccessToken is called directly.
    if (tokenProvider) tokenProvider->AddListener(this, &NetworkService::SetAccessToken);
}

void NetworkService::SetAccessToken(const OptionalText& token) {
    // Set before the event goes out, so listeners of Connected see IsConnected as true.
    hasToken_ = token.has_value();
    client_->RemoveDefaultHeader("Authorization");
    client_->AddDefaultHeader("Authorization", "Bearer " + token.value_or(""));
    if (token) connected_.Dispatch();
}

BasicNetworkService::BasicNetworkService(plat::Ref<IClient> client)
    : NetworkService(GameServerSettings(ServerEnvironment::Dev, ""), std::move(client), nullptr) {}

GameServerSettings::GameServerSettings(ServerEnvironment env, std::string serviceUrl, RetryPolicyPtr policy)
    : env_(env), serviceUrl_(std::move(serviceUrl)), policy_(policy ? std::move(policy) : RetryPolicy::Always()) {}

VellumSettings::VellumSettings(ServerEnvironment env, std::string applicationId, std::string applicationVersion,
                               std::string applicationSecret, std::string serviceUrl,
                               bool useSocialNetworkAuthentication, bool useAppleAuthentication,
                               RetryPolicyPtr defaultRetryPolicy)
    : env_(env),
      applicationId_(std::move(applicationId)),
      applicationVersion_(std::move(applicationVersion)),
      applicationSecret_(std::move(applicationSecret)),
      serviceUrl_(std::move(serviceUrl)),
      social_(useSocialNetworkAuthentication),
      apple_(useAppleAuthentication),
      policy_(defaultRetryPolicy ? std::move(defaultRetryPolicy) : RetryPolicy::Always()) {}

namespace {
// Atomic, so that Installed can be asked from one thread while Add runs on another.
std::atomic<bool> certificateCheckInstalled = false;
}

// Every secure connection of this process goes through the platform's client, which checks the chain, the validity
// period and the host name unless a request is told otherwise; installing the check means keeping that on.
void ServerCertificationValidation::Add() {
    RequestCreator::SetVerifyCertificates(true);
    // Set after the check is on, so a reader that sees true knows the setting was already made.
    // Calling Add again repeats both steps with the same result.
    certificateCheckInstalled = true;
}

bool ServerCertificationValidation::Installed() {
    return certificateCheckInstalled;
}

}  // namespace kestrel::network
