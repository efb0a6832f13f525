// The server's clock: the time of the last update ping, advanced by the engine's real-time counter, so that the
// device's clock settings do not move it.
#pragma once

#include <cstdint>

#include "framework/util/countdown.h"
#include "platform/core/callback.h"
#include "platform/core/date_time.h"
#include "platform/core/object.h"

namespace kestrel::engine {
class ITime;
}

namespace kestrel::network {

class IServerTime : public virtual util::IServerClock {
  public:
    // Now, in milliseconds since 1970-01-01 UTC.
    std::int64_t CurrentMillis() const override = 0;
    virtual std::int64_t CurrentSeconds() const = 0;
    plat::DateTime CurrentTime() const override = 0;
    // The last server time received.
    virtual plat::DateTime SynchTime() const = 0;
    virtual void SetSynchTime(plat::DateTime value) = 0;
    virtual float RealtimeSinceStartup() const = 0;
    // Raised when SynchTime takes a new value.
    virtual plat::Event<>& Synchronized() = 0;
    virtual bool IsSynchronized() const = 0;
};

class ServerTime : public plat::Object, public IServerTime {
  public:
    explicit ServerTime(plat::Ref<engine::ITime> time);

    std::int64_t CurrentMillis() const override;
    std::int64_t CurrentSeconds() const override { return CurrentMillis() / 1000; }
    plat::DateTime CurrentTime() const override;
    plat::DateTime SynchTime() const override { return serverTime_; }
    void SetSynchTime(plat::DateTime value) override;
    float RealtimeSinceStartup() const override;
    plat::Event<>& Synchronized() override { return synchronized_; }
    bool IsSynchronized() const override { return serverTime_.ticks != 0; }

  private:
    plat::Ref<engine::ITime> time_;
    plat::Event<> synchronized_;
    plat::DateTime serverTime_{};
    float refreshTime_ = -1.0f;
};

// The device's UTC clock, for a game without a server.
class OfflineTime : public plat::Object, public IServerTime {
  public:
    std::int64_t CurrentMillis() const override;
    std::int64_t CurrentSeconds() const override { return CurrentMillis() / 1000; }
    plat::DateTime CurrentTime() const override;
    plat::DateTime SynchTime() const override { return CurrentTime(); }
    void SetSynchTime(plat::DateTime value) override {}
    float RealtimeSinceStartup() const override;
    plat::Event<>& Synchronized() override { return synchronized_; }
    bool IsSynchronized() const override { return true; }

  private:
    plat::Event<> synchronized_;
};

}  // namespace kestrel::network
