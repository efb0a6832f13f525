// Recovery codes at rest: a database keeps what finds a code's player, never a code, including one written before.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/server/server_fixture.h"

namespace server::testing {
namespace {

using Json = nlohmann::json;

// Every byte the database holds on disk, in its file and its journal.
std::string DiskBytes(const std::filesystem::path& database) {
    std::string bytes;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        std::ifstream file(database.string() + suffix, std::ios::binary);
        bytes.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return bytes;
}

class RecoveryCodesAtRest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("recovery-codes-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        database = folder / "server.db";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A login on a server of `database`, and what it answers: the player id and its token.
    struct Session {
        std::string playerId, token;
    };
    static Session LogIn(int port, const std::string& userId) {
        Json body{{"appId", "harrowdel-cn-android"},
                  {"appToken", "harrowdel-local-secret"},
                  {"userId", userId},
                  {"password", "secret"},
                  {"service", nullptr}};
        auto reply = httplib::Client("127.0.0.1", port).Post("/v1/auth/authenticate", body.dump(), "application/json");
        if (!reply || reply->status != 200) return {};
        Json answer = Json::parse(reply->body);
        return {answer["player"]["id"], answer["accessToken"]};
    }
    static std::string Recover(int port, const Session& on, const std::string& code, const std::string& userId) {
        Json body{{"recoveryToken", code}, {"userId", userId}, {"password", "secret"}};
        auto reply =
            httplib::Client("127.0.0.1", port)
                .Post("/v1/auth/recovery", {{"Authorization", "Bearer " + on.token}}, body.dump(), "application/json");
        return reply && reply->status == 200 ? Json::parse(reply->body)["status"].get<std::string>() : "";
    }

    std::filesystem::path folder, database;
};

// A database of the earlier layout, with the code of one player in the clear beside it.
TEST_F(RecoveryCodesAtRest, ACodeStoredInTheClearStillOpensItsAccountAndIsKeptNoLonger) {
    constexpr const char* kCode = "QRSTUVWXYZ234567";
    {
        BackendServer first(database.string(), FastSettings());
        ASSERT_GT(first.Start(), 0);
        ASSERT_FALSE(LogIn(first.Port(), "old-player").playerId.empty());
    }
    {
        // Back to the layout of before, as that server wrote it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
        std::string sql = std::string(
                              "PRAGMA foreign_keys=OFF; BEGIN; DROP TABLE IF EXISTS recovery_codes; "
                              "CREATE TABLE old_players (id TEXT PRIMARY KEY, recovery_code TEXT NOT NULL "
                              "UNIQUE); INSERT INTO old_players SELECT id, '") +
                          kCode +
                          "' FROM players; DROP TABLE players; ALTER TABLE old_players RENAME TO players; COMMIT;";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    ASSERT_NE(DiskBytes(database).find(kCode), std::string::npos);

    for (int open = 0; open < 2; ++open) {
        BackendServer server(database.string(), FastSettings());
        int port = server.Start();
        ASSERT_GT(port, 0);
        Session owner = LogIn(port, "old-player");
        ASSERT_FALSE(owner.playerId.empty()) << "the account opens as before";
        Session device = LogIn(port, "device-" + std::to_string(open));
        EXPECT_EQ(Recover(port, device, "qrst-uvwx-yz23-4567", "moved-" + std::to_string(open)), "connected");
        EXPECT_EQ(LogIn(port, "moved-" + std::to_string(open)).playerId, owner.playerId);

        // A code asked for now opens the account too, and is not kept either.
        auto reply =
            httplib::Client("127.0.0.1", port).Get("/v1/auth/recovery", {{"Authorization", "Bearer " + owner.token}});
        std::string fresh = Json::parse(reply->body)["recoveryToken"];
        EXPECT_EQ(Recover(port, device, fresh, "fresh-" + std::to_string(open)), "connected");
        server.Stop();
        fresh.erase(std::remove(fresh.begin(), fresh.end(), '-'), fresh.end());
        EXPECT_EQ(DiskBytes(database).find(fresh), std::string::npos);
    }
    EXPECT_EQ(DiskBytes(database).find(kCode), std::string::npos);
}

}  // namespace
}  // namespace server::testing
