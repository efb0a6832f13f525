/*
 * Runs the ping loop as a chain of timers and posted steps on the socket's context: sleep, send a
 * ping, wait for its echo, sleep again. An echo ends the wait early and reports a latency; a wait
 * that runs out reports -1. Pausing keeps the loop turning without pings, while stopping ends it
 * for good. The socket class ties the loop to its session events and passes the results on to its
 * own listeners.
 */
#include "framework/backend/websocket/latency.h"

#include <chrono>
#include <ctime>

#include "platform/core/resolved_promise.h"

namespace kestrel::websocket {
namespace {

// Milliseconds from 0001-01-01 to 1970-01-01.
constexpr std::uint64_t kEpochMillis = 62135596800000ull;

std::function<std::uint64_t()>& Clock() {
    static std::function<std::uint64_t()> clock;
    return clock;
}

}  // namespace

std::uint64_t LatencyChecker::Millis() {
    if (Clock()) return Clock()();
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // tm_gmtoff is in seconds: two hours east of UTC adds 7200 * 1000 = 7200000 ms.
    return kEpochMillis + static_cast<std::uint64_t>(sinceEpoch + local.tm_gmtoff * 1000);
}

void LatencyChecker::SetClock(std::function<std::uint64_t()> clock) {
    Clock() = std::move(clock);
}

LatencyChecker::LatencyChecker(std::function<void(const LatencyCheckMessage&)> send, OptionsPtr options,
                               SocketContext& context)
    : send_(std::move(send)), options_(std::move(options)), context_(context) {}

void LatencyChecker::Start() {
    // One loop per checker: a second would send pings whose ids replace those the first is waiting
    // for.
    if (started_ || !IsRunning()) return;
    started_ = true;
    Sleep();
}

void LatencyChecker::Sleep() {
    if (!IsRunning()) return;
    sleeping_ = context_.After(options_->LatencyCheckIntervalMS / 1000.0, [this] {
        // Cleared first, so that a later CancelSleep does not act on a timer that has already
        // fired.
        sleeping_.reset();
        SleepEnded();
    });
}

void LatencyChecker::SleepEnded() {
    if (!IsRunning()) return;
    if (paused_) {
        lastId_ = 0;
        Sleep();
        return;
    }
    // Counted up before use and shared by all checkers, so ids begin at 1 and 0 can stand for no
    // ping awaited.
    std::uint32_t ping = static_cast<std::uint32_t>(++ID);
    lastId_ = ping;
    waitingFor_ = ping;
    send_(LatencyCheckMessage{Millis(), ping});
    receiving_ = context_.After(options_->MaxLatencyWaitTimeMS / 1000.0, [this, ping] {
        receiving_.reset();
        WaitEnded(ping, false);
    });
}

void LatencyChecker::WaitEnded(std::uint32_t ping, bool cancelled) {
    if (!cancelled && lastReceivedId_ != ping && !paused_ && IsRunning()) {
        latency_ = -1;
        onLatency_.Dispatch(-1);
    }
    // The loop goes on only through this call, so an exception escaping the dispatch above would
    // end it; ForwardLatency catches those of the socket's listeners.
    Sleep();
}

void LatencyChecker::CancelSleep() {
    if (!sleeping_) return;
    context_.Cancel(*sleeping_);
    sleeping_.reset();
    // The sleep ends early: the loop goes on with its next step.
    context_.Post([this] { SleepEnded(); });
}

void LatencyChecker::CancelWait() {
    if (!receiving_) return;
    context_.Cancel(*receiving_);
    receiving_.reset();
    std::uint32_t ping = waitingFor_;
    context_.Post([this, ping] { WaitEnded(ping, true); });
}

void LatencyChecker::LatencyMessageReceived(const LatencyCheckMessage& message) {
    // Each ping counts once: a duplicate echo finds lastId_ at 0. An echo that comes after its
    // wait ran out still counts, until the next ping is sent or a pause begins.
    if (lastId_ == 0 || message.id != lastId_) return;
    lastId_ = 0;
    std::uint64_t now = Millis();
    // The clock went back: the echo is dropped, and a wait still running ends in -1.
    if (now < message.timestamp) return;
    lastReceivedId_ = message.id;
    // A ping stamped 1000 whose echo arrives at 1090 gives 45.
    latency_ = static_cast<std::int64_t>((now - message.timestamp) / 2);
    CancelWait();
    onLatency_.Dispatch(latency_);
}

void LatencyChecker::Pause() {
    paused_ = true;
    // A cancelled timer posts the loop's next step, which leads to another sleep without a ping
    // while paused_ is set, so the loop survives the pause.
    CancelSleep();
    CancelWait();
    lastId_ = 0;
}

void LatencyChecker::Resume() {
    lastId_ = 0;
    paused_ = false;
}

void LatencyChecker::Stop() {
    stopped_ = true;
    CancelSleep();
    CancelWait();
    onLatency_.RemoveAllListeners();
}

LatencyAwareWebsocket::LatencyAwareWebsocket(OptionsPtr options, std::optional<std::string> accessToken)
    : SerializingWebsocket(options, std::move(accessToken)) {
    checker_ = std::make_unique<LatencyChecker>([this](const LatencyCheckMessage& message) { Emit(message); }, options,
                                                Context());
    On<LatencyCheckMessage>(this,
                            [this](const LatencyCheckMessage& message) { checker_->LatencyMessageReceived(message); });
    checker_->OnLatency().AddListener(this, &LatencyAwareWebsocket::ForwardLatency);
    OnConnectionLost().AddListener(this, [this] { checker_->Pause(); });
    OnDisconnect().AddListener(this, [this] { checker_->Stop(); });
    // The delay runs on the context, so disposing the socket before it is over drops the callback.
    OnReconnect().AddListener(this, [this] { Context().After(3.0, [this] { checker_->Resume(); }); });
    OnConnect().AddListener(this, [this] { Context().After(3.0, [this] { checker_->Start(); }); });
}

void LatencyAwareWebsocket::ForwardLatency(std::int64_t latency) {
    try {
        onLatency_.Dispatch(latency);
    } catch (const std::exception& e) {
        debug::Log::Error(std::string("Got error when calling OnLatency ") + e.what());
        debug::Log::Exception(e);
    }
}

void LatencyAwareWebsocket::Pause() {
    checker_->Pause();
}

void LatencyAwareWebsocket::Resume() {
    if (ConnectionStatus() == GameWebsocketConnectionStatus::Connected) checker_->Resume();
}

plat::Ref<plat::Promise<>> LatencyAwareWebsocket::LoseConnection(bool fromSocket) {
    if (ConnectionStatus() != GameWebsocketConnectionStatus::Connected) return plat::ResolvedPromise();
    if (!fromSocket) checker_->Pause();
    return Reconnect();
}

plat::Ref<plat::Promise<>> LatencyAwareWebsocket::ReportTooHighLatency() {
    checker_->Pause();
    return Reconnect();
}

void LatencyAwareWebsocket::Dispose() {
    if (Disposed()) return;
    onLatency_.RemoveAllListeners();
    SerializingWebsocket::Dispose();
    checker_->Stop();
    // Comes last, since Stop may post a step that refers to the checker.
    Context().Clear();
}

}  // namespace kestrel::websocket
