// The storage contract of synced records: a load fills a record, a save writes it. Both work on the record's untyped
// face, so one storage serves records of every type.
#pragma once

#include "framework/backend/network/retry_policy.h"
#include "game/player/sync/syncable_result.h"
#include "platform/core/promise.h"

namespace kestrel::sync {

class ISyncService {
  public:
    virtual ~ISyncService() = default;
    // Resolves true with the record filled, false when the storage holds no copy; fails with a SyncException.
    virtual plat::Ref<plat::Promise<bool>> Load(plat::Ref<ISyncableResult> syncable,
                                                network::RetryPolicyPtr retryPolicy) = 0;
    // Resolves once the record is written; fails with a SyncException.
    virtual plat::Ref<plat::Promise<>> Save(plat::Ref<ISyncableResult> syncable,
                                            network::RetryPolicyPtr retryPolicy) = 0;
};

class IOnlineSyncService : public virtual ISyncService {
  public:
    virtual bool IsConnected() const = 0;
};

// Marks the local storage's binding.
class ILocalSyncService : public virtual ISyncService {};

}  // namespace kestrel::sync
