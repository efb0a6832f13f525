// The client of the social feed: the player's public user (name, avatar and public properties), other players'
// public users by id, and the topics of activities (a guild's chat, the player's personal feed, the bulletin), read
// from a point in time and posted to. Bound only with the full guild services; the edition's social service keeps
// everything on the device without it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/backend/network/network_service.h"
#include "framework/backend/network/server_settings.h"
#include "game/social/social_posts.h"
#include "game/social/social_profile.h"

namespace Harrowdel {

// One page of the player's friends, and where the next starts; none after the last.
struct FriendPage {
    std::vector<PublicUser> users;
    std::optional<int> next;
};

template <class T>
using FeedPromise = plat::Ref<plat::Promise<T>>;
using FeedDone = plat::Ref<plat::Promise<>>;

class ISocialFeedClient {
  public:
    virtual ~ISocialFeedClient() = default;
    virtual FeedPromise<PublicUser> UpdateUser(const std::string& displayName, const std::string& avatarUrl) = 0;
    virtual FeedDone UpdateProperties(const PropertyUpdate& update) = 0;
    // The public users among the ids that the feed knows, in no promised order.
    virtual FeedPromise<std::vector<PublicUser>> GetUsers(const std::vector<std::string>& ids) = 0;
    // A topic's activities created after `afterMs` (Unix milliseconds), oldest first: a guild's id, "personal" or
    // "bulletin".
    virtual FeedPromise<std::vector<SocialActivity>> GetActivities(const std::string& topic, std::int64_t afterMs) = 0;
    virtual FeedPromise<SocialActivity> Post(const std::string& topic, const std::string& text) = 0;
    // Into another player's personal feed: a leader's answer to a request to join.
    virtual FeedDone PostToPlayer(const std::string& playerId, const std::string& text) = 0;
    virtual FeedPromise<SocialActivity> Like(const std::string& activityId, bool like) = 0;
    virtual FeedDone Report(const std::string& activityId) = 0;
    // At most `limit` friends from the `offset`-th on.
    virtual FeedPromise<FriendPage> GetFriends(int offset, int limit) = 0;
    // Asks the player to be friends, or answers that player's own asking; true once they are friends.
    virtual FeedPromise<bool> AddFriend(const std::string& playerId) = 0;
    // Ends a friendship on both sides, and any asking between the two.
    virtual FeedDone RemoveFriend(const std::string& playerId) = 0;
};

class SocialFeedClient : public kestrel::network::NetworkService, public ISocialFeedClient {
  public:
    static constexpr const char* kSocial = "v1/social";

    SocialFeedClient(plat::Ref<kestrel::network::IServerSettings> settings, plat::Ref<kestrel::network::IClient> client,
                     plat::Ref<kestrel::network::IAccessTokenProvider> tokenProvider);

    FeedPromise<PublicUser> UpdateUser(const std::string& displayName, const std::string& avatarUrl) override;
    FeedDone UpdateProperties(const PropertyUpdate& update) override;
    FeedPromise<std::vector<PublicUser>> GetUsers(const std::vector<std::string>& ids) override;
    FeedPromise<std::vector<SocialActivity>> GetActivities(const std::string& topic, std::int64_t afterMs) override;
    FeedPromise<SocialActivity> Post(const std::string& topic, const std::string& text) override;
    FeedDone PostToPlayer(const std::string& playerId, const std::string& text) override;
    FeedPromise<SocialActivity> Like(const std::string& activityId, bool like) override;
    FeedDone Report(const std::string& activityId) override;
    FeedPromise<FriendPage> GetFriends(int offset, int limit) override;
    FeedPromise<bool> AddFriend(const std::string& playerId) override;
    FeedDone RemoveFriend(const std::string& playerId) override;

    // The readers of the feed's answers; a value of the wrong kind is an error.
    static PublicUser ReadUser(const plat::Doc& doc);
    static SocialActivity ReadActivity(const plat::Doc& doc);
    static FriendPage ReadFriendPage(const plat::Doc& doc);

  private:
    template <class T, class Read>
    FeedPromise<T> Request(plat::Ref<kestrel::network::NetworkPromise<plat::Doc>> request, Read read);

    plat::Ref<kestrel::network::IServerSettings> settings_;
    kestrel::network::RetryPolicyPtr policy_;
};

}  // namespace Harrowdel
