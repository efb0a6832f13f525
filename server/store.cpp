#include "server/store.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace server {
namespace {

// Statements are prepared with bound parameters only: no text from a request ever becomes SQL.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
            throw std::runtime_error(fmt::format("bad statement: {}", sqlite3_errmsg(db)));
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    // True while rows come; throws on errors, so a failed write is never taken for success.
    bool Step() {
        int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        throw std::runtime_error(fmt::format("database error: {}", sqlite3_errmsg(db_)));
    }
    void Run() {
        while (Step()) {
        }
    }
    std::string Text(int index) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, index))) : "";
    }
    bool IsNull(int index) { return sqlite3_column_type(statement_, index) == SQLITE_NULL; }
    std::int64_t Int(int index) { return sqlite3_column_int64(statement_, index); }

  private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// A write transaction that rolls back unless committed; COMMIT failing throws, so nothing is acknowledged.
class Transaction {
  public:
    explicit Transaction(sqlite3* db) : db_(db) { Statement(db_, "BEGIN IMMEDIATE").Run(); }
    ~Transaction() {
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        Statement(db_, "COMMIT").Run();
        done_ = true;
    }

  private:
    sqlite3* db_;
    bool done_ = false;
};

std::string Tag(std::int64_t version) {
    return fmt::format("\"{}\"", version);
}

}  // namespace

Store::Store(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error(fmt::format("cannot open database {}: {}", path, message));
    }
    sqlite3_busy_timeout(db_, 5000);
    static constexpr const char* kSchema =
        "CREATE TABLE IF NOT EXISTS players (id TEXT PRIMARY KEY);"
        // The codes handed out for recovering each player, as hashes: enough to find the player of a typed code, and
        // nothing to read one back from.
        "CREATE TABLE IF NOT EXISTS recovery_codes (hash TEXT PRIMARY KEY, player TEXT NOT NULL REFERENCES "
        "players(id));"
        "CREATE TABLE IF NOT EXISTS logins (user_id TEXT PRIMARY KEY, player TEXT NOT NULL REFERENCES players(id), "
        "  salt TEXT NOT NULL, hash TEXT NOT NULL, iterations INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS services (player TEXT NOT NULL REFERENCES players(id), service TEXT NOT NULL, "
        "  service_user TEXT NOT NULL, PRIMARY KEY (player, service));"
        "CREATE TABLE IF NOT EXISTS tokens (hash TEXT PRIMARY KEY, player TEXT NOT NULL, expires INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS records (player TEXT NOT NULL, name TEXT NOT NULL, body TEXT NOT NULL, "
        "  version INTEGER NOT NULL, PRIMARY KEY (player, name));"
        "CREATE TABLE IF NOT EXISTS orders (id TEXT PRIMARY KEY, player TEXT NOT NULL, product TEXT NOT NULL, "
        "  amount INTEGER NOT NULL, paid INTEGER NOT NULL, claimed_product TEXT, claimed INTEGER);"
        "CREATE TABLE IF NOT EXISTS record_sessions (player TEXT NOT NULL, name TEXT NOT NULL, session TEXT NOT NULL, "
        "  PRIMARY KEY (player, name));"
        // The session of a token that renewed an earlier one; a token without a row here is its own session.
        "CREATE TABLE IF NOT EXISTS token_sessions (hash TEXT PRIMARY KEY, session TEXT NOT NULL);"
        // The last purchase granted into a record: the session that bought, the tag that session still holds, and
        // the version the grant wrote, which that tag stands for in that session's next write.
        "CREATE TABLE IF NOT EXISTS record_grants (player TEXT NOT NULL, name TEXT NOT NULL, session TEXT NOT NULL, "
        "  tag TEXT NOT NULL, version INTEGER NOT NULL, PRIMARY KEY (player, name));"
        "CREATE TABLE IF NOT EXISTS server_state (name TEXT PRIMARY KEY, body TEXT NOT NULL);";
    // Several servers may open one database at once (a test run starts many). Switching the journal mode and
    // creating the tables can then meet a lock that the busy wait does not cover, so the set-up is tried again.
    for (int attempt = 1;; ++attempt) {
        try {
            Execute("PRAGMA journal_mode=WAL");
            Execute("PRAGMA synchronous=FULL");
            Execute("PRAGMA foreign_keys=ON");
            Execute(kSchema);
            HashStoredRecoveryCodes();
            break;
        } catch (const std::runtime_error&) {
            const int code = sqlite3_errcode(db_) & 0xff;
            if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || attempt >= 50) {
                sqlite3_close(db_);
                db_ = nullptr;
                throw;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

Store::~Store() {
    sqlite3_close(db_);
}

// Databases written before recovery codes were hashed keep each code in the clear beside its player. Each is moved
// into the hashed table, where it opens its account as before, and the players table is built again without it;
// the freed pages are overwritten, so the file keeps no copy of a code.
void Store::HashStoredRecoveryCodes() {
    auto clear = [this] {
        Statement columns(db_, "SELECT 1 FROM pragma_table_info('players') WHERE name = 'recovery_code'");
        return columns.Step();
    };
    if (!clear()) return;
    // Foreign keys are switched off while the referenced table is swapped, which only works outside a transaction.
    Execute("PRAGMA foreign_keys=OFF");
    Execute("PRAGMA secure_delete=ON");
    try {
        Transaction transaction(db_);
        if (clear()) {
            Statement codes(db_, "SELECT id, recovery_code FROM players");
            while (codes.Step())
                Statement(db_, "INSERT OR IGNORE INTO recovery_codes (hash, player) VALUES (?1, ?2)")
                    .Bind(1, Sha256Hex(codes.Text(1)))
                    .Bind(2, codes.Text(0))
                    .Run();
            Execute(
                "CREATE TABLE players_hashed (id TEXT PRIMARY KEY);"
                "INSERT INTO players_hashed (id) SELECT id FROM players;"
                "DROP TABLE players;"
                "ALTER TABLE players_hashed RENAME TO players;");
            transaction.Commit();
        }
    } catch (...) {
        Execute("PRAGMA foreign_keys=ON");
        throw;
    }
    Execute("PRAGMA foreign_keys=ON");
    Execute("PRAGMA secure_delete=OFF");
}

void Store::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

std::optional<Store::Account> Store::FindAccount(const std::string& userId) {
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT player, salt, hash, iterations FROM logins WHERE user_id = ?1");
    select.Bind(1, userId);
    if (!select.Step()) return std::nullopt;
    return Account{select.Text(0), {select.Text(1), select.Text(2), static_cast<int>(select.Int(3))}};
}

bool Store::CreatePlayer(const std::string& userId, const PasswordHash& password, const std::string& playerId) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    if (LoginTaken(userId)) return false;
    Statement(db_, "INSERT INTO players (id) VALUES (?1)").Bind(1, playerId).Run();
    InsertLogin(userId, password, playerId);
    transaction.Commit();
    return true;
}

bool Store::AddLogin(const std::string& userId, const PasswordHash& password, const std::string& playerId) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    if (LoginTaken(userId)) return false;
    InsertLogin(userId, password, playerId);
    transaction.Commit();
    return true;
}

bool Store::LoginTaken(const std::string& userId) {
    Statement taken(db_, "SELECT 1 FROM logins WHERE user_id = ?1");
    return taken.Bind(1, userId).Step();
}

void Store::InsertLogin(const std::string& userId, const PasswordHash& password, const std::string& playerId) {
    Statement(db_, "INSERT INTO logins (user_id, player, salt, hash, iterations) VALUES (?1, ?2, ?3, ?4, ?5)")
        .Bind(1, userId)
        .Bind(2, playerId)
        .Bind(3, password.salt)
        .Bind(4, password.hash)
        .Bind(5, std::int64_t{password.iterations})
        .Run();
}

void Store::LinkService(const std::string& playerId, const std::string& service, const std::string& serviceUserId) {
    std::lock_guard lock(mutex_);
    Statement(db_,
              "INSERT INTO services (player, service, service_user) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (player, service) DO UPDATE SET service_user = excluded.service_user")
        .Bind(1, playerId)
        .Bind(2, service)
        .Bind(3, serviceUserId)
        .Run();
}

bool Store::PlayerExists(const std::string& playerId) {
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT 1 FROM players WHERE id = ?1");
    return select.Bind(1, playerId).Step();
}

void Store::AddRecoveryCode(const std::string& playerId, const std::string& codeHash) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement(db_, "INSERT INTO recovery_codes (hash, player) VALUES (?1, ?2)")
        .Bind(1, codeHash)
        .Bind(2, playerId)
        .Run();
    Statement(db_,
              "DELETE FROM recovery_codes WHERE player = ?1 AND rowid NOT IN "
              "(SELECT rowid FROM recovery_codes WHERE player = ?1 ORDER BY rowid DESC LIMIT ?2)")
        .Bind(1, playerId)
        .Bind(2, std::int64_t{kRecoveryCodesKept})
        .Run();
    transaction.Commit();
}

std::optional<std::string> Store::PlayerForRecoveryCode(const std::string& codeHash) {
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT player FROM recovery_codes WHERE hash = ?1");
    if (!select.Bind(1, codeHash).Step()) return std::nullopt;
    return select.Text(0);
}

void Store::AddToken(const std::string& tokenHash, const std::string& playerId, std::int64_t expiresMs,
                     std::int64_t nowMs, const std::optional<std::string>& session) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement(db_, "DELETE FROM token_sessions WHERE hash IN (SELECT hash FROM tokens WHERE expires <= ?1)")
        .Bind(1, nowMs)
        .Run();
    Statement(db_, "DELETE FROM tokens WHERE expires <= ?1").Bind(1, nowMs).Run();
    Statement(db_, "INSERT INTO tokens (hash, player, expires) VALUES (?1, ?2, ?3)")
        .Bind(1, tokenHash)
        .Bind(2, playerId)
        .Bind(3, expiresMs)
        .Run();
    if (session && *session != tokenHash)
        Statement(db_, "INSERT INTO token_sessions (hash, session) VALUES (?1, ?2)")
            .Bind(1, tokenHash)
            .Bind(2, *session)
            .Run();
    transaction.Commit();
}

std::optional<Store::TokenHolder> Store::HolderOfToken(const std::string& tokenHash, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Statement select(db_,
                     "SELECT tokens.player, COALESCE(token_sessions.session, tokens.hash) FROM tokens "
                     "LEFT JOIN token_sessions ON token_sessions.hash = tokens.hash "
                     "WHERE tokens.hash = ?1 AND tokens.expires > ?2");
    if (!select.Bind(1, tokenHash).Bind(2, nowMs).Step()) return std::nullopt;
    return TokenHolder{select.Text(0), select.Text(1)};
}

void Store::NoteSession(const std::string& player, const std::string& name, const std::string& session) {
    Statement(db_,
              "INSERT INTO record_sessions (player, name, session) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (player, name) DO UPDATE SET session = excluded.session")
        .Bind(1, player)
        .Bind(2, name)
        .Bind(3, session)
        .Run();
}

std::optional<std::string> Store::GetState(const std::string& name) {
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT body FROM server_state WHERE name = ?1");
    if (!select.Bind(1, name).Step()) return std::nullopt;
    return select.Text(0);
}

void Store::PutState(const std::string& name, const std::string& body) {
    std::lock_guard lock(mutex_);
    Statement(db_, "INSERT INTO server_state (name, body) VALUES (?1, ?2) ON CONFLICT(name) DO UPDATE SET body = ?2")
        .Bind(1, name)
        .Bind(2, body)
        .Run();
}

std::optional<Store::Record> Store::Get(const std::string& player, const std::string& name,
                                        const std::string& session) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement select(db_, "SELECT body, version FROM records WHERE player = ?1 AND name = ?2");
    if (!select.Bind(1, player).Bind(2, name).Step()) return std::nullopt;
    Record record{select.Text(0), Tag(select.Int(1))};
    NoteSession(player, name, session);
    transaction.Commit();
    return record;
}

std::optional<std::string> Store::Put(const std::string& player, const std::string& name, const std::string& body,
                                      const std::optional<std::string>& ifMatch, const std::string& session) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement select(db_, "SELECT version, body FROM records WHERE player = ?1 AND name = ?2");
    std::optional<std::int64_t> version;
    std::string stored;
    if (select.Bind(1, player).Bind(2, name).Step()) {
        version = select.Int(0);
        stored = select.Text(1);
    }
    std::optional<std::string> condition = ifMatch;
    // The session that bought still holds the tag it had before the grant; from that session alone it names the
    // version the grant wrote.
    Statement grant(db_, "SELECT tag, version FROM record_grants WHERE player = ?1 AND name = ?2 AND session = ?3");
    if (condition && grant.Bind(1, player).Bind(2, name).Bind(3, session).Step() && grant.Text(0) == *condition)
        condition = Tag(grant.Int(1));
    if (condition && !(version && (*condition == "*" || *condition == Tag(*version)))) {
        // A client that lost the answer to a committed write sends it again with the tag it had: the same body on
        // top of the version it matched is that write, already done, so it gets the tag it would have read.
        bool repeated = version && *version > 1 && *condition == Tag(*version - 1) && stored == body;
        if (!repeated) return std::nullopt;
        NoteSession(player, name, session);
        transaction.Commit();
        return Tag(*version);
    }
    std::int64_t next = version ? *version + 1 : 1;
    Statement(db_,
              "INSERT INTO records (player, name, body, version) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT (player, name) DO UPDATE SET body = excluded.body, version = excluded.version")
        .Bind(1, player)
        .Bind(2, name)
        .Bind(3, body)
        .Bind(4, next)
        .Run();
    NoteSession(player, name, session);
    transaction.Commit();
    return Tag(next);
}

Store::OrderAdded Store::AddPaidOrder(const Order& order, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement select(db_, "SELECT player, product, amount FROM orders WHERE id = ?1");
    if (select.Bind(1, order.orderId).Step()) {
        bool same =
            select.Text(0) == order.playerId && select.Text(1) == order.productId && select.Int(2) == order.amount;
        return same ? OrderAdded::Repeated : OrderAdded::Conflict;
    }
    Statement(db_, "INSERT INTO orders (id, player, product, amount, paid) VALUES (?1, ?2, ?3, ?4, ?5)")
        .Bind(1, order.orderId)
        .Bind(2, order.playerId)
        .Bind(3, order.productId)
        .Bind(4, order.amount)
        .Bind(5, nowMs)
        .Run();
    transaction.Commit();
    return OrderAdded::Added;
}

std::optional<Store::Order> Store::FindOrder(const std::string& orderId) {
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT player, product, amount, claimed_product FROM orders WHERE id = ?1");
    if (!select.Bind(1, orderId).Step()) return std::nullopt;
    Order order{orderId, select.Text(0), select.Text(1), select.Int(2), std::nullopt};
    if (!select.IsNull(3)) order.claimedProduct = select.Text(3);
    return order;
}

Store::Claim Store::ClaimOrder(const std::string& orderId, const std::string& productId, const std::string& player,
                               const std::string& recordName, const std::string& data, const std::string& session,
                               std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement claimed(db_, "SELECT 1 FROM orders WHERE id = ?1 AND claimed_product IS NOT NULL");
    if (claimed.Bind(1, orderId).Step()) return Claim::Repeated;
    Statement holder(db_, "SELECT session FROM record_sessions WHERE player = ?1 AND name = ?2");
    if (holder.Bind(1, player).Bind(2, recordName).Step() && holder.Text(0) != session) return Claim::Superseded;
    Statement claim(db_,
                    "UPDATE orders SET claimed_product = ?2, claimed = ?3 WHERE id = ?1 AND claimed_product IS NULL "
                    "RETURNING id");
    if (claim.Bind(1, orderId).Bind(2, productId).Bind(3, nowMs).Step()) {
        claim.Run();
        // The grant is a new version, so that no copy read before it can be written over it. The buying session
        // reads no tag back from a verification and goes on with the one it had: the tag of the version it last
        // read or wrote, or, after a grant of its own since, the tag that grant let it keep.
        Statement current(db_, "SELECT version FROM records WHERE player = ?1 AND name = ?2");
        if (current.Bind(1, player).Bind(2, recordName).Step()) {
            std::int64_t version = current.Int(0);
            std::string held = Tag(version);
            Statement earlier(db_,
                              "SELECT tag FROM record_grants WHERE player = ?1 AND name = ?2 AND session = ?3 "
                              "AND version = ?4");
            if (earlier.Bind(1, player).Bind(2, recordName).Bind(3, session).Bind(4, version).Step())
                held = earlier.Text(0);
            Statement(db_, "UPDATE records SET body = ?3, version = ?4 WHERE player = ?1 AND name = ?2")
                .Bind(1, player)
                .Bind(2, recordName)
                .Bind(3, data)
                .Bind(4, version + 1)
                .Run();
            Statement(db_,
                      "INSERT INTO record_grants (player, name, session, tag, version) VALUES (?1, ?2, ?3, ?4, ?5) "
                      "ON CONFLICT (player, name) DO UPDATE SET session = excluded.session, tag = excluded.tag, "
                      "version = excluded.version")
                .Bind(1, player)
                .Bind(2, recordName)
                .Bind(3, session)
                .Bind(4, held)
                .Bind(5, version + 1)
                .Run();
        } else {
            // No record yet: the buyer holds no tag and writes its next save unconditionally.
            Statement(db_, "INSERT INTO records (player, name, body, version) VALUES (?1, ?2, ?3, 1)")
                .Bind(1, player)
                .Bind(2, recordName)
                .Bind(3, data)
                .Run();
        }
        NoteSession(player, recordName, session);
        transaction.Commit();
        return Claim::Claimed;
    }
    transaction.Commit();
    return Claim::Repeated;
}

std::vector<Store::Order> Store::PendingOrders(const std::string& playerId) {
    std::lock_guard lock(mutex_);
    Statement select(
        db_, "SELECT id, product, amount FROM orders WHERE player = ?1 AND claimed_product IS NULL ORDER BY paid, id");
    select.Bind(1, playerId);
    std::vector<Order> orders;
    while (select.Step()) orders.push_back({select.Text(0), playerId, select.Text(1), select.Int(2), std::nullopt});
    return orders;
}

bool Store::IntegrityOk() {
    std::lock_guard lock(mutex_);
    Statement check(db_, "PRAGMA integrity_check");
    return check.Step() && check.Text(0) == "ok";
}

}  // namespace server
