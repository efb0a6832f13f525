// Linking a social-media account to the player's backend account, and the social network's client. This edition
// has the network switched off: the client answers every request with a failure (an app request with true), and
// the root binds the offline connector; the connector here is what an edition with the network would bind.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/backend/identity/social_media.h"
#include "framework/backend/network/network_service.h"
#include "game/social/deep_link_handler.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

enum class SocialMediaServiceName { facebook = 0, none = 1 };

class ISocialMediaServiceNameProvider {
  public:
    virtual ~ISocialMediaServiceNameProvider() = default;
    virtual SocialMediaServiceName Service() const = 0;
};

class SocialMediaServiceNameProvider : public plat::Object, public ISocialMediaServiceNameProvider {
  public:
    explicit SocialMediaServiceNameProvider(SocialMediaServiceName service) : service_(service) {}
    SocialMediaServiceName Service() const override { return service_; }

  private:
    SocialMediaServiceName service_;
};

// Dispatched when a social-media account is known to be connected.
class SocialMediaConnectedSignal : public plat::Signal<UserInfo> {};

struct SocialMediaConnectRequest {
    std::string serviceName;
    std::string accessToken;
};

struct SocialMediaConnectResponse {
    std::string status;
    std::string message;
};

class SocialMediaConnector : public plat::Object, public ISocialMediaConnector {
  public:
    explicit SocialMediaConnector(plat::Ref<kestrel::network::IVellumService> identity);

    plat::Ref<plat::Promise<ConnectStatus>> Connect(
        const plat::Ref<kestrel::network::IExternalLoginService>& service) override;
    plat::Ref<plat::Promise<ConnectStatus>> Disconnect(
        const plat::Ref<kestrel::network::IExternalLoginService>& service) override;

    // The reply's status as a connect status: anything unknown is a network error.
    static ConnectStatus StatusOf(const std::string& status);

  private:
    void Send(const std::string& operation, const plat::Ref<kestrel::network::IExternalLoginService>& service,
              const plat::Ref<plat::Promise<ConnectStatus>>& promise);

    plat::Ref<kestrel::network::IVellumService> identity_;
};

// The social network's client of an edition without it: never initialised or logged in.
class FacebookClient : public plat::Object, public IFacebook, public ISocialMediaService {
  public:
    bool IsInitialized() const override { return false; }
    bool IsLoggedIn() const override { return false; }
    std::optional<std::string> Token() const override { return std::nullopt; }
    const std::vector<std::string>& ReadPermissions() const override { return readPermissions_; }
    void SetReadPermissions(std::vector<std::string> permissions) override {
        readPermissions_ = std::move(permissions);
    }
    plat::Event<>& LoggedIn() override { return loggedIn_; }
    plat::Ref<plat::Promise<>> Init() override;
    DeepLinkPromise GetDeferredDeepLink() override;
    plat::Ref<plat::Promise<bool>> SendAppRequest(const std::string& message, const std::string& title,
                                                  const std::string& data) override;
    plat::Ref<plat::Promise<>> Login() override;
    plat::Ref<plat::Promise<>> Logout() override;
    kestrel::network::ExternalLoginServiceName GetServiceName() const override {
        return kestrel::network::ExternalLoginServiceName::facebook;
    }
    void SetDefaultPictureSize(int, int) override {}
    UserPromise GetProfile() override;
    UserPromise GetProfile(int width, int height) override;
    UsersPromise GetFriends() override;
    UsersPromise GetFriends(int width, int height) override;
    UsersPromise GetUsers(const std::vector<std::string>& ids) override;
    UsersPromise GetUsers(const std::vector<std::string>& ids, int width, int height) override;
    void SetNameField(const std::string&) override {}

  private:
    std::vector<std::string> readPermissions_;
    plat::Event<> loggedIn_;
};

}  // namespace Harrowdel
