#include "server/store.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <functional>
#include <stdexcept>

namespace server {
namespace {

// Statements are prepared with bound parameters only: no text from a request ever becomes SQL.
struct Statement {
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(fmt::format("bad statement: {}", sqlite3_errmsg(db)));
    }
    ~Statement() { sqlite3_finalize(statement); }
    void Bind(int index, const std::string& text) {
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    sqlite3_stmt* statement = nullptr;
};

std::string Column(sqlite3_stmt* statement, int index) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, index))) : "";
}

}  // namespace

Store::Store(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error(fmt::format("cannot open database {}: {}", path, message));
    }
    Execute("PRAGMA journal_mode=WAL");
    Execute(
        "CREATE TABLE IF NOT EXISTS records (player TEXT NOT NULL, name TEXT NOT NULL, body TEXT NOT NULL, "
        "version INTEGER NOT NULL, PRIMARY KEY (player, name))");
}

Store::~Store() {
    sqlite3_close(db_);
}

void Store::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

std::optional<Store::Record> Store::Get(const std::string& player, const std::string& name) {
    Statement select(db_, "SELECT body, version FROM records WHERE player = ?1 AND name = ?2");
    select.Bind(1, player);
    select.Bind(2, name);
    if (sqlite3_step(select.statement) != SQLITE_ROW) return std::nullopt;
    return Record{Column(select.statement, 0), fmt::format("\"{}\"", sqlite3_column_int64(select.statement, 1))};
}

std::string Store::Put(const std::string& player, const std::string& name, const std::string& body) {
    Statement upsert(db_,
                     "INSERT INTO records (player, name, body, version) VALUES (?1, ?2, ?3, 1) "
                     "ON CONFLICT (player, name) DO UPDATE SET body = excluded.body, version = version + 1 "
                     "RETURNING version");
    upsert.Bind(1, player);
    upsert.Bind(2, name);
    upsert.Bind(3, body);
    if (sqlite3_step(upsert.statement) != SQLITE_ROW)
        throw std::runtime_error(fmt::format("cannot store record: {}", sqlite3_errmsg(db_)));
    return fmt::format("\"{}\"", sqlite3_column_int64(upsert.statement, 0));
}

}  // namespace server
