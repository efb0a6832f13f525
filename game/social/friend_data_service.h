// Friends' shared records of one type, kept in a file for as long as the type allows: the social network names the
// friends, the game server gives their records, and each friend is paired with his own. An edition with a
// social-network login binds it in place of the offline service, which has none.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/backend/identity/offline_services.h"
#include "framework/backend/identity/server_time.h"
#include "framework/backend/identity/social_media.h"
#include "framework/util/time_values.h"
#include "game/player/sync/file_location.h"
#include "platform/core/type_name.h"
#include "platform/doc/json.h"

namespace Harrowdel {

// Pairs friends with their shared records and remembers the pairs on disk. Get answers from the
// cache file while it is valid; otherwise it asks the social service for the friends and Fetch for
// their records, joins the two by user id, saves the pairs and resolves its promise. A failure of
// either request goes to that same promise. The file is chosen by record type and service name,
// and the codecs at the end give the pairs and their expiry a JSON form. A record type with no
// cache time skips the file both ways, so each call asks anew.
template <class T>
struct FriendData {
    FriendData() = default;
    FriendData(UserInfo user, T record) : Friend(std::move(user)), Data(std::move(record)) {}
    UserInfo Friend;
    T Data{};
};

// The cache file: the paired records, and the server time in Unix milliseconds after which they are stale.
template <class T>
struct CachedFriendData {
    std::vector<FriendData<T>> List;
    std::int64_t ExpirationTime = 0;
};

// T must be default constructible, for an empty FriendData, and copyable, because records are
// copied out of the replies and again into the cache.
template <class T>
class FriendDataService : public plat::Object {
  public:
    using Result = plat::Ref<plat::Promise<std::vector<FriendData<T>>>>;

    FriendDataService(plat::Ref<ISocialMediaService> service, plat::Ref<kestrel::network::IServerTime> serverTime,
                      plat::Ref<kestrel::sync::IFileLocationProvider> files, plat::Ref<IFriendDataProvider> provider)
        : service_(std::move(service)),
          serverTime_(std::move(serverTime)),
          files_(std::move(files)),
          provider_(std::move(provider)) {}

    // Without a service, the one the service was made with.
    Result Get(plat::Ref<ISocialMediaService> service = nullptr) {
        // Either the argument or the stored service must be set, since the cache lookup below
        // dereferences it.
        if (!service) service = service_;
        auto result = plat::MakePromise<std::vector<FriendData<T>>>();
        // A cache hit resolves the promise before it is returned and asks neither the social
        // service nor the game server.
        if (auto cached = ReadCache(*service)) {
            result->Resolve(std::move(*cached));
            return result;
        }
        plat::Ref<FriendDataService> self(this);
        service->GetFriends()
            ->Then(this,
                   [self, service, result](const std::vector<UserInfo>& friends) {
                       // An empty friend list skips the fetch and is not cached, so the next call
                       // asks the social service again.
                       if (friends.empty()) {
                           result->Resolve(std::vector<FriendData<T>>{});
                           return;
                       }
                       self->Fetch(friends, service)
                           ->Then(self.Get(),
                                  [self, service, result, friends](const std::vector<FriendDataResponse<T>>& replies) {
                                      std::vector<FriendData<T>> paired;
                                      // The result keeps the order of the friends, and the first
                                      // matching reply wins. For friends A, B, C and replies C, A,
                                      // A it holds A with its first reply, then C; B has no reply
                                      // and is left out.
                                      for (const UserInfo& user : friends)
                                          for (const FriendDataResponse<T>& reply : replies)
                                              if (reply.userId == user.Id()) {
                                                  paired.emplace_back(user, reply.data);
                                                  break;
                                              }
                                      // Saving comes before the move on the next line, which may
                                      // leave the list empty. A list with no pairs is cached too.
                                      self->SaveCache(*service, paired);
                                      result->Resolve(std::move(paired));
                                  })
                           .Fail(self.Get(), [result](const plat::Error& error) { result->ReportFail(error); });
                   })
            .Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
        return result;
    }

    // The player's folder, "shared/", the type's name, "___" and the service's name.
    std::filesystem::path CachePath(const ISocialMediaService& service) const {
        // A type with the short name Profile on facebook gives shared/Profile___facebook. Cached
        // types need distinct short names, or they would share a file.
        return std::filesystem::path(files_->UserPath()) / "shared" /
               (plat::ShortTypeName(typeid(T)) + "___" + ServiceName(service.GetServiceName()));
    }

  protected:
    // The friends' records of the game server.
    virtual FriendDataPromise<T> Fetch(const std::vector<UserInfo>& friends,
                                       const plat::Ref<ISocialMediaService>& service) {
        return provider_->template Get<T>(friends, service);
    }

  private:
    // These words are part of the cache file names, so changing one leaves the files already
    // written under the old name unread.
    static std::string ServiceName(kestrel::network::ExternalLoginServiceName name) {
        switch (name) {
            case kestrel::network::ExternalLoginServiceName::facebook:
                return "facebook";
            case kestrel::network::ExternalLoginServiceName::apple:
                return "apple";
            case kestrel::network::ExternalLoginServiceName::wechat:
                return "wechat";
            case kestrel::network::ExternalLoginServiceName::onesdk:
                return "onesdk";
            // Every other service name ends up here, so such services share one file per record
            // type.
            default:
                return "none";
        }
    }
    std::int64_t NowMilliseconds() const { return serverTime_->CurrentMillis(); }

    // Gives nothing when the type is not cached, the file cannot be opened, its JSON is rejected
    // or its time is past. Get treats all of these alike and asks the servers, so a bad file costs
    // a request and not an error.
    std::optional<std::vector<FriendData<T>>> ReadCache(const ISocialMediaService& service) const {
        if constexpr (!kestrel::sync::GetCached<T>()) {
            return std::nullopt;
        } else {
            std::ifstream in(CachePath(service), std::ios::binary);
            if (!in) return std::nullopt;
            std::stringstream text;
            text << in.rdbuf();
            CachedFriendData<T> cached;
            try {
                plat::FromJson(text.str(), cached);
            } catch (const std::exception&) {
                return std::nullopt;
            }
            // A file without ExpirationTime leaves it at 0, which counts as stale against any
            // present-day time.
            if (cached.ExpirationTime < NowMilliseconds()) return std::nullopt;
            // The list is a member of a local, which a plain return would copy; the explicit move
            // avoids that.
            return std::move(cached.List);
        }
    }

    void SaveCache(const ISocialMediaService& service, const std::vector<FriendData<T>>& list) const {
        // For a type without a cache time the body is discarded at compile time, so this method
        // then needs no codec for T.
        if constexpr (constexpr auto seconds = kestrel::sync::GetCached<T>(); seconds.has_value()) {
            // The lifetime starts when the replies arrive. With 60 seconds at time 1,000,000 the
            // expiry is 1,060,000: the file is still used at that millisecond and is stale from
            // 1,060,001.
            CachedFriendData<T> cached{list, NowMilliseconds() + *seconds * 1000};
            const std::filesystem::path path = CachePath(service);
            // If the folder cannot be made, the stream below fails to open and the write does
            // nothing, so Get still delivers the pairs, only without a cache.
            std::error_code ignored;
            std::filesystem::create_directories(path.parent_path(), ignored);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << plat::ToJson(cached);
        }
    }

    plat::Ref<ISocialMediaService> service_;
    plat::Ref<kestrel::network::IServerTime> serverTime_;
    plat::Ref<kestrel::sync::IFileLocationProvider> files_;
    plat::Ref<IFriendDataProvider> provider_;
};

}  // namespace Harrowdel

namespace plat {

// Specialisations of Codec must stand in its own namespace. They may follow the service because
// its member templates are instantiated only where a concrete T is used.
template <class T>
struct Codec<Harrowdel::FriendData<T>> {
    static std::string Name() { return "FriendData"; }
    static void Read(const Doc& doc, Harrowdel::FriendData<T>& value, ReadContext& context) {
        if (!doc.IsMap()) throw DocError(doc.Place(), "a friend's record must be an object");
        // Missing keys leave the members as they were. Only the id, name and picture address are
        // carried, under keys that must match those in Write.
        if (const Doc* user = doc.Find("Friend"); user && user->IsMap()) {
            if (const Doc* id = user->Find("Id")) Codec<std::string>::Read(*id, value.Friend.id, context);
            if (const Doc* name = user->Find("Nickname")) Codec<std::string>::Read(*name, value.Friend.name, context);
            if (const Doc* picture = user->Find("PictureUrl"))
                Codec<std::string>::Read(*picture, value.Friend.pictureUrl, context);
        }
        // A null or absent record keeps the value already in place, which is T's default for a
        // fresh pair.
        if (const Doc* data = doc.Find("Data"); data && !data->IsNull()) Codec<T>::Read(*data, value.Data, context);
    }
    static void Write(Doc& doc, const Harrowdel::FriendData<T>& value, WriteContext& context) {
        doc = Doc::MakeMap();
        Doc user = Doc::MakeMap();
        Doc id, name, picture, data;
        Codec<std::string>::Write(id, value.Friend.id, context);
        Codec<std::string>::Write(name, value.Friend.name, context);
        Codec<std::string>::Write(picture, value.Friend.pictureUrl, context);
        user.Set("Id", std::move(id));
        user.Set("Nickname", std::move(name));
        user.Set("PictureUrl", std::move(picture));
        Codec<T>::Write(data, value.Data, context);
        doc.Set("Friend", std::move(user));
        doc.Set("Data", std::move(data));
    }
    // Plain assignment, so how deep the copy goes depends on T's own assignment operator.
    static void Copy(Harrowdel::FriendData<T>& to, const Harrowdel::FriendData<T>& from, CloneContext&) { to = from; }
};

template <class T>
struct Codec<Harrowdel::CachedFriendData<T>> {
    static std::string Name() { return "CachedFriendData"; }
    static void Read(const Doc& doc, Harrowdel::CachedFriendData<T>& value, ReadContext& context) {
        if (!doc.IsMap()) throw DocError(doc.Place(), "a friends' cache must be an object");
        if (const Doc* list = doc.Find("List"))
            Codec<std::vector<Harrowdel::FriendData<T>>>::Read(*list, value.List, context);
        // Read as a 64-bit integer because Unix milliseconds do not fit in 32 bits.
        if (const Doc* expiry = doc.Find("ExpirationTime"))
            Codec<std::int64_t>::Read(*expiry, value.ExpirationTime, context);
    }
    static void Write(Doc& doc, const Harrowdel::CachedFriendData<T>& value, WriteContext& context) {
        doc = Doc::MakeMap();
        Doc list, expiry;
        Codec<std::vector<Harrowdel::FriendData<T>>>::Write(list, value.List, context);
        Codec<std::int64_t>::Write(expiry, value.ExpirationTime, context);
        doc.Set("List", std::move(list));
        doc.Set("ExpirationTime", std::move(expiry));
    }
    static void Copy(Harrowdel::CachedFriendData<T>& to, const Harrowdel::CachedFriendData<T>& from, CloneContext&) {
        to = from;
    }
};

}  // namespace plat
