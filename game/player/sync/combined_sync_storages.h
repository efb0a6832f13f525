// Storages that keep records for the run in memory, or combine an online and a local storage: one that reconciles
// a validated online and local copy, and one that uses the online storage while the player is online.
#pragma once

#include <map>
#include <typeindex>

#include "game/player/local/key_value_stores.h"
#include "game/player/sync/sync_service.h"
#include "platform/inject/inject.h"

namespace kestrel::sync {

// Select the validated storages for injection.
class ILocalValidatedSyncService : public virtual ILocalSyncService {};
class IOnlineValidatedSyncService : public virtual IOnlineSyncService {};

}  // namespace kestrel::sync

namespace kestrel::sync::storage {

// Keeps the very record objects that were saved, by data type.
class InMemorySyncStorage : public plat::Object, public virtual ISyncService {
  public:
    plat::Ref<plat::Promise<bool>> Load(plat::Ref<ISyncableResult> syncable,
                                        network::RetryPolicyPtr retryPolicy) override;
    plat::Ref<plat::Promise<>> Save(plat::Ref<ISyncableResult> syncable, network::RetryPolicyPtr retryPolicy) override;

  private:
    std::map<std::type_index, std::shared_ptr<void>> storage_;
};

// Keeps records in a key-value store that needs a login, under their file names. A save that the store refuses
// fails, so that the record knows it was not written.
class KeyValueSyncService : public plat::Object, public virtual IOnlineSyncService {
  public:
    KeyValueSyncService() = default;
    explicit KeyValueSyncService(plat::Ref<persistence::ILoggedInKeyValueStore> store) {
        keyValueStore.Set(std::move(store));
    }

    // The injector's post-construction hook: logs in to the store.
    void PostConstruct() { Login(); }
    void Login();

    bool IsConnected() const override;
    plat::Ref<plat::Promise<bool>> Load(plat::Ref<ISyncableResult> syncable,
                                        network::RetryPolicyPtr retryPolicy) override;
    plat::Ref<plat::Promise<>> Save(plat::Ref<ISyncableResult> syncable, network::RetryPolicyPtr retryPolicy) override;

    plat::Inject<persistence::ILoggedInKeyValueStore> keyValueStore;

  private:
    bool loggedIn_ = false;
};

// Loads the local copy into the record and the online copy into a holder, then takes the online copy unless the two
// conflict: the online copy wins when the tags agree or the local tag came from this client's last exchange.
class HybridSyncStorage : public plat::Object, public virtual ISyncService {
  public:
    HybridSyncStorage(plat::Ref<IOnlineValidatedSyncService> online, plat::Ref<ILocalValidatedSyncService> local);

    plat::Ref<plat::Promise<bool>> Load(plat::Ref<ISyncableResult> syncable,
                                        network::RetryPolicyPtr retryPolicy) override;
    // Saves online, then locally however the online save ended; the caller gets the online save.
    plat::Ref<plat::Promise<>> Save(plat::Ref<ISyncableResult> syncable, network::RetryPolicyPtr retryPolicy) override;

  private:
    void Decide(plat::Ref<ISyncableResult> syncable, bool localFound, plat::Ref<ISyncableResult> remote,
                network::RetryPolicyPtr retryPolicy, plat::Promise<bool>* result);

    plat::Ref<IOnlineSyncService> online_;
    plat::Ref<ILocalSyncService> local_;
};

// The online storage while the record is online (connected, and for a shareable record its service logged in),
// else the local one; a failed online load falls back to the local copy.
class OnlineAwareStorage : public plat::Object, public virtual ISyncService {
  public:
    OnlineAwareStorage(plat::Ref<IOnlineSyncService> online, plat::Ref<ILocalSyncService> local);

    // Sends the next load, only that one, to the local storage.
    bool ForceLocal() const { return forceLocal_; }
    void SetForceLocal(bool forceLocal) { forceLocal_ = forceLocal; }

    plat::Ref<plat::Promise<bool>> Load(plat::Ref<ISyncableResult> syncable,
                                        network::RetryPolicyPtr retryPolicy) override;
    plat::Ref<plat::Promise<>> Save(plat::Ref<ISyncableResult> syncable, network::RetryPolicyPtr retryPolicy) override;

  private:
    bool IsOnline(const ISyncableResult& syncable) const;

    plat::Ref<IOnlineSyncService> online_;
    plat::Ref<ILocalSyncService> local_;
    bool forceLocal_ = false;
};

}  // namespace kestrel::sync::storage
