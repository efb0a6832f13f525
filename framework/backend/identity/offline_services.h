// Stand-ins that let the game run without its backend or without the social network: they answer at once, with
// fixed values or with a refusal. Also the online provider of friends' shared records from the game server.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/backend/identity/authentication_service.h"
#include "framework/backend/identity/social_media.h"
#include "framework/backend/network/game_server.h"
#include "framework/backend/network/token_providers.h"
#include "platform/core/type_name.h"

namespace Harrowdel {

// The identity of a run without a backend.
inline constexpr const char* kOffline = "OFFLINE";

class OfflineAuthenticationService : public plat::Object, public kestrel::network::IAuthenticationService {
  public:
    plat::Ref<plat::Promise<std::string>> Id() override { return Offline(); }
    kestrel::network::OptionalText DataBaseId() const override { return std::string(); }
    std::int64_t ExpirationTimeEpochMS() const override { return expiration_; }
    void SetExpirationTimeEpochMS(std::int64_t value) { expiration_ = value; }
    void RefreshAuthData() override {}
    plat::Ref<plat::Promise<std::string>> Login() override { return Offline(); }
    plat::Ref<plat::Promise<std::string>> Relogin() override { return Offline(); }

  private:
    static plat::Ref<plat::Promise<std::string>> Offline();
    std::int64_t expiration_ = 0;
};

// A token holder that never holds a token and never calls a listener.
class OfflineAccessTokenProvider : public plat::Object, public kestrel::network::IAccessTokenProvider {
  public:
    const kestrel::network::OptionalText& Data() const override;
    bool HasDispatched() const override { return true; }
    void AddCallback(Listener) override {}
    void RemoveCallback(const plat::CallbackKey&) override {}
    void RemoveAllListeners() override {}
    void Dispatch(const kestrel::network::OptionalText&) override {}
    void Reset() override {}
};

// The social network switched off: never logged in, and every request refused as not supported.
class OfflineSocialMediaService : public plat::Object, public ISocialMediaService {
  public:
    plat::Event<>& LoggedIn() override { return loggedIn_; }
    std::optional<std::string> Token() const override { return std::nullopt; }
    bool IsLoggedIn() const override { return false; }
    plat::Ref<plat::Promise<>> Login() override;
    plat::Ref<plat::Promise<>> Logout() override;
    plat::Ref<plat::Promise<>> Init() override;
    kestrel::network::ExternalLoginServiceName GetServiceName() const override {
        return kestrel::network::ExternalLoginServiceName::none;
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
    plat::Event<> loggedIn_;
};

// "/v1/share/" + the record type's name + "?" + "userId=" per friend, percent-encoded, joined by "&".
std::string FriendSharePath(const std::string& typeName, const std::vector<UserInfo>& friends);

// Friends' shared records of one type, asked of the game server in one request.
class IFriendDataProvider {
  public:
    virtual ~IFriendDataProvider() = default;
    template <class T>
    FriendDataPromise<T> Get(const std::vector<UserInfo>& friends, const plat::Ref<ISocialMediaService>& service);

  protected:
    virtual IGameServer& Server() = 0;
};

class GameFriendDataProvider : public plat::Object, public IFriendDataProvider {
  public:
    explicit GameFriendDataProvider(plat::Ref<IGameServer> gameServer) : gameServer_(std::move(gameServer)) {}

  protected:
    IGameServer& Server() override { return *gameServer_; }

  private:
    plat::Ref<IGameServer> gameServer_;
};

template <class T>
FriendDataPromise<T> IFriendDataProvider::Get(const std::vector<UserInfo>& friends,
                                              const plat::Ref<ISocialMediaService>&) {
    std::string path = FriendSharePath(plat::ShortTypeName(typeid(T)), friends);
    return Server().template Get<std::vector<FriendDataResponse<T>>>(path,
                                                                     kestrel::network::RetryPolicy::OnceSilently());
}

// The stand-ins of the leaderboard and tournament services live with those services, in the game's tournaments
// (game/tournaments/service/offline_tournament_services.h).

}  // namespace Harrowdel
