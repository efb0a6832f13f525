// A realtime session that outlives its connections: one attempt (Websocket2) at a time, new attempts paced by the
// session's retry policies, and every event of the session delivered on the main thread in the order it happened.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "framework/backend/websocket/websocket.h"

namespace kestrel::websocket {

enum class GameWebsocketConnectionStatus {
    None = 0,
    Reconnecting = 1,
    Connecting = 2,
    Connected = 3,
    Closed = 4,
    Closing = 5
};

enum class DisconnectReason { ClientRequested = 0, ServerInitiated = 1, Error = 2, Connection = 3 };

// The callbacks of one socket that wait for the main thread: posted ones run in posting order, timed ones once their
// real time has come. The socket runs them from a frame step of its own, so none outlives it.
class SocketContext {
  public:
    void Post(std::function<void()> callback) { posted_.push_back(std::move(callback)); }
    // Runs `callback` `seconds` of real time from now; gives the number that Cancel takes.
    int After(double seconds, std::function<void()> callback);
    void Cancel(int timer) { timers_.erase(timer); }
    void Clear();
    // Runs what is due; a callback that throws is logged and the rest run on.
    void Run(double now);
    double Now() const;

  private:
    struct Timer {
        double due;
        std::function<void()> callback;
    };
    std::deque<std::function<void()>> posted_;
    std::map<int, Timer> timers_;
    int nextTimer_ = 0;
};

class IReconnectingWebsocket : public virtual IWebsocket {
  public:
    virtual plat::Event<>& OnReconnect() = 0;
    virtual plat::Event<>& OnConnectionLost() = 0;
    virtual plat::Event<DisconnectReason>& OnDisconnect() = 0;
    virtual plat::Ref<plat::Promise<>> Reconnect() = 0;
    virtual GameWebsocketConnectionStatus ConnectionStatus() const = 0;
};

class ReconnectingWebsocket : public plat::Object, public virtual IReconnectingWebsocket {
  public:
    // Made on the main thread, while an engine runs the frames.
    ReconnectingWebsocket(OptionsPtr options, std::optional<std::string> accessToken);

    plat::Event<>& OnReconnect() override { return onReconnect_; }
    plat::Event<>& OnConnectionLost() override { return onConnectionLost_; }
    plat::Event<DisconnectReason>& OnDisconnect() override { return onDisconnect_; }
    plat::Ref<plat::Promise<>> Reconnect() override;
    GameWebsocketConnectionStatus ConnectionStatus() const override;
    plat::Event<>& OnConnect() override { return onConnect_; }
    plat::Event<const MessagePtr&>& OnMessage() override { return onMessage_; }
    ClientSocketState State() const override;
    // Runs the session until it ends; fails with "Cannot connect twice!" while an attempt is current.
    plat::Ref<plat::Promise<>> Connect() override;
    // Without a current attempt the frame is dropped.
    plat::Ref<plat::Promise<>> Send(ByteView bytes) override;
    // Ends the session: the current attempt is closed, also one that is still opening.
    plat::Ref<plat::Promise<>> Close() override;
    // Ends the session at once; no listener of this socket is called afterwards.
    void Dispose() override;
    virtual void ClearAllListeners();

    const OptionsPtr& Options() const { return options_; }
    // The number of the current attempt's connection, 0 without one.
    int AttemptId() const { return socket_ ? socket_->Id() : 0; }

  protected:
    SocketContext& Context() { return context_; }
    bool Disposed() const { return disposed_; }
    // Raising an event posts its delivery; the listeners are those there when it runs.
    template <class... Args, class... Values>
    void Raise(plat::Event<Args...>& event, Values... values) {
        context_.Post([&event, values...] {
            if (event.ListenerCount() > 0) event.Dispatch(values...);
        });
    }

  private:
    network::RetryPolicyPtr RetryPolicy() const;
    void StartAttempt();
    void AttemptOpened();
    void AttemptMessage(const MessagePtr& message);
    void AttemptEnded(const plat::Ref<Websocket2>& attempt);
    void AfterWait();
    void RunContext();

    plat::Event<> onConnect_;
    plat::Event<> onReconnect_;
    plat::Event<> onConnectionLost_;
    plat::Event<DisconnectReason> onDisconnect_;
    plat::Event<const MessagePtr&> onMessage_;
    plat::Ref<Websocket2> socket_;
    OptionsPtr options_;
    std::optional<std::string> accessToken_;
    bool connected_ = false;
    bool cancelled_ = false;
    bool disposed_ = false;
    int attempt_ = 0;
    SocketContext context_;
    plat::Ref<plat::Promise<>> session_;
};

}  // namespace kestrel::websocket
