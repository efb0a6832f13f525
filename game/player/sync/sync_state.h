// How a sync ended when it did not succeed, and the exceptions that carry it.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "platform/core/promise.h"

namespace kestrel::sync {

enum class SyncState : std::int32_t {
    UNKNOWN = 0,
    SUCCESS = 1,
    NOT_MODIFIED = 2,
    ERROR_RATE_LIMIT_REACHED = 3,
    ERROR_AUTHENTICATION = 4,
    ERROR_UKNOWN = 5,
    ERROR_NOT_FOUND = 6,
    ERROR_NOT_CONNECTED = 7,
    ERROR_ETAG_MISMATCH = 8,
    ERROR_INTEGRITY_FAILED = 9,
};

// The member name of a state ("ERROR_ETAG_MISMATCH").
std::string SyncStateName(SyncState state);

class ISyncableResult;

// A failed load or save. It names the record by its text form, so it stays valid after the record is gone.
class SyncException : public std::exception {
  public:
    SyncException(SyncState state, const ISyncableResult* syncable);
    SyncException(std::string message, SyncState state, const ISyncableResult* syncable, plat::Error inner = {});

    SyncState State() const { return state_; }
    const std::string& Message() const { return message_; }
    // The text form of the record concerned.
    const std::string& Syncable() const { return syncable_; }
    // The failure of the layer below, when there was one.
    const plat::Error& InnerException() const { return inner_; }
    // The HTTP status of the inner network failure, when it is one.
    std::optional<int> InnerStatus() const;
    // "Error {state} syncing {syncable}: {message}".
    const char* what() const noexcept override { return text_.c_str(); }

  private:
    SyncState state_;
    std::string message_;
    std::string syncable_;
    plat::Error inner_;
    std::string text_;
};

// A local and an online copy that disagree.
class ConflictingSyncStateException : public SyncException {
  public:
    ConflictingSyncStateException(const ISyncableResult& local, const ISyncableResult& remote);
    const std::string& LocalState() const { return Syncable(); }
    const std::string& RemoteState() const { return remote_; }

  private:
    std::string remote_;
};

}  // namespace kestrel::sync
