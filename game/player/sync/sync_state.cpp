/*
 * Turns sync states into text and builds the exceptions that storages fail with. An exception
 * copies the record's description when it is constructed, so it can be logged after the record has
 * changed or gone.
 */
#include "game/player/sync/sync_state.h"

#include <fmt/format.h>

#include "framework/backend/network/network_exception.h"
#include "game/player/sync/syncable_result.h"

namespace kestrel::sync {

std::string SyncStateName(SyncState state) {
    switch (state) {
        case SyncState::UNKNOWN:
            return "UNKNOWN";
        case SyncState::SUCCESS:
            return "SUCCESS";
        case SyncState::NOT_MODIFIED:
            return "NOT_MODIFIED";
        case SyncState::ERROR_RATE_LIMIT_REACHED:
            return "ERROR_RATE_LIMIT_REACHED";
        case SyncState::ERROR_AUTHENTICATION:
            return "ERROR_AUTHENTICATION";
        case SyncState::ERROR_UKNOWN:
            return "ERROR_UKNOWN";
        case SyncState::ERROR_NOT_FOUND:
            return "ERROR_NOT_FOUND";
        case SyncState::ERROR_NOT_CONNECTED:
            return "ERROR_NOT_CONNECTED";
        case SyncState::ERROR_ETAG_MISMATCH:
            return "ERROR_ETAG_MISMATCH";
        case SyncState::ERROR_INTEGRITY_FAILED:
            return "ERROR_INTEGRITY_FAILED";
    }
    // The switch has no default, so a value that matches no case comes out as its number instead
    // of a name.
    return std::to_string(static_cast<int>(state));
}

SyncException::SyncException(SyncState state, const ISyncableResult* syncable)
    : SyncException("Sync Error", state, syncable) {}

// A null syncable is allowed and reads as "null". Members initialise in declaration order, so
// text_ must stay declared after state_, message_ and syncable_, which it reads.
SyncException::SyncException(std::string message, SyncState state, const ISyncableResult* syncable, plat::Error inner)
    : state_(state),
      message_(std::move(message)),
      syncable_(syncable ? syncable->ToString() : "null"),
      inner_(std::move(inner)),
      text_(fmt::format("Error {} syncing {}: {}", SyncStateName(state_), syncable_, message_)) {}

// Gives a status code only when the inner error is a NetworkException; otherwise the result is
// empty, not zero.
std::optional<int> SyncException::InnerStatus() const {
    if (auto* network = inner_.As<network::NetworkException>()) return network->StatusCode();
    return std::nullopt;
}

// The base keeps the local record's description, so the message text names that one; the remote
// description is held only in remote_.
ConflictingSyncStateException::ConflictingSyncStateException(const ISyncableResult& local,
                                                             const ISyncableResult& remote)
    : SyncException("Sync conflict, ETag mismatch", SyncState::ERROR_ETAG_MISMATCH, &local),
      remote_(remote.ToString()) {}

}  // namespace kestrel::sync
