// The stand-in identity and game server: the HTTP routes the game calls, over one SQLite store.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "server/faults.h"
#include "server/guilds.h"
#include "server/http_front.h"
#include "server/tournaments.h"

namespace server {

// Deployment settings; the defaults serve a local game.
struct ServerSettings {
    std::string applicationId = "harrowdel-cn-android";
    std::string applicationSecret = "harrowdel-local-secret";
    // Shared with the channel stand-in, which signs its reports of paid orders with it.
    std::string channelSecret = "harrowdel-local-channel";
    // Versions below the first are blocked; below the second are offered an update.
    std::string minimumVersion = "5.1.1";
    std::string currentVersion = "5.1.1";
    std::chrono::seconds tokenLifetime{24 * 60 * 60};
    int passwordIterations = 100000;
    std::size_t maxRecordBytes = std::size_t{2} * 1024 * 1024;
    std::size_t maxRequestBytes = std::size_t{16} * 1024;
    int recoveryAttempts = 5;
    std::chrono::minutes recoveryWindow{15};
    // One line per request: method, path and status, never a header or a body.
    bool logRequests = false;
    // How connections are held and answered.
    FrontSettings front;
    // What a tournament level can score at most, and the rivals of a bucket.
    TournamentLimits tournaments;
    // The guilds' sizes and the feeds' lengths.
    GuildLimits guilds;
};

class BackendServer {
  public:
    explicit BackendServer(const std::string& databasePath, ServerSettings settings = {});
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Binds to `host` ("127.0.0.1" unless told otherwise); port 0 picks a free one. Gives the port, or -1.
    int Bind(const std::string& host, int port);
    // Answers requests until Stop; blocks.
    void Serve();
    // Binds and serves on a thread of its own.
    int Start(const std::string& host = "127.0.0.1", int port = 0);
    void Stop();
    int Port() const;

    // The clock and the faults, for tests in this process.
    server::Faults& Faults();
    const TournamentBuckets& Tournaments() const;

    // The player of a valid access token, for the realtime endpoint (server/realtime_server.h). Any thread.
    std::optional<std::string> PlayerOfToken(const std::string& token);

  private:
    struct State;
    std::unique_ptr<State> state_;
    std::thread thread_;
};

}  // namespace server
