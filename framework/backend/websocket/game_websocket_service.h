// The face of one realtime session to the game: connection state, typed messages, session events and latency, over
// one latency-aware socket.
#pragma once

#include "framework/backend/websocket/latency.h"

namespace kestrel::websocket {

// Callers name message types through the templates here, which cannot be virtual. They go through
// the one virtual Connection() instead, so an implementation supplies its socket there and gets
// typed messaging with it.
class IWebsocketService {
  public:
    virtual ~IWebsocketService() = default;
    virtual GameWebsocketConnectionStatus ConnectionStatus() const = 0;
    virtual bool Connected() const = 0;
    // Connecting or reconnecting.
    virtual bool Connecting() const = 0;
    virtual std::shared_ptr<plat::CookieJar> Cookies() const = 0;
    template <class T, class O, class M>
    void On(O* owner, M&& method) {
        Connection().template On<T>(owner, std::forward<M>(method));
    }
    template <class T, class O, class M>
    void Off(O* owner, const M& method) {
        Connection().template Off<T>(owner, method);
    }
    template <class T>
    void Emit(const T& message) {
        Connection().Emit(message);
    }
    // The three start their work and return at once; the outcome comes as session events.
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    // Does nothing unless connected. With false the latency checks pause at once; with true they
    // pause when the lost connection is reported.
    virtual void LoseConnection(bool fromSocket) = 0;
    virtual plat::Event<>& OnConnect() = 0;
    // Accepted and kept nowhere: nothing below the service reports errors.
    template <class O, class M>
    void OnError(O*, M&&) {}
    virtual plat::Event<DisconnectReason>& OnDisconnect() = 0;
    virtual plat::Event<>& OnConnectionLost() = 0;
    virtual plat::Event<>& OnReconnect() = 0;
    virtual plat::Event<std::int64_t>& OnLatency() = 0;
    virtual void NotifyOfNoLatencyMessageReceived() = 0;
    // Disconnects and ends the socket; no listener is called afterwards.
    virtual void Dispose() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void ClearAllListeners() = 0;

  protected:
    virtual LatencyAwareWebsocket& Connection() = 0;
};

class GameWebsocketService : public plat::Object, public IWebsocketService {
  public:
    // Socket and service share the same options, so the pointer is copied into both and not moved;
    // the token goes to the socket alone.
    GameWebsocketService(OptionsPtr options, std::optional<std::string> accessToken)
        : connection_(plat::New<LatencyAwareWebsocket>(options, std::move(accessToken))), options_(options) {}

    GameWebsocketConnectionStatus ConnectionStatus() const override { return connection_->ConnectionStatus(); }
    bool Connected() const override { return ConnectionStatus() == GameWebsocketConnectionStatus::Connected; }
    bool Connecting() const override {
        GameWebsocketConnectionStatus status = ConnectionStatus();
        return status == GameWebsocketConnectionStatus::Connecting ||
               status == GameWebsocketConnectionStatus::Reconnecting;
    }
    // Taken from the options, not the socket, so it does not depend on a connection being open.
    std::shared_ptr<plat::CookieJar> Cookies() const override { return options_->Cookies(); }
    void Connect() override { connection_->Connect(); }
    void Disconnect() override { connection_->Close(); }
    void LoseConnection(bool fromSocket) override { connection_->LoseConnection(fromSocket); }
    plat::Event<>& OnConnect() override { return connection_->OnConnect(); }
    plat::Event<DisconnectReason>& OnDisconnect() override { return connection_->OnDisconnect(); }
    plat::Event<>& OnConnectionLost() override { return connection_->OnConnectionLost(); }
    plat::Event<>& OnReconnect() override { return connection_->OnReconnect(); }
    plat::Event<std::int64_t>& OnLatency() override { return connection_->OnLatency(); }
    // Unlike LoseConnection, this path does not test for a connected status, so a call while an
    // attempt is still opening closes that attempt as well.
    void NotifyOfNoLatencyMessageReceived() override { connection_->ReportTooHighLatency(); }
    // The socket object itself is kept until the service goes, so the status and event getters can
    // still be called afterwards.
    void Dispose() override {
        Disconnect();
        connection_->Dispose();
    }
    // Halts only the latency pings; the connection stays open and messages still flow.
    void Pause() override { connection_->Pause(); }
    // Ignored unless connected. After a reconnect the checks resume by themselves, 3 seconds
    // later.
    void Resume() override { connection_->Resume(); }
    void ClearAllListeners() override { connection_->ClearAllListeners(); }

    // Not part of the interface, so serializers are registered by code that holds the concrete
    // service.
    template <class T>
    void Register(SerializerPtr<T> serializer) {
        connection_->Register<T>(std::move(serializer));
    }
    const OptionsPtr& Options() const { return options_; }

  protected:
    // Never null: the constructor creates the socket and nothing replaces it.
    LatencyAwareWebsocket& Connection() override { return *connection_; }

  private:
    plat::Ref<LatencyAwareWebsocket> connection_;
    OptionsPtr options_;
};

}  // namespace kestrel::websocket
