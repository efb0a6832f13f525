/*
 * Keeps guilds, their titan battles, a leaderboard, player profiles, friends and message feeds in
 * memory, and answers JSON requests about them. A request enters through GuildServer::Handle,
 * which takes the one mutex and parses the body; State::Handle then splits the path and picks a
 * handler by its first part. Handlers check first and refuse by throwing GuildRefusal with an HTTP
 * status, and they set `changed` once they have altered something. The parts lean on each other:
 * profile properties supply the power that joining, succession and the leaderboard use, and
 * leaving a guild records what a later feed post is checked against. Save and Load turn the whole
 * state into one JSON text and back.
 */
#include "server/guilds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <set>
#include <sstream>

#include "server/secrets.h"

namespace server {
namespace {
using Json = nlohmann::ordered_json;
using Body = nlohmann::json;
}  // namespace

// Holds all the data behind one mutex. PostBulletin, Save and Load lock it themselves, while
// Handle and the helpers below expect it to be held already. The mutex is not recursive, so a
// handler that called one of those three would lock a mutex its own thread holds.
struct GuildServer::State {
    using Query = GuildServer::Query;

    explicit State(GuildLimits limits) : limits_(limits) {}
    Json Handle(const std::string& player, const std::string& method, const std::string& path, const Query& query,
                const Body& body, std::int64_t nowMs, bool& changed);
    void PostBulletin(const std::string& text, std::int64_t nowMs);
    std::string Save() const;
    void Load(const std::string& text);

    struct Member {
        std::string id;
        std::string role;  // "Leader", "Admin" or "Member"
    };
    // Load fills this struct by position, so the order of the fields here must match the order of
    // the values there. BattleJson writes the same fields by name for both replies and saves.
    struct Battle {
        std::string id;
        std::string periodType;
        int period = 0;
        // Damage dealt so far, not hit points left: it grows from 0 and stops at hp, so a battle
        // is won when the two are equal.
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
        // Drawn at random when the guild is created. A player who sends it on joining passes both
        // the closed flag and the power requirement.
        std::string password;
        bool closed = false;
        int requiredPower = 0;
        std::vector<Member> members;
        Json shield = Json::object();
        // Time of the last creation, join, leader's change or "active" post. Recommendations put
        // the highest value first.
        std::int64_t activeMs = 0;
        // Total power of the members as of the last leaderboard post. It does not follow later
        // changes in membership or profiles until someone posts again.
        int score = 0;
        // Set by the guild's first leaderboard post and not set back here; until then the guild is
        // left out of every ranking.
        bool ranked = false;
        std::vector<Battle> battles;
    };
    // AddActivity, the leave action and Load all build this by position, so a new or moved field
    // has to be matched in those three places.
    struct Activity {
        std::string id;
        std::string author;
        std::string text;
        std::int64_t createdMs = 0;
        // Ids of the players who like it, each at most once, because a like removes the player's
        // old entry before adding a new one.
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
    // The pointer leads into guild.members, so adding or removing a member can make it dangle. Use
    // it before such a change, not after.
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
    // Each player's friends, both ways; and the players who asked a player to be friends, by the one asked.
    std::map<std::string, std::set<std::string>> friends_;
    std::map<std::string, std::set<std::string>> invites_;
    // Number of the next activity, counted across all feeds together. It is saved with the rest,
    // so ids stay unique after a restart.
    std::int64_t nextId_ = 1;
};

namespace {

// The role names are stored in saves and sent to clients as they stand, so changing one of these
// strings would leave members loaded from an older save without a role the checks recognise.
constexpr const char* kLeader = "Leader";
constexpr const char* kAdmin = "Admin";
constexpr const char* kMember = "Member";
constexpr const char* kVellum = "vellum_prod";
constexpr const char* kBulletin = "bulletin";
// The one profile property the server looks into: its value is itself JSON text, from which
// PowerOf reads "power".
constexpr const char* kProgressProperty = "playerProgress";

// Cuts a path at each '/'. getline yields nothing after a final slash, so an empty part is added
// for it: "clanleaderboard" gives one part, "clanleaderboard/" gives two with the second empty,
// and Leaderboard tells the two apart that way. An empty path gives no parts, and a leading slash
// gives an empty first part, which no route matches.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    std::stringstream stream(path);
    while (std::getline(stream, part, '/')) parts.push_back(part);
    if (!path.empty() && path.back() == '/') parts.emplace_back();
    return parts;
}

// The limit counts bytes, not characters. A null value is treated like a missing key: refused when
// required, otherwise returned as empty text. An empty string that was actually sent passes even
// when the key is required.
std::string TextOf(const Body& body, const char* key, std::size_t limit, bool required = true) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) {
        if (required) throw GuildRefusal(400, std::string("missing ") + key);
        return "";
    }
    if (!it->is_string()) throw GuildRefusal(400, std::string(key) + " must be text");
    const auto& text = it->get_ref<const std::string&>();
    if (text.size() > limit) throw GuildRefusal(400, std::string(key) + " is too long");
    return text;
}

// Takes whole JSON numbers only: 5 passes, while 5.0 and "5" are refused. Both bounds are
// inclusive, and callers use them to make their later casts to int fit.
std::int64_t IntOf(const Body& body, const char* key, std::int64_t min, std::int64_t max) {
    auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer()) throw GuildRefusal(400, std::string(key) + " must be a number");
    std::int64_t value = it->get<std::int64_t>();
    if (value < min || value > max) throw GuildRefusal(400, std::string(key) + " is out of range");
    return value;
}

bool BoolOf(const Body& body, const char* key) {
    auto it = body.find(key);
    if (it == body.end() || !it->is_boolean()) throw GuildRefusal(400, std::string(key) + " must be true or false");
    return it->get<bool>();
}

std::optional<std::string> Param(const GuildServer::Query& query, const std::string& key) {
    auto it = query.find(key);
    if (it == query.end()) return std::nullopt;
    return it->second;
}

// Reads a whole number from the query. The fallback is used only when the key is absent; a value
// that is present but bad is refused, not replaced.
std::int64_t IntParam(const GuildServer::Query& query, const std::string& key, std::int64_t min, std::int64_t max,
                      std::optional<std::int64_t> fallback = std::nullopt) {
    auto text = Param(query, key);
    if (!text) {
        if (fallback) return *fallback;
        throw GuildRefusal(400, "missing " + key);
    }
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars stops at the first character that is no digit, so the end check is what refuses
    // "12x", which would otherwise pass as 12. Empty text and a leading '+' fail in from_chars
    // itself.
    if (error != std::errc() || end != text->data() + text->size() || value < min || value > max)
        throw GuildRefusal(400, "bad " + key);
    return value;
}

// Works byte by byte. The cast to unsigned char is needed because tolower has undefined behaviour
// for negative values, which bytes above 127 are where char is signed.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A chat text's type: the part before the first ':', or none without one.
std::optional<std::string> TypeOf(const std::string& text) {
    auto colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    return text.substr(0, colon);
}

// Everything after the first ':', further colons included: "Kick:a:b" gives "a:b". Without a
// colon, find returns npos, adding 1 wraps it to 0, and the whole text comes back.
std::string PayloadOf(const std::string& text) {
    return text.substr(text.find(':') + 1);
}

// Builds the shield from these five keys alone, so anything else a client sends is dropped. A key
// that is missing becomes empty text, which means a post replaces the whole shield instead of
// merging into the old one.
Json ShieldOf(const Body& body) {
    Json shield = Json::object();
    for (const char* key : {"shieldId", "shieldPrimaryColor", "shieldSecondaryColor", "iconId", "iconColor"})
        shield[key] = TextOf(body, key, 64, false);
    return shield;
}

}  // namespace

std::string GuildServer::State::NewId() {
    return RandomHex(8);
}

// Clears `changed` before routing, so a request that only reads or is refused early reports no
// change. The first path part picks the handler, and the whole split path is passed on, which is
// why handlers count from parts[1].
Json GuildServer::State::Handle(const std::string& player, const std::string& method, const std::string& path,
                                const Query& query, const Body& body, std::int64_t nowMs, bool& changed) {
    changed = false;
    std::vector<std::string> parts = Split(path);
    if (parts.empty()) throw GuildRefusal(404, "no such resource");
    if (parts[0] == "clans") return Clans(player, method, parts, query, body, nowMs, changed);
    if (parts[0] == "clanleaderboard") return Leaderboard(player, method, parts, query, body, changed);
    if (parts[0] == "social") return Social(player, method, parts, query, body, nowMs, changed);
    throw GuildRefusal(404, "no such resource");
}

GuildServer::State::Guild& GuildServer::State::FindGuild(const std::string& id) {
    auto it = guilds_.find(id);
    if (it == guilds_.end()) throw GuildRefusal(404, "no such guild");
    return it->second;
}

// Searches every guild's members, since no index from player to guild is kept. Creating and
// joining both refuse a player found here, and that is what keeps a player in one guild at a time.
// The pointer stays valid until that guild is erased, as map nodes do not move.
GuildServer::State::Guild* GuildServer::State::GuildOf(const std::string& player) {
    for (auto& [id, guild] : guilds_)
        if (MemberOf(guild, player)) return &guild;
    return nullptr;
}

const GuildServer::State::Member* GuildServer::State::MemberOf(const Guild& guild, const std::string& player) {
    for (const Member& member : guild.members)
        if (member.id == player) return &member;
    return nullptr;
}

// Returns the member record, so a caller can go on to check the role without a second search. The
// reference has the same short life as the pointer from MemberOf.
const GuildServer::State::Member& GuildServer::State::RequireMember(const Guild& guild,
                                                                    const std::string& player) const {
    const Member* member = MemberOf(guild, player);
    // A guild's own records are its members' alone; to anyone else they are not there.
    if (!member) throw GuildRefusal(403, "not a member of this guild");
    return *member;
}

// An outsider is refused by RequireMember before the role is looked at, so both cases end in a 403
// but with different messages.
void GuildServer::State::RequireLeader(const Guild& guild, const std::string& player) const {
    if (RequireMember(guild, player).role != kLeader) throw GuildRefusal(403, "only the leader may do this");
}

// Reads the power out of the player's own profile text. Any gap on the way, such as no user, no
// property, text that is not a JSON object, or a power that is no whole number, counts as 0
// instead of failing the request.
int GuildServer::State::PowerOf(const std::string& player) const {
    auto user = users_.find(player);
    if (user == users_.end()) return 0;
    auto progress = user->second.properties.find(kProgressProperty);
    if (progress == user->second.properties.end()) return 0;
    // The false turns off parse exceptions: bad text yields a discarded value, which is not an
    // object and so falls into the return of 0 on the next line.
    Body data = Body::parse(progress->second, nullptr, false);
    if (!data.is_object()) return 0;
    auto power = data.find("power");
    if (power == data.end() || !power->is_number_integer()) return 0;
    // Clamped before the cast so that it fits an int: -5 becomes 0, and 3000000000 becomes
    // 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(power->get<std::int64_t>(), 0, std::numeric_limits<int>::max()));
}

// Adds in 64 bits and cuts only the total, because a few large powers overflow an int: two members
// at 2000000000 make 4000000000, which is returned as 2147483647.
int GuildServer::State::GuildPower(const Guild& guild) const {
    std::int64_t total = 0;
    for (const Member& member : guild.members) total += PowerOf(member.id);
    return static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
}

// The result depends on who is looking, so a reply built for one player must not be handed to
// another.
Json GuildServer::State::GuildJson(const Guild& guild, const std::string& viewer) const {
    Json members = Json::array();
    for (const Member& member : guild.members) members.push_back({{"id", member.id}, {"role", member.role}});
    Json json = {{"id", guild.id}, {"name", guild.name}, {"description", guild.description}};
    // The password lets a player into a closed guild: only its leader, who hands it to accepted players, sees it.
    const Member* member = MemberOf(guild, viewer);
    if (member && member->role == kLeader) json["password"] = guild.password;
    json["info"] = {{"closed", guild.closed}, {"requiredPower", guild.requiredPower}};
    json["members"] = members;
    json["shield"] = guild.shield;
    return json;
}

// Serves both replies and Save, and Load reads these very keys back, so renaming one for clients
// also changes the saved format.
Json GuildServer::State::BattleJson(const Battle& battle) {
    return {{"id", battle.id},           {"periodType", battle.periodType},
            {"period", battle.period},   {"dmg", battle.dmg},
            {"hp", battle.hp},           {"createdTime", battle.createdTime},
            {"lastDMG", battle.lastDMG}, {"clanScore", battle.clanScore}};
}

// Takes the player out and, if that was the leader, promotes one of those who remain, so a guild
// with members keeps a leader. It may leave the guild empty; the leave action then deletes it.
// `player` must not refer to a string inside guild.members, since erasing moves those strings
// about.
void GuildServer::State::RemoveMember(Guild& guild, const std::string& player, const std::string& nextOwner) {
    bool wasLeader = false;
    std::erase_if(guild.members, [&](const Member& member) {
        if (member.id != player) return false;
        wasLeader = member.role == kLeader;
        return true;
    });
    if (!wasLeader || guild.members.empty()) return;
    // The leader names the next one among the members; a name that is none of them gives the strongest.
    Member* next = nullptr;
    for (Member& member : guild.members)
        if (member.id == nextOwner) next = &member;
    if (!next) {
        // Starts from the first remaining member and moves on only for strictly greater power, so
        // the earliest in the list wins a tie: with powers 300, 500 and 500 the second member
        // becomes leader.
        next = &guild.members.front();
        for (Member& member : guild.members)
            if (PowerOf(member.id) > PowerOf(next->id)) next = &member;
    }
    next->role = kLeader;
}

// Routes from the general to the particular: first the paths without a guild id, then reading one
// guild, titan battles, and the actions open to players or members. What is left after those needs
// the leader, so where a new action is placed decides who may use it.
Json GuildServer::State::Clans(const std::string& player, const std::string& method,
                               const std::vector<std::string>& parts, const Query& query, const Body& body,
                               std::int64_t nowMs, bool& changed) {
    if (parts.size() == 1 && method == "GET") {
        std::string action = Param(query, "action").value_or("");
        if (action == "query") {
            // The query may repeat "ids", and equal_range covers all of its values. Ids that name
            // no guild are skipped, so the result can be shorter than the list asked for.
            auto [from, to] = query.equal_range("ids");
            if (std::distance(from, to) > limits_.maxQueryIds) throw GuildRefusal(400, "too many ids");
            Json result = Json::array();
            for (auto it = from; it != to; ++it)
                if (auto guild = guilds_.find(it->second); guild != guilds_.end())
                    result.push_back(GuildJson(guild->second, player));
            return {{"result", result}};
        }
        if (action == "recommend") {
            const std::int64_t power = IntParam(query, "power", 0, std::numeric_limits<int>::max());
            const std::int64_t count = IntParam(query, "count", 1, 100);
            // A missing value becomes empty text and is refused with the other bad ones; the
            // caller has to say which kind of guild it wants.
            std::string closedText = Param(query, "closed").value_or("");
            if (closedText != "true" && closedText != "false") throw GuildRefusal(400, "bad closed");
            const bool closed = closedText == "true";
            std::vector<const Guild*> offered;
            // Offers only guilds the player could enter by these numbers: the wanted closed state,
            // a requirement no higher than the stated power, a free place, and not the player's
            // own guild. The power comes from the query here, whereas joining uses the profile.
            for (const auto& [id, guild] : guilds_)
                if (guild.closed == closed && guild.requiredPower <= power && !MemberOf(guild, player) &&
                    static_cast<int>(guild.members.size()) < limits_.maxMembers)
                    offered.push_back(&guild);
            // Most recently active first, with the id deciding between equal times so the order
            // does not vary between calls. For activity times 500, 900 and 500 the 900 leads and
            // the other two follow by id. Sorting comes before the cut to `count`, so the cut
            // drops the least active.
            std::sort(offered.begin(), offered.end(), [](const Guild* a, const Guild* b) {
                return a->activeMs != b->activeMs ? a->activeMs > b->activeMs : a->id < b->id;
            });
            if (offered.size() > static_cast<std::size_t>(count)) offered.resize(static_cast<std::size_t>(count));
            Json result = Json::array();
            for (const Guild* guild : offered)
                result.push_back(
                    {{"id", guild->id}, {"powerRequirement", guild->requiredPower}, {"closed", guild->closed}});
            return {{"result", result}};
        }
        throw GuildRefusal(400, "unknown action");
    }
    if (parts.size() == 1 && method == "POST") {
        if (GuildOf(player)) throw GuildRefusal(409, "already in a guild");
        Guild guild;
        // The limit in bytes is four times that in characters, because a UTF-8 character takes up
        // to four bytes. It only bounds the input; the real length is counted below.
        guild.name = TextOf(body, "name", limits_.maxNameLength * 4);
        std::size_t length = 0;
        // Counts characters by skipping UTF-8 continuation bytes, which have the form 10xxxxxx.
        // "Élan" is five bytes, one of them a continuation byte, so its length is 4.
        for (unsigned char c : guild.name) length += (c & 0xC0) != 0x80;
        if (length < limits_.minNameLength || length > limits_.maxNameLength)
            throw GuildRefusal(400, "the name's length is not allowed");
        // Names are compared without regard to ASCII case, so "Wolves" and "WOLVES" cannot both
        // exist. The guild keeps the spelling it was given.
        for (const auto& [id, other] : guilds_)
            if (Lower(other.name) == Lower(guild.name)) throw GuildRefusal(409, "the name is taken");
        guild.description = TextOf(body, "description", limits_.maxDescription, false);
        // Without an info object the guild starts open with no power requirement. Once the object
        // is there, both of its fields must be present and valid.
        if (auto info = body.find("info"); info != body.end() && info->is_object()) {
            guild.closed = BoolOf(*info, "closed");
            guild.requiredPower = static_cast<int>(IntOf(*info, "requiredPower", 0, std::numeric_limits<int>::max()));
        }
        if (auto shield = body.find("shield"); shield != body.end() && shield->is_object())
            guild.shield = ShieldOf(*shield);
        // Draws again while the id is in use, because storing under a taken id would overwrite the
        // other guild.
        do guild.id = NewId();
        while (guilds_.count(guild.id));
        guild.password = RandomHex(8);
        guild.members.push_back({player, kLeader});
        guild.activeMs = nowMs;
        changed = true;
        // std::move is only a cast, so guild.id is still intact when it serves as the key; the
        // assignment empties `guild` afterwards. From here on only `stored` may be used. The
        // creator is the leader, so the reply includes the password.
        auto& stored = guilds_[guild.id] = std::move(guild);
        return GuildJson(stored, player);
    }
    if (parts.size() < 2 || parts[1].empty()) throw GuildRefusal(404, "no such resource");
    Guild& guild = FindGuild(parts[1]);
    if (parts.size() == 2) {
        if (method != "GET") throw GuildRefusal(405, "method not allowed");
        return GuildJson(guild, player);
    }
    const std::string& action = parts[2];
    // Titan paths go on past the action and allow GET, so they have to branch off before the next
    // line, which admits only POSTs with exactly three parts.
    if (action == "titan") return Titans(player, guild, method, parts, query, body, nowMs, changed);
    if (method != "POST" || parts.size() != 3) throw GuildRefusal(404, "no such resource");
    if (action == "join") {
        // Refusals that another try cannot change are 403s: the client's default policy tries a 409 again.
        if (GuildOf(player)) throw GuildRefusal(403, "already in a guild");
        if (static_cast<int>(guild.members.size()) >= limits_.maxMembers) throw GuildRefusal(403, "the guild is full");
        std::string password = TextOf(body, "password", 64, false);
        // An empty password means none was sent, so it is kept from counting as a match.
        const bool byPassword = !password.empty() && ConstantTimeEquals(password, guild.password);
        // A wrong password is refused even by an open guild; the request does not fall back to
        // joining without one. The right one skips the two checks below, but not the limit on
        // members above.
        if (!password.empty() && !byPassword) throw GuildRefusal(403, "wrong password");
        if (!byPassword && guild.closed) throw GuildRefusal(403, "the guild is closed");
        if (!byPassword && PowerOf(player) < guild.requiredPower) throw GuildRefusal(403, "not enough power");
        guild.members.push_back({player, kMember});
        guild.activeMs = nowMs;
        changed = true;
        return Json::object();
    }
    if (action == "leave") {
        RequireMember(guild, player);
        RemoveMember(guild, player, TextOf(body, "nextOwner", 64, false));
        // Remembers who left, so that CheckGuildPost can accept a "Leave" post from someone who is
        // no longer a member. The entry goes straight into the list instead of through
        // AddActivity, so it uses up no activity number. Feed requests put "guild:" before the
        // topic, so they do not reach this list.
        feeds_["left:" + guild.id].push_back({player, player, "", nowMs, {}, 0});
        // The last member's departure ends the guild. Its feeds go first because their names are
        // built from guild.id, and `guild` is a dangling reference once the map entry is erased.
        if (guild.members.empty()) {
            feeds_.erase("guild:" + guild.id);
            feeds_.erase("left:" + guild.id);
            guilds_.erase(guild.id);
        }
        changed = true;
        return Json::object();
    }
    if (action == "kick") {
        const Member& kicker = RequireMember(guild, player);
        // A copy of the id, so it stays valid while RemoveMember shifts the member list. `kicker`
        // and `kicked` point into that list and must not be used after the call.
        std::string target = TextOf(body, "playerId", 64);
        const Member* kicked = MemberOf(guild, target);
        if (!kicked) throw GuildRefusal(404, "not a member of this guild");
        if (target == player) throw GuildRefusal(400, "a player cannot kick themselves");
        // The leader may kick anyone else; an admin may kick plain members only, neither another
        // admin nor the leader. Since kicking oneself is refused above, a guild's one leader
        // cannot be kicked, and no successor has to be named in the call below.
        const bool allowed = kicker.role == kLeader || (kicker.role == kAdmin && kicked->role == kMember);
        if (!allowed) throw GuildRefusal(403, "not allowed to kick this member");
        RemoveMember(guild, target, "");
        changed = true;
        return Json::object();
    }
    if (action == "active") {
        RequireMember(guild, player);
        // The results of these three calls are dropped; they serve only to refuse a malformed post
        // before the guild is marked active.
        IntOf(body, "powerRequirement", 0, std::numeric_limits<int>::max());
        IntOf(body, "members", 0, std::numeric_limits<int>::max());
        BoolOf(body, "closed");
        // The server counts the members and keeps the leader's parameters itself; a post only marks the guild active.
        guild.activeMs = nowMs;
        changed = true;
        return Json::object();
    }
    if (action == "topic") {
        RequireMember(guild, player);
        // Indexing the map creates an empty feed if there is none and leaves an existing one as it
        // is, so a repeated request does no harm.
        feeds_["guild:" + guild.id];
        return Json::object();
    }
    // All that follows is for the leader. The check also comes before the action is known, so
    // another member gets a 403 even for an action that does not exist.
    RequireLeader(guild, player);
    if (action == "info") {
        guild.closed = BoolOf(body, "closed");
        guild.requiredPower = static_cast<int>(IntOf(body, "requiredPower", 0, std::numeric_limits<int>::max()));
    } else if (action == "description") {
        guild.description = TextOf(body, "description", limits_.maxDescription);
    } else if (action == "shield") {
        guild.shield = ShieldOf(body);
    } else {
        throw GuildRefusal(404, "no such resource");
    }
    guild.activeMs = nowMs;
    changed = true;
    return Json::object();
}

// Paths are clans/<guild>/titan for the latest battle or a new one, and
// clans/<guild>/titan/<battle> for reading or hitting a certain one. Any member may do each of
// these.
Json GuildServer::State::Titans(const std::string& player, Guild& guild, const std::string& method,
                                const std::vector<std::string>& parts, const Query& query, const Body& body,
                                std::int64_t nowMs, bool& changed) {
    RequireMember(guild, player);
    if (parts.size() == 3 && method == "GET") {
        std::string periodType = Param(query, "periodType").value_or("");
        const Battle* latest = nullptr;
        // With >=, the battle later in the list wins when two have the same creation time, and new
        // battles are appended, so that is the newer one.
        for (const Battle& battle : guild.battles)
            if (battle.periodType == periodType && (!latest || battle.createdTime >= latest->createdTime))
                latest = &battle;
        if (!latest) throw GuildRefusal(404, "no battle of this kind");
        return BattleJson(*latest);
    }
    if (parts.size() == 3 && method == "POST") {
        Battle battle;
        battle.periodType = TextOf(body, "periodType", 64);
        battle.period = static_cast<int>(IntOf(body, "period", 0, std::numeric_limits<int>::max()));
        battle.hp = static_cast<int>(IntOf(body, "hp", 1, limits_.maxTitanHitPoints));
        battle.clanScore = static_cast<int>(IntOf(body, "clanScore", 0, std::numeric_limits<int>::max()));
        // A battle of the period exists at most once: a second creation, a retry or a guildmate's, gets the first.
        for (const Battle& existing : guild.battles)
            if (existing.periodType == battle.periodType && existing.period == battle.period)
                return BattleJson(existing);
        // Reached only when the period has no battle yet. A repeated creation has returned above
        // with the stored battle, whose hp and score stand even if the new body gives others.
        battle.id = NewId();
        battle.createdTime = nowMs;
        guild.battles.push_back(battle);
        changed = true;
        return BattleJson(battle);
    }
    if (parts.size() != 4) throw GuildRefusal(404, "no such resource");
    auto battle = std::find_if(guild.battles.begin(), guild.battles.end(),
                               [&](const Battle& candidate) { return candidate.id == parts[3]; });
    if (battle == guild.battles.end()) throw GuildRefusal(404, "no such battle");
    if (method == "GET") return BattleJson(*battle);
    if (method != "POST") throw GuildRefusal(405, "method not allowed");
    const std::int64_t damage = IntOf(body, "dmg", 0, limits_.maxTitanDamage);
    // Damage beyond the hit points is cut off: at hp 1000 with 950 dealt, a hit of 100 ends at
    // 1000, not 1050. Later hits leave the total there but still move the time of the last hit.
    battle->dmg = std::min<std::int64_t>(battle->dmg + damage, battle->hp);
    battle->lastDMG = nowMs;
    changed = true;
    return BattleJson(*battle);
}

// Builds the order anew on each call from the stored scores, highest first. Equal scores go by id,
// so two guilds do not trade ranks between requests. The pointers lead into guilds_ and are meant
// for use within the request.
std::vector<GuildServer::State::Guild*> GuildServer::State::Ranked() {
    std::vector<Guild*> ranked;
    for (auto& [id, guild] : guilds_)
        if (guild.ranked) ranked.push_back(&guild);
    std::sort(ranked.begin(), ranked.end(), [](const Guild* a, const Guild* b) {
        return a->score != b->score ? a->score > b->score : a->id < b->id;
    });
    return ranked;
}

Json GuildServer::State::Leaderboard(const std::string& player, const std::string& method,
                                     const std::vector<std::string>& parts, const Query& query, const Body& body,
                                     bool& changed) {
    auto entry = [](const Guild& guild, int rank) {
        return Json{{"rank", rank}, {"clanId", guild.id}, {"score", guild.score}};
    };
    // The post goes to "clanleaderboard/" with the slash at the end, which Split turns into an
    // empty second part. Without the slash there is one part, and the POST is refused with 405
    // below.
    if (method == "POST" && parts.size() == 2 && parts[1].empty()) {
        Guild& guild = FindGuild(TextOf(body, "clanId", 64));
        RequireMember(guild, player);
        // Checked for its form only; the value itself is not used.
        IntOf(body, "score", 0, std::numeric_limits<int>::max());
        // The evidence is no proof of anything a client can forge; the guild's score is the power its members'
        // profiles state, whatever the post says.
        guild.score = GuildPower(guild);
        // Has to be set before Ranked is called, which lists only ranked guilds. Otherwise a first
        // post would not be found in the list, and the rank would come out one past its end.
        guild.ranked = true;
        changed = true;
        auto ranked = Ranked();
        // The distance from the front is counted from 0 and ranks from 1, so a guild behind two
        // others is at distance 2 and has rank 3.
        int rank = static_cast<int>(std::find(ranked.begin(), ranked.end(), &guild) - ranked.begin()) + 1;
        return entry(guild, rank);
    }
    if (method != "GET") throw GuildRefusal(405, "method not allowed");
    auto ranked = Ranked();
    if (parts.size() == 1) {
        const std::int64_t amount = IntParam(query, "amount", 1, 100);
        Json result = Json::array();
        for (std::size_t i = 0; i < ranked.size() && i < static_cast<std::size_t>(amount); ++i)
            result.push_back(entry(*ranked[i], static_cast<int>(i) + 1));
        return {{"result", result}};
    }
    if (parts.size() == 2 && !parts[1].empty()) {
        for (std::size_t i = 0; i < ranked.size(); ++i)
            if (ranked[i]->id == parts[1]) return {{"result", entry(*ranked[i], static_cast<int>(i) + 1)}};
        throw GuildRefusal(404, "the guild is not ranked");
    }
    throw GuildRefusal(404, "no such resource");
}

// An unknown player yields empty texts and no properties, not an error. Bulletins rely on this, as
// their author is the empty id. Looking up with find also keeps a mere read from creating a user.
Json GuildServer::State::UserJson(const std::string& player) const {
    Json json = {{"id", player}};
    auto user = users_.find(player);
    json["displayName"] = user != users_.end() ? user->second.displayName : "";
    json["avatarUrl"] = user != users_.end() ? user->second.avatarUrl : "";
    json["identities"] = {{kVellum, player}};
    Json properties = Json::object();
    if (user != users_.end())
        for (const auto& [key, value] : user->second.properties) properties[key] = value;
    json["publicProperties"] = properties;
    return json;
}

// Gives clients the number of likes and whether the viewer is among them, not who they are. The
// time goes out in whole seconds, 1700000000999 becoming 1700000000, although the feed's "after"
// filter compares milliseconds.
Json GuildServer::State::ActivityJson(const Activity& activity, const std::string& viewer) const {
    return {{"id", activity.id},
            {"author", UserJson(activity.author)},
            {"text", activity.text},
            {"createdAt", activity.createdMs / 1000},
            {"likes", activity.likes.size()},
            {"likedByMe", std::find(activity.likes.begin(), activity.likes.end(), viewer) != activity.likes.end()}};
}

// Adds the entry at the end, which keeps a feed oldest first, and names it "a" plus the running
// number, starting with "a1". One entry comes in per call, so dropping one from the front is
// enough to hold the limit: with room for three, a fourth pushes out the first.
void GuildServer::State::AddActivity(const std::string& feed, const std::string& author, const std::string& text,
                                     std::int64_t nowMs) {
    auto& items = feeds_[feed];
    items.push_back({"a" + std::to_string(nextId_++), author, text, nowMs, {}, 0});
    if (items.size() > limits_.maxFeedItems) items.erase(items.begin());
}

// Called from outside a request, so it takes the lock itself. The text has to be valid UTF-8,
// because the JSON library throws on other bytes when the state is saved or a reply is written.
void GuildServer::State::PostBulletin(const std::string& text, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    AddActivity(kBulletin, "", text, nowMs);
}

// Decides by the kind named before the first ':' and the sender's standing. The order matters:
// requests and leave notices come from players outside the guild, so they are settled before the
// check that turns non-members away. It only judges; Social adds the post afterwards.
void GuildServer::State::CheckGuildPost(const Guild* guild, const std::string& topic, const std::string& player,
                                        const std::string& text) const {
    if (!guild) throw GuildRefusal(404, "no such guild");
    auto type = TypeOf(text);
    if (!type) throw GuildRefusal(400, "a chat post names its kind");
    const Member* member = MemberOf(*guild, player);
    const std::string payload = PayloadOf(text);
    if (*type == "JoinRequest" || *type == "HideRequest") {
        // Players outside the guild ask to join, or take their request back, for themselves only.
        if (member || payload != player) throw GuildRefusal(403, "a request is the player's own");
        return;
    }
    if (*type == "Leave") {
        auto left = feeds_.find("left:" + topic);
        bool hasLeft =
            left != feeds_.end() && std::any_of(left->second.begin(), left->second.end(),
                                                [&](const Activity& activity) { return activity.author == player; });
        // Needs an entry made by the leave action, so someone who was merely kicked cannot claim
        // to have left. A player who has since rejoined is a member again and is refused too, even
        // though the old entry is still there.
        if (member || !hasLeft) throw GuildRefusal(403, "only a player who left says so");
        return;
    }
    if (!member) throw GuildRefusal(403, "not a member of this guild");
    if (*type == "RequestResponse") throw GuildRefusal(403, "answers go to the player's own feed");
    if (*type == "Kick") {
        // A kick is told by the one who kicked, after the server has taken the member out.
        auto colon = payload.rfind(':');
        if (colon == std::string::npos) throw GuildRefusal(400, "a kick names the player");
        if (member->role != kLeader && member->role != kAdmin) throw GuildRefusal(403, "only the leader kicks");
        // The player's id is what follows the last colon, so "Kick:x:p9" names p9. The feed's
        // reader takes it from the same place to show kicked players their notice, so both have to
        // keep to this form.
        if (MemberOf(*guild, payload.substr(colon + 1))) throw GuildRefusal(403, "the player is still a member");
        return;
    }
    // Kinds not named in this method pass for any member, with no check on their payload.
    if (*type == "Join" && !payload.empty()) throw GuildRefusal(400, "a join says nothing more");
}

Json GuildServer::State::Social(const std::string& player, const std::string& method,
                                const std::vector<std::string>& parts, const Query& query, const Body& body,
                                std::int64_t nowMs, bool& changed) {
    if (parts.size() < 2) throw GuildRefusal(404, "no such resource");
    const std::string& what = parts[1];
    if (what == "profile" && method == "POST") {
        // Indexing creates the user on the first post. From then on other players can find them
        // under "users" and ask them to be friends.
        User& user = users_[player];
        user.displayName = TextOf(body, "displayName", limits_.maxDisplayName);
        user.avatarUrl = TextOf(body, "avatarUrl", 512, false);
        changed = true;
        return UserJson(player);
    }
    if (what == "properties" && method == "POST") {
        User& user = users_[player];
        if (auto set = body.find("properties"); set != body.end()) {
            if (!set->is_object()) throw GuildRefusal(400, "properties must be an object");
            // Values are merged: keys in the post are added or overwritten, and those it does not
            // mention stay. Values must be text, so structured data such as the player's progress
            // travels as JSON inside a string.
            for (const auto& [key, value] : set->items()) {
                if (!value.is_string() || key.size() > 64 ||
                    value.get_ref<const std::string&>().size() > limits_.maxPropertyValue)
                    throw GuildRefusal(400, "bad property " + key);
                user.properties[key] = value.get<std::string>();
            }
        }
        // Removal follows setting, so a key named in both ends up removed.
        if (auto removed = body.find("removed"); removed != body.end() && removed->is_array())
            for (const auto& key : *removed)
                if (key.is_string()) user.properties.erase(key.get<std::string>());
        // Counted after both steps, so at the limit a post may still add one property if it
        // removes another.
        if (user.properties.size() > limits_.maxProperties) throw GuildRefusal(400, "too many properties");
        changed = true;
        return UserJson(player);
    }
    if (what == "users" && method == "GET") {
        auto [from, to] = query.equal_range("ids");
        if (std::distance(from, to) > limits_.maxQueryIds) throw GuildRefusal(400, "too many ids");
        Json result = Json::array();
        for (auto it = from; it != to; ++it)
            if (users_.count(it->second)) result.push_back(UserJson(it->second));
        return {{"result", result}};
    }
    if (what == "friends" && parts.size() == 2 && method == "GET") {
        // A page of the player's friends in a stable order, and where the next page starts.
        const std::int64_t offset = IntParam(query, "offset", 0, std::numeric_limits<int>::max(), 0);
        const std::int64_t limit = IntParam(query, "limit", 1, limits_.maxFriendsPage, limits_.maxFriendsPage);
        Json result = Json::array();
        std::int64_t index = 0;
        bool more = false;
        if (auto own = friends_.find(player); own != friends_.end())
            for (const std::string& id : own->second) {
                // Skips the entries of earlier pages. The ids come from a std::set and are
                // therefore sorted, so an offset means the same place on each request as long as
                // the friends do not change.
                if (index++ < offset) continue;
                // Finding one more friend when the page is full is what proves there is a next
                // page. With five friends, offset 0 and limit 2, the third sets `more` and "next"
                // is "2"; at offset 4 the list runs out and "next" is left off.
                if (static_cast<std::int64_t>(result.size()) == limit) {
                    more = true;
                    break;
                }
                result.push_back(UserJson(id));
            }
        Json page = {{"result", result}};
        if (more) page["next"] = std::to_string(offset + limit);
        return page;
    }
    if (what == "friends" && parts.size() >= 3 && method == "POST") {
        const std::string& other = parts[2];
        if (other == player || !users_.count(other)) throw GuildRefusal(404, "no such player");
        if (parts.size() == 4 && parts[3] == "remove") {
            // Clears the friendship and any open invitation in both directions, so one request
            // also withdraws or declines an invitation. Erasing what is not there does nothing, so
            // a repeat gives the same answer.
            friends_[player].erase(other);
            friends_[other].erase(player);
            invites_[player].erase(other);
            invites_[other].erase(player);
            changed = true;
            return {{"friend", false}};
        }
        if (parts.size() != 3) throw GuildRefusal(404, "no such resource");
        // An invitation, which the other player's own request answers.
        if (friends_[player].count(other)) return {{"friend", true}};
        // invites_[player] holds those who asked this player, and erase returns 1 if `other` was
        // among them, which makes this request the answer. If A posts for B, A is put in
        // invites_[B] and the reply says false; when B then posts for A, A is found there and both
        // become friends.
        if (invites_[player].erase(other)) {
            if (friends_[player].size() >= limits_.maxFriends || friends_[other].size() >= limits_.maxFriends)
                throw GuildRefusal(400, "too many friends");
            friends_[player].insert(other);
            friends_[other].insert(player);
            changed = true;
            return {{"friend", true}};
        }
        // Bounds how many unanswered invitations can pile up for one player, using the limit for
        // friends. The set keeps a repeated invitation from counting twice.
        if (invites_[other].size() >= limits_.maxFriends) throw GuildRefusal(400, "too many invitations");
        invites_[other].insert(player);
        changed = true;
        return {{"friend", false}};
    }
    if (what == "feed" && parts.size() == 3) {
        const std::string& topic = parts[2];
        std::string feed;
        Guild* guild = nullptr;
        if (topic == "personal") {
            feed = "personal:" + player;
        } else if (topic == kBulletin) {
            feed = kBulletin;
        } else {
            // An unknown guild leaves the pointer null; reading refuses that below, and posting
            // refuses it in CheckGuildPost.
            auto found = guilds_.find(topic);
            guild = found != guilds_.end() ? &found->second : nullptr;
            feed = "guild:" + topic;
        }
        if (method == "GET") {
            // A player outside the guild reads only the kicks that name them, so that a kicked player learns of it;
            // anyone else outside is refused.
            bool kicksOnly = false;
            if (topic != "personal" && topic != kBulletin) {
                if (!guild) throw GuildRefusal(404, "no such guild");
                kicksOnly = !MemberOf(*guild, player);
            }
            auto kicks = [&](const Activity& activity) {
                if (TypeOf(activity.text) != "Kick") return false;
                const std::string payload = PayloadOf(activity.text);
                auto colon = payload.rfind(':');
                return colon != std::string::npos && payload.substr(colon + 1) == player;
            };
            const std::int64_t after = IntParam(query, "after", 0, std::numeric_limits<std::int64_t>::max(), 0);
            Json result = Json::array();
            // Notes that an outsider has a kick notice at all, even one no newer than "after". A
            // kicked player who polls again then gets an empty list instead of the 403 meant for
            // strangers.
            bool named = false;
            if (auto items = feeds_.find(feed); items != feeds_.end())
                for (const Activity& activity : items->second) {
                    if (kicksOnly && !kicks(activity)) continue;
                    named = true;
                    if (activity.createdMs > after) result.push_back(ActivityJson(activity, player));
                }
            if (kicksOnly && !named) throw GuildRefusal(403, "not a member of this guild");
            return {{"result", result}};
        }
        if (method != "POST") throw GuildRefusal(405, "method not allowed");
        if (topic == "personal" || topic == kBulletin) throw GuildRefusal(403, "this feed takes no posts");
        std::string text = TextOf(body, "text", limits_.maxMessage);
        CheckGuildPost(guild, topic, player, text);
        AddActivity(feed, player, text, nowMs);
        changed = true;
        // The new entry is the last one, since AddActivity appends and trims only at the front.
        return ActivityJson(feeds_[feed].back(), player);
    }
    if (what == "personal" && parts.size() == 3 && method == "POST") {
        // The one post into another player's feed: a leader's answer to that player's request to join.
        std::string text = TextOf(body, "text", limits_.maxMessage);
        // The text has the form "RequestResponse:<guild>:<password>". The guild id ends at the
        // first colon of the payload, and the sender must lead that very guild.
        if (TypeOf(text) != "RequestResponse") throw GuildRefusal(403, "only join answers go to a player");
        std::string payload = PayloadOf(text);
        auto colon = payload.find(':');
        if (colon == std::string::npos) throw GuildRefusal(400, "an answer names the guild");
        Guild& guild = FindGuild(payload.substr(0, colon));
        RequireLeader(guild, player);
        std::string password = payload.substr(colon + 1);
        // Nothing after the colon is accepted as it stands; anything else has to be this guild's
        // password, so a player is not sent one that would fail on joining.
        if (!password.empty() && password != guild.password) throw GuildRefusal(400, "not the guild's password");
        AddActivity("personal:" + parts[2], player, text, nowMs);
        changed = true;
        return Json::object();
    }
    if (what == "activities" && parts.size() == 4 && method == "POST") {
        // Searches all feeds, as the path gives only the activity's id. The feed's name then
        // decides who may react: members for a guild's, everyone for the bulletin, the owner for a
        // personal one. Entries in the "left:" lists are refused like unknown ones.
        for (auto& [name, items] : feeds_) {
            for (Activity& activity : items) {
                if (activity.id != parts[2]) continue;
                // Only what the player can read can be liked or reported.
                if (name.starts_with("guild:"))
                    RequireMember(FindGuild(name.substr(6)), player);
                else if (name != kBulletin && name != "personal:" + player)
                    throw GuildRefusal(404, "no such activity");
                if (parts[3] == "like") {
                    const bool like = BoolOf(body, "like");
                    // Taking out the old like first makes the request repeatable: liking twice
                    // still counts once, and unliking something not liked changes nothing.
                    std::erase(activity.likes, player);
                    if (like) activity.likes.push_back(player);
                } else if (parts[3] == "report") {
                    // Counted and saved, but ActivityJson leaves it out, so clients do not see it.
                    // Unlike likes, reports are not tied to a player, so each request adds one.
                    ++activity.reports;
                } else {
                    throw GuildRefusal(404, "no such resource");
                }
                changed = true;
                return ActivityJson(activity, player);
            }
        }
        throw GuildRefusal(404, "no such activity");
    }
    throw GuildRefusal(404, "no such resource");
}

// Writes everything under one hold of the lock, so the text shows a single moment and not half of
// a change. Load reads these keys by name, so the two must be changed together.
std::string GuildServer::State::Save() const {
    std::lock_guard lock(mutex_);
    Json guilds = Json::array();
    for (const auto& [id, guild] : guilds_) {
        Json members = Json::array();
        for (const Member& member : guild.members) members.push_back({{"id", member.id}, {"role", member.role}});
        Json battles = Json::array();
        for (const Battle& battle : guild.battles) battles.push_back(BattleJson(battle));
        guilds.push_back({{"id", guild.id},
                          {"name", guild.name},
                          {"description", guild.description},
                          {"password", guild.password},
                          {"closed", guild.closed},
                          {"requiredPower", guild.requiredPower},
                          {"members", members},
                          {"shield", guild.shield},
                          {"activeMs", guild.activeMs},
                          {"score", guild.score},
                          {"ranked", guild.ranked},
                          {"battles", battles}});
    }
    Json users = Json::object();
    for (const auto& [id, user] : users_)
        users[id] = {{"displayName", user.displayName}, {"avatarUrl", user.avatarUrl}, {"properties", user.properties}};
    Json feeds = Json::object();
    for (const auto& [name, items] : feeds_) {
        Json list = Json::array();
        for (const Activity& activity : items)
            list.push_back({{"id", activity.id},
                            {"author", activity.author},
                            {"text", activity.text},
                            {"createdMs", activity.createdMs},
                            {"likes", activity.likes},
                            {"reports", activity.reports}});
        feeds[name] = list;
    }
    Json friends = Json::object();
    // Looking players up with [] leaves empty sets behind in both maps; they mean the same as no
    // entry and are not written.
    for (const auto& [id, list] : friends_)
        if (!list.empty()) friends[id] = list;
    Json invites = Json::object();
    for (const auto& [id, list] : invites_)
        if (!list.empty()) invites[id] = list;
    return Json{{"guilds", guilds},   {"users", users},     {"feeds", feeds},
                {"friends", friends}, {"invites", invites}, {"nextId", nextId_}}
        .dump();
}

// Replaces the whole state. The text is parsed before anything is cleared, so text that is not
// JSON throws while the present data is still in place.
void GuildServer::State::Load(const std::string& text) {
    std::lock_guard lock(mutex_);
    Body state = Body::parse(text);
    guilds_.clear();
    users_.clear();
    feeds_.clear();
    friends_.clear();
    invites_.clear();
    for (const auto& saved : state.at("guilds")) {
        Guild guild;
        guild.id = saved.at("id").get<std::string>();
        guild.name = saved.at("name").get<std::string>();
        guild.description = saved.at("description").get<std::string>();
        guild.password = saved.at("password").get<std::string>();
        guild.closed = saved.at("closed").get<bool>();
        guild.requiredPower = saved.at("requiredPower").get<int>();
        for (const auto& member : saved.at("members"))
            guild.members.push_back({member.at("id").get<std::string>(), member.at("role").get<std::string>()});
        // Converts from the library's sorted JSON type, used for input, to the ordered one used
        // for output. The shield's keys may therefore come out in another order after a load, with
        // the same values.
        guild.shield = Json(saved.at("shield"));
        guild.activeMs = saved.at("activeMs").get<std::int64_t>();
        guild.score = saved.at("score").get<int>();
        guild.ranked = saved.at("ranked").get<bool>();
        for (const auto& battle : saved.at("battles"))
            guild.battles.push_back({battle.at("id").get<std::string>(), battle.at("periodType").get<std::string>(),
                                     battle.at("period").get<int>(), battle.at("dmg").get<std::int64_t>(),
                                     battle.at("hp").get<int>(), battle.at("createdTime").get<std::int64_t>(),
                                     battle.at("lastDMG").get<std::int64_t>(), battle.at("clanScore").get<int>()});
        guilds_[guild.id] = std::move(guild);
    }
    for (const auto& [id, user] : state.at("users").items())
        users_[id] = {user.at("displayName").get<std::string>(), user.at("avatarUrl").get<std::string>(),
                      user.at("properties").get<std::map<std::string, std::string>>()};
    // A feed saved without entries is not created again, which makes no difference to readers: a
    // missing feed reads as an empty one.
    for (const auto& [name, items] : state.at("feeds").items())
        for (const auto& item : items)
            feeds_[name].push_back({item.at("id").get<std::string>(), item.at("author").get<std::string>(),
                                    item.at("text").get<std::string>(), item.at("createdMs").get<std::int64_t>(),
                                    item.at("likes").get<std::vector<std::string>>(), item.at("reports").get<int>()});
    // Databases written before players had friends hold none.
    if (auto saved = state.find("friends"); saved != state.end())
        for (const auto& [id, list] : saved->items()) friends_[id] = list.get<std::set<std::string>>();
    if (auto saved = state.find("invites"); saved != state.end())
        for (const auto& [id, list] : saved->items()) invites_[id] = list.get<std::set<std::string>>();
    // Without this the count would begin at 1 again and hand out ids that loaded activities
    // already have.
    nextId_ = state.at("nextId").get<std::int64_t>();
}

}  // namespace server

namespace server {

GuildServer::GuildServer(GuildLimits limits) : state_(std::make_unique<State>(limits)) {}
// Defaulted here and not in the header because destroying the unique_ptr needs the full definition
// of State, which only this source file has.
GuildServer::~GuildServer() = default;

// Holds the lock from before parsing until the reply is written as text, so requests run one at a
// time and no reference into the state outlives it. A GuildRefusal passes through to the caller,
// and the guard releases the lock on the way.
std::string GuildServer::Handle(const std::string& player, const std::string& method, const std::string& path,
                                const Query& query, const std::string& body, std::int64_t nowMs, bool& changed) {
    std::lock_guard lock(state_->mutex_);
    // No body at all counts as an empty object, so GET requests pass. Malformed JSON is parsed
    // without exceptions into a discarded value, which the next line refuses together with arrays,
    // numbers and other non-objects.
    Body parsed = body.empty() ? Body::object() : Body::parse(body, nullptr, false);
    if (!parsed.is_object()) throw GuildRefusal(400, "a JSON object was expected");
    return state_->Handle(player, method, path, query, parsed, nowMs, changed).dump();
}

void GuildServer::PostBulletin(const std::string& text, std::int64_t nowMs) {
    state_->PostBulletin(text, nowMs);
}

std::string GuildServer::Save() const {
    return state_->Save();
}

void GuildServer::Load(const std::string& text) {
    state_->Load(text);
}

}  // namespace server
