// The stand-in server's realtime endpoint: WebSocket sessions of logged-in players.
//
// A session opens with the player's access token ("Authorization: Bearer ...") and its session id ("X-Session");
// the server confirms it with a DidConnect message (type byte 10), or DidReconnect (11) when that player's session
// has been connected before. Each frame is a type byte, a 16-bit little-endian payload length and the payload. The
// server echoes every well-formed frame, latency checks (13) included, and answers a malformed one with an error
// message (20) whose JSON payload names the fault.
//
// Each connection runs on a thread of its own. The fault controls let tests play a peer that stalls, breaks off,
// sends garbage or restarts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct RealtimeSettings {
    // A longer message from a client ends its connection.
    std::size_t maxMessageBytes = 2048;
    // Handed to each client as its affinity cookie.
    std::string instanceName = "harrowdel-realtime-1";
};

class RealtimeServer {
  public:
    // Gives the player of a valid access token.
    using TokenCheck = std::function<std::optional<std::string>(const std::string& token)>;

    explicit RealtimeServer(TokenCheck tokens, RealtimeSettings settings = {});
    ~RealtimeServer();
    RealtimeServer(const RealtimeServer&) = delete;
    RealtimeServer& operator=(const RealtimeServer&) = delete;

    // Listens on a thread of its own; port 0 picks a free one. Gives the port, or -1.
    int Start(const std::string& host = "127.0.0.1", int port = 0);
    // Ends every connection at once, as a crash would, and stops listening.
    void Stop();
    int Port() const;

    // While stalled, the server reads and answers nothing; connections stay open.
    void SetStalled(bool stalled);
    // Breaks every connection off without a close message.
    void DropConnections();
    // Sends one binary message to every session, as it stands.
    void SendToAll(std::vector<std::uint8_t> message);
    // Sends a text message to every session.
    void SendTextToAll(std::string text);
    // Writes bytes that are no WebSocket frame at all to every session.
    void SendRawToAll(std::vector<std::uint8_t> bytes);
    // Closes every session with a close message.
    void CloseAll();

    int OpenSessions() const;
    // The session ids of the openings accepted so far, in order.
    std::vector<std::string> AcceptedSessions() const;
    // Openings refused for a missing or invalid token.
    int RefusedOpenings() const;
    // The type bytes of the frames received so far, in order.
    std::vector<std::uint8_t> ReceivedTypes() const;
    // The subprotocols of the accepted openings, in order; empty for none.
    std::vector<std::string> AcceptedSubprotocols() const;
    // The cookies the accepted openings carried, in order.
    std::vector<std::string> AcceptedCookies() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace server
