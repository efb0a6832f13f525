// The entry point of the realtime socket: logs in for an access token, opens a session with a new session id and
// hands its game socket service to the caller once the server has confirmed the session.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/backend/identity/authentication_service.h"
#include "framework/backend/network/network_service.h"
#include "framework/backend/websocket/game_websocket_service.h"

namespace kestrel::websocket {

enum class ConnectProgress {
    Connecting = 0,
    WaitingForPlayer = 1,
    Ready = 2,
    Cancelling = 3,
    Cancelled = 4,
    Disconnected = 5
};

class GameWebsocketException : public std::runtime_error {
  public:
    GameWebsocketException() : std::runtime_error(""), ConnectionStatus(GameWebsocketConnectionStatus::None) {}
    GameWebsocketException(GameWebsocketConnectionStatus status, const std::string& message)
        : std::runtime_error(message), ConnectionStatus(status) {}
    GameWebsocketConnectionStatus ConnectionStatus;
};

// The lines noted during the current session; main thread only.
class WebSocketLog {
  public:
    static void Log(std::string text) { Lines().push_back(std::move(text)); }
    static void Clear() { Lines().clear(); }
    static std::vector<std::string>& Lines();
};

using ServicePromise = plat::Promise<plat::Ref<IWebsocketService>>;

class IWebsocketConnector {
  public:
    virtual ~IWebsocketConnector() = default;
    virtual plat::Ref<IWebsocketService> Socket() const = 0;
    virtual const OptionsPtr& Options() const = 0;
    // The promise of the session pending or open, or of a new one.
    virtual plat::Ref<ServicePromise> Connect(const std::string& address, plat::Callback<ConnectProgress> progress) = 0;
    virtual void Disconnect() = 0;
    // Resolves when a session has opened for the first time.
    virtual plat::Ref<plat::Promise<>> OnConnection() = 0;
};

class WebsocketConnector : public plat::Object, public IWebsocketConnector {
  public:
    WebsocketConnector(plat::Ref<network::IGameService> gameServer,
                       plat::Ref<network::IAuthenticationService> authenticationService);

    plat::Ref<IWebsocketService> Socket() const override { return service_; }
    const OptionsPtr& Options() const override { return options_; }
    plat::Ref<ServicePromise> Connect(const std::string& address, plat::Callback<ConnectProgress> progress) override;
    void Disconnect() override;
    plat::Ref<plat::Promise<>> OnConnection() override;
    bool Connected() const { return static_cast<bool>(service_); }

    bool Reconnecting = false;
    bool MaintenanceBreak = false;

    // The serializer of a message without fields: the frame is the type byte and a length of 0.
    template <class M>
    class EmptyMessageSerializer : public AbstractWebsocketSerializer<M> {
      protected:
        M Deserialize(WebsocketReceiveBuffer&, int, std::uint8_t) override { return M{}; }
        int Serialize(const M&, WebsocketSendBuffer& buffer) override {
            buffer.WritePacketSize(0);
            return 0;
        }
    };

    // The address a session connects to: "https" at the start becomes "wss".
    static std::string SocketAddress(const std::string& address);

  private:
    void LoggedIn(const plat::Ref<ServicePromise>& pending, const std::string& address, const std::string& token);
    void Confirmed();
    void Reconfirmed();
    void Opened();
    void SessionEnded();
    void Report(ConnectProgress progress);

    plat::Ref<network::IGameService> gameServer_;
    plat::Ref<network::IAuthenticationService> authenticationService_;
    plat::Ref<ServicePromise> connectedPromise_;
    OptionsPtr options_;
    plat::Ref<GameWebsocketService> service_;
    bool cancel_ = false;
    plat::Ref<plat::Promise<>> connectionPromise_;
    plat::Callback<ConnectProgress> progress_;
};

}  // namespace kestrel::websocket
