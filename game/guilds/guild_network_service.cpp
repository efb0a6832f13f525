/*
 * Turns each guild operation into one HTTP request and hands the caller a promise for its outcome.
 * The public methods build a path and a body, then go through GetReply, PostReply or PostDone,
 * which start the request and pass its result or error on to a fresh promise. Paths are built from
 * ClanPath or the two path constants, with supplied ids and texts encoded first. The retry policy
 * is chosen per call: most use the settings' default, while creating a guild and posting activity
 * have their own. The placeholder client at the end fails its updates without a request and can
 * build local guilds.
 */
#include "game/guilds/guild_network_service.h"

#include <fmt/format.h>

#include <stdexcept>

#include "framework/backend/network/game_server.h"
#include "framework/util/random.h"
#include "game/data/feature_records.h"
#include "platform/core/doc.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

// Each line names the fields of one request body, in the order the struct declares them. The macro
// sees only the names listed, so a field added to a body has to be added here as well.
PLAT_RECORD(JoinGuildMsg, password);
PLAT_RECORD(GuildActivityMsg, powerRequirement, members, closed);
PLAT_RECORD(LeaveGuildMsg, nextOwner);
PLAT_RECORD(GuildDescriptionMsg, description);
PLAT_RECORD(TitanDmgMsg, dmg);
PLAT_RECORD(KickPlayerMsg, playerId);
PLAT_RECORD(LeaderBoardMsg, score, clanId, evidence);
PLAT_RECORD(ClanIdMsg, clanId);

namespace network = kestrel::network;

namespace {
// Ids and texts given by a caller pass through here before they join a path or query, so that
// reserved characters in them do not change the request's structure.
std::string Encode(const std::string& value) {
    return IGameServer::PercentEncode(value);
}

// Nothing is thrown: the error travels in the promise, which has already failed when the caller
// receives it. The operation's name goes into the message to tell the placeholder calls apart.
GuildNetDone NotImplemented(const char* operation) {
    auto promise = plat::MakePromise<>();
    promise->ReportFail(
        std::logic_error(fmt::format("{} is not implemented by the placeholder guild server", operation)));
    return promise;
}
}  // namespace

GuildServerSettings::GuildServerSettings(std::string serviceUrl, std::string evidence)
    : serviceUrl_(std::move(serviceUrl)), evidence_(std::move(evidence)) {
    // Request paths such as "v1/clans" have no leading slash, so the base must end with one.
    // "host/api" becomes "host/api/", "host/api/" stays as it is, and an empty URL becomes "/".
    // The empty test comes first because back() on an empty string is undefined.
    if (serviceUrl_.empty() || serviceUrl_.back() != '/') serviceUrl_ += '/';
}

const network::RetryPolicyPtr& GuildServerSettings::DefaultRetryPolicy() const {
    // Only 404 and 400 are listed as final here, so a 409 is not among the replies that end the
    // tries; CreateGuild needs the other policy for that.
    policy_ = std::make_shared<network::RetryPolicy>("AlwaysIfNotExistsOrBadRequest", 7, network::RetryPolicy::Inf, 1,
                                                     std::vector<int>{404, 400});
    return policy_;
}

// The order matters: the base class reads *settings before the pointer is moved into settings_,
// and the default policy is then taken from settings_, because the parameter is empty by that
// time. The policy is read once and kept for the life of the service.
GuildNetworkService::GuildNetworkService(plat::Ref<IGuildServerSettings> settings, plat::Ref<network::IClient> client,
                                         plat::Ref<network::IAccessTokenProvider> tokenProvider)
    : NetworkService(*settings, std::move(client), std::move(tokenProvider)),
      settings_(std::move(settings)),
      retryPolicy_(settings_->DefaultRetryPolicy()),
      alwaysIfNotConflict_(AlwaysIfNotConflict()) {}

network::RetryPolicyPtr GuildNetworkService::AlwaysIfNotConflict() {
    // A function-local static is built on the first call and shared by every instance, unlike the
    // default policy, which is built anew on each read. Here 404 is not among the final replies.
    static const network::RetryPolicyPtr policy = std::make_shared<network::RetryPolicy>(
        "AlwaysIfNotConflictOrBadRequest", 7, network::RetryPolicy::Inf, 1, std::vector<int>{409, 400});
    return policy;
}

// Only the id is encoded; `rest` is appended as given because it holds slashes and query marks
// that must survive. A caller putting an id or text into `rest` encodes that part itself.
// ClanPath("g1", "/join") gives "v1/clans/g1/join".
std::string GuildNetworkService::ClanPath(const std::string& guildId, const std::string& rest) {
    return std::string(kClans) + "/" + Encode(guildId) + rest;
}

template <class T>
GuildNetPromise<T> GuildNetworkService::GetReply(const std::string& path, const network::RetryPolicyPtr& policy) {
    // The caller gets a separate promise, not the request itself. Both handlers capture it by
    // value, which keeps it alive until the request settles even if the caller drops its own
    // reference.
    auto result = plat::MakePromise<T>();
    auto request = Get<T>(path, policy);
    request->Then(this, [result](const T& reply) { result->Resolve(reply); });
    request->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    return result;
}

// T appears only in the return type and must be spelled out at the call, while B is deduced from
// the body.
template <class T, class B>
GuildNetPromise<T> GuildNetworkService::PostReply(const std::string& path, const B& body,
                                                  const network::RetryPolicyPtr& policy) {
    auto result = plat::MakePromise<T>();
    auto request = Post<T>(path, body, policy);
    request->Then(this, [result](const T& reply) { result->Resolve(reply); });
    request->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    return result;
}

// The promise carries success or failure and no data, so a caller that needs the guild's new state
// after an update has to fetch it, for instance with GetGuild.
template <class B>
GuildNetDone GuildNetworkService::PostDone(const std::string& path, const B& body,
                                           const network::RetryPolicyPtr& policy) {
    // Any reply body is taken; none of it is read.
    auto result = plat::MakePromise<>();
    auto request = Post<plat::Doc>(path, body, policy);
    request->Then(this, [result](const plat::Doc&) { result->Resolve(); });
    request->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    return result;
}

GuildNetPromise<GuildRecord> GuildNetworkService::GetGuild(const std::string& guildId) {
    return GetReply<GuildRecord>(ClanPath(guildId), retryPolicy_);
}

GuildNetPromise<GuildsResponse> GuildNetworkService::GetGuilds(const std::vector<std::string>& ids) {
    // The path already ends in "ids=", so the first id follows directly and each later one brings
    // its own "&ids=". The ids "a" and "b" give "v1/clans?action=query&ids=a&ids=b". An empty list
    // still sends a request, with a blank value.
    std::string path = std::string(kClans) + "?action=query&ids=";
    for (std::size_t i = 0; i < ids.size(); ++i) path += (i ? "&ids=" : "") + Encode(ids[i]);
    return GetReply<GuildsResponse>(path, retryPolicy_);
}

GuildNetDone GuildNetworkService::JoinGuild(const std::string& guildId, const std::string& password) {
    return PostDone(ClanPath(guildId, "/join"), JoinGuildMsg{password}, retryPolicy_);
}

GuildNetDone GuildNetworkService::PostGuildActivity(const std::string& guildId, int requiredPower, int members,
                                                    bool closed) {
    // The one request here that uses the Three policy in place of the default, whose tries have no
    // limit.
    return PostDone(ClanPath(guildId, "/active"), GuildActivityMsg{requiredPower, members, closed},
                    network::RetryPolicy::Three());
}

GuildNetDone GuildNetworkService::LeaveGuild(const std::string& guildId, const std::string& nextLeaderId) {
    return PostDone(ClanPath(guildId, "/leave"), LeaveGuildMsg{nextLeaderId}, retryPolicy_);
}

GuildNetDone GuildNetworkService::KickPlayer(const std::string& guildId, const std::string& playerId) {
    return PostDone(ClanPath(guildId, "/kick"), KickPlayerMsg{playerId}, retryPolicy_);
}

GuildNetPromise<GuildRecord> GuildNetworkService::CreateGuild(const GuildRecord& guild) {
    // A conflict must end the tries and reach the caller as a failure. With the default policy,
    // which does not list 409, a taken name would not be final.
    return PostReply<GuildRecord>(kClans, guild, alwaysIfNotConflict_);
}

GuildNetPromise<RecommendedGuilds> GuildNetworkService::GetRecommendedGuilds(int requiredPower, bool closed,
                                                                             int count) {
    // A power of 500, open guilds and a count of 10 give
    // "v1/clans?action=recommend&power=500&closed=false&count=10".
    return GetReply<RecommendedGuilds>(fmt::format("{0}?action=recommend&power={1}&closed={2}&count={3}", kClans,
                                                   requiredPower, closed ? "true" : "false", count),
                                       retryPolicy_);
}

GuildNetDone GuildNetworkService::UpdateGuildInfo(const std::string& guildId, const GuildInfo& info) {
    return PostDone(ClanPath(guildId, "/info"), info, retryPolicy_);
}

GuildNetDone GuildNetworkService::UpdateGuildDescription(const std::string& guildId, const std::string& description) {
    return PostDone(ClanPath(guildId, "/description"), GuildDescriptionMsg{description}, retryPolicy_);
}

GuildNetDone GuildNetworkService::UpdateGuildShield(const std::string& guildId, const GuildShieldData& shield) {
    return PostDone(ClanPath(guildId, "/shield"), shield, retryPolicy_);
}

GuildNetDone GuildNetworkService::UpdateGuildPowerToLeaderboard(const std::string& guildId, int power) {
    // The guild's id goes in the body here, not in the path, which is just "v1/clanleaderboard/".
    // The evidence is read from the settings at each call.
    return PostDone(std::string(kClanLeaderboard) + "/", LeaderBoardMsg{power, guildId, settings_->Evidence()},
                    retryPolicy_);
}

GuildNetPromise<TitanBattleStatus> GuildNetworkService::GetBattleStatus(const std::string& guildId,
                                                                        const std::string& titanId) {
    // The titan id is encoded here since ClanPath leaves its second argument alone: guild "g1" and
    // titan "t1" give "v1/clans/g1/titan/t1".
    return GetReply<TitanBattleStatus>(ClanPath(guildId, "/titan/" + Encode(titanId)), retryPolicy_);
}

GuildNetPromise<TitanBattleStatus> GuildNetworkService::GetLatestBattleStatus(const std::string& guildId,
                                                                              const std::string& periodType) {
    // A shared reply belongs to the arguments of the call that started it, so a caller asking for
    // another guild or period type has to wait until the first one settles.
    if (latestBattleInProgress_) return latestBattle_;
    latestBattleInProgress_ = true;
    latestBattle_ =
        GetReply<TitanBattleStatus>(ClanPath(guildId, "/titan?periodType=" + Encode(periodType)), retryPolicy_);
    // The flag must come down on failure as well as success; left up, every later call would be
    // handed the settled promise and no new request would go out.
    latestBattle_->Finally(this, [this] { latestBattleInProgress_ = false; });
    return latestBattle_;
}

GuildNetPromise<TitanBattleStatus> GuildNetworkService::CreateTitan(const std::string& guildId,
                                                                    const std::string& periodType, int period,
                                                                    int hitPoints, int score) {
    // Only the four values given are filled in. The id, the damage and both times keep their
    // defaults, and the battle as the server holds it comes back in the reply.
    TitanBattleStatus body;
    body.periodType = periodType;
    body.period = period;
    body.hp = hitPoints;
    body.clanScore = score;
    return PostReply<TitanBattleStatus>(ClanPath(guildId, "/titan"), body, retryPolicy_);
}

GuildNetPromise<TitanBattleStatus> GuildNetworkService::AddTitanDamage(const std::string& guildId,
                                                                       const std::string& titanId, int damage) {
    // The same path as GetBattleStatus, but posted with the damage as its body; the reply is again
    // a battle status.
    return PostReply<TitanBattleStatus>(ClanPath(guildId, "/titan/" + Encode(titanId)), TitanDmgMsg{damage},
                                        retryPolicy_);
}

GuildNetPromise<GuildLeaderboardRankings> GuildNetworkService::GetGuildLeaderboard(int numberOfTopEntries,
                                                                                   const std::string& guildId) {
    std::string path = fmt::format("{0}?amount={1}", kClanLeaderboard, numberOfTopEntries);
    // With 10 entries and guild "g1" the path is "v1/clanleaderboard?amount=10&clanId=g1"; without
    // a guild it stops after the amount.
    if (!guildId.empty()) path += "&clanId=" + Encode(guildId);
    return GetReply<GuildLeaderboardRankings>(path, retryPolicy_);
}

GuildNetPromise<GuildRankResponse> GuildNetworkService::GetGuildRankOnLeaderboard(const std::string& guildId) {
    return GetReply<GuildRankResponse>(std::string(kClanLeaderboard) + "/" + Encode(guildId), retryPolicy_);
}

GuildNetDone GuildNetworkService::CreateMissingChat(const std::string& guildId) {
    // The id is sent twice, in the path and in the body.
    return PostDone(ClanPath(guildId, "/topic"), ClanIdMsg{guildId}, retryPolicy_);
}

GuildNetDone DummyGuildNetworkService::KickPlayer(const std::string&, const std::string&) {
    return NotImplemented("KickPlayer");
}
GuildNetDone DummyGuildNetworkService::UpdateGuildInfo(const std::string&, const GuildInfo&) {
    return NotImplemented("UpdateGuildInfo");
}
GuildNetDone DummyGuildNetworkService::UpdateGuildDescription(const std::string&, const std::string&) {
    return NotImplemented("UpdateGuildDescription");
}
GuildNetDone DummyGuildNetworkService::UpdateGuildShield(const std::string&, const GuildShieldData&) {
    return NotImplemented("UpdateGuildShield");
}
GuildNetDone DummyGuildNetworkService::UpdateGuildPowerToLeaderboard(const std::string&, int) {
    return NotImplemented("UpdateGuildPowerToLeaderboard");
}
GuildNetDone DummyGuildNetworkService::CreateMissingChat(const std::string&) {
    return NotImplemented("CreateMissingChat");
}

plat::Ref<Guild> DummyGuildNetworkService::GenerateGuild(const std::string& id, const std::string& name,
                                                         const std::string& info, const IBannerFeature* bannerFeature,
                                                         int requiredPower, const std::vector<std::string>& members) {
    GuildRecord record;
    record.id = id;
    record.name = name;
    record.description = info;
    record.info = GuildInfo{false, requiredPower};
    // Order decides the role: of "p1", "p2" and "p3", the first is the leader and the others are
    // plain members. Nobody becomes an admin, and an empty list gives a guild without a leader.
    for (std::size_t i = 0; i < members.size(); ++i)
        record.members.push_back({members[i], i == 0 ? GuildRole::Leader : GuildRole::Member});
    // The values follow the field order of GuildShieldData: shield, its two colours, icon, icon
    // colour. Without banner settings all five ids stay empty.
    if (bannerFeature)
        record.shield = {bannerFeature->RandomPattern(), bannerFeature->RandomPrimaryColor(),
                         bannerFeature->RandomSecondaryColor(), bannerFeature->RandomIcon(),
                         bannerFeature->RandomIconColor()};
    auto guild = plat::New<Guild>(std::move(record));
    // The map and the caller share one Guild object, so a change made through either is seen by
    // both. A second guild with the same id takes the entry; the earlier one lives on only where
    // it is still referenced.
    guilds_[id] = guild;
    return guild;
}

}  // namespace Harrowdel
