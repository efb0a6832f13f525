// An in-process stand-in server on a free loopback port, with a client and a logged-in player.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>

#include "server/backend_server.h"

namespace server::testing {

// Runs a server over an in-memory database for a test, so nothing outlives it: SetUp starts the
// server, keeps the port it reports and logs one player in, and TearDown stops it. Requests go
// through Client, which reads port at the time of the call. Get and Post send the stored token,
// while Login hands its token back without storing it, so a test can act as several players.
inline ServerSettings FastSettings() {
    ServerSettings settings;
    settings.passwordIterations = 1000;  // the hash's form matters here, not its cost
    return settings;
}

class ServerFixture : public ::testing::Test {
  protected:
    // A port of zero or less is a fatal failure, so GoogleTest skips the test body but still runs
    // TearDown.
    void SetUp() override {
        backend = std::make_unique<BackendServer>(":memory:", FastSettings());
        port = backend->Start();
        ASSERT_GT(port, 0);
        token = Login("player-one", "secret-one");
    }
    void TearDown() override { backend->Stop(); }

    httplib::Client Client(int readTimeoutMs = 5000) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(std::chrono::milliseconds(readTimeoutMs));
        return client;
    }
    // A login; `renewing` is the token that a running game sends with it when it renews its token.
    nlohmann::json LoginReply(const std::string& userId, const std::string& password,
                              const std::string& renewing = "") {
        nlohmann::json body{{"appId", "harrowdel-cn-android"},
                            {"appToken", "harrowdel-local-secret"},
                            {"appVersion", "5.1.1"},
                            {"deviceId", "device"},
                            {"userId", userId},
                            {"password", password},
                            {"platform", "Android"},
                            {"service", nullptr}};
        httplib::Headers headers;
        if (!renewing.empty()) headers.emplace("Authorization", "Bearer " + renewing);
        auto reply = Client().Post("/v1/auth/authenticate", headers, body.dump(), "application/json");
        // No response at all and a status other than 200 both become JSON null, which Login turns
        // into an empty token.
        if (!reply || reply->status != 200) return nullptr;
        return nlohmann::json::parse(reply->body);
    }
    std::string Login(const std::string& userId, const std::string& password, const std::string& renewing = "") {
        auto reply = LoginReply(userId, password, renewing);
        return reply.is_null() ? "" : reply["accessToken"].get<std::string>();
    }
    // The headers are taken by value, so adding the authorization leaves the caller's set as it
    // was.
    httplib::Headers Bearer(const std::string& bearer, httplib::Headers more = {}) {
        more.emplace("Authorization", "Bearer " + bearer);
        return more;
    }
    httplib::Result Get(const std::string& path, httplib::Headers more = {}) {
        return Client().Get(path.c_str(), Bearer(token, std::move(more)));
    }
    httplib::Result Post(const std::string& path, const std::string& body, httplib::Headers more = {}) {
        return Client().Post(path.c_str(), Bearer(token, std::move(more)), body, "application/json");
    }

    // A test may put another server here, but must then set port and token anew and leave a
    // non-null one for TearDown.
    std::unique_ptr<BackendServer> backend;
    int port = 0;
    std::string token;
};

}  // namespace server::testing
