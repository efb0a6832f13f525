// The stand-in server's storage: one SQLite database of accounts, tokens, records and channel orders.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/secrets.h"

struct sqlite3;

namespace server {

// Every call is one transaction: when it returns, its change is on disk (WAL, synchronous=FULL).
class Store {
  public:
    // Opens or creates the database; ":memory:" keeps it in memory.
    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Accounts: a login name with its password hash, pointing at a player.
    struct Account {
        std::string playerId;
        PasswordHash password;
    };
    std::optional<Account> FindAccount(const std::string& userId);
    // Makes a player and the first login for it; false if the login name is taken.
    bool CreatePlayer(const std::string& userId, const PasswordHash& password, const std::string& playerId);
    // Adds a login for an existing player; false if the login name is taken.
    bool AddLogin(const std::string& userId, const PasswordHash& password, const std::string& playerId);
    void LinkService(const std::string& playerId, const std::string& service, const std::string& serviceUserId);
    bool PlayerExists(const std::string& playerId);

    // Recovery codes are kept as hashes only, so a code is shown once, when it is made. Each request for one makes a
    // new code; the player's last `kRecoveryCodesKept` codes all open the account, so a code noted down still works
    // after the game has shown another, and the older ones lapse.
    static constexpr int kRecoveryCodesKept = 16;
    void AddRecoveryCode(const std::string& playerId, const std::string& codeHash);
    std::optional<std::string> PlayerForRecoveryCode(const std::string& codeHash);

    // Tokens are kept as hashes only; expired ones are dropped as new ones come. Each token belongs to a session: one
    // run of the game from its first login, which keeps its session through the logins that renew its token. A token
    // added without a session starts one of its own.
    void AddToken(const std::string& tokenHash, const std::string& playerId, std::int64_t expiresMs, std::int64_t nowMs,
                  const std::optional<std::string>& session = std::nullopt);
    struct TokenHolder {
        std::string playerId;
        std::string session;
    };
    std::optional<TokenHolder> HolderOfToken(const std::string& tokenHash, std::int64_t nowMs);

    struct Record {
        std::string body;
        std::string etag;
    };
    // Each load and each write of a record notes the session that made it, so that a purchase verification can tell
    // whether its session still holds the record as it stands.
    std::optional<Record> Get(const std::string& player, const std::string& name, const std::string& session);
    // Writes when `ifMatch` is absent or names the current tag ("*": any existing record; for the session that bought,
    // the tag it held before a grant, see ClaimOrder); gives the new tag, or nothing when the condition failed.
    std::optional<std::string> Put(const std::string& player, const std::string& name, const std::string& body,
                                   const std::optional<std::string>& ifMatch, const std::string& session);

    // Channel orders: reported paid by the channel, claimed once by a purchase verification.
    struct Order {
        std::string orderId;
        std::string playerId;
        std::string productId;
        std::int64_t amount = 0;
        std::optional<std::string> claimedProduct;
    };
    enum class OrderAdded { Added, Repeated, Conflict };
    OrderAdded AddPaidOrder(const Order& order, std::int64_t nowMs);
    std::optional<Order> FindOrder(const std::string& orderId);
    enum class Claim {
        Claimed,   // claimed now, and `data` stored
        Repeated,  // claimed before; nothing changed
        // Another session has loaded or written the record since this one last did: its `data` may lack what that
        // session has saved, and that session may hold the record without these goods and write it back over them.
        // Nothing changes; the order stays for a session that holds the record to claim.
        Superseded,
    };
    // Claims the order and, on the first claim, stores `data` as a new version of the record. Until it writes again,
    // the claiming session's tag from before the grant matches that version in its writes (Put), and in nobody
    // else's: the buyer saves on without a refusal, and a copy another device read before the grant is refused.
    Claim ClaimOrder(const std::string& orderId, const std::string& productId, const std::string& player,
                     const std::string& recordName, const std::string& data, const std::string& session,
                     std::int64_t nowMs);
    std::vector<Order> PendingOrders(const std::string& playerId);

    // A part of the server's own state kept as one text under a name, such as the tournament buckets.
    std::optional<std::string> GetState(const std::string& name);
    void PutState(const std::string& name, const std::string& body);

    // True when SQLite finds the file sound.
    bool IntegrityOk();

  private:
    void Execute(const char* sql);
    void HashStoredRecoveryCodes();
    void NoteSession(const std::string& player, const std::string& name, const std::string& session);
    // Both inside the caller's lock and transaction.
    bool LoginTaken(const std::string& userId);
    void InsertLogin(const std::string& userId, const PasswordHash& password, const std::string& playerId);
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace server
