// The stand-in server inside the test's own process, started before the game so that the game talks to it and the
// test can read its requests, set its clock and make it refuse or lose replies.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/net/http_client.h"
#include "server/backend_server.h"

namespace Harrowdel {

struct InProcessServer {
    // `prepare` runs once the server listens and before the game is started, for a clock or faults the game must
    // meet from its first request.
    explicit InProcessServer(const std::function<void(server::BackendServer&)>& prepare = {}) {
        server::ServerSettings settings;
        settings.passwordIterations = 1000;
        backend = std::make_unique<server::BackendServer>(":memory:", settings);
        port = backend->Start();
        // The driver's clock waits for every reply but those the faults hold back.
        plat::HttpClient::SetWithheldReplies([faults = &backend->Faults()] { return faults->Withheld(); });
        if (prepare) prepare(*backend);
    }
    ~InProcessServer() {
        plat::HttpClient::SetWithheldReplies(nullptr);
        backend->Faults().Clear();
        backend->Stop();
    }
    InProcessServer(const InProcessServer&) = delete;
    InProcessServer& operator=(const InProcessServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    server::Faults& Faults() { return backend->Faults(); }

    std::unique_ptr<server::BackendServer> backend;
    int port = 0;
};

}  // namespace Harrowdel
