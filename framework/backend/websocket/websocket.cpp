/*
 * Runs one websocket connection from opening to end, and holds the options it is made from.
 * Connect starts the client and adds Poll as a frame step; once the socket is open, a receiver
 * thread reads messages into a mutex-guarded inbox, and Poll hands them to the listeners from the
 * frame loop. A failed opening, a remote close and Dispose all lead to Ended, which stops the
 * thread and resolves the promise Connect returned. That promise therefore marks the end of the
 * connection, not its opening.
 */
#include "framework/backend/websocket/websocket.h"

#include <stdexcept>

#include "framework/core/log.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/engine.h"

namespace kestrel::websocket {

WebsocketOptions::WebsocketOptions(std::string uri, std::string session)
    : WebsocketOptions(std::move(uri), std::move(session), false, true, true, 5000, 3000) {}

WebsocketOptions::WebsocketOptions(std::string uri, std::string session, bool ssl, bool autoReconnect,
                                   bool requireConnectedToEmit, int latencyCheckInterval, int maxLatency)
    : AutoReconnect(autoReconnect),
      ConnectionRetryPolicy(network::RetryPolicy::WebsocketConnectionAlwaysRetry()),
      ReconnectionRetryPolicy(network::RetryPolicy::WebsocketConnectionAlwaysRetry()),
      RequireConnectedToEmit(requireConnectedToEmit),
      LatencyCheckIntervalMS(latencyCheckInterval),
      MaxLatencyWaitTimeMS(maxLatency),
      uri_(std::move(uri)),
      session_(std::move(session)),
      ssl_(ssl),
      cookies_(std::make_shared<plat::CookieJar>()) {
    // Equal values pass, as do the short constructor's 3000 against 5000; 5001 against 5000
    // throws.
    if (maxLatency > latencyCheckInterval)
        throw std::invalid_argument("Max latency cannot be higher than latency check interval");
}

std::optional<plat::Cookie> WebsocketOptions::CurrentAffinityCookie() const {
    for (plat::Cookie& cookie : cookies_->CookiesFor(uri_))
        if (cookie.name == AffinityCookieName) return cookie;
    return std::nullopt;
}

void WebsocketOptions::SetAffinityCookie(plat::Cookie cookie) {
    cookies_->Add(std::move(cookie));
}

void WebsocketOptions::SetAffinityCookie(const std::string& value) {
    // An empty domain stands for the host of the address the cookie goes to.
    plat::CookieJar probe;
    probe.SetFromHeader(uri_, std::string(AffinityCookieName) + "=" + value);
    for (plat::Cookie& cookie : probe.CookiesFor(uri_)) cookies_->Add(std::move(cookie));
}

void WebsocketOptions::ResetCookies() {
    // The jar is replaced, not emptied, so a holder of the old one keeps its cookies.
    cookies_ = std::make_shared<plat::CookieJar>();
}

// Blocking makes a fresh promise, since a resolved one cannot be waited on again. Unblocking
// resolves it with true; without an earlier block there is no promise and only the flag is
// written.
void WebsocketOptions::BlockReconnect(bool block) {
    if (block) {
        ReconnectBlocker = plat::MakePromise<bool>();
        reconnectionBlocked_ = true;
        return;
    }
    if (ReconnectBlocker && ReconnectBlocker->IsPending()) ReconnectBlocker->Resolve(true);
    reconnectionBlocked_ = false;
}

// What the socket and its receiver thread have in common. The thread holds its own shared_ptr, so
// this state lives until both are done with it. The mutex guards the inbox alone; client and
// maxMessage are set before the thread starts, and cancel is atomic.
struct Websocket2::Shared {
    enum class Kind { Message, Dropped, Ended };
    struct Item {
        Kind kind;
        MessagePtr message;
        std::size_t size = 0;
        WebSocketError code = WebSocketError::Success;
    };
    std::unique_ptr<plat::WebSocketClient> client;
    std::atomic<bool> cancel{false};
    std::size_t maxMessage = 0;
    std::mutex mutex;
    std::deque<Item> inbox;

    void Post(Item item) {
        std::lock_guard lock(mutex);
        inbox.push_back(std::move(item));
    }
};

Websocket2::Websocket2(OptionsPtr options, std::optional<std::string> accessToken)
    : options_(std::move(options)), accessToken_(std::move(accessToken)), id_(++ID) {}

Websocket2::~Websocket2() {
    if (shared_) {
        shared_->cancel = true;
        if (shared_->client) shared_->client->Abort();
    }
    if (receiver_.joinable()) {
        // A thread cannot join itself, and destroying a std::thread that is still joinable
        // terminates the process, so on the receiver thread it is detached.
        if (receiver_.get_id() == std::this_thread::get_id())
            receiver_.detach();
        else
            receiver_.join();
    }
}

ClientSocketState Websocket2::State() const {
    return shared_ && shared_->client ? shared_->client->State() : ClientSocketState::Closed;
}

plat::Ref<plat::Promise<>> Websocket2::Connect() {
    // A second call gets the first call's promise, even after the connection has ended; a new
    // connection needs a new object.
    if (connectDone_) return connectDone_;
    connectDone_ = plat::MakePromise<>();
    if (disposed_) {
        connectDone_->Resolve();
        return connectDone_;
    }
    if (!plat::Engine::Exists()) {
        connectDone_->ReportFail(plat::Error(std::runtime_error("no engine runs the frames that move a socket on")));
        return connectDone_;
    }
    plat::WebSocketClientOptions client;
    if (options_->Ssl()) client.subprotocols.push_back("Tls");
    client.cookies = options_->Cookies();
    client.keepAliveSeconds = 0.0;
    client.verifyCertificates = options_->VerifyCertificates;
    if (std::optional<plat::Cookie> affinity = options_->CurrentAffinityCookie()) client.cookies->Add(*affinity);
    // The session header goes out only together with an access token.
    if (accessToken_) {
        client.headers.Set("Authorization", "Bearer " + *accessToken_);
        client.headers.Set("X-Session", options_->Session());
    }
    shared_ = std::make_shared<Shared>();
    shared_->maxMessage = options_->MaxMessageBytes;
    shared_->client = std::make_unique<plat::WebSocketClient>(std::move(client));
    {
        std::lock_guard lock(MUTEX);
        shared_->client->Connect(options_->Uri());
    }
    connecting_ = true;
    plat::Engine::Current().AddFrameStep(plat::FramePhase::Input, this, &Websocket2::Poll);
    return connectDone_;
}

void Websocket2::Poll() {
    if (disposed_ || !connectDone_ || !connectDone_->IsPending()) return;
    shared_->client->Poll();
    if (connecting_) {
        ClientSocketState state = shared_->client->State();
        if (state == ClientSocketState::Open) {
            connecting_ = false;
            opened_ = true;
            // Messages that arrive while the connect listeners run wait in the inbox, so no
            // message is delivered before OnConnect.
            receiver_ = std::thread(&Websocket2::ReceiveLoop, shared_);
            try {
                onConnect_.Dispatch();
            } catch (const std::exception& e) {
                debug::Log::ErrorFormat("[Websocket-{}] Got error when calling OnConnect: {}", id_, e.what());
                Ended();
                return;
            }
        } else if (state != ClientSocketState::Connecting) {
            // Neither open nor connecting means the opening failed; the promise resolves here and
            // does not fail.
            Ended();
            return;
        }
    }
    std::deque<Shared::Item> items;
    {
        // The lock covers only the swap. Listeners run without it, so the thread can go on
        // posting, and a listener that closes the socket can join the thread without a deadlock.
        // Items posted meanwhile wait for the next frame.
        std::lock_guard lock(shared_->mutex);
        items.swap(shared_->inbox);
    }
    for (Shared::Item& item : items) {
        // A listener may have closed the socket during the previous item; the rest of the batch is
        // then dropped.
        if (disposed_ || !connectDone_->IsPending()) return;
        switch (item.kind) {
            case Shared::Kind::Message:
                try {
                    onMessage_.Dispatch(item.message);
                } catch (const std::exception& e) {
                    debug::Log::ErrorFormat("[Websocket-{}] Got error when calling OnMessage: {}", id_, e.what());
                    Ended();
                    return;
                }
                break;
            case Shared::Kind::Dropped:
                debug::Log::ErrorFormat(
                    "[Websocket-{}] Dropped a received message of {} bytes or more: the limit is {} bytes", id_,
                    item.size, shared_->maxMessage);
                break;
            case Shared::Kind::Ended:
                // The thread posts this item last, so the messages received before the end have
                // been delivered by now.
                Ended();
                return;
        }
    }
    // The watch for a cancelled connection: it ends the attempt in the frame after Close.
    if (cancelled_) Ended();
}

// Body of the receiver thread. It touches only the shared state, never the socket object, and on
// each way out posts one Ended item, from which Poll learns that reading has stopped.
void Websocket2::ReceiveLoop(std::shared_ptr<Shared> shared) {
    using Kind = Shared::Kind;
    if (shared->cancel) {
        shared->Post({Kind::Ended, nullptr, 0, WebSocketError::ConnectionClosedPrematurely});
        return;
    }
    std::vector<std::uint8_t> chunk(8192);
    WebSocketError code = WebSocketError::Success;
    plat::WebSocketClient& client = *shared->client;
    while (client.State() == ClientSocketState::Open && !shared->cancel) {
        auto message = std::make_shared<Block>();
        std::size_t total = 0;
        plat::WebSocketReceiveResult part;
        bool over = false;
        do {
            part = client.Receive(chunk, shared->cancel);
            if (part.error != WebSocketError::Success) {
                // Aborting the client can make Receive fail, so an error after a cancel is not
                // recorded as one.
                code = shared->cancel ? WebSocketError::Success : part.error;
                over = true;
                break;
            }
            if (part.type == plat::WebSocketMessageType::Close || shared->cancel) {
                over = true;
                break;
            }
            if (part.type == plat::WebSocketMessageType::Binary) {
                total += part.count;
                // Past the limit nothing more of the message is kept; its parts are read and let go until it ends.
                if (total > shared->maxMessage) {
                    // Swapping with an empty block gives the memory back. With a limit of 10000, a
                    // message of 12000 bytes read as 8192 and 3808 loses its first part here and
                    // is posted as Dropped with size 12000.
                    if (!message->empty()) Block().swap(*message);
                } else {
                    message->insert(message->end(), chunk.begin(),
                                    chunk.begin() + static_cast<std::ptrdiff_t>(part.count));
                }
            }
        } while (!part.endOfMessage);
        if (over) break;
        // Messages of another type are read to their end and ignored.
        if (part.type != plat::WebSocketMessageType::Binary) continue;
        if (total > shared->maxMessage)
            shared->Post({Kind::Dropped, nullptr, total, WebSocketError::Success});
        else
            shared->Post({Kind::Message, std::move(message), total, WebSocketError::Success});
    }
    shared->Post({Kind::Ended, nullptr, 0, code});
}

// The returned promise is already resolved and says nothing about delivery. A frame given before
// the socket is open stays queued until a later Drain finds it open.
plat::Ref<plat::Promise<>> Websocket2::Send(ByteView bytes) {
    sendQueue_.push_back(std::move(bytes));
    Drain();
    return plat::ResolvedPromise();
}

void Websocket2::Drain() {
    // The sending_ flag turns away a nested call; the loop already running takes the new frame in
    // its turn, which keeps the order.
    if (State() != ClientSocketState::Open || sendQueue_.empty() || sending_) return;
    sending_ = true;
    while (!sendQueue_.empty()) {
        ByteView next = std::move(sendQueue_.front());
        sendQueue_.pop_front();
        if (SendOne(next) != WebSocketError::Success) {
            sending_ = false;
            // Closing also clears the queue, so frames behind the failed one are not sent.
            Close();
            return;
        }
    }
    sending_ = false;
}

WebSocketError Websocket2::SendOne(const ByteView& bytes) {
    if (!shared_ || !shared_->client || State() != ClientSocketState::Open || cancelled_) {
        debug::Log::ErrorFormat("[Websocket-{}] - Cannot send messages to closed or disposed socket", id_);
        return WebSocketError::Faulted;
    }
    std::lock_guard lock(MUTEX);
    return shared_->client->Send(bytes.Span(), plat::WebSocketMessageType::Binary, true);
}

void Websocket2::StopReceiving() {
    if (!shared_) return;
    // The flag comes before Abort so that the thread can tell the resulting error from a real one,
    // and Abort comes before join, which would otherwise wait on a blocked Receive.
    shared_->cancel = true;
    if (shared_->client) shared_->client->Abort();
    if (receiver_.joinable()) receiver_.join();
}

void Websocket2::Ended() {
    // Only the first call passes while the promise is pending, so the end is reported once.
    if (!connectDone_ || !connectDone_->IsPending()) return;
    StopReceiving();
    sendQueue_.clear();
    if (plat::Engine::Exists()) plat::Engine::Current().RemoveFrameSteps(this);
    // The local reference keeps the promise alive while its continuations run, even if one of them
    // lets go of this socket.
    plat::Ref<plat::Promise<>> done = connectDone_;
    done->Resolve();
}

plat::Ref<plat::Promise<>> Websocket2::Close() {
    Dispose();
    return plat::ResolvedPromise();
}

void Websocket2::Dispose() {
    if (disposed_) return;
    // Listeners go first, so nothing that follows can call them.
    onConnect_.RemoveAllListeners();
    onMessage_.RemoveAllListeners();
    cancelled_ = true;
    // An attempt still opening is aborted with the rest: nothing of it goes on after Close.
    Ended();
    disposed_ = true;
    // Ended returns early when the promise is no longer pending; this call stops the thread in
    // that case too, and does no harm when repeated.
    StopReceiving();
}

}  // namespace kestrel::websocket
