#include "server/realtime_server.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include <fmt/format.h>

namespace server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ws = beast::websocket;
using tcp = asio::ip::tcp;

constexpr std::uint8_t kDidConnect = 10;
constexpr std::uint8_t kDidReconnect = 11;
constexpr std::uint8_t kError = 20;

std::vector<std::uint8_t> Frame(std::uint8_t type, const std::string& payload = {}) {
    std::vector<std::uint8_t> frame{type, static_cast<std::uint8_t>(payload.size() & 0xFF),
                                    static_cast<std::uint8_t>(payload.size() >> 8)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

std::string JsonText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

struct RealtimeServer::State {
    TokenCheck tokens;
    RealtimeSettings settings;
    std::unique_ptr<asio::io_context> io;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::thread thread;
    std::atomic<bool> stalled{false};
    int port = -1;

    struct Session;
    // Live sessions; touched on the server's thread only.
    std::vector<std::weak_ptr<Session>> sessions;

    mutable std::mutex mutex;
    std::set<std::string> seen;
    std::vector<std::string> accepted;
    std::vector<std::string> subprotocols;
    std::vector<std::string> cookies;
    std::vector<std::uint8_t> received;
    int refused = 0;
    int open = 0;

    void Accept();
    template <class F>
    void ForEachSession(F f) {
        std::erase_if(sessions, [](const std::weak_ptr<Session>& session) { return session.expired(); });
        for (auto& weak : sessions)
            if (auto session = weak.lock()) f(*session);
    }
};

struct RealtimeServer::State::Session : std::enable_shared_from_this<Session> {
    enum class Kind { Binary, Text, Raw, Close };
    struct Outgoing {
        Kind kind;
        std::vector<std::uint8_t> bytes;
    };

    Session(State& server, tcp::socket socket) : server(server), stream(std::move(socket)), timer(*server.io) {}

    void Run() {
        http::async_read(stream.next_layer(), buffer, request,
                         [self = shared_from_this()](beast::error_code error, std::size_t) { self->Opened(error); });
    }

    void Refuse(http::status status) {
        auto answer = std::make_shared<http::response<http::string_body>>(status, request.version());
        answer->set(http::field::connection, "close");
        answer->body() = status == http::status::unauthorized ? "missing, invalid or expired access token"
                                                              : "not a WebSocket opening";
        answer->prepare_payload();
        http::async_write(stream.next_layer(), *answer,
                          [self = shared_from_this(), answer](beast::error_code, std::size_t) { self->Break(); });
    }

    void Opened(beast::error_code error) {
        if (error) return;
        if (!ws::is_upgrade(request)) return Refuse(http::status::bad_request);
        std::string authorization(request[http::field::authorization]);
        std::string session(request["X-Session"]);
        std::optional<std::string> player;
        constexpr std::string_view prefix = "Bearer ";
        if (authorization.rfind(prefix, 0) == 0) player = server.tokens(authorization.substr(prefix.size()));
        if (!player || session.empty()) {
            std::lock_guard lock(server.mutex);
            ++server.refused;
            return Refuse(http::status::unauthorized);
        }
        std::string offered(request[http::field::sec_websocket_protocol]);
        std::string chosen = offered.find("Tls") != std::string::npos ? "Tls" : "";
        std::string affinity = server.settings.instanceName;
        stream.set_option(ws::stream_base::decorator([chosen, affinity](ws::response_type& answer) {
            answer.set(http::field::set_cookie, "ARRAffinity=" + affinity + "; Path=/");
            if (!chosen.empty()) answer.set(http::field::sec_websocket_protocol, chosen);
        }));
        stream.read_message_max(server.settings.maxMessageBytes);
        bool reconnect;
        {
            std::lock_guard lock(server.mutex);
            std::string key = *player + "/" + session;
            reconnect = server.seen.contains(key);
            server.seen.insert(key);
            server.accepted.push_back(session);
            server.subprotocols.push_back(chosen);
            server.cookies.emplace_back(request[http::field::cookie]);
        }
        stream.async_accept(request, [self = shared_from_this(), reconnect](beast::error_code error) {
            if (error) return;
            {
                std::lock_guard lock(self->server.mutex);
                ++self->server.open;
                self->counted = true;
            }
            self->Queue(Kind::Binary, Frame(reconnect ? kDidReconnect : kDidConnect));
            self->Read();
        });
    }

    ~Session() {
        if (!counted) return;
        std::lock_guard lock(server.mutex);
        --server.open;
    }

    void Read() {
        if (broken) return;
        if (server.stalled) return Later([](Session& self) { self.Read(); });
        stream.async_read(incoming, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) return self->Break();
            self->Received();
        });
    }

    void Received() {
        if (broken) return;
        // A message that came as the server stalled waits until it goes on.
        if (server.stalled) return Later([](Session& self) { self.Received(); });
        if (stream.got_binary()) {
            auto data = static_cast<const std::uint8_t*>(incoming.data().data());
            std::vector<std::uint8_t> frame(data, data + incoming.size());
            if (frame.size() < 3 || frame.size() < 3u + (frame[1] | (frame[2] << 8))) {
                std::string text =
                    fmt::format("a frame of {} bytes whose length field runs past its end", frame.size());
                Queue(Kind::Binary, Frame(kError, "{\"code\":400,\"message\":\"" + JsonText(text) + "\"}"));
            } else {
                {
                    std::lock_guard lock(server.mutex);
                    server.received.push_back(frame[0]);
                }
                Queue(Kind::Binary, std::move(frame));
            }
        }
        incoming.consume(incoming.size());
        Read();
    }

    // Runs `step` once the server no longer stalls.
    void Later(void (*step)(Session&)) {
        timer.expires_after(std::chrono::milliseconds(10));
        timer.async_wait([self = shared_from_this(), step](beast::error_code error) {
            if (!error) step(*self);
        });
    }

    void Queue(Kind kind, std::vector<std::uint8_t> bytes) {
        if (broken) return;
        outbox.push_back({kind, std::move(bytes)});
        Write();
    }

    // Messages go out one after another, each written whole on the server's thread: loopback takes them at once,
    // and no write is ever in flight when a read fails, which the stream's own bookkeeping does not survive.
    void Write() {
        // Once the connection is broken the stream takes no new operation.
        if (broken) return;
        if (server.stalled) {
            if (writing || outbox.empty()) return;
            writing = true;
            auto self = shared_from_this();
            writeTimer = std::make_unique<asio::steady_timer>(*server.io, std::chrono::milliseconds(10));
            writeTimer->async_wait([self](beast::error_code error) {
                self->writing = false;
                if (!error) self->Write();
            });
            return;
        }
        while (!outbox.empty() && !broken && !writing) {
            Outgoing next = std::move(outbox.front());
            outbox.pop_front();
            beast::error_code error;
            switch (next.kind) {
                case Kind::Binary:
                    stream.binary(true);
                    stream.write(asio::buffer(next.bytes), error);
                    break;
                case Kind::Text:
                    stream.text(true);
                    stream.write(asio::buffer(next.bytes), error);
                    break;
                case Kind::Raw:
                    asio::write(stream.next_layer(), asio::buffer(next.bytes), error);
                    break;
                case Kind::Close:
                    writing = true;
                    stream.async_close(ws::close_code::normal,
                                       [self = shared_from_this()](beast::error_code) { self->Break(); });
                    return;
            }
            if (error) return Break();
        }
    }

    // Ends the connection at once, without a close message.
    void Break() {
        broken = true;
        beast::error_code ignored;
        stream.next_layer().shutdown(tcp::socket::shutdown_both, ignored);
        stream.next_layer().close(ignored);
        timer.cancel();
        if (writeTimer) writeTimer->cancel();
    }

    State& server;
    ws::stream<tcp::socket> stream;
    asio::steady_timer timer;
    std::unique_ptr<asio::steady_timer> writeTimer;
    beast::flat_buffer buffer;
    beast::flat_buffer incoming;
    http::request<http::string_body> request;
    std::deque<Outgoing> outbox;
    bool writing = false;
    bool counted = false;
    bool broken = false;
};

void RealtimeServer::State::Accept() {
    acceptor->async_accept([this](beast::error_code error, tcp::socket socket) {
        if (error) return;
        auto session = std::make_shared<Session>(*this, std::move(socket));
        sessions.push_back(session);
        session->Run();
        Accept();
    });
}

RealtimeServer::RealtimeServer(TokenCheck tokens, RealtimeSettings settings) : state_(std::make_unique<State>()) {
    state_->tokens = std::move(tokens);
    state_->settings = std::move(settings);
}

RealtimeServer::~RealtimeServer() {
    Stop();
}

int RealtimeServer::Start(const std::string& host, int port) {
    Stop();
    State& state = *state_;
    state.io = std::make_unique<asio::io_context>();
    try {
        tcp::endpoint endpoint(asio::ip::make_address(host), static_cast<unsigned short>(port));
        state.acceptor = std::make_unique<tcp::acceptor>(*state.io);
        state.acceptor->open(endpoint.protocol());
        state.acceptor->set_option(asio::socket_base::reuse_address(true));
        state.acceptor->bind(endpoint);
        state.acceptor->listen();
        state.port = state.acceptor->local_endpoint().port();
    } catch (const std::exception&) {
        state.acceptor.reset();
        state.io.reset();
        return -1;
    }
    state.Accept();
    state.thread = std::thread([io = state.io.get()] { io->run(); });
    return state.port;
}

void RealtimeServer::Stop() {
    State& state = *state_;
    if (!state.io) return;
    asio::post(*state.io, [&state] {
        beast::error_code ignored;
        state.acceptor->close(ignored);
        state.ForEachSession([](State::Session& session) { session.Break(); });
        state.io->stop();
    });
    if (state.thread.joinable()) state.thread.join();
    state.sessions.clear();
    state.acceptor.reset();
    // The handlers left in the queue hold the last sessions; they go with it.
    state.io.reset();
}

int RealtimeServer::Port() const {
    return state_->port;
}

void RealtimeServer::SetStalled(bool stalled) {
    state_->stalled = stalled;
}

void RealtimeServer::DropConnections() {
    State& state = *state_;
    if (!state.io) return;
    asio::post(*state.io, [&state] { state.ForEachSession([](State::Session& session) { session.Break(); }); });
}

void RealtimeServer::SendToAll(std::vector<std::uint8_t> message) {
    State& state = *state_;
    if (!state.io) return;
    asio::post(*state.io, [&state, message] {
        state.ForEachSession([&](State::Session& session) { session.Queue(State::Session::Kind::Binary, message); });
    });
}

void RealtimeServer::SendTextToAll(std::string text) {
    State& state = *state_;
    if (!state.io) return;
    asio::post(*state.io, [&state, text] {
        state.ForEachSession([&](State::Session& session) {
            session.Queue(State::Session::Kind::Text, std::vector<std::uint8_t>(text.begin(), text.end()));
        });
    });
}

void RealtimeServer::SendRawToAll(std::vector<std::uint8_t> bytes) {
    State& state = *state_;
    if (!state.io) return;
    asio::post(*state.io, [&state, bytes] {
        state.ForEachSession([&](State::Session& session) { session.Queue(State::Session::Kind::Raw, bytes); });
    });
}

void RealtimeServer::CloseAll() {
    State& state = *state_;
    if (!state.io) return;
    asio::post(*state.io, [&state] {
        state.ForEachSession([](State::Session& session) { session.Queue(State::Session::Kind::Close, {}); });
    });
}

int RealtimeServer::OpenSessions() const {
    std::lock_guard lock(state_->mutex);
    return state_->open;
}

std::vector<std::string> RealtimeServer::AcceptedSessions() const {
    std::lock_guard lock(state_->mutex);
    return state_->accepted;
}

int RealtimeServer::RefusedOpenings() const {
    std::lock_guard lock(state_->mutex);
    return state_->refused;
}

std::vector<std::uint8_t> RealtimeServer::ReceivedTypes() const {
    std::lock_guard lock(state_->mutex);
    return state_->received;
}

std::vector<std::string> RealtimeServer::AcceptedSubprotocols() const {
    std::lock_guard lock(state_->mutex);
    return state_->subprotocols;
}

std::vector<std::string> RealtimeServer::AcceptedCookies() const {
    std::lock_guard lock(state_->mutex);
    return state_->cookies;
}

}  // namespace server
