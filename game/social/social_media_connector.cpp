/*
 * Posts connect and disconnect requests for an external login service to the backend and turns the
 * status text of the reply into a ConnectStatus. Connect and Disconnect each make a promise and
 * hand it to Send, which settles it once the post is answered or has failed. Both requests carry
 * the service's token, so Connect logs the service in first where needed, while Disconnect refuses
 * a service that is not logged in. FacebookClient answers through promises too, so its callers
 * meet a failed promise and not an exception.
 */
#include "game/social/social_media_connector.h"

#include <algorithm>
#include <stdexcept>

#include "framework/backend/network/retry_policy.h"
#include "platform/core/codec.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_ENUM(SocialMediaServiceName, facebook, none);
PLAT_RECORD(SocialMediaConnectRequest, serviceName, accessToken);
PLAT_RECORD(SocialMediaConnectResponse, status, message);

namespace {

// The promise has already failed when the caller receives it, so handlers are attached after the
// failure was reported.
template <class T>
plat::Ref<plat::Promise<T>> Failed(const char* message) {
    auto promise = plat::MakePromise<T>();
    promise->ReportFail(plat::Error(std::runtime_error(message)));
    return promise;
}

plat::Ref<plat::Promise<>> FailedDone(const char* message) {
    auto promise = plat::MakePromise<>();
    promise->ReportFail(plat::Error(std::runtime_error(message)));
    return promise;
}

// Looks the value up in the enum's registered names, so the text sent to the backend follows that
// registration. With no registration or no matching entry it falls back to the decimal number: a
// value of 3 without a name gives "3".
std::string NameOf(kestrel::network::ExternalLoginServiceName name) {
    if (auto* names = plat::EnumNames(typeid(kestrel::network::ExternalLoginServiceName)))
        for (auto& [text, number] : *names)
            if (number == static_cast<std::int64_t>(name)) return text;
    return std::to_string(static_cast<int>(name));
}

constexpr const char* kNotUsed = "Facebook is not used";

}  // namespace

SocialMediaConnector::SocialMediaConnector(plat::Ref<kestrel::network::IVellumService> identity)
    : identity_(std::move(identity)) {}

ConnectStatus SocialMediaConnector::StatusOf(const std::string& status) {
    // These two and OTHER_CONNECTED are matched in exact case, the disconnected status in any
    // case: "Disconnected" and "DISCONNECTED" give the same result, but "connected" falls through
    // to the last line.
    if (status == "CONNECTED" || status == "ALREADY_CONNECTED") return ConnectStatus::Connected;
    std::string lower = status;
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "disconnected") return ConnectStatus::Disconnected;
    if (status == "OTHER_CONNECTED") return ConnectStatus::DifferentUserConnected;
    return ConnectStatus::NetworkError;
}

plat::Ref<plat::Promise<ConnectStatus>> SocialMediaConnector::Connect(
    const plat::Ref<kestrel::network::IExternalLoginService>& service) {
    // One promise covers both paths, so the caller can't tell whether a login came first.
    auto promise = plat::MakePromise<ConnectStatus>();
    if (service->IsLoggedIn()) {
        Send("connect", service, promise);
        return promise;
    }
    // Send runs only after the login succeeded, because it reads the token at that moment. A
    // failed login is passed on unchanged and nothing is posted.
    service->Login()
        ->Then(this, [this, service, promise]() { Send("connect", service, promise); })
        .Fail(this, [promise](const plat::Error& error) { promise->ReportFail(error); });
    return promise;
}

plat::Ref<plat::Promise<ConnectStatus>> SocialMediaConnector::Disconnect(
    const plat::Ref<kestrel::network::IExternalLoginService>& service) {
    if (!service->IsLoggedIn()) return Failed<ConnectStatus>("Not logged in");
    auto promise = plat::MakePromise<ConnectStatus>();
    Send("disconnect", service, promise);
    return promise;
}

void SocialMediaConnector::Send(const std::string& operation,
                                const plat::Ref<kestrel::network::IExternalLoginService>& service,
                                const plat::Ref<plat::Promise<ConnectStatus>>& promise) {
    // A service without a token still posts, with an empty accessToken.
    SocialMediaConnectRequest body{NameOf(service->GetServiceName()), service->Token().value_or("")};
    // Built on the first call and shared by the connects and disconnects of every connector.
    static const kestrel::network::RetryPolicyPtr policy =
        std::make_shared<kestrel::network::RetryPolicy>("SocialMedia", 10);
    // The operation is the last part of the path: "connect" posts to "/v1/auth/connect". Any reply
    // that arrives resolves the promise, so a refusal reaches the caller as a ConnectStatus; only
    // a failed post is logged and fails the promise.
    identity_->Post<SocialMediaConnectResponse>("/v1/auth/" + operation, body, policy)
        ->Then(this, [promise](const SocialMediaConnectResponse& reply) { promise->Resolve(StatusOf(reply.status)); })
        .Fail(this, [operation, promise](const plat::Error& error) {
            plat::Log(plat::LogLevel::Error, "Could not {} the account: {}", operation, error.What());
            promise->ReportFail(error);
        });
}

plat::Ref<plat::Promise<>> FacebookClient::Init() {
    return FailedDone(kNotUsed);
}

DeepLinkPromise FacebookClient::GetDeferredDeepLink() {
    return Failed<std::optional<std::string>>(kNotUsed);
}

plat::Ref<plat::Promise<bool>> FacebookClient::SendAppRequest(const std::string&, const std::string&,
                                                              const std::string&) {
    auto promise = plat::MakePromise<bool>();
    promise->Resolve(true);
    return promise;
}

plat::Ref<plat::Promise<>> FacebookClient::Login() {
    return FailedDone("Facebook Disabled");
}

plat::Ref<plat::Promise<>> FacebookClient::Logout() {
    return FailedDone("Facebook Disabled");
}

UserPromise FacebookClient::GetProfile() {
    return Failed<UserInfo>("Facebook disabled");
}

UserPromise FacebookClient::GetProfile(int, int) {
    return Failed<UserInfo>("Facebook disabled");
}

UsersPromise FacebookClient::GetFriends() {
    return Failed<std::vector<UserInfo>>(kNotUsed);
}

UsersPromise FacebookClient::GetFriends(int, int) {
    return Failed<std::vector<UserInfo>>(kNotUsed);
}

UsersPromise FacebookClient::GetUsers(const std::vector<std::string>&) {
    return Failed<std::vector<UserInfo>>(kNotUsed);
}

UsersPromise FacebookClient::GetUsers(const std::vector<std::string>&, int, int) {
    return Failed<std::vector<UserInfo>>(kNotUsed);
}

}  // namespace Harrowdel
