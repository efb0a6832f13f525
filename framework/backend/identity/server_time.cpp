#include "framework/backend/identity/server_time.h"

#include <charconv>
#include <chrono>

#include "framework/engine/engine_services.h"
#include "framework/util/time_values.h"
#include "platform/device/preferences.h"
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
    // Equal moments are equal whatever kind they are marked with.
    if (value.ticks == serverTime_.ticks) return;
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

namespace {

constexpr const char* kServerTimeMod = "ServerTimeMod";
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// Reads digits [min, max] long at `at`, moving past them.
std::optional<std::int64_t> Digits(std::string_view text, std::size_t& at, std::size_t min, std::size_t max) {
    std::size_t end = at;
    while (end < text.size() && end - at < max && text[end] >= '0' && text[end] <= '9') ++end;
    if (end - at < min) return std::nullopt;
    std::int64_t value = 0;
    std::from_chars(text.data() + at, text.data() + end, value);
    std::size_t length = end - at;
    at = end;
    // The fraction's digits count from the left: "5" is half a second.
    if (max == 7)
        for (std::size_t i = length; i < 7; ++i) value *= 10;
    return value;
}

}  // namespace

std::optional<util::TimeSpan> ParseTimeSpan(std::string_view text) {
    std::size_t at = 0;
    bool negative = !text.empty() && text[0] == '-';
    if (negative) ++at;
    std::int64_t days = 0;
    std::size_t colon = text.find(':', at);
    std::size_t dot = text.find('.', at);
    if (colon == std::string_view::npos) return std::nullopt;
    if (dot != std::string_view::npos && dot < colon) {
        auto d = Digits(text, at, 1, 8);
        if (!d || at != dot) return std::nullopt;
        days = *d;
        ++at;
    }
    // Steps over the colon that must follow a field.
    auto colonAfter = [&text, &at] {
        if (at >= text.size() || text[at] != ':') return false;
        ++at;
        return true;
    };
    auto hours = Digits(text, at, 1, 2);
    if (!hours || *hours > 23 || !colonAfter()) return std::nullopt;
    auto minutes = Digits(text, at, 2, 2);
    if (!minutes || *minutes > 59 || !colonAfter()) return std::nullopt;
    auto seconds = Digits(text, at, 2, 2);
    if (!seconds || *seconds > 59) return std::nullopt;
    std::int64_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        auto f = Digits(text, at, 1, 7);
        if (!f) return std::nullopt;
        fraction = *f;
    }
    if (at != text.size()) return std::nullopt;
    std::int64_t ticks = (((days * 24 + *hours) * 60 + *minutes) * 60 + *seconds) * kTicksPerSecond + fraction;
    return util::TimeSpan(negative ? -ticks : ticks);
}

util::TimeSpan LoadServerTimeMod() {
    plat::Preferences preferences(plat::Preferences::DefaultFile());
    return ParseTimeSpan(preferences.GetString(kServerTimeMod)).value_or(util::TimeSpan(0));
}

void SaveServerTimeMod(util::TimeSpan span) {
    plat::Preferences preferences(plat::Preferences::DefaultFile());
    preferences.SetString(kServerTimeMod, util::ToString(span));
    preferences.Save();
}

template <class Clock>
plat::DateTime ModifiedClock<Clock>::CurrentTime() const {
    return util::Add(Clock::CurrentTime(), modification_);
}

template <class Clock>
void ModifiedClock<Clock>::Modify(util::TimeSpan span) {
    modification_ += span;
    modified_.Dispatch();
}

template class ModifiedClock<ServerTime>;
template class ModifiedClock<OfflineTime>;

ModifiablePersistedServerTime::ModifiablePersistedServerTime(plat::Ref<engine::ITime> time)
    : ModifiableServerTime(std::move(time)) {
    modification_ = LoadServerTimeMod();
}

void ModifiablePersistedServerTime::Modify(util::TimeSpan span) {
    ModifiableServerTime::Modify(span);
    SaveServerTimeMod(modification_);
}

ModifiablePersistedOfflineTime::ModifiablePersistedOfflineTime() {
    modification_ = LoadServerTimeMod();
}

void ModifiablePersistedOfflineTime::Modify(util::TimeSpan span) {
    modification_ += span;
    SaveServerTimeMod(modification_);
}

}  // namespace kestrel::network
