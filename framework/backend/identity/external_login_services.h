// The external login services of this edition: the China channel SDK's login, Sign in with Apple (switched off) and
// the provider that holds them, with the social network's slot, under fixed names.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/backend/identity/external_login.h"
#include "framework/core/coroutine_starter.h"

namespace Harrowdel {

namespace network = kestrel::network;

class IOneSDKLoginService : public virtual network::IExternalLoginService {};
class IAppleLoginService : public virtual network::IExternalLoginService {};

// What the channel login needs of the channel SDK bridge.
class IOneSDKLoginBridge {
  public:
    virtual ~IOneSDKLoginBridge() = default;
    virtual bool LoggedIn() const = 0;
    // Null before the SDK knows a user.
    virtual std::optional<std::string> GetUid() = 0;
    // Calls back with the SDK's error text, or none after a login.
    virtual void LogIn(std::function<void(std::optional<std::string> error)> callback) = 0;
    virtual void Logout(std::function<void()> callback) = 0;
};

// The channel SDK's login: its token is the channel user id. The identity server never takes that id as proof of
// anything; the stored password opens the account, and the id only names the channel identity linked to it.
class OneSDKLoginService : public plat::Object, public IOneSDKLoginService {
  public:
    OneSDKLoginService(plat::Ref<kestrel::context::IRootCoroutineStarter> routines,
                       std::shared_ptr<IOneSDKLoginBridge> bridge);

    plat::Event<>& LoggedIn() override { return loggedIn_; }
    std::optional<std::string> Token() const override { return uid_; }
    bool IsLoggedIn() const override { return bridge_->LoggedIn(); }
    plat::Ref<plat::Promise<>> Login() override;
    plat::Ref<plat::Promise<>> Logout() override;
    // Resolves once the channel reports a logged-in player, looking once a frame.
    plat::Ref<plat::Promise<>> Init() override;
    network::ExternalLoginServiceName GetServiceName() const override {
        return network::ExternalLoginServiceName::onesdk;
    }

  private:
    void TakeUser();
    plat::Routine WaitForLogin(plat::Ref<plat::Promise<>> promise);

    plat::Ref<kestrel::context::IRootCoroutineStarter> routines_;
    std::shared_ptr<IOneSDKLoginBridge> bridge_;
    std::string uid_;
    plat::Ref<plat::Promise<>> loginPromise_;
    plat::Event<> loggedIn_;
};

// Sign in with Apple. This edition has it switched off, so every login is refused; the platform offers no Apple
// plugin to sign in with even where it is on.
class AppleLoginService : public plat::Object, public IAppleLoginService {
  public:
    static constexpr const char* Disabled = "Apple Sign in is disabled";

    explicit AppleLoginService(bool appleSignIn = false) : appleSignIn_(appleSignIn) {}

    plat::Event<>& LoggedIn() override { return loggedIn_; }
    std::optional<std::string> Token() const override { return token_; }
    bool IsLoggedIn() const override { return token_.has_value(); }
    plat::Ref<plat::Promise<>> Login() override;
    plat::Ref<plat::Promise<>> Logout() override;
    plat::Ref<plat::Promise<>> Init() override;
    network::ExternalLoginServiceName GetServiceName() const override {
        return network::ExternalLoginServiceName::apple;
    }

  private:
    bool appleSignIn_;
    std::optional<std::string> token_;
    plat::Event<> loggedIn_;
};

// The services under fixed names, in this order: apple, facebook, onesdk.
class ExternalLoginServiceProvider : public plat::Object, public network::IExternalLoginServiceProvider {
  public:
    ExternalLoginServiceProvider(plat::Ref<IAppleLoginService> apple, plat::Ref<network::IExternalLoginService> fb,
                                 plat::Ref<IOneSDKLoginService> onesdk);

    plat::Ref<network::IExternalLoginService> GetService(network::ExternalLoginServiceName name) const override;
    std::vector<plat::Ref<network::IExternalLoginService>> GetAllServices(
        std::vector<plat::Ref<network::IExternalLoginService>>* reuse,
        network::ExternalLoginServiceName exclude) const override;

  private:
    std::vector<std::pair<network::ExternalLoginServiceName, plat::Ref<network::IExternalLoginService>>> services_;
};

}  // namespace Harrowdel
