// The stand-in server's storage: one SQLite database of records by player and name.
#pragma once

#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace server {

class Store {
  public:
    // Opens or creates the database; ":memory:" keeps it in memory.
    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    struct Record {
        std::string body;
        std::string etag;
    };
    std::optional<Record> Get(const std::string& player, const std::string& name);
    // Writes a record and returns its new tag.
    std::string Put(const std::string& player, const std::string& name, const std::string& body);

  private:
    void Execute(const char* sql);
    sqlite3* db_ = nullptr;
};

}  // namespace server
