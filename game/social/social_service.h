// The game's social layer: the local player's public profile, a cache of other players' profiles, friends, the
// feeds and their unread counters, and the operations that copy the player's standing into the public profile.
#pragma once

#include <string>
#include <vector>

#include "framework/core/data_provider.h"
#include "framework/core/data_stream.h"
#include "framework/util/time_values.h"
#include "game/social/social_profile.h"
#include "platform/core/promise.h"

namespace Harrowdel {

enum class AvatarLoadingMode { None = 0, LoadOnBackground = 1, LoadAndWait = 2 };

// The feeds' items and the titan battle, which their own areas define.
class IChatPostItem;
class IBulletinPostItem;
class ITitanInstance;

using ProfileRef = plat::Ref<ISocialProfile>;
using ProfilesPromise = plat::Ref<plat::Promise<std::vector<ProfileRef>>>;
using DonePromise = plat::Ref<plat::Promise<>>;
using ChatItemRef = plat::Ref<IChatPostItem>;
using BulletinItemRef = plat::Ref<IBulletinPostItem>;
using ChatStream = kestrel::util::IDataStream<ChatItemRef>;
using BulletinStream = kestrel::util::IDataStream<BulletinItemRef>;

class ISocialService {
  public:
    static constexpr int kDefaultImageSize = 128;

    virtual ~ISocialService() = default;
    virtual int DefaultImageSize() const { return kDefaultImageSize; }
    // Listens to the database id; every id dispatched logs in.
    virtual void Init() = 0;
    virtual bool IsReady() const = 0;
    // Resolves once the local profile exists.
    virtual DonePromise Ready() = 0;
    // The local profile, dispatched at login and after each avatar load of it.
    virtual kestrel::util::IDataProvider<ProfileRef>& PlayerProfile() = 0;
    // Sets the player's name and avatar; the caller saves the player record.
    virtual DonePromise SetUserInfo(const std::string& avatarId, const std::string& name) = 0;
    virtual DonePromise UpdateProgress() = 0;
    virtual DonePromise UpdatePlayerLevel() = 0;
    virtual DonePromise UpdateTotalPower() = 0;
    virtual DonePromise UpdatePatronStatus() = 0;
    virtual DonePromise UpdateGuild(const std::string& guildId) = 0;
    // Keeps the day's and the week's scores in the public profile, each list at most its size, and drops the scores
    // of other tournaments. The tournaments are named by name and period, as their instances give them.
    virtual DonePromise AddTournamentScores(const std::string& tournament, int period, int score, int maxSize,
                                            const std::string& spanningTournament, int spanningPeriod,
                                            int spanningScore, int spanningMaxSize) = 0;
    virtual DonePromise UpdateTitanScore(int titanDamage, const std::string& titanBattleId) = 0;
    // Records the time of the last activity, at most every 15 minutes.
    virtual DonePromise UpdateActivity() = 0;
    // Posts the titan battle's report with the members' damage to the guild's chat.
    virtual void PostTitanReport(const plat::Ref<ITitanInstance>& titan, const std::vector<ProfileRef>& members) = 0;
    // The guild's chat, oldest first.
    virtual ChatStream& Chat() = 0;
    virtual kestrel::util::IDataProvider<int>& UnreadChatMessages() = 0;
    virtual BulletinStream& Bulletin() = 0;
    virtual kestrel::util::IDataProvider<int>& UnreadBulletinMessages() = 0;
    virtual DonePromise Like(const BulletinItemRef& item) = 0;
    virtual void RefreshChat() = 0;
    virtual void MarkChatMessagesRead() = 0;
    virtual void RefreshBulletin() = 0;
    virtual kestrel::util::DateTime LastBulletinMessageReadTime() const = 0;
    virtual void MarkBulletinMessagesRead() = 0;
    virtual DonePromise SendMessage(const std::string& message, bool addToChat) = 0;
    virtual void SendInvite() = 0;
    // Grants a bulletin post's reward once and saves at once.
    virtual void Claim(const BulletinItemRef& item) = 0;
    virtual kestrel::util::IDataStream<ProfileRef>& Friends() = 0;
    virtual void RefreshFriends() = 0;
    virtual bool IsFriend(const ProfileRef& profile) = 0;
    virtual void ReportProfile(const ProfileRef& profile) = 0;
    virtual void ReportMessage(const std::string& activityId) = 0;
    virtual int InvitedFriendsCount() const = 0;
    // The cached profiles of those backend ids, in reverse order of the ids; uncached ids get none.
    virtual ProfilesPromise GetProfiles(const std::vector<std::string>& users, AvatarLoadingMode mode) = 0;
    // A made-up profile for a player without one, cached under the id.
    virtual ProfileRef GenerateFakeProfile(const std::string& id, int playerLevel, int totalPower) = 0;
    virtual DonePromise AddFriend(const ProfileRef& profile) = 0;
    virtual DonePromise RemoveFriend(const ProfileRef& profile) = 0;
    // The player's own feed (join answers), oldest first.
    virtual ChatStream& PersonalFeed() = 0;
    virtual void RefreshPersonalFeed() = 0;
    virtual DonePromise JoinGuildRequest(const std::string& guildId) = 0;
    virtual DonePromise RespondToJoinGuildRequest(const std::string& playerId, const std::string& password) = 0;
};

}  // namespace Harrowdel
