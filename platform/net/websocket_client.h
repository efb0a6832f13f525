// A WebSocket client over TCP, with TLS for wss addresses.
//
// The opening (connect, TLS handshake, HTTP upgrade) and the sending move on only in Poll(), which the main thread
// calls once a frame; nothing there blocks. Receive() blocks and is meant for one background thread, the only one
// besides the main thread that touches the client. Abort() may be called from the main thread at any time and wakes
// a Receive() that waits.
//
// Outgoing messages are framed (and masked, as a client must) into one output buffer when they are sent, so the
// caller's bytes may be reused at once. The buffer has a bound: a peer that stops reading fills it and the next send
// fails, rather than the client holding ever more bytes for it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/net/http_client.h"

namespace plat {

// The values of a client socket's state.
enum class WebSocketState {
    None = 0,
    Connecting = 1,
    Open = 2,
    CloseSent = 3,
    CloseReceived = 4,
    Closed = 5,
    Aborted = 6
};

// The results of a send or a receive.
enum class WebSocketError {
    Success = 0,
    InvalidMessageType = 1,
    Faulted = 2,
    NativeError = 3,
    NotAWebSocket = 4,
    UnsupportedVersion = 5,
    UnsupportedProtocol = 6,
    HeaderError = 7,
    ConnectionClosedPrematurely = 8,
    InvalidState = 9,
};

enum class WebSocketMessageType { Text, Binary, Close };

struct WebSocketReceiveResult {
    WebSocketError error = WebSocketError::Success;
    WebSocketMessageType type = WebSocketMessageType::Binary;
    std::size_t count = 0;
    bool endOfMessage = false;
};

struct Cookie {
    std::string name;
    std::string value;
    // Empty: the host of the address it came from.
    std::string domain;
    std::string path = "/";
};

// The cookies of a run of connections to one service. Main thread only.
class CookieJar {
  public:
    // Replaces a cookie of the same name, domain and path.
    void Add(Cookie cookie);
    // The cookies that go to `url`: its host ends with their domain and its path begins with theirs.
    std::vector<Cookie> CookiesFor(const std::string& url) const;
    // Reads one Set-Cookie field that `url` answered.
    void SetFromHeader(const std::string& url, const std::string& field);
    std::size_t Count() const { return cookies_.size(); }

  private:
    std::vector<Cookie> cookies_;
};

struct WebSocketClientOptions {
    // Offered in Sec-WebSocket-Protocol; none when empty.
    std::vector<std::string> subprotocols;
    HttpHeaders headers;
    // Sent with the opening, and filled with the cookies its answer sets. A new jar when null.
    std::shared_ptr<CookieJar> cookies;
    // Seconds between keep-alive pings; 0 sends none.
    double keepAliveSeconds = 0.0;
    // Servers must prove who they are; switch off only for a local test server.
    bool verifyCertificates = true;
    // The opening must be done within this time, or the client aborts.
    double openTimeoutSeconds = 10.0;
    // The most bytes that may wait for a peer that does not read.
    std::size_t maxBufferedSendBytes = 256 * 1024;
};

class WebSocketClient {
  public:
    explicit WebSocketClient(WebSocketClientOptions options = {});
    // Aborts; a Receive() still running must have returned before the client is destroyed.
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // Starts opening ws:// or wss:// `url`. An address that cannot even be tried aborts the client at once.
    void Connect(const std::string& url);
    // Main thread: moves the opening and the output on.
    void Poll();
    WebSocketState State() const;
    // Why the opening failed, or what ended the connection; empty while nothing went wrong.
    std::string FailureText() const;
    // The subprotocol the server chose, once open.
    std::string SubProtocol() const;

    // Main thread: frames one message part into the output. The number returned is complete once Flushed(it).
    // InvalidState when the socket is not open; Faulted when the output is full.
    WebSocketError Send(std::span<const std::uint8_t> bytes, WebSocketMessageType type, bool endOfMessage,
                        std::uint64_t* ticket = nullptr);
    bool Flushed(std::uint64_t ticket) const;
    // Sends a close message and lets the peer end the connection.
    void CloseOutput(std::uint16_t code = 1000);

    // Background thread: waits for the next part of a message (at most `buffer.size()` bytes of it). Returns with an
    // error once the connection ends, the client is aborted or `cancel` is set; a close message is answered and
    // reported as a part of type Close.
    WebSocketReceiveResult Receive(std::span<std::uint8_t> buffer, const std::atomic<bool>& cancel);

    // Ends the connection at once. Any thread.
    void Abort();

    struct Impl;

  private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace plat
