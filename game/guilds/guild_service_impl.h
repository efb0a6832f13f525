// The full guild service, over the guild server's client and the social service: the player's guild found at start,
// recommendations page by page, joining, leaving, creating and kicking, the leader's edits, join answers and the
// rankings. The server decides who may join or edit; a refusal arrives here as the request's failure.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/backend/analytics/analytics.h"
#include "framework/backend/identity/server_time.h"
#include "game/data/feature_records.h"
#include "game/guilds/guild_network_service.h"
#include "game/guilds/guild_service.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/quests/quest_service.h"

namespace Harrowdel {

// What the kick and member checks read of one chat item.
struct ChatFacts {
    // The text's kind: "Join", "Leave", "Kick" and the rest.
    std::string type;
    bool ownMessage = false;
    // The kicked player, for a kick.
    std::string targetProfileId;
    kestrel::util::DateTime createdAt{};
};

class GuildService : public plat::Object, public IGuildService {
  public:
    using BannerPromise = plat::Ref<plat::Promise<plat::Ref<IBannerFeature>>>;
    using GuildFeaturePromise = plat::Ref<plat::Promise<plat::Ref<IGuildFeature>>>;
    static constexpr int kPageSize = 10;
    static constexpr int kOpenRecommendations = 100;
    static constexpr int kClosedRecommendations = 20;

    GuildService(plat::Ref<IGuildNetworkService> network, plat::Ref<ISocialService> social, BannerPromise banners,
                 plat::Ref<kestrel::sync::ISyncable<Player>> player, plat::Ref<IQuestService> quests,
                 plat::Ref<kestrel::network::IServerTime> serverTime,
                 plat::Ref<kestrel::analytics::IAnalytics> analytics, GuildFeaturePromise guildFeature);
    // Waits for both settings records and the social service, then reads the player's guild.
    void Init();

    kestrel::util::IDataProvider<GuildRef>& CurrentGuild() override { return *currentGuildProvider_; }
    kestrel::util::IDataStream<GuildRef>& RecommendedGuilds() override { return *recommended_; }
    bool FetchMoreRecommendedGuilds() override;
    GuildPromise FetchGuildById(const std::string& guildId) override;
    DonePromise JoinGuild(const std::string& guildId, const std::string& password,
                          std::optional<OpenJoinFail> onOpenJoinFail) override;
    DonePromise LeaveGuild() override;
    DonePromise KickPlayer(const std::string& playerName, const std::string& playerId) override;
    GuildPromise CreateGuild(const std::string& guildName) override;
    DonePromise UpdateGuildInfo(bool closed, int requiredPower) override;
    DonePromise UpdateGuildDescription(const std::string& description) override;
    DonePromise UpdateGuildShield(const std::string& shieldId, const std::string& shieldPrimaryColor,
                                  const std::string& shieldSecondaryColor, const std::string& iconId,
                                  const std::string& iconColor) override;
    DonePromise RefreshGuildMembers() override;
    void RespondToGuildRequest(const std::string& playerId, bool accept) override;
    bool IsKicked(const ChatItems& chat, bool openPrompt, std::optional<plat::Callback<>> onPlayerKicked) override;
    plat::Event<>& OnGuildJoin() override { return onGuildJoin_; }
    GuildRankingsPromise FetchGuildRankings(int numberOfTopEntries) override;

    // The kick check over the chat's facts, oldest first: kicked when a kick of the player is not followed by the
    // player's own join.
    static bool ShowsKick(const std::vector<ChatFacts>& chat, const std::string& playerId);
    // What the checks read of the chat's items, in their order; an empty handle is skipped.
    static std::vector<ChatFacts> Facts(const ChatItems& chat);
    // The first item after `since` that is another player's join, leave or kick.
    static bool ShowsMemberChange(const std::vector<ChatFacts>& chat, kestrel::util::DateTime since);
    // The next owner when `leaving` leaves: the strongest other member for a leader (the first on equal power), the
    // leader otherwise; empty when there is none. Ids come from the server's member list.
    static std::string NextOwner(const Guild& guild, const std::string& leaving);

  private:
    void OnProfileFetched(const ProfileRef& profile);
    // The personal feed's answers to the player's request to join.
    void CheckRequestStatus(const ChatItems& feed);
    // The chat's joins, leaves and kicks of others refresh the member list.
    void CheckMemberChanges(const ChatItems& chat);
    // The friends' guilds join the recommendations, within the player's power; a friend's newer profile replaces
    // the one a friend guild holds.
    void OnFriendsUpdated(const kestrel::util::ItemList<ProfileRef>& friends);
    void CheckKickStatus(const ChatItems& chat);
    DonePromise OnGuildFetched(const plat::Ref<Guild>& guild);
    void BecomeGuildless();
    void StartRecommendations();
    void ReportActivity(bool forced, const plat::Ref<Guild>& guild);
    void SetJoinQuest();
    int PlayerPower() const;
    std::string PlayerId() const;
    // The current guild when the player leads it; else fails `failed`.
    plat::Ref<Guild> LeaderGuild(DonePromise& failed);
    void ApplyKick();

    plat::Ref<IGuildNetworkService> network_;
    plat::Ref<ISocialService> social_;
    BannerPromise bannerPromise_;
    GuildFeaturePromise guildFeaturePromise_;
    plat::Ref<IBannerFeature> banners_;
    plat::Ref<IGuildFeature> guildFeature_;
    plat::Ref<kestrel::sync::ISyncable<Player>> player_;
    plat::Ref<IQuestService> quests_;
    plat::Ref<kestrel::network::IServerTime> serverTime_;
    plat::Ref<kestrel::analytics::IAnalytics> analytics_;

    plat::Ref<Guild> currentGuild_;
    plat::Ref<kestrel::util::DataProvider<GuildRef>> currentGuildProvider_;
    plat::Ref<kestrel::util::DataStream<GuildRef>> recommended_;
    std::map<std::string, plat::Ref<Guild>> friendGuilds_;
    std::set<std::string> requestedFriendGuilds_;
    std::optional<std::set<std::string>> recommendedGuildIdSet_;
    std::vector<std::string> recommendedGuildIds_;
    int fetchedRecommendedGuilds_ = 0;
    bool reportedActivity_ = false;
    bool ignoreNextKickCheck_ = false;
    bool listeningForKick_ = false;
    bool profileSeen_ = false;
    kestrel::util::DateTime lastUpdatedMemberlist_{};
    std::optional<plat::Callback<>> onPlayerKicked_;
    plat::Event<> onGuildJoin_;
    std::map<std::string, plat::Ref<Guild>> cachedGuilds_;
    std::shared_ptr<GuildRankings> cachedRankings_;
    kestrel::util::DateTime cachedRankingsTime_{};
};

}  // namespace Harrowdel
