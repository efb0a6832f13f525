// The social layer: the local profile built from the player record, generated profiles for players without one, and
// the feeds. In this edition nothing reaches the social activity-feed service and friends and feeds stay empty; with
// the full guild services a feed client is bound, and the player's public user, other players' profiles, the guild's
// chat and the personal feed travel through it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/backend/identity/server_time.h"
#include "framework/backend/identity/social_media.h"
#include "framework/backend/network/token_providers.h"
#include "game/data/board_records.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/social/avatar_service.h"
#include "game/social/social_feed_client.h"
#include "game/social/social_service.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

// The custom identity under which a player would log in to the social activity-feed service.
struct SocialIdentity {
    std::string provider;
    std::string userId;
    std::string token;
};

class SocialService : public plat::Object, public ISocialService {
  public:
    static constexpr int MaxBulletinPosts = 10;
    static constexpr const char* VellumId = "vellum_prod";
    static constexpr const char* SocialMediaId = "fb_prod";
    static constexpr const char* BulletinId = "bulletin";
    static constexpr int MAX_FRIENDS_PER_REQUEST = 10;
    static constexpr int kMaxFriends = 50;
    static constexpr kestrel::util::TimeSpan FriendRefreshTime = std::chrono::minutes(5);
    static constexpr kestrel::util::TimeSpan kActivityInterval = std::chrono::minutes(15);

    plat::Inject<kestrel::network::IDatabaseIdProvider> DatabaseIdProvider;
    plat::Inject<kestrel::sync::ISyncable<Player>> PlayerRecord;
    plat::Inject<IAvatarService> Avatars;
    plat::Inject<kestrel::network::IServerTime> ServerTime;
    // The dice arithmetic, for the team's power score.
    plat::Inject<IStatCounter> StatCounter;
    // Pays a claimed bulletin post's reward.
    plat::Inject<IInventoryController> Inventory;
    // Bound with the full guild services only.
    plat::InjectOptional<ISocialFeedClient> Feed;

    SocialService();

    void Init() override;
    bool IsReady() const override { return ready_->IsResolved(); }
    DonePromise Ready() override { return ready_; }
    kestrel::util::IDataProvider<ProfileRef>& PlayerProfile() override { return *playerProfileProvider_; }
    DonePromise SetUserInfo(const std::string& avatarId, const std::string& name) override;
    DonePromise UpdateProgress() override;
    DonePromise UpdatePlayerLevel() override;
    DonePromise UpdateTotalPower() override;
    DonePromise UpdatePatronStatus() override;
    DonePromise UpdateGuild(const std::string& guildId) override;
    DonePromise AddTournamentScores(const std::string& tournament, int period, int score, int maxSize,
                                    const std::string& spanningTournament, int spanningPeriod, int spanningScore,
                                    int spanningMaxSize) override;
    DonePromise UpdateTitanScore(int titanDamage, const std::string& titanBattleId) override;
    DonePromise UpdateActivity() override;
    void PostTitanReport(const plat::Ref<ITitanInstance>& titan, const std::vector<ProfileRef>& members) override;
    ChatStream& Chat() override { return *chat_; }
    kestrel::util::IDataProvider<int>& UnreadChatMessages() override { return *unreadChat_; }
    BulletinStream& Bulletin() override { return *bulletin_; }
    kestrel::util::IDataProvider<int>& UnreadBulletinMessages() override { return *unreadBulletin_; }
    DonePromise Like(const BulletinItemRef& item) override;
    void RefreshChat() override;
    void MarkChatMessagesRead() override;
    void RefreshBulletin() override {}
    kestrel::util::DateTime LastBulletinMessageReadTime() const override;
    void MarkBulletinMessagesRead() override;
    DonePromise SendMessage(const std::string& message, bool addToChat) override;
    void SendInvite() override {}
    void Claim(const BulletinItemRef& item) override;
    // With the feed, the friends of the last paging once each one's avatar is loaded; this edition fetches none.
    kestrel::util::IDataStream<ProfileRef>& Friends() override { return *friends_; }
    void RefreshFriends() override;
    bool IsFriend(const ProfileRef& profile) override;
    void ReportProfile(const ProfileRef&) override {}
    void ReportMessage(const std::string&) override {}
    int InvitedFriendsCount() const override { return 0; }
    ProfilesPromise GetProfiles(const std::vector<std::string>& users, AvatarLoadingMode mode) override;
    ProfileRef GenerateFakeProfile(const std::string& id, int playerLevel, int totalPower) override;
    DonePromise AddFriend(const ProfileRef& profile) override;
    DonePromise RemoveFriend(const ProfileRef& profile) override;
    ChatStream& PersonalFeed() override { return *personalFeed_; }
    void RefreshPersonalFeed() override;
    DonePromise JoinGuildRequest(const std::string& guildId) override;
    DonePromise RespondToJoinGuildRequest(const std::string& playerId, const std::string& password) override;

    // Logs in under a database id; the same id again does nothing.
    void Login(const std::string& userId);
    const std::optional<SocialIdentity>& Identity() const { return identity_; }
    // The identity's token: each byte of the id replaced by its right neighbour (the last by the first) XOR the
    // key's byte at its position modulo the key's length, then Base64. The key comes from the deployment.
    static std::string LoginToken(const std::string& userId, const std::string& key);
    // The number behind an anonymous name and avatar: a stable 32-bit hash of the id, scrambled, made non-negative.
    static std::int64_t AnonymousNumber(const std::string& userId);
    // "Player " and the first seven digits of the number, zero-padded to seven.
    static std::string AnonymousName(std::int64_t number);
    // The first friend with that id; none without friend data, with a logged error.
    ProfileRef GetFriend(const std::string& id);
    // The cached profile of a feed's author, else a new one, cached.
    ProfileRef GetOrCreateProfile(const PublicUser& user);
    // A profile under the author's backend id; none, with a logged error, for an author without one.
    ProfileRef CreateSocialProfile(const PublicUser& user, bool addToCache);

  private:
    // Sends the changes of the public properties through the feed, when one is bound and there are changes.
    void Send(const PropertyUpdate& update);
    // The own public user from the feed: its guild is the one the player joined on any device.
    void ReadOwnUser(const std::string& id);
    // Reads a topic's new activities into a stream; `after` holds the newest creation time read so far.
    void ReadActivities(const std::string& topic, std::int64_t& afterMs,
                        const plat::Ref<kestrel::util::DataStream<ChatItemRef>>& stream, bool countUnread);
    ChatItemRef ToChatItem(const SocialActivity& activity);
    // The next page of friends of the paging `generation`; the last one replaces the friends.
    void FetchFriendPage(int generation);
    void ShowFriends(int generation);
    void OnDatabaseId(const kestrel::network::OptionalText& id);
    void OnLoggedIn();
    void LoadAvatar(const ProfileRef& profile, AvatarLoadingMode mode, IAvatarService::Completion onComplete);
    // The local profile, or a failed promise "Profile not initialized" in `failed`.
    plat::Ref<SocialProfile> ProfileOrFail(DonePromise& failed);

    std::optional<std::string> userId_;
    std::optional<SocialIdentity> identity_;
    // The player's social-media account; no edition logs in to one yet.
    std::optional<UserInfo> playerUserInfo_;
    plat::Ref<SocialProfile> playerProfile_;
    std::map<std::string, ProfileRef> userCache_;
    DonePromise ready_;
    plat::Ref<kestrel::util::DataProvider<ProfileRef>> playerProfileProvider_;
    plat::Ref<kestrel::util::DataProvider<int>> unreadChat_;
    plat::Ref<kestrel::util::DataProvider<int>> unreadBulletin_;
    plat::Ref<kestrel::util::DataStream<ProfileRef>> friends_;
    plat::Ref<kestrel::util::DataStream<ChatItemRef>> chat_;
    plat::Ref<kestrel::util::DataStream<ChatItemRef>> personalFeed_;
    // The public properties of a send the feed did not take, sent again with the next change.
    PropertyUpdate unsentProperties_;
    plat::Ref<kestrel::util::DataStream<BulletinItemRef>> bulletin_;
    // The friends query's paging position: none to start from the first page.
    std::optional<int> friendOffset_;
    int friendCount_ = 0;
    // The friends paged so far, and the paging they belong to: a later refresh makes the answers of an earlier one
    // void.
    std::vector<ProfileRef> pagedFriends_;
    int friendGeneration_ = 0;
    kestrel::util::DateTime lastFriendRefreshTime_{};
    kestrel::util::DateTime lastActivityUpdate_{};
    // The newest creation time read of the chat and of the personal feed, in Unix milliseconds, and the guild that
    // the chat was read of.
    std::int64_t chatAfterMs_ = 0;
    std::int64_t personalAfterMs_ = 0;
    std::string chatGuild_;
};

}  // namespace Harrowdel
