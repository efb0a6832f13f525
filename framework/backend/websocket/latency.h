// Latency checks of a realtime session: pings that the server echoes, reported as half the round trip in
// milliseconds, or -1 when no echo came in time; and LatencyAwareWebsocket, the top socket, which runs the checks
// with the life of its connections and can force a new connection when its user judges the link bad.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "framework/backend/websocket/serialization.h"

namespace kestrel::websocket {

// Main thread only; its waits run on the socket's context.
class LatencyChecker {
  public:
    LatencyChecker(std::function<void(const LatencyCheckMessage&)> send, OptionsPtr options, SocketContext& context);

    // Starts the ping loop, which runs until Stop.
    void Start();
    void LatencyMessageReceived(const LatencyCheckMessage& message);
    void Pause();
    void Resume();
    void Stop();
    bool IsRunning() const { return !stopped_ && options_->LatencyCheckIntervalMS > 0; }
    std::int64_t Latency() const { return latency_; }
    plat::Event<std::int64_t>& OnLatency() { return onLatency_; }

    // The local wall-clock time in milliseconds since 0001-01-01, as pings carry it.
    static std::uint64_t Millis();
    // Replaces the clock of every checker; null restores the wall clock.
    static void SetClock(std::function<std::uint64_t()> clock);

  private:
    void Sleep();
    void SleepEnded();
    void WaitEnded(std::uint32_t ping, bool cancelled);
    void CancelSleep();
    void CancelWait();

    static inline std::int32_t ID = 0;

    std::function<void(const LatencyCheckMessage&)> send_;
    OptionsPtr options_;
    SocketContext& context_;
    plat::Event<std::int64_t> onLatency_;
    bool started_ = false;
    bool stopped_ = false;
    bool paused_ = false;
    std::optional<int> sleeping_;
    std::optional<int> receiving_;
    std::uint32_t waitingFor_ = 0;
    std::uint32_t lastId_ = 0;
    std::uint32_t lastReceivedId_ = 0;
    std::int64_t latency_ = 0;
};

class ILatencyAwareWebsocket : public virtual ISerializingWebsocket {
  public:
    virtual plat::Event<std::int64_t>& OnLatency() = 0;
    virtual void Pause() = 0;
    // Only while connected.
    virtual void Resume() = 0;
    // Only while connected: a new connection at once.
    virtual plat::Ref<plat::Promise<>> LoseConnection(bool fromSocket) = 0;
    // A new connection, whatever the status.
    virtual plat::Ref<plat::Promise<>> ReportTooHighLatency() = 0;
};

class LatencyAwareWebsocket : public SerializingWebsocket, public virtual ILatencyAwareWebsocket {
  public:
    LatencyAwareWebsocket(OptionsPtr options, std::optional<std::string> accessToken);

    plat::Event<std::int64_t>& OnLatency() override { return onLatency_; }
    void Pause() override;
    void Resume() override;
    plat::Ref<plat::Promise<>> LoseConnection(bool fromSocket) override;
    plat::Ref<plat::Promise<>> ReportTooHighLatency() override;
    void Dispose() override;

    LatencyChecker& Checker() { return *checker_; }

  private:
    void ForwardLatency(std::int64_t latency);

    plat::Event<std::int64_t> onLatency_;
    std::unique_ptr<LatencyChecker> checker_;
};

}  // namespace kestrel::websocket
