// harrowdel-server: the stand-in backend alone.
#include <httplib.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <iostream>

#include "server/store.h"

int main(int argc, char** argv) {
    CLI::App app{"Harrowdel stand-in server"};
    int port = 8470;
    std::string database = "harrowdel-server.db";
    app.add_option("--port", port, "port to listen on, on loopback; 0 picks a free one")->check(CLI::Range(0, 65535));
    app.add_option("--database", database, "SQLite database file");
    CLI11_PARSE(app, argc, argv);

    try {
        server::Store store(database);
        httplib::Server http;
        http.Get("/v1/ping", [](const httplib::Request&, httplib::Response& response) {
            auto now = std::chrono::system_clock::now().time_since_epoch();
            nlohmann::ordered_json body{{"status", "ok"},
                                        {"time", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()}};
            response.set_content(body.dump(), "application/json");
        });
        int bound = port == 0 ? http.bind_to_any_port("127.0.0.1") : (http.bind_to_port("127.0.0.1", port) ? port : -1);
        if (bound < 0) {
            std::fprintf(stderr, "harrowdel-server: cannot listen on 127.0.0.1:%d\n", port);
            return 1;
        }
        // The game reads this line to learn the port.
        std::printf("listening on 127.0.0.1:%d\n", bound);
        std::fflush(stdout);
        http.listen_after_bind();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "harrowdel-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
