// harrowdel-server: the stand-in backend alone.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>

#include "server/backend_server.h"
#include "server/realtime_server.h"

int main(int argc, char** argv) try {
    CLI::App app{"Harrowdel stand-in server"};
    int port = 8470;
    std::string host = "127.0.0.1";
    std::string database = "harrowdel-server.db";
    server::ServerSettings settings;
    settings.logRequests = true;
    app.add_option("--port", port, "port to listen on; 0 picks a free one")->check(CLI::Range(0, 65535));
    app.add_option("--database", database, "SQLite database file");
    app.add_option("--host", host, "address to listen on (loopback unless told otherwise)");
    app.add_option("--app-id", settings.applicationId, "application id the game logs in with");
    app.add_option("--app-secret", settings.applicationSecret, "application secret the game logs in with");
    app.add_option("--channel-secret", settings.channelSecret, "secret the channel signs paid orders with");
    app.add_option("--minimum-version", settings.minimumVersion, "versions below this are blocked");
    app.add_option("--current-version", settings.currentVersion, "versions below this are offered an update");
    int tokenSeconds = static_cast<int>(std::chrono::seconds(settings.tokenLifetime).count());
    app.add_option("--token-lifetime", tokenSeconds, "seconds an access token lasts")->check(CLI::PositiveNumber);
    app.add_flag("!--quiet", settings.logRequests, "log no requests");
    int realtimePort = -1;
    app.add_option("--realtime-port", realtimePort,
                   "port of the realtime endpoint; 0 picks a free one, none serves none")
        ->check(CLI::Range(0, 65535));
    CLI11_PARSE(app, argc, argv);
    settings.tokenLifetime = std::chrono::seconds(tokenSeconds);

    server::BackendServer backend(database, settings);
    int bound = backend.Bind(host, port);
    if (bound < 0) {
        std::fprintf(stderr, "harrowdel-server: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    // The game reads this line to learn the port.
    std::printf("listening on %s:%d\n", host.c_str(), bound);
    server::RealtimeServer realtime([&backend](const std::string& token) { return backend.PlayerOfToken(token); });
    if (realtimePort >= 0) {
        int realtimeBound = realtime.Start(host, realtimePort);
        if (realtimeBound < 0) {
            std::fprintf(stderr, "harrowdel-server: cannot listen for realtime sessions on %s:%d\n", host.c_str(),
                         realtimePort);
            return 1;
        }
        std::printf("realtime sessions on %s:%d\n", host.c_str(), realtimeBound);
    }
    std::fflush(stdout);
    backend.Serve();
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "harrowdel-server: %s\n", e.what());
    return 1;
}
