// The stand-in guild server and the social feed it carries: guilds with their members, roles, recruiting
// parameters, banners and titan battles, the guild power leaderboard, the players' public profiles, and the feeds of
// guild chat, personal news and the bulletin. Every rule is the server's: who may join (open guilds by power, closed
// ones by password), who may edit, kick or post what, who sees a guild's password (its leader) and a guild's chat
// and battles (its members). The whole state is kept as JSON in the server's database after each change.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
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
    // Friends a player may have, invitations waiting for one, and friends told in one page.
    std::size_t maxFriends = 200;
    std::int64_t maxFriendsPage = 50;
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
    using Query = std::multimap<std::string, std::string>;

    explicit GuildServer(GuildLimits limits = {});
    ~GuildServer();
    GuildServer(const GuildServer&) = delete;
    GuildServer& operator=(const GuildServer&) = delete;

    // One request of an authenticated player: `path` is what follows "/v1/" ("clans/G/join", "social/users"), `body`
    // a JSON object's text. Gives the reply's JSON text, or throws GuildRefusal. `changed` tells whether the state
    // changed.
    std::string Handle(const std::string& player, const std::string& method, const std::string& path,
                       const Query& query, const std::string& body, std::int64_t nowMs, bool& changed);

    // The makers' bulletin posts, for tests and the deployment's tools.
    void PostBulletin(const std::string& text, std::int64_t nowMs);

    std::string Save() const;
    void Load(const std::string& text);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace server
