/*
 * Serves the game's HTTP API: logins, saved records, purchases, tournaments and guilds. Install
 * binds each path to a State method through Route, which checks the body size, turns exceptions
 * into statuses and applies the faults that strike the reply; BeforeRouting applies those that
 * strike earlier. Handlers that act for a player get the player from Authorize, then work on the
 * store, the tournament buckets or the guild server. Buckets and guilds are worked on in memory
 * and written to the store as whole states after a change, while accounts, records and orders go
 * to the store directly.
 */
#include "server/backend_server.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "server/guilds.h"
#include "server/http_front.h"
#include "server/secrets.h"
#include "server/store.h"
#include "server/tournaments.h"

namespace server {
namespace {

// Answers keep their keys in the order written; requests are read into maps, whose lookups stay fast however many
// keys a body holds.
using Json = nlohmann::ordered_json;
using Body = nlohmann::json;

// A request refused with a status and a short reason for the body.
struct HttpError : std::runtime_error {
    HttpError(int status, const std::string& reason) : std::runtime_error(reason), status(status) {}
    int status;
};

constexpr int kMaxJsonDepth = 64;
constexpr std::size_t kMaxTextField = 256;
constexpr std::size_t kMaxSharedUsers = 500;
constexpr std::int64_t kMaxBucketSize = 100000;
// The record that holds the player's tournament runs.
constexpr const char* kPlayerRecord = "Player";
constexpr const char* kTournamentState = "tournaments";
constexpr const char* kGuildState = "guilds";

void Reply(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

// Checks a JSON body in one pass without building it: well formed, an object, nested within reason. Anything else
// is a 400. The reader would stop at a NUL byte as at the end of its input and take what follows for nothing, so a
// body that holds one is refused: JSON has no place for a raw NUL.
class BodyCheck : public nlohmann::json_sax<Body> {
  public:
    static void Object(const std::string& text) {
        if (text.find('\0') != std::string::npos) throw HttpError(400, "malformed JSON");
        BodyCheck check;
        if (!Body::sax_parse(text, &check) || check.depth_ != 0) throw HttpError(400, "malformed JSON");
        if (!check.object_) throw HttpError(400, "a JSON object was expected");
    }

    // Plain values need no check of their own; returning true lets the parse go on.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(true); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    // Returning false makes sax_parse give false instead of throwing, and Object turns that into a
    // 400.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  private:
    bool Open(bool object) {
        // Only the outermost container decides: for [{}] this is false, and the inner object does
        // not change it. A bare value such as 5 opens nothing and leaves it false too, so both are
        // refused as not being an object.
        if (depth_ == 0 && !started_) object_ = object;
        started_ = true;
        // Objects and arrays count together: the 64th nested opening passes and the 65th is
        // refused. The exception leaves sax_parse at once, so the rest of the body is not read.
        if (++depth_ > kMaxJsonDepth) throw HttpError(400, "JSON nested too deep");
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }
    int depth_ = 0;
    bool started_ = false;
    bool object_ = false;
};

// Reads a body that BodyCheck has passed.
Body ParseObject(const httplib::Request& request) {
    // The check comes first because parse throws the JSON library's own exceptions, which Route
    // would answer with a 500 where the client is due a 400.
    BodyCheck::Object(request.body);
    return Body::parse(request.body);
}

// Reads a text field of at most 256 bytes. Null counts as absent, and an absent optional field
// gives "". Optional does not mean unchecked: a present field of another type or over the length
// is refused all the same.
std::string Text(const Body& object, const char* key, bool required = true) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        if (required) throw HttpError(400, std::string("missing ") + key);
        return "";
    }
    if (!it->is_string()) throw HttpError(400, std::string(key) + " must be text");
    const auto& text = it->get_ref<const std::string&>();
    if (text.size() > kMaxTextField) throw HttpError(400, std::string(key) + " is too long");
    if (required && text.empty()) throw HttpError(400, std::string("empty ") + key);
    return text;
}

// Dotted versions compared number by number; missing parts count as 0.
int CompareVersions(const std::string& a, const std::string& b) {
    // strtol reads the digits a part starts with and gives 0 where there are none, so "1.4b.x"
    // becomes 1, 4, 0.
    auto parts = [](const std::string& version) {
        std::vector<long> numbers;
        std::stringstream stream(version);
        std::string part;
        while (std::getline(stream, part, '.')) numbers.push_back(std::strtol(part.c_str(), nullptr, 10));
        return numbers;
    };
    auto x = parts(a), y = parts(b);
    // Runs to the longer list, so "1.2" equals "1.2.0", and "1.10" comes after "1.9" because 10 is
    // compared with 9 as a number.
    for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        long p = i < x.size() ? x[i] : 0, q = i < y.size() ? y[i] : 0;
        if (p != q) return p < q ? -1 : 1;
    }
    return 0;
}

void AbortConnection(httplib::Response& response) {
    response.body.clear();
    // The provider fails before any body byte, so the client sees the connection drop mid-answer.
    response.set_content_provider(1, "application/json",
                                  [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
}

}  // namespace

// Everything the server works with. The order of the members matters, as they are built in it:
// `front`, `tournaments` and `guilds` take their values from `settings`, and `http` is a reference
// into `front`, so each must stay below what it uses.
struct BackendServer::State {
    State(const std::string& path, ServerSettings given)
        : settings(std::move(given)),
          store(path),
          front(settings.front),
          tournaments(settings.tournaments),
          guilds(settings.guilds) {
        // Brings back what an earlier run saved, before Install binds the routes. A database
        // without these states leaves the buckets and guilds as they were built.
        if (auto saved = store.GetState(kTournamentState)) tournaments.Load(*saved);
        if (auto saved = store.GetState(kGuildState)) guilds.Load(*saved);
    }

    // Keeps the buckets with the records, after each change.
    void SaveTournaments() { store.PutState(kTournamentState, tournaments.Save()); }

    ServerSettings settings;
    Store store;
    server::Faults faults;
    HttpFront front;
    httplib::Server& http = front.Routes();
    // Stays -1 until Bind stores its result.
    int port = -1;
    TournamentBuckets tournaments;
    GuildServer guilds;
    // Guards recoveryAttempts, which maps a player to the times of the recent attempts, oldest
    // first. The map is only in memory, so a restart starts the counts afresh.
    std::mutex limiterMutex;
    std::map<std::string, std::deque<std::int64_t>> recoveryAttempts;

    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // The largest body each route takes: a record for a save, a record and its receipt for a purchase, and a small
    // one for every other route (a GET's body is never read).
    std::size_t BodyLimit(const httplib::Request& request) const {
        if (request.method == "POST" && request.path.starts_with("/v1/sync/")) return settings.maxRecordBytes;
        if (request.method == "POST" && request.path.starts_with("/v1/iap/"))
            return settings.maxRecordBytes + settings.maxRequestBytes;
        return settings.maxRequestBytes;
    }

    // Runs a handler under the injected faults and turns refusals into their statuses.
    httplib::Server::Handler Route(Handler handler) {
        // The handler keeps `this`, which stays valid because BackendServer holds State through a
        // unique_ptr and does not move it.
        return [this, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
            try {
                // The limit set in Install is one for the whole server and fits the largest route,
                // so the smaller limits are applied here, before the handler sees the body.
                if (request.body.size() > BodyLimit(request)) throw HttpError(413, "request too large");
                handler(request, response);
            } catch (const HttpError& error) {
                Reply(response, error.status, {{"error", error.what()}});
            } catch (const GuildRefusal& error) {
                Reply(response, error.status, {{"error", error.what()}});
            } catch (const std::exception& error) {
                // The cause goes to the log alone; the client gets a fixed text, since an
                // exception's message may tell of the server's insides.
                std::fprintf(stderr, "harrowdel-server: %s %s failed: %s\n", request.method.c_str(),
                             request.path.c_str(), error.what());
                Reply(response, 500, {{"error", "internal error"}});
                // Leaves before the reply faults below, so those apply to successes and refusals
                // but not to this 500.
                return;
            }
            // The handler has already run, so its work stands although the client sees the
            // connection drop. A client that repeats the request meets that state: VerifyPurchase,
            // for one, answers a repeated claim like the first.
            if (faults.LoseReply(request.path)) {
                faults.Hold();
                AbortConnection(response);
            } else if (auto body = faults.ReplacedReply(request.path)) {
                // Replaces the body only; the status set by the handler stays.
                response.set_content(*body, "application/json");
            }
        };
    }

    httplib::Server::HandlerResponse BeforeRouting(const httplib::Request& request, httplib::Response& response) {
        // These faults strike before any handler, so a request answered here changes no record,
        // account or order. The order counts: the arrival is noted and the delay served before
        // silence or an injected status is decided. Unhandled lets the request go on to its route.
        faults.Arrived(request.path);
        faults.WaitIfDelayed(request.path);
        if (faults.Silent(request.path)) {
            faults.Hold();
            AbortConnection(response);
            return httplib::Server::HandlerResponse::Handled;
        }
        auto injected = faults.Before(request.path);
        if (!injected) return httplib::Server::HandlerResponse::Unhandled;
        Json body{{"error", "injected"}};
        if (injected->status == 429) response.set_header("Retry-After", std::to_string(injected->retryAfterSeconds));
        // For these two statuses the maintenance fields take the place of the "injected" error
        // text.
        if (injected->status == 500 || injected->status == 503)
            body = {{"now", faults.NowMs()},
                    {"maintenance", injected->maintenance},
                    {"maintenanceEnd", injected->maintenanceEnd}};
        Reply(response, injected->status, body);
        return httplib::Server::HandlerResponse::Handled;
    }

    // The holder of the request's bearer token, if it carries one that is valid.
    std::optional<Store::TokenHolder> Bearer(const httplib::Request& request) {
        const std::string& header = request.get_header_value("Authorization");
        constexpr std::string_view prefix = "Bearer ";
        // The scheme must match exactly, letter case included, and a header that ends after
        // "Bearer " carries no token.
        if (header.compare(0, prefix.size(), prefix) != 0 || header.size() == prefix.size()) return std::nullopt;
        // Authenticate stores a token under its hash, so the lookup must hash what the client
        // sent.
        return store.HolderOfToken(Sha256Hex(header.substr(prefix.size())), faults.NowMs());
    }

    // The player of the request's access token, else a 401; `session` receives the token's session.
    std::string Authorize(const httplib::Request& request, std::string* session = nullptr) {
        auto holder = Bearer(request);
        if (!holder) throw HttpError(401, "missing, invalid or expired access token");
        if (session) *session = std::move(holder->session);
        return holder->playerId;
    }

    void Ping(const httplib::Request& request, httplib::Response& response) {
        if (!request.has_param("version")) throw HttpError(400, "missing version");
        std::string version = request.get_param_value("version");
        std::string status = "ok";
        // The minimum is tested first. With a minimum of 1.2 and a current version of 1.4, "1.1"
        // is blocked, "1.3" is told to update and "1.4" is ok.
        if (CompareVersions(version, settings.minimumVersion) < 0)
            status = "blocked";
        else if (CompareVersions(version, settings.currentVersion) < 0)
            status = "update";
        Reply(response, 200, {{"now", faults.NowMs()}, {"status", status}});
    }

    void Authenticate(const httplib::Request& request, httplib::Response& response) {
        Body body = ParseObject(request);
        // Both are read as optional, so a missing one goes on to the comparison instead of getting
        // a 400 that names the field.
        if (Text(body, "appId", false) != settings.applicationId ||
            !ConstantTimeEquals(Text(body, "appToken", false), settings.applicationSecret))
            throw HttpError(403, "unknown application");
        std::string userId = Text(body, "userId");
        std::string password = Text(body, "password");
        // Read for the checks alone: a value of another type or over the length gives a 400, and a
        // good one is dropped.
        Text(body, "deviceId", false);
        Text(body, "platform", false);
        std::optional<std::pair<std::string, std::string>> service;
        if (auto it = body.find("service"); it != body.end() && !it->is_null()) {
            if (!it->is_object()) throw HttpError(400, "service must be an object or null");
            if (Text(*it, "userId") != userId) throw HttpError(400, "service userId differs from userId");
            service.emplace(Text(*it, "serviceName"), Text(*it, "accessToken", false));
        }

        // A wrong password throws here, before a service is linked or a token made, so a failed
        // login leaves those untouched.
        std::string playerId = LogIn(userId, password);
        // A channel identity is remembered with the account, but only the password opens it.
        if (service) store.LinkService(playerId, service->first, service->second);

        // A game that renews its token sends the one it has: the new token goes on with that token's session, so
        // that the records it holds stay held. A first login starts a session.
        std::optional<std::string> session;
        // The old token must still be valid and belong to the player who has just logged in. One
        // of another player is ignored, and its session is not carried over.
        if (auto holder = Bearer(request); holder && holder->playerId == playerId) session = std::move(holder->session);
        std::string token = RandomHex(32);
        std::int64_t now = faults.NowMs();
        std::int64_t expires = now + std::chrono::milliseconds(settings.tokenLifetime).count();
        // Only the hash is stored. The token itself goes out in this one answer and cannot be read
        // back from the store, so a client that loses it has to log in again.
        store.AddToken(Sha256Hex(token), playerId, expires, now, session);
        Reply(response, 200,
              {{"accessToken", token},
               {"accessTokenExpiration", expires},
               {"player", {{"userID", userId}, {"some", Json::array()}, {"id", playerId}}}});
    }

    // Opens the account of `userId`, creating it on first sight.
    std::string LogIn(const std::string& userId, const std::string& password) {
        // The second pass is for a lost race: the first finds no account and CreatePlayer refuses,
        // then FindAccount meets the account that the other request made. Failing to create it
        // twice ends in the 500 below.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (auto account = store.FindAccount(userId)) {
                if (!VerifyPassword(password, account->password)) throw HttpError(401, "wrong password");
                return account->playerId;
            }
            std::string playerId = RandomHex(16);
            if (store.CreatePlayer(userId, HashPassword(password, settings.passwordIterations), playerId))
                return playerId;
            // Another request made this account meanwhile: check the password against it.
        }
        throw HttpError(500, "account creation raced");
    }

    // A new code each time: the server keeps only what finds the player of a code, never the code itself.
    void RecoveryCode(const httplib::Request& request, httplib::Response& response) {
        std::string player = Authorize(request);
        std::string code = RandomRecoveryCode();
        // Hashed before it is formatted, because Recover hashes the normalized code: both sides
        // must come to the same bare text, or no code would be found.
        store.AddRecoveryCode(player, Sha256Hex(code));
        Reply(response, 200, {{"recoveryToken", FormatRecoveryCode(code)}});
    }

    // Counts one attempt; gives the seconds to wait when the window is full.
    std::optional<int> RecoveryLimited(const std::string& player) {
        std::lock_guard lock(limiterMutex);
        std::int64_t now = faults.NowMs();
        std::int64_t window = std::chrono::milliseconds(settings.recoveryWindow).count();
        auto& attempts = recoveryAttempts[player];
        while (!attempts.empty() && attempts.front() <= now - window) attempts.pop_front();
        if (static_cast<int>(attempts.size()) >= settings.recoveryAttempts) {
            // The wait lasts until the oldest attempt leaves the window. It is at least 1 ms, as
            // older ones were dropped above, and is rounded up to whole seconds: 1500 ms gives
            // (1500 + 999) / 1000 = 2, so a client that waits that long is not sent back early.
            std::int64_t wait = attempts.front() + window - now;
            return static_cast<int>((wait + 999) / 1000);
        }
        // Reached only by an attempt that is let through. Refused ones are not counted, so asking
        // again during the wait does not make it longer.
        attempts.push_back(now);
        return std::nullopt;
    }

    void Recover(const httplib::Request& request, httplib::Response& response) {
        std::string player = Authorize(request);
        // Counted before the body is read, so a malformed request uses up an attempt as well. The
        // count belongs to the player who asks, not to the one whose code is tried.
        if (auto wait = RecoveryLimited(player)) {
            response.set_header("Retry-After", std::to_string(*wait));
            throw HttpError(429, "too many recovery attempts");
        }
        Body body = ParseObject(request);
        std::string code = NormalizeRecoveryCode(Text(body, "recoveryToken"));
        std::string userId = Text(body, "userId");
        std::string password = Text(body, "password");
        std::string status = "invalid";
        // An unknown code is not an HTTP error: the answer is a 200 with the status "invalid", and
        // the client has to read that field.
        if (auto known = store.PlayerForRecoveryCode(Sha256Hex(code))) {
            // The new login is added to the player the code belongs to, which may be another than
            // the one asking. When it cannot be added, the answer is "taken" and the code's player
            // keeps the logins there were.
            bool added = store.AddLogin(userId, HashPassword(password, settings.passwordIterations), *known);
            status = added ? "connected" : "taken";
        }
        Reply(response, 200, {{"status", status}});
    }

    void LoadRecord(const httplib::Request& request, httplib::Response& response) {
        std::string session;
        std::string player = Authorize(request, &session);
        auto record = store.Get(player, request.matches[1], session);
        if (!record) throw HttpError(404, "no such record");
        // Set before the comparison, so the 304 carries the tag as well as the full answer.
        response.set_header("ETag", record->etag);
        std::string known = request.get_header_value("If-None-Match");
        // Compared as one whole text, so a header that lists several tags matches neither case and
        // gets the full record.
        if (known == record->etag || known == "*") {
            response.status = 304;
            return;
        }
        response.status = 200;
        // Sent as stored, without a parse: SaveRecord checks that its body is a JSON object, and
        // VerifyPurchase stores the dump of one.
        response.set_content(record->body, "application/json");
    }

    void SaveRecord(const httplib::Request& request, httplib::Response& response) {
        std::string session;
        std::string player = Authorize(request, &session);
        // Checked but not built into a tree: the text itself is handed to the store, so the record
        // keeps the client's own spacing and order of keys.
        BodyCheck::Object(request.body);
        // Stays empty when the header is absent, and Put then gets no condition to test.
        std::optional<std::string> ifMatch;
        if (request.has_header("If-Match")) {
            ifMatch = request.get_header_value("If-Match");
            // An empty condition names no tag; it is not the absence of one.
            if (ifMatch->find_first_not_of(" \t") == std::string::npos) throw HttpError(400, "empty If-Match");
        }
        // Answered only after the transaction has committed.
        auto tag = store.Put(player, request.matches[1], request.body, ifMatch, session);
        if (!tag) throw HttpError(412, "the record has changed");
        // Runs only after Put has accepted the record, so a save refused with a 412 does not reach
        // the buckets. Records of other names hold no tournament runs and are passed by.
        if (request.matches[1] == kPlayerRecord) {
            tournaments.NoteRecord(player, request.body);
            SaveTournaments();
        }
        response.set_header("ETag", *tag);
        Reply(response, 200, Json::object());
    }

    void VerifyPurchase(const httplib::Request& request, httplib::Response& response) {
        std::string session;
        std::string player = Authorize(request, &session);
        Body body = ParseObject(request);
        auto data = body.find("data");
        auto receipt = body.find("receipt");
        if (data == body.end() || !data->is_object()) throw HttpError(400, "data must be an object");
        if (receipt == body.end() || !receipt->is_object()) throw HttpError(400, "receipt must be an object");
        std::string orderId = Text(*receipt, "orderId");
        std::string receiptPlayer = Text(*receipt, "playerId");
        std::string productId = Text(*receipt, "productId");
        std::string record = data->dump();
        // The route lets in a record and a receipt together, so the record's own limit is applied
        // here. It is measured on the compact text that is stored, not on the spacing the client
        // sent.
        if (record.size() > settings.maxRecordBytes) throw HttpError(413, "record too large");

        // Outcomes of a well-formed purchase come as a 200 with the result in the body: 0 is
        // accepted, 1 is refused, and -1 means that the order is not settled yet and stays open
        // for a later try.
        auto answer = [&](int status) { Reply(response, 200, {{"status", status}, {"environment", "Sandbox"}}); };
        // A forced status answers before the order is looked up, so nothing is claimed and the
        // record is not written.
        if (auto forced = faults.PurchaseStatus()) return answer(*forced);
        if (receiptPlayer != player) return answer(1);
        auto order = store.FindOrder(orderId);
        // The channel's report may still be on its way.
        if (!order) return answer(-1);
        // The receipt is the client's word, while the order came from the channel's signed report,
        // so the order's player is compared as well.
        if (order->playerId != player) return answer(1);
        // A repeated verification (its first answer was lost) is answered alike; another product is not.
        if (order->claimedProduct && *order->claimedProduct != productId) return answer(1);
        // A verification that arrives after another session has taken the record up (the game was stopped with it
        // on its way and started again) is not claimed: the new session may hold the record without these goods and
        // would write it back over them. The order stays pending for that session to grant and claim.
        if (store.ClaimOrder(orderId, productId, player, request.matches[1], record, session, faults.NowMs()) ==
            Store::Claim::Superseded)
            return answer(-1);
        answer(0);
    }

    void PendingPurchases(const httplib::Request& request, httplib::Response& response) {
        std::string player = Authorize(request);
        // Starts as an array so that a player with nothing pending gets [] and not null.
        Json list = Json::array();
        for (const auto& order : store.PendingOrders(player))
            list.push_back({{"orderId", order.orderId}, {"playerId", order.playerId}, {"productId", order.productId}});
        Reply(response, 200, list);
    }

    // Friends' shared records of one type. No player shares a record with anyone in this edition, so the answer,
    // given only to a valid token, lists nobody.
    void SharedRecords(const httplib::Request& request, httplib::Response& response) {
        // Called for its 401 alone; the player it gives is not used.
        Authorize(request);
        if (request.get_param_value_count("userId") > kMaxSharedUsers) throw HttpError(400, "too many users");
        Reply(response, 200, Json::array());
    }

    // The channel's report of a paid order, signed with the shared channel secret.
    void ChannelOrder(const httplib::Request& request, httplib::Response& response) {
        // This route takes no access token: the signature shows who is calling. It is computed
        // over the raw bytes, so it is checked before the body is parsed, and a body written anew
        // with other spacing would not match.
        if (!ConstantTimeEquals(request.get_header_value("X-Channel-Signature"),
                                HmacSha256Hex(settings.channelSecret, request.body)))
            throw HttpError(403, "bad signature");
        Body body = ParseObject(request);
        Store::Order order{Text(body, "orderId"), Text(body, "playerId"), Text(body, "productId"), 0, std::nullopt};
        // The amount is optional: an absent one, or one that is not a whole number, leaves the 0
        // above and is not refused.
        if (auto amount = body.find("amount"); amount != body.end() && amount->is_number_integer())
            order.amount = amount->get<std::int64_t>();
        if (!store.PlayerExists(order.playerId)) throw HttpError(404, "no such player");
        // Conflict alone is refused; the other outcomes are answered as ok.
        if (store.AddPaidOrder(order, faults.NowMs()) == Store::OrderAdded::Conflict)
            throw HttpError(409, "order id already used");
        Reply(response, 200, {{"status", "ok"}});
    }

    static Json RankJson(const TournamentBuckets::Rank& rank) {
        return {{"playerId", rank.playerId},
                {"fbId", rank.fbId},
                {"score", rank.score},
                {"rank", rank.rank},
                {"players", rank.players}};
    }

    // Turns an outcome into its HTTP status by throwing. Returning means Ok, so the callers go
    // straight on to the values that the same call filled in. `reason` is used for Refused only.
    static void Refuse(TournamentBuckets::Outcome outcome, const std::string& reason = "") {
        switch (outcome) {
            case TournamentBuckets::Outcome::Ok:
                return;
            case TournamentBuckets::Outcome::NotFound:
                throw HttpError(404, "no such tournament of this player");
            case TournamentBuckets::Outcome::Ended:
                throw HttpError(404, "the tournament has ended");
            case TournamentBuckets::Outcome::Refused:
                throw HttpError(409, reason);
        }
    }

    // Joins the player's bucket of a tournament; a repeated join gives the same bucket.
    void JoinTournament(const httplib::Request& request, httplib::Response& response) {
        std::string player = Authorize(request);
        Body body = ParseObject(request);
        std::string clientId = Text(body, "clientId");
        auto end = body.find("endTime");
        auto size = body.find("size");
        if (end == body.end() || !end->is_number_integer()) throw HttpError(400, "endTime must be a whole number");
        if (size == body.end() || !size->is_number_integer()) throw HttpError(400, "size must be a whole number");
        const std::int64_t endTime = end->get<std::int64_t>();
        const std::int64_t players = size->get<std::int64_t>();
        // Tested on the 64-bit value, before the cast to int below, so a number too large for an
        // int cannot wrap round into the range. TournamentScore does the same with the score.
        if (players < 1 || players > kMaxBucketSize) throw HttpError(400, "size out of range");
        auto bucket = tournaments.Join(player, clientId, endTime, static_cast<int>(players), faults.NowMs());
        if (!bucket) throw HttpError(400, "the tournament has already ended");
        // Written before the answer, so a bucket id that a client holds is already in the store
        // and outlives a restart.
        SaveTournaments();
        Reply(response, 200, {{"tournamentId", *bucket}});
    }

    void TournamentLeaderboard(const httplib::Request& request, httplib::Response& response) {
        std::string player = Authorize(request);
        int amount = 7;
        if (request.has_param("amount")) {
            // atoi gives 0 for text that does not start with a number, and the range check refuses
            // that like any other value outside 1 to 100.
            amount = std::atoi(request.get_param_value("amount").c_str());
            if (amount < 1 || amount > 100) throw HttpError(400, "amount out of range");
        }
        std::vector<double> percentiles;
        if (request.has_param("percentiles")) {
            std::stringstream list(request.get_param_value("percentiles"));
            std::string item;
            while (std::getline(list, item, ',')) {
                char* end = nullptr;
                double percent = std::strtod(item.c_str(), &end);
                // The number must take up the whole item, so "50x" is refused. The range test is
                // written as a negation because a NaN fails both comparisons and is refused that
                // way. The list takes at most 32 values.
                if (item.empty() || end != item.c_str() + item.size() || !(percent >= 0.0 && percent <= 100.0) ||
                    percentiles.size() >= 32)
                    throw HttpError(400, "bad percentiles");
                percentiles.push_back(percent);
            }
        }
        std::vector<TournamentBuckets::Rank> listed;
        TournamentBuckets::Rank own;
        Refuse(tournaments.Leaderboard(player, request.matches[1], amount, percentiles, faults.NowMs(), listed, own));
        Json board = Json::array();
        for (const auto& rank : listed) board.push_back(RankJson(rank));
        Reply(response, 200, {{"leaderboard", board}, {"rank", RankJson(own)}});
    }

    void TournamentRank(const httplib::Request& request, httplib::Response& response) {
        std::string player = Authorize(request);
        TournamentBuckets::Rank own;
        Refuse(tournaments.PlayerRank(player, request.matches[1], faults.NowMs(), own));
        Reply(response, 200, RankJson(own));
    }

    // A score counts only when the player's saved record holds the run it comes from and its evidence adds up.
    void TournamentScore(const httplib::Request& request, httplib::Response& response) {
        std::string session;
        std::string player = Authorize(request, &session);
        Body body = ParseObject(request);
        auto score = body.find("score");
        if (score == body.end() || !score->is_number_integer()) throw HttpError(400, "score must be a whole number");
        const std::int64_t value = score->get<std::int64_t>();
        if (value < 0 || value > std::numeric_limits<int>::max()) throw HttpError(400, "score out of range");
        // Read from the store, so the run is judged by what was saved and not by this request. A
        // player without a record is passed on as "{}", an object that holds no run.
        auto record = store.Get(player, kPlayerRecord, session);
        std::string reason;
        // Refuse takes `reason` by reference, so it reads the text PostScore put there whichever
        // of the two arguments is evaluated first.
        Refuse(tournaments.PostScore(player, request.matches[1], static_cast<int>(value), record ? record->body : "{}",
                                     faults.NowMs(), reason),
               reason);
        // Saved before the rank is asked for, so an accepted score is kept even if PlayerRank then
        // refuses.
        SaveTournaments();
        TournamentBuckets::Rank own;
        Refuse(tournaments.PlayerRank(player, request.matches[1], faults.NowMs(), own));
        // An array with one entry, where TournamentRank answers with the bare object.
        Reply(response, 200, Json::array({RankJson(own)}));
    }

    void TournamentResult(const httplib::Request& request, httplib::Response& response) {
        std::string player = Authorize(request);
        TournamentBuckets::Result result;
        Refuse(tournaments.PlayerResult(player, request.matches[1], faults.NowMs(), result));
        Reply(response, 200, {{"players", result.players}, {"rank", result.rank}, {"score", result.score}});
    }

    // The guild server and the social feed: every request is a player's, known by the access token alone.
    void Guilds(const httplib::Request& request, httplib::Response& response) {
        std::string player = Authorize(request);
        // The guild server gets the body as raw text, so it is checked here first. A GET's body is
        // not looked at, and an empty text is passed in its place.
        if (request.method == "POST") BodyCheck::Object(request.body);
        GuildServer::Query query(request.params.begin(), request.params.end());
        bool changed = false;
        // The path goes on without its prefix: "/v1/clans/search" is handled as "clans/search". A
        // refusal comes as a GuildRefusal exception, which Route turns into its status.
        std::string reply = guilds.Handle(player, request.method, request.path.substr(std::string("/v1/").size()),
                                          query, request.method == "POST" ? request.body : "", faults.NowMs(), changed);
        // The guilds are kept as one value under one key, so a save writes them all; requests that
        // only read skip it.
        if (changed) store.PutState(kGuildState, guilds.Save());
        response.status = 200;
        response.set_content(reply, "application/json");
    }

    void Install() {
        // The largest body of any route; each route takes less (BodyLimit).
        http.set_payload_max_length(settings.maxRecordBytes + settings.maxRequestBytes);
        http.set_pre_routing_handler(
            [this](const auto& request, auto& response) { return BeforeRouting(request, response); });
        // Wraps a method in Route, so a path registered through this gets the size limit, the
        // error statuses and the reply faults. One registered on `http` directly would have none
        // of them.
        auto bind = [this](void (State::*method)(const httplib::Request&, httplib::Response&)) {
            return Route([this, method](const auto& request, auto& response) { (this->*method)(request, response); });
        };
        http.Get("/v1/ping", bind(&State::Ping));
        http.Post("/v1/auth/authenticate", bind(&State::Authenticate));
        http.Get("/v1/auth/recovery", bind(&State::RecoveryCode));
        http.Post("/v1/auth/recovery", bind(&State::Recover));
        // The group is what the handlers read as matches[1]: a letter, then up to 63 letters,
        // digits or underscores. Another name matches no route and gets a 404, so the handlers do
        // not check names themselves.
        http.Get(R"(/v1/sync/([A-Za-z][A-Za-z0-9_]{0,63}))", bind(&State::LoadRecord));
        http.Post(R"(/v1/sync/([A-Za-z][A-Za-z0-9_]{0,63}))", bind(&State::SaveRecord));
        http.Post(R"(/v1/iap/([A-Za-z][A-Za-z0-9_]{0,63}))", bind(&State::VerifyPurchase));
        http.Get("/v1/products/pending", bind(&State::PendingPurchases));
        http.Get(R"(/v1/share/([A-Za-z][A-Za-z0-9_]{0,63}))", bind(&State::SharedRecords));
        http.Post("/v1/channel/orders", bind(&State::ChannelOrder));
        http.Post("/v1/tournament/", bind(&State::JoinTournament));
        // The id may hold no slash, so this pattern does not take the /score and /result paths
        // below.
        http.Get(R"(/v1/tournament/([A-Za-z0-9_-]{1,64}))", bind(&State::TournamentLeaderboard));
        http.Get(R"(/v1/tournament/([A-Za-z0-9_-]{1,64})/score)", bind(&State::TournamentRank));
        http.Post(R"(/v1/tournament/([A-Za-z0-9_-]{1,64})/score)", bind(&State::TournamentScore));
        http.Get(R"(/v1/tournament/([A-Za-z0-9_-]{1,64})/result)", bind(&State::TournamentResult));
        // One pattern covers the three families, and the guild server tells them apart by the path
        // it is given.
        http.Get(R"(/v1/(clans|clanleaderboard|social)(/[^?]*)?)", bind(&State::Guilds));
        http.Post(R"(/v1/(clans|clanleaderboard|social)(/[^?]*)?)", bind(&State::Guilds));
        if (settings.logRequests)
            http.set_logger([](const httplib::Request& request, const httplib::Response& response) {
                // The path only: bodies and headers carry passwords and tokens.
                std::fprintf(stderr, "%s %s %d\n", request.method.c_str(), request.path.c_str(), response.status);
            });
    }
};

BackendServer::BackendServer(const std::string& databasePath, ServerSettings settings)
    : state_(std::make_unique<State>(databasePath, std::move(settings))) {
    // The routes are bound in the constructor, so they are in place before a caller can reach Bind
    // or Serve.
    state_->Install();
}

BackendServer::~BackendServer() {
    // The serving thread uses state_, so it must be joined before the members go. A std::thread
    // destroyed while still joinable would also end the program.
    Stop();
}

// The result is also kept for Port(). A negative one means that the bind failed, which Start tests
// for.
int BackendServer::Bind(const std::string& host, int port) {
    state_->port = state_->front.Bind(host, port);
    return state_->port;
}

// Start runs this on a thread of its own after Bind; a host that calls it directly has to bind
// first in the same way.
void BackendServer::Serve() {
    state_->front.Serve();
}

int BackendServer::Start(const std::string& host, int port) {
    int bound = Bind(host, port);
    // After a failed bind no thread is started, so there is nothing to wait for and Stop finds
    // nothing to join.
    if (bound < 0) return bound;
    // Start returns only once the front reports that it is running, so its caller can send
    // requests right away.
    thread_ = std::thread([this] { Serve(); });
    while (!state_->front.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

void BackendServer::Stop() {
    // The faults stop first: a request may be waiting in one of them, and the serving thread is
    // joined only at the end.
    state_->faults.Stop();
    state_->front.Stop();
    // Not joinable when Start was not used or the thread was joined before, as when the destructor
    // calls Stop after the host has.
    if (thread_.joinable()) thread_.join();
}

int BackendServer::Port() const {
    return state_->port;
}

const TournamentBuckets& BackendServer::Tournaments() const {
    return state_->tournaments;
}

// The live object that the handlers consult, not a copy, so a change made through it affects the
// requests that follow. The reference lasts as long as this server.
server::Faults& BackendServer::Faults() {
    return state_->faults;
}

// The same lookup as Bearer, for a token given as bare text without its "Bearer " prefix. An
// unknown or expired one gives nothing.
std::optional<std::string> BackendServer::PlayerOfToken(const std::string& token) {
    auto holder = state_->store.HolderOfToken(Sha256Hex(token), state_->faults.NowMs());
    if (!holder) return std::nullopt;
    return holder->playerId;
}

}  // namespace server
