// The synced records against the stand-in server in this process: a logged-in game-server client on a virtual game
// clock, the server's fault settings, and a restart that only counts.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "framework/backend/identity/authentication_service.h"
#include "framework/backend/network/game_server.h"
#include "framework/engine/engine_services.h"
#include "game/player/sync/cloud_sync_storage.h"
#include "game/player/sync/syncable.h"
#include "platform/device/data_directory.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "server/backend_server.h"

namespace Harrowdel::testing {

namespace fs = std::filesystem;
namespace network = kestrel::network;
namespace sync = kestrel::sync;

// The records of these tests; the ledger's local file is enciphered, the vault guards its image with a hash.
struct Ledger {
    int gold = 0;
    std::string note = "fresh";
};
// The validator sees this record through GetBytes, so a field that is not written there could
// change without changing the bytes.
struct Vault : kestrel::sync::IInMemoryValidatable {
    int coins = 0;
    void GetBytes(std::vector<std::uint8_t>& writer) const override {
        // Four bytes, lowest first: 40 gives 28 00 00 00 in hex, and 999 gives E7 03 00 00. The
        // fixed order keeps equal coins equal in bytes.
        for (int shift = 0; shift < 32; shift += 8) writer.push_back(static_cast<std::uint8_t>(coins >> shift));
    }
};

struct CountingRestart : plat::Object, IAppResumeController {
    int refreshes = 0;
    // The bool adds 0 or 1, so a resume without a refresh leaves the count as it was.
    void Resume(bool doRefresh) override { refreshes += doRefresh; }
};

// Collects what the error handler is told, so that tests can see the player would be told too.
struct ErrorLog : plat::Object, network::INetworkErrorHandler {
    std::vector<std::string> errors;
    void NetworkErrorOccured(network::INetworkPromiseBase&, const plat::Error& error) override {
        errors.push_back(error.What());
    }
    void RequestSent() override {}
};

class SyncFixture : public ::testing::Test {
  protected:
    // The order matters: the data directory must point to the new folder before anything writes a
    // record, the engine exists before the coroutine starter is put on an object, and the server
    // must be listening before Connect builds a url from its port.
    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's files.
        folder = fs::temp_directory_path() /
                 fmt::format("sync_{}_{}", ::getpid(), ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that crashed may have left a folder of the same name; its records would otherwise
        // be loaded as this test's own.
        fs::remove_all(folder);
        fs::create_directories(folder);
        plat::SetDataDirectory(folder);
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        starter = plat::GameObject::Create("Root")->AddComponent<kestrel::context::CoroutineStarter>();
        serverSettings.passwordIterations = 1000;
        backend = std::make_unique<server::BackendServer>((folder / "server.db").string(), serverSettings);
        // Port 0 lets the system pick a free port, and Start hands back the one in use.
        port = backend->Start("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        Connect();
    }
    // The server stops before its database file is deleted with the folder.
    void TearDown() override {
        backend->Stop();
        plat::SetDataDirectory({});
        fs::remove_all(folder);
    }
    // Clients made here share the starter and the error log, but each has its own monitor and
    // request creator.
    plat::Ref<network::Client> NewClient() {
        return plat::New<network::Client>(plat::Ref<kestrel::context::IRootCoroutineStarter>(starter),
                                          plat::New<network::RequestMonitor>(errors),
                                          plat::New<network::RequestCreator>());
    }
    // One token provider goes to the login side and to the game server, which is how the login's
    // result reaches the later sync requests. A failed login is a fatal failure within SetUp, so
    // googletest skips the test body and nothing uses the storage, which is still null.
    void Connect() {
        std::string url = fmt::format("http://127.0.0.1:{}", port);
        auto settings = plat::New<network::VellumSettings>(network::ServerEnvironment::Prod, "harrowdel-cn-android",
                                                           "5.1.1", "harrowdel-local-secret", url, true, true);
        tokens = plat::New<network::AccessTokenProvider>();
        auto vellum = plat::New<network::VellumService>(settings, NewClient(), tokens);
        auto clock = plat::New<network::ServerTime>(plat::New<kestrel::engine::EngineTime>());
        auto updater = plat::New<network::RemoteUpdaterService>(clock, vellum, settings);
        restart = plat::New<CountingRestart>();
        gameServer =
            plat::New<GameServer>(plat::New<GameServerSettings>(url), NewClient(), tokens, restart,
                                  plat::New<network::RequestMonitor>(errors), plat::New<network::SilentErrorHandler>());
        databaseId = plat::New<network::DatabaseIdProvider>();
        auth = plat::New<network::AuthenticationService>(
            vellum, settings, plat::New<network::AuthDataPersistor>(plat::New<network::UserDataPersistor>()),
            plat::New<network::DefaultExternalLoginServiceProvider>(), databaseId, tokens, updater, nullptr);
        auto login = auth->Login();
        Settle(login);
        ASSERT_TRUE(login->IsResolved()) << login->Failure().What();
        storage = plat::New<HarrowdelSyncService>(plat::Ref<IGameServer>(gameServer));
    }
    template <class T>
    plat::Ref<sync::Syncable<T>> NewSyncable() {
        auto syncable = plat::New<sync::Syncable<T>>(plat::Ref<sync::ISyncService>(storage),
                                                     plat::Ref<kestrel::context::IRootCoroutineStarter>(starter));
        return syncable;
    }
    // The engine runs at the old time and the clock moves afterwards: the first frame sees 100.0,
    // the next 100.02. The real sleep of a millisecond leaves the server time to answer while game
    // time runs at its own pace.
    void Frame(double step = 0.02) {
        engine->Frame();
        now += step;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The limit is real time, not game time. A promise that hangs is still pending on return and
    // nothing is reported, so callers assert its state themselves.
    template <class P>
    void Settle(const P& promise, double realSeconds = 20.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (promise->IsPending() && std::chrono::steady_clock::now() < deadline) Frame();
    }
    // Runs frames until the condition holds, or the real time is up.
    template <class F>
    bool Until(F condition, double realSeconds = 20.0, double step = 0.02) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!condition() && std::chrono::steady_clock::now() < deadline) Frame(step);
        // Asked once more, so that a condition met by the very last frame still counts.
        return condition();
    }
    // Runs game time on by `seconds` in frames of `step`.
    void RunFor(double seconds, double step = 0.1) {
        // The clock stops at the end or up to one step past it, since frames are not cut short.
        double end = now + seconds;
        while (now < end) Frame(step);
    }
    server::Faults& Faults() { return backend->Faults(); }

    fs::path folder;
    // Declared before the engine, whose time callback reads it: members are destroyed in reverse
    // order, so the clock outlives the engine, and the engine outlives the services below.
    double now = 100.0;
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<ErrorLog> errors = plat::New<ErrorLog>();
    server::ServerSettings serverSettings;
    std::unique_ptr<server::BackendServer> backend;
    int port = 0;
    plat::Ref<network::AccessTokenProvider> tokens;
    plat::Ref<CountingRestart> restart;
    plat::Ref<GameServer> gameServer;
    plat::Ref<network::DatabaseIdProvider> databaseId;
    plat::Ref<network::AuthenticationService> auth;
    plat::Ref<HarrowdelSyncService> storage;
};

}  // namespace Harrowdel::testing

// Marks Ledger for the cipher; Vault has no such mark. The specialization has to be seen before a
// storage is instantiated for Ledger, so it stands beside the record and not in a test file.
template <>
struct kestrel::sync::json::CipherAttribute<Harrowdel::testing::Ledger> : std::true_type {};
