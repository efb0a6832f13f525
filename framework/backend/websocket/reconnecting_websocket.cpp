/*
 * Keeps one session alive over a series of sockets, each used for a single attempt, with the steps
 * between attempts run by the context's timers and posted callbacks. Connect starts the first
 * attempt; when an attempt ends, the loop may wait as the retry policy says, then starts another
 * or ends the session. The attempt count, and the flags for having connected once and for having
 * been asked to close, decide which. Closing and reconnecting both just close the current socket,
 * and the end of that attempt moves the loop on.
 */
#include "framework/backend/websocket/reconnecting_websocket.h"

#include <stdexcept>

#include "framework/core/log.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/engine.h"

namespace kestrel::websocket {

// The callback does not run in a pass already under way, even with a delay of 0, because the due
// list is fixed when a pass begins.
int SocketContext::After(double seconds, std::function<void()> callback) {
    int id = ++nextTimer_;
    timers_[id] = Timer{Now() + seconds, std::move(callback)};
    return id;
}

void SocketContext::Clear() {
    posted_.clear();
    timers_.clear();
}

double SocketContext::Now() const {
    return plat::Engine::Exists() ? plat::Engine::Current().Time().RealTime() : 0.0;
}

void SocketContext::Run(double now) {
    auto run = [](std::function<void()>& callback) {
        try {
            callback();
        } catch (const std::exception& e) {
            debug::Log::Exception(e);
        }
    };
    // Timers first, those due when the pass began: what they post runs in this same pass, what they start waits.
    std::vector<int> due;
    // Ids are gathered before any callback runs, since callbacks may add or cancel timers and so
    // change the map under the loop. A timer cancelled by an earlier callback is then skipped
    // below.
    for (auto& [id, timer] : timers_)
        if (timer.due <= now) due.push_back(id);
    for (int id : due) {
        auto it = timers_.find(id);
        if (it == timers_.end()) continue;
        std::function<void()> callback = std::move(it->second.callback);
        timers_.erase(it);
        run(callback);
    }
    // Runs until nothing is left, including what these callbacks post, so a callback that kept
    // posting itself would hold up the frame for good.
    while (!posted_.empty()) {
        std::function<void()> callback = std::move(posted_.front());
        posted_.pop_front();
        run(callback);
    }
}

ReconnectingWebsocket::ReconnectingWebsocket(OptionsPtr options, std::optional<std::string> accessToken)
    : options_(std::move(options)), accessToken_(std::move(accessToken)) {
    // After the attempts' own steps, so that what they raise in a frame is delivered in that frame.
    if (plat::Engine::Exists())
        plat::Engine::Current().AddFrameStep(plat::FramePhase::Input, this, &ReconnectingWebsocket::RunContext, 1);
}

void ReconnectingWebsocket::RunContext() {
    context_.Run(context_.Now());
}

network::RetryPolicyPtr ReconnectingWebsocket::RetryPolicy() const {
    return connected_ ? options_->ConnectionRetryPolicy : options_->ReconnectionRetryPolicy;
}

ClientSocketState ReconnectingWebsocket::State() const {
    return socket_ ? socket_->State() : ClientSocketState::Closed;
}

GameWebsocketConnectionStatus ReconnectingWebsocket::ConnectionStatus() const {
    using S = GameWebsocketConnectionStatus;
    ClientSocketState state = State();
    if (cancelled_) return state == ClientSocketState::Closed ? S::Closed : S::Closing;
    switch (state) {
        case ClientSocketState::Connecting:
            return connected_ ? S::Connecting : S::Reconnecting;
        case ClientSocketState::Open:
            return S::Connected;
        case ClientSocketState::CloseSent:
        case ClientSocketState::CloseReceived:
            return connected_ ? S::Reconnecting : S::Closing;
        case ClientSocketState::Closed:
            return connected_ ? S::Reconnecting : S::Closed;
        default:
            return S::None;
    }
}

// The promise stands for the whole session: it resolves when the session ends, not when the
// connection opens, which OnConnect tells.
plat::Ref<plat::Promise<>> ReconnectingWebsocket::Connect() {
    if (socket_) {
        auto failed = plat::MakePromise<>();
        failed->ReportFail(plat::Error(std::logic_error("Cannot connect twice!")));
        return failed;
    }
    session_ = plat::MakePromise<>();
    if (disposed_) {
        session_->Resolve();
        return session_;
    }
    attempt_ = 0;
    StartAttempt();
    return session_;
}

void ReconnectingWebsocket::StartAttempt() {
    ++attempt_;
    plat::Ref<Websocket2> attempt = plat::New<Websocket2>(options_, accessToken_);
    // Set before Connect, so anything called from inside it already sees this attempt as the
    // current one.
    socket_ = attempt;
    attempt->OnConnect().AddListener(this, &ReconnectingWebsocket::AttemptOpened);
    attempt->OnMessage().AddListener(this, &ReconnectingWebsocket::AttemptMessage);
    plat::Ref<plat::Promise<>> done = attempt->Connect();
    // Posted, so that an attempt that ends inside a call (Close, Dispose) moves the loop on only afterwards.
    auto ended = [this, attempt] { context_.Post([this, attempt] { AttemptEnded(attempt); }); };
    done->Finally(this, ended);
}

void ReconnectingWebsocket::AttemptOpened() {
    if (connected_) {
        Raise(onReconnect_);
    } else {
        connected_ = true;
        Raise(onConnect_);
    }
    // Makes a later drop retry at once: at 0, AttemptEnded sets no wait and AfterWait skips the
    // policy. StartAttempt then counts 1, and if that attempt fails the policy decides.
    attempt_ = 0;
}

void ReconnectingWebsocket::AttemptMessage(const MessagePtr& message) {
    Raise(onMessage_, message);
}

void ReconnectingWebsocket::AttemptEnded(const plat::Ref<Websocket2>& attempt) {
    // Only the current attempt may move the loop on; the end of a replaced one is ignored.
    if (disposed_ || attempt.Get() != socket_.Get()) return;
    int wait = 0;
    if (connected_) {
        // Raised for the drop and again for each failed attempt after it, so listeners must cope
        // with repeats.
        Raise(onConnectionLost_);
        if (attempt_ >= 1 && RetryPolicy()->ShouldRetry(attempt_) && !cancelled_) wait = RetryPolicy()->Delay(attempt_);
    } else if (options_->ReconnectionRetryPolicy->ShouldRetry(attempt_) && !cancelled_) {
        wait = RetryPolicy()->Delay(attempt_);
    }
    if (wait > 0)
        context_.After(wait, [this] { AfterWait(); });
    else
        AfterWait();
}

void ReconnectingWebsocket::AfterWait() {
    if (disposed_) return;
    if (socket_) socket_->Dispose();
    socket_ = nullptr;
    if ((attempt_ != 0 && !RetryPolicy()->ShouldRetry(attempt_)) || cancelled_) {
        DisconnectReason reason = connected_   ? DisconnectReason::Connection
                                  : cancelled_ ? DisconnectReason::ClientRequested
                                               : DisconnectReason::ServerInitiated;
        Raise(onDisconnect_, reason);
        plat::Ref<plat::Promise<>> session = session_;
        // Posted, so the promise settles after the disconnect listeners have run.
        context_.Post([session] { session->Resolve(); });
        return;
    }
    StartAttempt();
}

plat::Ref<plat::Promise<>> ReconnectingWebsocket::Send(ByteView bytes) {
    // Without a socket the bytes are dropped; the resolved promise does not mean they were sent.
    if (!socket_) return plat::ResolvedPromise();
    return socket_->Send(std::move(bytes));
}

// The new connection comes from the attempt's end. Once a connection has opened the count is 0, so
// there is no wait.
plat::Ref<plat::Promise<>> ReconnectingWebsocket::Reconnect() {
    if (socket_) socket_->Close();
    return plat::ResolvedPromise();
}

plat::Ref<plat::Promise<>> ReconnectingWebsocket::Close() {
    // Set before closing, so that the attempt's end finds it and ends the session. During a retry
    // wait the session ends only when that timer runs out.
    cancelled_ = true;
    // An open attempt closes; one still opening is aborted too, rather than left to run after the session ended.
    if (socket_) socket_->Close();
    return plat::ResolvedPromise();
}

void ReconnectingWebsocket::ClearAllListeners() {
    onConnect_.RemoveAllListeners();
    onReconnect_.RemoveAllListeners();
    onConnectionLost_.RemoveAllListeners();
    onDisconnect_.RemoveAllListeners();
    onMessage_.RemoveAllListeners();
}

void ReconnectingWebsocket::Dispose() {
    if (disposed_) return;
    // Listeners go first, so that the closing below is not reported to them.
    ClearAllListeners();
    Close();
    disposed_ = true;
    if (socket_) socket_->Dispose();
    socket_ = nullptr;
    context_.Clear();
    if (plat::Engine::Exists()) plat::Engine::Current().RemoveFrameSteps(this);
    // Clearing the context dropped any step that would have settled the session, so it is settled
    // here.
    if (session_ && session_->IsPending()) session_->Resolve();
}

}  // namespace kestrel::websocket
