#include "framework/backend/identity/external_login_services.h"

#include <stdexcept>

#include "framework/backend/network/network_exception.h"
#include "platform/core/resolved_promise.h"

namespace Harrowdel {

namespace {
plat::Ref<plat::Promise<>> Refused(const std::string& message) {
    auto promise = plat::MakePromise<>();
    promise->ReportFail(std::runtime_error(message));
    return promise;
}
}  // namespace

OneSDKLoginService::OneSDKLoginService(plat::Ref<kestrel::context::IRootCoroutineStarter> routines,
                                       std::shared_ptr<IOneSDKLoginBridge> bridge)
    : routines_(std::move(routines)), bridge_(std::move(bridge)) {}

void OneSDKLoginService::TakeUser() {
    uid_ = bridge_->GetUid().value_or("");
    loggedIn_.Dispatch();
}

plat::Ref<plat::Promise<>> OneSDKLoginService::Init() {
    auto promise = plat::MakePromise<>();
    if (bridge_->LoggedIn()) {
        TakeUser();
        promise->Resolve();
        return promise;
    }
    routines_->Start(WaitForLogin(promise));
    return promise;
}

plat::Routine OneSDKLoginService::WaitForLogin(plat::Ref<plat::Promise<>> promise) {
    while (!bridge_->LoggedIn()) co_await plat::NextFrame();
    TakeUser();
    promise->Resolve();
}

plat::Ref<plat::Promise<>> OneSDKLoginService::Login() {
    if (loginPromise_ && loginPromise_->IsPending()) return loginPromise_;
    auto promise = plat::MakePromise<>();
    loginPromise_ = promise;
    if (bridge_->LoggedIn()) {
        uid_ = bridge_->GetUid().value_or("");
        promise->Resolve();
        loggedIn_.Dispatch();
        return promise;
    }
    plat::Ref<OneSDKLoginService> self(this);
    bridge_->LogIn([self, promise](std::optional<std::string> error) {
        if (!self) return;
        if (error) {
            // A refused channel login fails, so that the next call asks the channel again.
            promise->ReportFail(network::NetworkException(*error));
            return;
        }
        self->uid_ = self->bridge_->GetUid().value_or("");
        promise->Resolve();
        self->loggedIn_.Dispatch();
    });
    return promise;
}

plat::Ref<plat::Promise<>> OneSDKLoginService::Logout() {
    uid_.clear();
    auto promise = plat::MakePromise<>();
    bridge_->Logout([promise] { promise->Resolve(); });
    return promise;
}

plat::Ref<plat::Promise<>> AppleLoginService::Init() {
    if (!appleSignIn_) return Refused(Disabled);
    return Login();
}

plat::Ref<plat::Promise<>> AppleLoginService::Login() {
    if (!appleSignIn_) return Refused(Disabled);
    auto promise = plat::MakePromise<>();
    promise->ReportFail(network::NetworkException("Sign in with Apple is not available on this platform"));
    return promise;
}

plat::Ref<plat::Promise<>> AppleLoginService::Logout() {
    token_.reset();
    return plat::ResolvedPromise();
}

ExternalLoginServiceProvider::ExternalLoginServiceProvider(plat::Ref<IAppleLoginService> apple,
                                                           plat::Ref<network::IExternalLoginService> fb,
                                                           plat::Ref<IOneSDKLoginService> onesdk) {
    services_.emplace_back(network::ExternalLoginServiceName::apple, std::move(apple));
    services_.emplace_back(network::ExternalLoginServiceName::facebook, std::move(fb));
    services_.emplace_back(network::ExternalLoginServiceName::onesdk, std::move(onesdk));
}

plat::Ref<network::IExternalLoginService> ExternalLoginServiceProvider::GetService(
    network::ExternalLoginServiceName name) const {
    for (auto& [key, service] : services_)
        if (key == name) return service;
    return nullptr;
}

std::vector<plat::Ref<network::IExternalLoginService>> ExternalLoginServiceProvider::GetAllServices(
    std::vector<plat::Ref<network::IExternalLoginService>>* reuse, network::ExternalLoginServiceName exclude) const {
    std::vector<plat::Ref<network::IExternalLoginService>> list;
    if (reuse) {
        reuse->clear();
        list = std::move(*reuse);
    }
    for (auto& [key, service] : services_)
        if (key != exclude) list.push_back(service);
    return list;
}

}  // namespace Harrowdel
