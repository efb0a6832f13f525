// What the backend client needs of the social network: the social-media login service with its profile and friend
// queries, the connector that links an outside identity to the player's account, and friends' shared records.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/backend/identity/external_login.h"
#include "platform/core/codec.h"
#include "platform/core/promise.h"

namespace Harrowdel {

// A user of the social network: a friend, or the player.
struct UserInfo {
    std::string id;
    std::string name;
    std::string pictureUrl;
    const std::string& Id() const { return id; }
    // Users are the same user when their ids are equal.
    bool operator==(const UserInfo& other) const { return id == other.id; }
    std::string ToString() const { return "[UserInfo: Id=" + id + ", Nickname=" + name + "]"; }
};

using UserPromise = plat::Ref<plat::Promise<UserInfo>>;
using UsersPromise = plat::Ref<plat::Promise<std::vector<UserInfo>>>;

class ISocialMediaService : public virtual kestrel::network::IExternalLoginService {
  public:
    virtual void SetDefaultPictureSize(int width, int height) = 0;
    virtual UserPromise GetProfile() = 0;
    virtual UserPromise GetProfile(int width, int height) = 0;
    virtual UsersPromise GetFriends() = 0;
    virtual UsersPromise GetFriends(int width, int height) = 0;
    virtual UsersPromise GetUsers(const std::vector<std::string>& ids) = 0;
    virtual UsersPromise GetUsers(const std::vector<std::string>& ids, int width, int height) = 0;
    virtual void SetNameField(const std::string& field) = 0;
};

enum class ConnectStatus { Connected = 0, Disconnected = 1, DifferentUserConnected = 2, NetworkError = 3 };

class ISocialMediaConnector {
  public:
    virtual ~ISocialMediaConnector() = default;
    // Links the service's identity to the player's account, logging the service in first when it is not.
    virtual plat::Ref<plat::Promise<ConnectStatus>> Connect(
        const plat::Ref<kestrel::network::IExternalLoginService>& service) = 0;
    virtual plat::Ref<plat::Promise<ConnectStatus>> Disconnect(
        const plat::Ref<kestrel::network::IExternalLoginService>& service) = 0;
};

// The connector of an edition whose identity server links nothing.
class OfflineSocialMediaConnector : public plat::Object, public ISocialMediaConnector {
  public:
    plat::Ref<plat::Promise<ConnectStatus>> Connect(
        const plat::Ref<kestrel::network::IExternalLoginService>&) override {
        throw std::logic_error("not implemented");
    }
    plat::Ref<plat::Promise<ConnectStatus>> Disconnect(
        const plat::Ref<kestrel::network::IExternalLoginService>&) override {
        throw std::logic_error("not implemented");
    }
};

// One friend's shared record of type T.
template <class T>
struct FriendDataResponse {
    std::string userId;
    T data{};
};

template <class T>
using FriendDataPromise = plat::Ref<plat::Promise<std::vector<FriendDataResponse<T>>>>;

// Friends' records as the social layer asks for them.
class IFriendDataService {
  public:
    virtual ~IFriendDataService() = default;
    template <class T>
    plat::Ref<plat::Promise<std::vector<T>>> Get(const plat::Ref<ISocialMediaService>& service);

  protected:
    // Whether the service has any friend data to give; the offline one has none.
    virtual bool HasFriendData() const = 0;
};

template <class T>
plat::Ref<plat::Promise<std::vector<T>>> IFriendDataService::Get(const plat::Ref<ISocialMediaService>&) {
    auto promise = plat::MakePromise<std::vector<T>>();
    // A social network's service would ask its friend list and the friend-data provider. This platform has no social
    // network login, so only the offline service exists, and any other answers "not supported".
    if (HasFriendData())
        promise->ReportFail(std::logic_error("not supported"));
    else
        promise->Resolve(std::vector<T>{});
    return promise;
}

// Always an empty list, so that friend markers and friend results show nobody.
class OfflineFriendDataService : public plat::Object, public IFriendDataService {
  protected:
    bool HasFriendData() const override { return false; }
};

}  // namespace Harrowdel

namespace plat {

template <class T>
struct Codec<Harrowdel::FriendDataResponse<T>> {
    static std::string Name() { return "FriendDataResponse"; }
    static void Read(const Doc& doc, Harrowdel::FriendDataResponse<T>& value, ReadContext& context) {
        if (!doc.IsMap()) throw DocError(doc.Place(), "a friend's record must be an object");
        if (const Doc* id = doc.Find("userId")) Codec<std::string>::Read(*id, value.userId, context);
        if (const Doc* data = doc.Find("data"); data && !data->IsNull()) Codec<T>::Read(*data, value.data, context);
    }
    static void Write(Doc& doc, const Harrowdel::FriendDataResponse<T>& value, WriteContext& context) {
        doc = Doc::MakeMap();
        Doc id, data;
        Codec<std::string>::Write(id, value.userId, context);
        Codec<T>::Write(data, value.data, context);
        doc.Set("userId", std::move(id));
        doc.Set("data", std::move(data));
    }
    static void Copy(Harrowdel::FriendDataResponse<T>& to, const Harrowdel::FriendDataResponse<T>& from,
                     CloneContext&) {
        to = from;
    }
};

}  // namespace plat
