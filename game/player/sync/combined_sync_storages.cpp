/*
 * Implements the storages that sit behind or around an online one, all with the same Load and Save
 * contract: true for data found, false for none, a failure for an error or a conflict. Two of them
 * hold records themselves, in a map or in a key-value store. The other two own no data and pass
 * the record to an online and a local storage in turn, so the order of those calls decides which
 * copy and which tag the record ends up with.
 */
#include "game/player/sync/combined_sync_storages.h"

#include <fmt/format.h>

#include "framework/core/promise_util.h"
#include "game/player/sync/shareable.h"
#include "game/player/sync/sync_state.h"

namespace kestrel::sync::storage {

using promise::PromiseUtil;

// There is one slot per data type, so records of the same type share it whatever their keys. On a
// miss the record is left as it is.
plat::Ref<plat::Promise<bool>> InMemorySyncStorage::Load(plat::Ref<ISyncableResult> syncable, network::RetryPolicyPtr) {
    auto stored = storage_.find(syncable->DataType());
    if (stored == storage_.end()) return PromiseUtil::Success(false);
    syncable->SetDataObject(stored->second);
    return PromiseUtil::Success(true);
}

plat::Ref<plat::Promise<>> InMemorySyncStorage::Save(plat::Ref<ISyncableResult> syncable, network::RetryPolicyPtr) {
    // A later save of the same type replaces the stored object.
    storage_[syncable->DataType()] = syncable->DataObject();
    return PromiseUtil::Success();
}

void KeyValueSyncService::Login() {
    // The flag stays false until the store answers, so IsConnected reports false while a login is
    // under way. A later login that fails clears it again.
    keyValueStore->Login({this, [this](int code) { loggedIn_ = code == persistence::KeyValueStatus::Ok; }});
}

bool KeyValueSyncService::IsConnected() const {
    return keyValueStore->IsAvailable() && loggedIn_;
}

// Only text that cannot be parsed or read makes this fail; a store that has no text or returns
// another code yields a new data object and false.
plat::Ref<plat::Promise<bool>> KeyValueSyncService::Load(plat::Ref<ISyncableResult> syncable, network::RetryPolicyPtr) {
    auto result = plat::MakePromise<bool>();
    plat::Promise<bool>* raw = result.Get();
    keyValueStore->GetText(syncable->GetFileName(),
                           {raw, [raw, syncable](int code, std::optional<std::string> text) {
                                // Both are tested, since the store can answer Ok and still deliver
                                // no text.
                                if (code != persistence::KeyValueStatus::Ok || !text) {
                                    syncable->SetDataObject(syncable->NewDataObject());
                                    raw->Resolve(false);
                                    return;
                                }
                                try {
                                    // Parsing and reading finish before SetDataObject is called,
                                    // so a throw from either leaves the record without a half-read
                                    // object.
                                    syncable->SetDataObject(syncable->ReadDataObject(
                                        plat::ParseJson(*text, plat::RecordJsonReadOptions())));
                                } catch (const std::exception& error) {
                                    raw->ReportFail(SyncException(error.what(), SyncState::ERROR_UKNOWN, syncable.Get(),
                                                                  plat::Error(std::current_exception())));
                                    return;
                                }
                                raw->Resolve(true);
                            }});
    return result;
}

plat::Ref<plat::Promise<>> KeyValueSyncService::Save(plat::Ref<ISyncableResult> syncable, network::RetryPolicyPtr) {
    auto result = plat::MakePromise<>();
    plat::Promise<>* raw = result.Get();
    std::string json = plat::WriteJson(syncable->WriteData(), plat::RecordJsonWriteOptions());
    keyValueStore->SetText(syncable->GetFileName(), json,
                           {raw, [raw, syncable](int code) {
                                if (code == persistence::KeyValueStatus::Ok) {
                                    raw->Resolve();
                                    return;
                                }
                                raw->ReportFail(SyncException(fmt::format("The store refused the save ({})", code),
                                                              SyncState::ERROR_UKNOWN, syncable.Get()));
                            }});
    return result;
}

HybridSyncStorage::HybridSyncStorage(plat::Ref<IOnlineValidatedSyncService> online,
                                     plat::Ref<ILocalValidatedSyncService> local)
    : online_(std::move(online)), local_(std::move(local)) {}

// The local load comes first because Decide needs its outcome and the record's local tag to judge
// the online copy. A failed local load is treated like a missing one. The caller sees a failure
// only for a conflict.
plat::Ref<plat::Promise<bool>> HybridSyncStorage::Load(plat::Ref<ISyncableResult> syncable,
                                                       network::RetryPolicyPtr retryPolicy) {
    auto result = plat::MakePromise<bool>();
    plat::Promise<bool>* raw = result.Get();
    auto local = local_->Load(syncable, nullptr);
    // The online copy is asked for however the local load ended; its load is conditional on the local tag.
    local->Then(raw, [this, raw, syncable, retryPolicy](bool found) {
        // The online copy goes into a holder of its own, so that it does not overwrite the local
        // data before the two are compared.
        Decide(syncable, found, syncable->NewResultHolder(), retryPolicy, raw);
    });
    local->Fail(raw, [this, raw, syncable, retryPolicy](const plat::Error&) {
        Decide(syncable, false, syncable->NewResultHolder(), retryPolicy, raw);
    });
    return result;
}

// Settles the load from both outcomes. With local tag "a" and online tag "a" the online data is
// taken; with online tag "b" it is taken only if the record's tag came from its last exchange;
// otherwise the result is a conflict that carries both records.
void HybridSyncStorage::Decide(plat::Ref<ISyncableResult> syncable, bool localFound, plat::Ref<ISyncableResult> remote,
                               network::RetryPolicyPtr retryPolicy, plat::Promise<bool>* result) {
    auto online = online_->Load(remote, std::move(retryPolicy));
    online->Then(result, [result, syncable, remote, localFound](bool onlineFound) {
        // Nothing is stored online, so the local outcome is the answer, and the record already
        // holds any data that was found.
        if (!onlineFound) {
            result->Resolve(localFound);
            return;
        }
        if (!localFound) {
            syncable->InitializeObject(remote->DataObject());
            result->Resolve(true);
            return;
        }
        // Both values are read before SetETag below; compared afterwards, the tags would agree and
        // no conflict would ever be found.
        bool sameTag = remote->ETag() == syncable->ETag();
        bool ours = syncable->ETagFromLastSave();
        // Done for a conflict too, so that a save made after it goes out on the tag of the online
        // copy.
        syncable->SetETag(remote->ETag());
        if (sameTag || ours) {
            syncable->InitializeObject(remote->DataObject());
            result->Resolve(true);
            return;
        }
        result->ReportFail(ConflictingSyncStateException(*syncable, *remote));
    });
    // This includes NOT_MODIFIED, where the local copy is the current one. Offline or refused, the
    // load still ends with what was found locally.
    online->Fail(result, [result, localFound](const plat::Error&) { result->Resolve(localFound); });
}

plat::Ref<plat::Promise<>> HybridSyncStorage::Save(plat::Ref<ISyncableResult> syncable,
                                                   network::RetryPolicyPtr retryPolicy) {
    auto online = online_->Save(syncable, std::move(retryPolicy));
    // The local save waits for the online one so that it stores the record with the tag the server
    // has just given. It also runs after a failure, which keeps the player's changes on the
    // device.
    online->Finally(this, [this, syncable] { local_->Save(syncable, nullptr); });
    return online;
}

OnlineAwareStorage::OnlineAwareStorage(plat::Ref<IOnlineSyncService> online, plat::Ref<ILocalSyncService> local)
    : online_(std::move(online)), local_(std::move(local)) {}

// A shareable record needs its own service logged in as well as a connection, so two records can
// get different answers at the same moment.
bool OnlineAwareStorage::IsOnline(const ISyncableResult& syncable) const {
    if (forceLocal_ || !online_->IsConnected()) return false;
    if (auto* shareable = dynamic_cast<const IShareableResult*>(&syncable)) return shareable->ServiceLoggedIn();
    return true;
}

plat::Ref<plat::Promise<bool>> OnlineAwareStorage::Load(plat::Ref<ISyncableResult> syncable,
                                                        network::RetryPolicyPtr retryPolicy) {
    // Evaluated before the reset below, since IsOnline reads forceLocal_; the reset makes the flag
    // count for one load, even if the player was offline anyway.
    bool online = IsOnline(*syncable);
    forceLocal_ = false;
    if (!online) return local_->Load(syncable, nullptr);
    auto result = plat::MakePromise<bool>();
    plat::Promise<bool>* raw = result.Get();
    auto remote = online_->Load(syncable, std::move(retryPolicy));
    remote->Then(raw, &plat::Promise<bool>::Resolve);
    // The fallback fills the same record. If the local load fails too, the caller receives the
    // local error and not the online one.
    remote->Fail(raw, [this, raw, syncable](const plat::Error&) {
        auto local = local_->Load(syncable, nullptr);
        local->Then(raw, &plat::Promise<bool>::Resolve);
        local->Fail(raw, &plat::Promise<bool>::ReportFail);
    });
    return result;
}

plat::Ref<plat::Promise<>> OnlineAwareStorage::Save(plat::Ref<ISyncableResult> syncable,
                                                    network::RetryPolicyPtr retryPolicy) {
    if (!IsOnline(*syncable)) return local_->Save(syncable, nullptr);
    auto online = online_->Save(syncable, std::move(retryPolicy));
    // Unlike HybridSyncStorage, this writes the local copy only after the online save has
    // succeeded, so a failed save leaves the earlier local copy in place.
    online->Then(this, [this, syncable] { local_->Save(syncable, nullptr); });
    return online;
}

}  // namespace kestrel::sync::storage
