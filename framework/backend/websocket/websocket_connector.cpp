/*
 * Runs a realtime session from login to end. Connect logs in, LoggedIn builds the service with the
 * token and listens to it, Confirmed resolves the caller's promise, and SessionEnded clears
 * everything for the next Connect. The stored connectedPromise_ marks the attempt in force, so a
 * login that finishes for an older attempt is ignored.
 */
#include "framework/backend/websocket/websocket_connector.h"

#include "platform/core/resolved_promise.h"
#include "platform/device/guid.h"

namespace kestrel::websocket {

std::vector<std::string>& WebSocketLog::Lines() {
    static std::vector<std::string> lines;
    return lines;
}

WebsocketConnector::WebsocketConnector(plat::Ref<network::IGameService> gameServer,
                                       plat::Ref<network::IAuthenticationService> authenticationService)
    : gameServer_(std::move(gameServer)), authenticationService_(std::move(authenticationService)) {}

std::string WebsocketConnector::SocketAddress(const std::string& address) {
    if (address.rfind("https", 0) == 0) return "wss" + address.substr(5);
    return address;
}

void WebsocketConnector::Report(ConnectProgress progress) {
    if (!progress_.IsEmpty()) progress_.Invoke(progress);
}

plat::Ref<ServicePromise> WebsocketConnector::Connect(const std::string& address,
                                                      plat::Callback<ConnectProgress> progress) {
    cancel_ = false;
    // While a promise is stored, a further call gets that same promise, and its address and
    // progress callback are not used.
    if (connectedPromise_) return connectedPromise_;
    plat::Ref<ServicePromise> pending = plat::MakePromise<plat::Ref<IWebsocketService>>();
    // Stored before the login starts, because LoggedIn compares its own promise with this one and
    // opens nothing when they differ.
    connectedPromise_ = pending;
    progress_ = std::move(progress);
    Report(ConnectProgress::Connecting);
    plat::Ref<plat::Promise<std::string>> login = authenticationService_->Login();
    login->Then(this, [this, pending, address](const std::string& token) { LoggedIn(pending, address, token); });
    login->Fail(this, [pending](const plat::Error& error) { pending->ReportFail(error); });
    return pending;
}

void WebsocketConnector::LoggedIn(const plat::Ref<ServicePromise>& pending, const std::string& address,
                                  const std::string& token) {
    // A connect that was cancelled, or replaced by a later one, opens nothing.
    if (cancel_ || pending.Get() != connectedPromise_.Get() || !pending->IsPending()) return;
    // Each session gets a new id. The maximum latency of 3000 has to stay at or below the check
    // interval of 5000, or the constructor fails.
    options_ =
        std::make_shared<WebsocketOptions>(SocketAddress(address), plat::NewGuid(), false, true, true, 5000, 3000);
    service_ = plat::New<GameWebsocketService>(options_, token);
    // The listeners go on before Connect, so that no event of the new session is missed.
    service_->On<DidConnectMessage>(this, &WebsocketConnector::Confirmed);
    service_->On<DidReconnectMessage>(this, &WebsocketConnector::Reconfirmed);
    service_->OnConnect().AddListener(this, &WebsocketConnector::Opened);
    service_->OnDisconnect().AddListener(this, &WebsocketConnector::SessionEnded);
    service_->Connect();
}

void WebsocketConnector::Confirmed() {
    Reconnecting = false;
    MaintenanceBreak = false;
    // Only the first confirmation resolves the promise and empties the log; a later one just
    // resets the two flags.
    if (connectedPromise_ && connectedPromise_->IsPending()) {
        WebSocketLog::Clear();
        Report(ConnectProgress::WaitingForPlayer);
        // The local handle keeps the promise alive if a callback ends the session and clears
        // connectedPromise_ during Resolve.
        plat::Ref<ServicePromise> pending = connectedPromise_;
        pending->Resolve(plat::Ref<IWebsocketService>(service_));
    }
}

void WebsocketConnector::Reconfirmed() {
    Reconnecting = false;
    MaintenanceBreak = false;
}

void WebsocketConnector::Opened() {
    if (!connectionPromise_) return;
    plat::Ref<plat::Promise<>> opened = connectionPromise_;
    // Cleared before resolving, so a listener that calls OnConnection again never receives the
    // promise being resolved.
    connectionPromise_ = nullptr;
    opened->Resolve();
}

// Service and promise are taken out of the fields before anything is disposed or failed, so a
// callback that calls Connect starts a new session instead of getting the old promise. A promise
// already resolved is simply forgotten.
void WebsocketConnector::SessionEnded() {
    plat::Ref<GameWebsocketService> ended = service_;
    service_ = nullptr;
    if (ended) ended->Dispose();
    plat::Ref<ServicePromise> pending = connectedPromise_;
    connectedPromise_ = nullptr;
    // A session that ends before the server confirmed it fails its connect, which would otherwise wait for ever.
    if (pending && pending->IsPending())
        pending->ReportFail(plat::Error(GameWebsocketException(GameWebsocketConnectionStatus::Closed,
                                                               "The session ended before the server confirmed it")));
    Report(ConnectProgress::Disconnected);
}

// With a service, the cleanup is left to SessionEnded, which runs on the service's disconnect
// event. Without one the stored promise fails here at once, and a login that arrives later finds
// it gone.
void WebsocketConnector::Disconnect() {
    cancel_ = true;
    if (service_) {
        service_->Disconnect();
        return;
    }
    if (connectedPromise_) {
        plat::Ref<ServicePromise> pending = connectedPromise_;
        connectedPromise_ = nullptr;
        pending->ReportFail(plat::Error(GameWebsocketException(GameWebsocketConnectionStatus::Closed,
                                                               "Use cancelled connection before connected")));
    }
}

// All waiters share one promise. It stays in place when a session ends without opening, so it
// resolves with the next one that opens.
plat::Ref<plat::Promise<>> WebsocketConnector::OnConnection() {
    if (service_ && service_->Connected()) return plat::ResolvedPromise();
    if (!connectionPromise_) connectionPromise_ = plat::MakePromise<>();
    return connectionPromise_;
}

}  // namespace kestrel::websocket
