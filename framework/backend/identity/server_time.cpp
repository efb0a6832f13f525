#include "framework/backend/identity/server_time.h"

#include <chrono>

#include "framework/engine/engine_services.h"
#include "framework/util/time_values.h"
#include "platform/scene/engine.h"

namespace kestrel::network {

ServerTime::ServerTime(plat::Ref<engine::ITime> time) : time_(std::move(time)) {}

float ServerTime::RealtimeSinceStartup() const {
    return time_->RealtimeSinceStartup();
}

// The real time since the last sync is taken in single precision, as the clock it comes from.
plat::DateTime ServerTime::CurrentTime() const {
    float elapsed = RealtimeSinceStartup() - refreshTime_;
    auto ticks = static_cast<std::int64_t>(static_cast<double>(elapsed) * plat::DateTime::TicksPerSecond);
    return plat::DateTime{serverTime_.ticks + ticks, serverTime_.kind};
}

std::int64_t ServerTime::CurrentMillis() const {
    return util::TimeUtil::DateTimeToUnixTimestamp(CurrentTime());
}

void ServerTime::SetSynchTime(plat::DateTime value) {
    if (value.ticks == serverTime_.ticks && value.kind == serverTime_.kind) return;
    serverTime_ = value;
    refreshTime_ = RealtimeSinceStartup();
    synchronized_.Dispatch();
}

std::int64_t OfflineTime::CurrentMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

plat::DateTime OfflineTime::CurrentTime() const {
    return util::TimeUtil::UnixTimestampToDateTime(CurrentMillis());
}

float OfflineTime::RealtimeSinceStartup() const {
    return plat::Engine::Exists() ? plat::Engine::Current().Time().RealtimeSinceStartup() : 0.0f;
}

}  // namespace kestrel::network
