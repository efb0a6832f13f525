/*
 * Holds the type-independent half of deferred saving, which the Syncable template calls into. Its
 * timed loop runs the save pass, and when a write fails, the template asks WorthWritingAgain and
 * hands that answer to LogSaveFailure.
 */
#include "game/player/sync/syncable.h"

#include "framework/backend/network/network_exception.h"
#include "framework/core/log.h"
#include "framework/util/deferred.h"
#include "game/data/persistent_data.h"
#include "platform/core/log.h"

namespace kestrel::sync {

std::string SyncFileName(const std::string& key) {
    return (io::PersistentData::FullPath("") / key).string();
}

namespace detail {

void LogSaveFailure(const ISyncableResult& syncable, const plat::Error& error, bool writtenAgain) {
    if (writtenAgain) {
        plat::Log(plat::LogLevel::Warning,
                  "[Syncable] Failed to save {} (error: {}); it is written again at the next pass.", syncable.Key(),
                  error.What());
    } else {
        plat::Log(plat::LogLevel::Debug, "[Syncable] Failed to save {} (error: {}).", syncable.Key(), error.What());
    }
}

bool WorthWritingAgain(const plat::Error& error) {
    const SyncException* sync = error.As<SyncException>();
    if (!sync) return false;
    const plat::Error& inner = sync->InnerException();
    if (inner.Is<network::TooManyRequestsException>()) return true;
    // An empty status compares unequal to 500, so a failure without an HTTP status is not tried
    // again.
    return sync->InnerStatus() == 500;
}

plat::Routine EveryTenSeconds(plat::Ref<plat::Object> owner, std::function<void()> pass) {
    // Tested anew after each wait, since the pass itself holds only a bare pointer to the owner.
    while (owner) {
        pass();
        co_await util::CachedYield::WaitForSeconds(10.0f);
    }
}

}  // namespace detail

}  // namespace kestrel::sync
