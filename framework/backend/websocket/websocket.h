// One attempt at a realtime connection (Websocket2) and the settings of a realtime session (WebsocketOptions).
//
// An attempt opens the socket with the session's headers and cookies, receives on a thread of its own, which joins
// the parts of each message and hands whole messages to the main thread, and sends queued frames one after another.
// Everything but that thread runs on the main thread, moved on once a frame; every event is raised there.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "framework/backend/network/retry_policy.h"
#include "framework/backend/websocket/frames.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"
#include "platform/net/websocket_client.h"

namespace kestrel::websocket {

using ClientSocketState = plat::WebSocketState;
using WebSocketError = plat::WebSocketError;
using MessagePtr = std::shared_ptr<const Block>;

class WebsocketOptions {
  public:
    WebsocketOptions(std::string uri, std::string session);
    // Fails with "Max latency cannot be higher than latency check interval" when maxLatency > latencyCheckInterval.
    WebsocketOptions(std::string uri, std::string session, bool ssl, bool autoReconnect, bool requireConnectedToEmit,
                     int latencyCheckInterval, int maxLatency);

    const std::string& Uri() const { return uri_; }
    bool Ssl() const { return ssl_; }
    const std::string& Session() const { return session_; }
    bool ReconnectionBlocked() const { return reconnectionBlocked_; }
    const std::shared_ptr<plat::CookieJar>& Cookies() const { return cookies_; }

    bool AutoReconnect = true;
    network::RetryPolicyPtr ConnectionRetryPolicy;
    network::RetryPolicyPtr ReconnectionRetryPolicy;
    bool RequireConnectedToEmit = true;
    int LatencyCheckIntervalMS = 5000;
    int MaxLatencyWaitTimeMS = 3000;
    plat::Ref<plat::Promise<bool>> ReconnectBlocker;
    // The largest message a connection takes in; a longer one is dropped, and only this much of it is ever held.
    std::size_t MaxMessageBytes = 2048;
    // Servers must prove who they are; switch off only for a local test server.
    bool VerifyCertificates = true;

    // The load balancer's session-affinity cookie for Uri, if the jar holds one.
    std::optional<plat::Cookie> CurrentAffinityCookie() const;
    void SetAffinityCookie(plat::Cookie cookie);
    void SetAffinityCookie(const std::string& value);
    void ResetCookies();
    void BlockReconnect(bool block);

    static constexpr const char* AffinityCookieName = "ARRAffinity";

  private:
    std::string uri_;
    std::string session_;
    bool ssl_ = false;
    bool reconnectionBlocked_ = false;
    std::shared_ptr<plat::CookieJar> cookies_;
};

using OptionsPtr = std::shared_ptr<WebsocketOptions>;

// What every socket layer offers. Events are raised on the main thread.
class IWebsocket {
  public:
    virtual ~IWebsocket() = default;
    virtual plat::Event<>& OnConnect() = 0;
    virtual plat::Event<const MessagePtr&>& OnMessage() = 0;
    virtual ClientSocketState State() const = 0;
    // Resolves when the connection has ended, or never opened; network errors do not fail it.
    virtual plat::Ref<plat::Promise<>> Connect() = 0;
    virtual plat::Ref<plat::Promise<>> Send(ByteView bytes) = 0;
    virtual plat::Ref<plat::Promise<>> Close() = 0;
    virtual void Dispose() = 0;
};

class Websocket2 : public plat::Object, public IWebsocket {
  public:
    Websocket2(OptionsPtr options, std::optional<std::string> accessToken);
    ~Websocket2() override;

    plat::Event<>& OnConnect() override { return onConnect_; }
    plat::Event<const MessagePtr&>& OnMessage() override { return onMessage_; }
    ClientSocketState State() const override;
    plat::Ref<plat::Promise<>> Connect() override;
    plat::Ref<plat::Promise<>> Send(ByteView bytes) override;
    plat::Ref<plat::Promise<>> Close() override;
    void Dispose() override;

    int Id() const { return id_; }
    // The last object number given out; the first object of a run is 1.
    static int LastId() { return ID; }
    // Guards the start of every opening and every send of the process.
    static std::mutex& Mutex() { return MUTEX; }

  private:
    // What the receiving thread shares with the main thread; it touches nothing else.
    struct Shared;

    void Poll();
    void Drain();
    WebSocketError SendOne(const ByteView& bytes);
    void Ended();
    void StopReceiving();
    static void ReceiveLoop(std::shared_ptr<Shared> shared);

    static inline std::mutex MUTEX;
    static inline int ID = 0;

    OptionsPtr options_;
    std::optional<std::string> accessToken_;
    int id_;
    std::shared_ptr<Shared> shared_;
    std::thread receiver_;
    plat::Event<> onConnect_;
    plat::Event<const MessagePtr&> onMessage_;
    std::deque<ByteView> sendQueue_;
    bool sending_ = false;
    bool connecting_ = false;
    bool opened_ = false;
    bool cancelled_ = false;
    bool disposed_ = false;
    plat::Ref<plat::Promise<>> connectDone_;
};

}  // namespace kestrel::websocket
