// The client of the guild server: guilds, membership, recruiting parameters, titan battles and the guild power
// leaderboard, each request a promise. GuildNetworkService talks to the server; DummyGuildNetworkService, bound by
// default, sends nothing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/backend/network/network_service.h"
#include "framework/backend/network/server_settings.h"
#include "game/guilds/guild.h"

namespace Harrowdel {

// A forward declaration is enough here because the header only passes pointers to it; the source
// file that calls its methods needs the full type.
class IBannerFeature;

// Both aliases are reference-counted pointers and can be null: the placeholder client returns null
// from many of its methods. The second is for requests whose reply carries nothing the caller
// needs.
template <class T>
using GuildNetPromise = plat::Ref<plat::Promise<T>>;
using GuildNetDone = plat::Ref<plat::Promise<>>;

// Adds the leaderboard evidence to the general server settings. Virtual inheritance keeps a single
// IServerSettings base should a class reach it by more than one path.
class IGuildServerSettings : public virtual kestrel::network::IServerSettings {
  public:
    // Sent with every leaderboard update; a deployment value shared with the guild server.
    virtual const std::string& Evidence() const = 0;
};

// Holds the URL and evidence it was built with, neither of which changes afterwards. The
// constructor adds the final slash only when it is missing.
class GuildServerSettings : public plat::Object, public IGuildServerSettings {
  public:
    // The URL ends with a slash.
    GuildServerSettings(std::string serviceUrl, std::string evidence);
    const std::string& ServiceUrl() const override { return serviceUrl_; }
    // A new "AlwaysIfNotExistsOrBadRequest" each read: 7 s a try, no limit, 1 s apart, never again on 404 or 400.
    const kestrel::network::RetryPolicyPtr& DefaultRetryPolicy() const override;
    // Fixed, whatever the URL: settings for a test server also report Prod.
    kestrel::network::ServerEnvironment Environment() const override {
        return kestrel::network::ServerEnvironment::Prod;
    }
    const std::string& Evidence() const override { return evidence_; }

  private:
    std::string serviceUrl_;
    std::string evidence_;
    // DefaultRetryPolicy is const and returns a reference, so the new policy needs a place that
    // outlives the call. The next read replaces it, so a caller that wants to keep a policy copies
    // the pointer, as GuildNetworkService does in its constructor.
    mutable kestrel::network::RetryPolicyPtr policy_;
};

// Request bodies.
struct JoinGuildMsg {
    std::string password;
};
// Filled by position from PostGuildActivity's arguments. The first two fields are both ints, so
// swapping them would still compile and send the wrong numbers.
struct GuildActivityMsg {
    int powerRequirement = 0;
    int members = 0;
    bool closed = false;
};
// The player who is to lead the guild next; LeaveGuild's `nextLeaderId` goes out under this name,
// sent as given even when empty.
struct LeaveGuildMsg {
    std::string nextOwner;
};
struct GuildDescriptionMsg {
    std::string description;
};
// The damage of one AddTitanDamage call; the guild and the titan are named by the path.
struct TitanDmgMsg {
    int dmg = 0;
};
// The player to remove. The guild is named by the path, as in the other membership requests.
struct KickPlayerMsg {
    std::string playerId;
};
// Filled by position: power, guild id, evidence. The last two are both strings, so a changed order
// would compile and mix them up.
struct LeaderBoardMsg {
    int score = 0;
    std::string clanId;
    std::string evidence;
};
// The body of CreateMissingChat, which repeats the guild id already in the path.
struct ClanIdMsg {
    std::string clanId;
};

// What the guild service depends on, so that the real client and the placeholder can be exchanged
// in the bindings. A method may return null in place of a promise, as the placeholder's reads do,
// so code that can meet either one checks before attaching handlers.
class IGuildNetworkService {
  public:
    virtual ~IGuildNetworkService() = default;
    virtual GuildNetPromise<GuildRecord> GetGuild(const std::string& guildId) = 0;
    // One request for all the ids, sent as repeated query parameters.
    virtual GuildNetPromise<GuildsResponse> GetGuilds(const std::vector<std::string>& ids) = 0;
    // The password is sent as given, so an empty one still goes out as an empty field.
    virtual GuildNetDone JoinGuild(const std::string& guildId, const std::string& password) = 0;
    virtual GuildNetDone PostGuildActivity(const std::string& guildId, int requiredPower, int members, bool closed) = 0;
    virtual GuildNetDone LeaveGuild(const std::string& guildId, const std::string& nextLeaderId) = 0;
    virtual GuildNetDone KickPlayer(const std::string& guildId, const std::string& playerId) = 0;
    // A 409 means the name is taken, a 400 that it was refused; neither is tried again.
    virtual GuildNetPromise<GuildRecord> CreateGuild(const GuildRecord& guild) = 0;
    // The arguments become query parameters, and the reply lists only id, power requirement and
    // closed flag for each guild. Names, members and banners take a further GetGuilds call with
    // those ids.
    virtual GuildNetPromise<RecommendedGuilds> GetRecommendedGuilds(int requiredPower, bool closed, int count) = 0;
    // Sends the whole GuildInfo, so a caller changing only `closed` must also fill in the current
    // required power, or the default 0 is sent.
    virtual GuildNetDone UpdateGuildInfo(const std::string& guildId, const GuildInfo& info) = 0;
    virtual GuildNetDone UpdateGuildDescription(const std::string& guildId, const std::string& description) = 0;
    // All five banner ids are sent together; one left empty is sent empty, not left out as
    // unchanged.
    virtual GuildNetDone UpdateGuildShield(const std::string& guildId, const GuildShieldData& shield) = 0;
    // The power is the caller's figure and is sent as the score. Guild::TotalPower, for one,
    // counts loaded profiles only and gives 0 before any is loaded.
    virtual GuildNetDone UpdateGuildPowerToLeaderboard(const std::string& guildId, int power) = 0;
    virtual GuildNetPromise<TitanBattleStatus> GetBattleStatus(const std::string& guildId,
                                                               const std::string& titanId) = 0;
    // While one is in flight, every further call gets its promise, whatever the arguments.
    virtual GuildNetPromise<TitanBattleStatus> GetLatestBattleStatus(const std::string& guildId,
                                                                     const std::string& periodType) = 0;
    // The hit points travel as `hp` and the score as `clanScore` of a TitanBattleStatus, the same
    // type that the reply uses.
    virtual GuildNetPromise<TitanBattleStatus> CreateTitan(const std::string& guildId, const std::string& periodType,
                                                           int period, int hitPoints, int score) = 0;
    virtual GuildNetPromise<TitanBattleStatus> AddTitanDamage(const std::string& guildId, const std::string& titanId,
                                                              int damage) = 0;
    // An empty guild id asks for the top alone.
    virtual GuildNetPromise<GuildLeaderboardRankings> GetGuildLeaderboard(int numberOfTopEntries,
                                                                          const std::string& guildId) = 0;
    // The reply wraps a single ranking entry, where GetGuildLeaderboard's holds a list.
    virtual GuildNetPromise<GuildRankResponse> GetGuildRankOnLeaderboard(const std::string& guildId) = 0;
    virtual GuildNetDone CreateMissingChat(const std::string& guildId) = 0;
};

// Adds guild paths, bodies and retry choices to the general NetworkService, which supplies Get and
// Post. Its only state that changes after construction is the latest-battle promise and its flag.
class GuildNetworkService : public kestrel::network::NetworkService, public IGuildNetworkService {
  public:
    // Relative to the service URL and without a leading slash, since GuildServerSettings makes the
    // URL end with one.
    static constexpr const char* kClans = "v1/clans";
    static constexpr const char* kClanLeaderboard = "v1/clanleaderboard";

    GuildNetworkService(plat::Ref<IGuildServerSettings> settings, plat::Ref<kestrel::network::IClient> client,
                        plat::Ref<kestrel::network::IAccessTokenProvider> tokenProvider);

    GuildNetPromise<GuildRecord> GetGuild(const std::string& guildId) override;
    GuildNetPromise<GuildsResponse> GetGuilds(const std::vector<std::string>& ids) override;
    GuildNetDone JoinGuild(const std::string& guildId, const std::string& password) override;
    GuildNetDone PostGuildActivity(const std::string& guildId, int requiredPower, int members, bool closed) override;
    GuildNetDone LeaveGuild(const std::string& guildId, const std::string& nextLeaderId) override;
    GuildNetDone KickPlayer(const std::string& guildId, const std::string& playerId) override;
    GuildNetPromise<GuildRecord> CreateGuild(const GuildRecord& guild) override;
    GuildNetPromise<RecommendedGuilds> GetRecommendedGuilds(int requiredPower, bool closed, int count) override;
    GuildNetDone UpdateGuildInfo(const std::string& guildId, const GuildInfo& info) override;
    GuildNetDone UpdateGuildDescription(const std::string& guildId, const std::string& description) override;
    GuildNetDone UpdateGuildShield(const std::string& guildId, const GuildShieldData& shield) override;
    GuildNetDone UpdateGuildPowerToLeaderboard(const std::string& guildId, int power) override;
    GuildNetPromise<TitanBattleStatus> GetBattleStatus(const std::string& guildId, const std::string& titanId) override;
    GuildNetPromise<TitanBattleStatus> GetLatestBattleStatus(const std::string& guildId,
                                                             const std::string& periodType) override;
    GuildNetPromise<TitanBattleStatus> CreateTitan(const std::string& guildId, const std::string& periodType,
                                                   int period, int hitPoints, int score) override;
    GuildNetPromise<TitanBattleStatus> AddTitanDamage(const std::string& guildId, const std::string& titanId,
                                                      int damage) override;
    GuildNetPromise<GuildLeaderboardRankings> GetGuildLeaderboard(int numberOfTopEntries,
                                                                  const std::string& guildId) override;
    GuildNetPromise<GuildRankResponse> GetGuildRankOnLeaderboard(const std::string& guildId) override;
    GuildNetDone CreateMissingChat(const std::string& guildId) override;

    // "AlwaysIfNotConflictOrBadRequest": 7 s a try, no limit, 1 s apart, never again on 409 or 400.
    static kestrel::network::RetryPolicyPtr AlwaysIfNotConflict();
    // The path of a guild's resource: "v1/clans/" + the encoded id + the rest.
    static std::string ClanPath(const std::string& guildId, const std::string& rest = "");

  private:
    // These three templates are defined in the source file, so they can be used only there. They
    // differ in what they send and give back: GetReply has no body, PostReply has a body and a
    // typed reply, and PostDone has a body and an outcome alone.
    template <class T>
    GuildNetPromise<T> GetReply(const std::string& path, const kestrel::network::RetryPolicyPtr& policy);
    template <class T, class B>
    GuildNetPromise<T> PostReply(const std::string& path, const B& body,
                                 const kestrel::network::RetryPolicyPtr& policy);
    template <class B>
    GuildNetDone PostDone(const std::string& path, const B& body, const kestrel::network::RetryPolicyPtr& policy);

    // Must stay declared before retryPolicy_: members are initialised in declaration order, and
    // the constructor reads the default policy through this pointer.
    plat::Ref<IGuildServerSettings> settings_;
    kestrel::network::RetryPolicyPtr retryPolicy_;
    // Used for creating guilds only, where a conflict is an answer to show the player and not a
    // fault to wait out.
    kestrel::network::RetryPolicyPtr alwaysIfNotConflict_;
    // Null until the first GetLatestBattleStatus call. It keeps the settled promise after a reply,
    // so the flag below, not a null test, tells whether a request is running.
    GuildNetPromise<TitanBattleStatus> latestBattle_;
    bool latestBattleInProgress_ = false;
};

// Sends nothing: the reads give no promise at all and the updates fail as not implemented. Nothing reaches it while
// the placeholder guild and titan services are bound.
class DummyGuildNetworkService : public plat::Object, public IGuildNetworkService {
  public:
    // Null, not a failed promise: calling Then or Fail on the result without a check would go
    // through a null pointer.
    GuildNetPromise<GuildRecord> GetGuild(const std::string&) override { return nullptr; }
    GuildNetPromise<GuildsResponse> GetGuilds(const std::vector<std::string>&) override { return nullptr; }
    // Joining, posting activity and leaving give null like the reads, while kicking and the other
    // updates below return a promise that has failed.
    GuildNetDone JoinGuild(const std::string&, const std::string&) override { return nullptr; }
    GuildNetDone PostGuildActivity(const std::string&, int, int, bool) override { return nullptr; }
    GuildNetDone LeaveGuild(const std::string&, const std::string&) override { return nullptr; }
    GuildNetDone KickPlayer(const std::string&, const std::string&) override;
    // Creating gives null too; a guild for local use comes from GenerateGuild instead.
    GuildNetPromise<GuildRecord> CreateGuild(const GuildRecord&) override { return nullptr; }
    GuildNetPromise<RecommendedGuilds> GetRecommendedGuilds(int, bool, int) override { return nullptr; }
    GuildNetDone UpdateGuildInfo(const std::string&, const GuildInfo&) override;
    GuildNetDone UpdateGuildDescription(const std::string&, const std::string&) override;
    GuildNetDone UpdateGuildShield(const std::string&, const GuildShieldData&) override;
    GuildNetDone UpdateGuildPowerToLeaderboard(const std::string&, int) override;
    GuildNetPromise<TitanBattleStatus> GetBattleStatus(const std::string&, const std::string&) override {
        return nullptr;
    }
    GuildNetPromise<TitanBattleStatus> GetLatestBattleStatus(const std::string&, const std::string&) override {
        return nullptr;
    }
    // Both titan updates return null as the two status reads do, so no titan call here yields a
    // promise.
    GuildNetPromise<TitanBattleStatus> CreateTitan(const std::string&, const std::string&, int, int, int) override {
        return nullptr;
    }
    GuildNetPromise<TitanBattleStatus> AddTitanDamage(const std::string&, const std::string&, int) override {
        return nullptr;
    }
    GuildNetPromise<GuildLeaderboardRankings> GetGuildLeaderboard(int, const std::string&) override { return nullptr; }
    GuildNetPromise<GuildRankResponse> GetGuildRankOnLeaderboard(const std::string&) override { return nullptr; }
    GuildNetDone CreateMissingChat(const std::string&) override;

    void SetPlayerId(std::string id) { playerId_ = std::move(id); }
    // Accepts the banner settings and ignores them; GenerateGuild takes its own pointer.
    void Init(const IBannerFeature*) {}
    // A local guild: open, with that power requirement, the first player its leader, and a random banner when the
    // settings are given. Kept by id.
    plat::Ref<Guild> GenerateGuild(const std::string& id, const std::string& name, const std::string& info,
                                   const IBannerFeature* bannerFeature, int requiredPower,
                                   const std::vector<std::string>& members);

  private:
    std::string playerId_;
    // Filled by GenerateGuild alone. GetGuild and GetGuilds do not look here, so a generated guild
    // is reached through the reference that GenerateGuild returned.
    std::map<std::string, plat::Ref<Guild>> guilds_;
};

}  // namespace Harrowdel
