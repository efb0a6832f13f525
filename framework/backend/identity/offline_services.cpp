#include "framework/backend/identity/offline_services.h"

#include <stdexcept>

namespace Harrowdel {

namespace {

template <class... Ts>
plat::Ref<plat::Promise<Ts...>> NotSupported() {
    auto promise = plat::MakePromise<Ts...>();
    promise->ReportFail(std::logic_error("not supported"));
    return promise;
}

}  // namespace

plat::Ref<plat::Promise<std::string>> OfflineAuthenticationService::Offline() {
    auto promise = plat::MakePromise<std::string>();
    promise->Resolve(kOffline);
    return promise;
}

const kestrel::network::OptionalText& OfflineAccessTokenProvider::Data() const {
    throw std::logic_error("not implemented");
}

plat::Ref<plat::Promise<>> OfflineSocialMediaService::Init() {
    return NotSupported<>();
}
plat::Ref<plat::Promise<>> OfflineSocialMediaService::Login() {
    return NotSupported<>();
}
plat::Ref<plat::Promise<>> OfflineSocialMediaService::Logout() {
    return NotSupported<>();
}
UserPromise OfflineSocialMediaService::GetProfile() {
    return NotSupported<UserInfo>();
}
UserPromise OfflineSocialMediaService::GetProfile(int, int) {
    return NotSupported<UserInfo>();
}
UsersPromise OfflineSocialMediaService::GetFriends() {
    return NotSupported<std::vector<UserInfo>>();
}
UsersPromise OfflineSocialMediaService::GetFriends(int, int) {
    return NotSupported<std::vector<UserInfo>>();
}
UsersPromise OfflineSocialMediaService::GetUsers(const std::vector<std::string>&) {
    return NotSupported<std::vector<UserInfo>>();
}
UsersPromise OfflineSocialMediaService::GetUsers(const std::vector<std::string>&, int, int) {
    return NotSupported<std::vector<UserInfo>>();
}

std::string FriendSharePath(const std::string& typeName, const std::vector<UserInfo>& friends) {
    std::string path = "/v1/share/" + typeName + "?";
    for (std::size_t i = 0; i < friends.size(); ++i) {
        if (i > 0) path += "&";
        path += "userId=" + IGameServer::PercentEncode(friends[i].id);
    }
    return path;
}

}  // namespace Harrowdel
