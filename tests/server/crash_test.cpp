// harrowdel-server killed with SIGKILL in the middle of saves, again and again.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include "server/store.h"

extern char** environ;

namespace server::testing {
namespace {

using Json = nlohmann::json;

// One run of the server binary; gives its port once it listens.
class ServerProcess {
  public:
    explicit ServerProcess(const std::string& database) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args{HARROWDEL_SERVER_BIN, "--port", "0", "--database", database, "--quiet"};
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, HARROWDEL_SERVER_BIN, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string line;
        pollfd fd{out[0], POLLIN, 0};
        char c;
        while (pid_ > 0 && poll(&fd, 1, 5000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        auto colon = line.rfind(':');
        if (line.rfind("listening on ", 0) == 0 && colon != std::string::npos)
            port_ = std::stoi(line.substr(colon + 1));
    }
    ~ServerProcess() { Kill(); }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    int Port() const { return port_; }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
};

TEST(ServerCrash, KilledDuringSavesLosesNoAcknowledgedSave) {
    auto dir = std::filesystem::temp_directory_path() / ("harrowdel-crash-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string database = (dir / "server.db").string();
    std::mt19937 random(12345);
    std::string token, tag;
    std::int64_t acknowledged = 0;  // the last save the server answered 200
    const std::string padding(2000, 'x');

    for (int round = 0; round < 100; ++round) {
        ServerProcess process(database);
        ASSERT_GT(process.Port(), 0) << "round " << round << ": the database did not open";
        httplib::Client client("127.0.0.1", process.Port());
        client.set_read_timeout(std::chrono::seconds(5));
        if (token.empty()) {
            Json login{{"appId", "harrowdel-cn-android"},
                       {"appToken", "harrowdel-local-secret"},
                       {"userId", "crash"},
                       {"password", "crash-secret"}};
            auto reply = client.Post("/v1/auth/authenticate", login.dump(), "application/json");
            ASSERT_TRUE(reply && reply->status == 200);
            token = Json::parse(reply->body)["accessToken"];
        }
        httplib::Headers bearer{{"Authorization", "Bearer " + token}};

        // What survived the last kill: the last acknowledged save, or the one in flight then.
        auto loaded = client.Get("/v1/sync/Player", bearer);
        ASSERT_TRUE(loaded) << "round " << round;
        if (acknowledged > 0) {
            ASSERT_EQ(loaded->status, 200) << "round " << round;
            std::int64_t n = Json::parse(loaded->body)["n"];
            ASSERT_GE(n, acknowledged) << "round " << round << ": an acknowledged save was lost";
            ASSERT_LE(n, acknowledged + 1) << "round " << round;
            acknowledged = n;
            tag = loaded->get_header_value("ETag");
        }

        std::atomic<bool> stop = false;
        std::thread saver([&] {
            httplib::Client saves("127.0.0.1", process.Port());
            saves.set_read_timeout(std::chrono::seconds(5));
            while (!stop) {
                Json body{{"n", acknowledged + 1}, {"padding", padding}};
                httplib::Headers headers = bearer;
                if (!tag.empty()) headers.emplace("If-Match", tag);
                auto reply = saves.Post("/v1/sync/Player", headers, body.dump(), "application/json");
                if (!reply) return;
                if (reply->status != 200) {
                    ADD_FAILURE() << "save answered " << reply->status;
                    return;
                }
                tag = reply->get_header_value("ETag");
                ++acknowledged;
            }
        });
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(2000, 30000)(random)));
        process.Kill();
        stop = true;
        saver.join();
    }
    EXPECT_GT(acknowledged, 100);
    Store store(database);
    EXPECT_TRUE(store.IntegrityOk());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace server::testing
