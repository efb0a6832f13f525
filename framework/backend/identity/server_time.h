// The server's clock: the time of the last update ping, advanced by the engine's real-time counter, so that the
// device's clock settings do not move it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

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

// A clock that runs ahead or behind by a span added on request; for trying out timed features.
class IModifiableServerTime : public virtual IServerTime {
  public:
    virtual void Modify(util::TimeSpan span) = 0;
    // The spans added so far.
    virtual util::TimeSpan Modification() const = 0;
    virtual plat::Event<>& Modified() = 0;
};

// The text form of a clock's modification in the preference "ServerTimeMod": "[-][d.]hh:mm:ss[.fffffff]".
std::optional<util::TimeSpan> ParseTimeSpan(std::string_view text);
// The stored modification; absent or unreadable is zero.
util::TimeSpan LoadServerTimeMod();
void SaveServerTimeMod(util::TimeSpan span);

class ServerTime : public plat::Object, public virtual IServerTime {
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
class OfflineTime : public plat::Object, public virtual IServerTime {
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

// A clock moved by the added spans: its current time counts them, and each span raises Modified.
template <class Clock>
class ModifiedClock : public Clock, public IModifiableServerTime {
  public:
    using Clock::Clock;
    plat::DateTime CurrentTime() const override;
    void Modify(util::TimeSpan span) override;
    util::TimeSpan Modification() const override { return modification_; }
    plat::Event<>& Modified() override { return modified_; }

  protected:
    util::TimeSpan modification_{0};
    plat::Event<> modified_;
};

extern template class ModifiedClock<ServerTime>;
extern template class ModifiedClock<OfflineTime>;

// The server's clock moved by the added spans; the last sync does not count them.
class ModifiableServerTime : public ModifiedClock<ServerTime> {
  public:
    using ModifiedClock::ModifiedClock;
};

// Keeps the modification in the preference "ServerTimeMod" across runs.
class ModifiablePersistedServerTime : public ModifiableServerTime {
  public:
    explicit ModifiablePersistedServerTime(plat::Ref<engine::ITime> time);
    void Modify(util::TimeSpan span) override;
};

// The device's clock moved by the added spans; its milliseconds stay the device's own.
class ModifiableOfflineTime : public ModifiedClock<OfflineTime> {};

// Keeps the modification in "ServerTimeMod"; a change is saved without raising Modified.
class ModifiablePersistedOfflineTime : public ModifiableOfflineTime {
  public:
    ModifiablePersistedOfflineTime();
    void Modify(util::TimeSpan span) override;
};

}  // namespace kestrel::network
