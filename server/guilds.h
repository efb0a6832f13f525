// The stand-in guild server and the social feed it carries: guilds with their members, roles, recruiting
// parameters, banners and titan battles, the guild power leaderboard, the players' public profiles, and the feeds of
// guild chat, personal news and the bulletin. Every rule is the server's: who may join (open guilds by power, closed
// ones by password), who may edit, kick or post what, who sees a guild's password (its leader) and a guild's chat
// and battles (its members). The whole state is kept as JSON in the server's database after each change.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

struct GuildLimits {
    int maxMembers = 30;
    std::size_t minNameLength = 3;
    std::size_t maxNameLength = 30;
    std::size_t maxDescription = 280;
    std::size_t maxMessage = 1024;
    std::size_t maxDisplayName = 64;
    std::size_t maxPropertyValue = 4096;
    std::size_t maxProperties = 32;
    // Activities kept per feed; older ones are dropped.
    std::size_t maxFeedItems = 200;
    int maxQueryIds = 100;
    int maxTitanHitPoints = 100000000;
    // One post of titan damage at most.
    int maxTitanDamage = 10000000;
};

// A refusal with its HTTP status.
struct GuildRefusal : std::runtime_error {
    GuildRefusal(int status, const std::string& reason) : std::runtime_error(reason), status(status) {}
    int status;
};

class GuildServer {
  public:
    using Json = nlohmann::ordered_json;
    using Body = nlohmann::json;
    using Query = std::multimap<std::string, std::string>;

    explicit GuildServer(GuildLimits limits = {}) : limits_(limits) {}

    // One request of an authenticated player: `path` is what follows "/v1/" ("clans/G/join", "social/users").
    // Gives the reply's body, or throws GuildRefusal. `changed` tells whether the state changed.
    Json Handle(const std::string& player, const std::string& method, const std::string& path, const Query& query,
                const Body& body, std::int64_t nowMs, bool& changed);

    // The makers' bulletin posts, for tests and the deployment's tools.
    void PostBulletin(const std::string& text, std::int64_t nowMs);

    std::string Save() const;
    void Load(const std::string& text);

  private:
    struct Member {
        std::string id;
        std::string role;  // "Leader", "Admin" or "Member"
    };
    struct Battle {
        std::string id;
        std::string periodType;
        int period = 0;
        std::int64_t dmg = 0;
        int hp = 0;
        std::int64_t createdTime = 0;
        std::int64_t lastDMG = 0;
        int clanScore = 0;
    };
    struct Guild {
        std::string id;
        std::string name;
        std::string description;
        std::string password;
        bool closed = false;
        int requiredPower = 0;
        std::vector<Member> members;
        Json shield = Json::object();
        std::int64_t activeMs = 0;
        int score = 0;
        bool ranked = false;
        std::vector<Battle> battles;
    };
    struct Activity {
        std::string id;
        std::string author;
        std::string text;
        std::int64_t createdMs = 0;
        std::vector<std::string> likes;
        int reports = 0;
    };
    struct User {
        std::string displayName;
        std::string avatarUrl;
        std::map<std::string, std::string> properties;
    };

    Json Clans(const std::string& player, const std::string& method, const std::vector<std::string>& parts,
               const Query& query, const Body& body, std::int64_t nowMs, bool& changed);
    Json Titans(const std::string& player, Guild& guild, const std::string& method,
                const std::vector<std::string>& parts, const Query& query, const Body& body, std::int64_t nowMs,
                bool& changed);
    Json Leaderboard(const std::string& player, const std::string& method, const std::vector<std::string>& parts,
                     const Query& query, const Body& body, bool& changed);
    Json Social(const std::string& player, const std::string& method, const std::vector<std::string>& parts,
                const Query& query, const Body& body, std::int64_t nowMs, bool& changed);

    Json GuildJson(const Guild& guild, const std::string& viewer) const;
    static Json BattleJson(const Battle& battle);
    Json UserJson(const std::string& player) const;
    Json ActivityJson(const Activity& activity, const std::string& viewer) const;

    Guild& FindGuild(const std::string& id);
    Guild* GuildOf(const std::string& player);
    static const Member* MemberOf(const Guild& guild, const std::string& player);
    const Member& RequireMember(const Guild& guild, const std::string& player) const;
    void RequireLeader(const Guild& guild, const std::string& player) const;
    // The power the player's public profile states.
    int PowerOf(const std::string& player) const;
    int GuildPower(const Guild& guild) const;
    void RemoveMember(Guild& guild, const std::string& player, const std::string& nextOwner);
    std::vector<Guild*> Ranked();
    // The guild topic's rules for a new post; throws when it is refused.
    void CheckGuildPost(const Guild* guild, const std::string& topic, const std::string& player,
                        const std::string& text) const;
    void AddActivity(const std::string& feed, const std::string& author, const std::string& text, std::int64_t nowMs);
    std::string NewId();

    GuildLimits limits_;
    mutable std::mutex mutex_;
    std::map<std::string, Guild> guilds_;
    std::map<std::string, User> users_;
    // Feed name ("guild:G", "personal:P", "bulletin") to its activities, oldest first.
    std::map<std::string, std::vector<Activity>> feeds_;
    std::int64_t nextId_ = 1;
};

}  // namespace server
