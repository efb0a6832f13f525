/*
 * Loads and saves synced records over HTTP, with every settled request turned into a promise
 * result or a SyncException. A save runs from Save through DoSave to Write, and a 412 that an
 * earlier unanswered write may explain goes on to Confirm and from there back into Write, all on
 * one promise. Three maps keyed by the record's address hold the write in flight, the one queued
 * behind it and the last unanswered one. The listeners capture a reference to the record, which
 * keeps it alive while a request runs.
 */
#include "game/player/sync/cloud_sync_storage.h"

#include <algorithm>

#include "game/player/sync/json_document.h"
#include "game/player/sync/shareable.h"
#include "game/player/sync/sync_state.h"

namespace kestrel::sync::storage {

namespace {

// A policy that ends a request at once on some answers, whatever the policy it wraps would do with them.
class FinalOn : public network::IRetryPolicy {
  public:
    FinalOn(network::RetryPolicyPtr base, std::vector<int> statuses)
        : base_(std::move(base)), statuses_(std::move(statuses)) {}
    int Timeout() const override { return base_->Timeout(); }
    // The listed statuses are tested before the base is asked. With {412}, a 412 ends the request
    // at any attempt, while a 503 is left to the base policy.
    bool ShouldRetry(int responseStatus, int attempt) const override {
        if (std::find(statuses_.begin(), statuses_.end(), responseStatus) != statuses_.end()) return false;
        return base_->ShouldRetry(responseStatus, attempt);
    }
    // No status is known here, so the list cannot apply and the base alone decides.
    bool ShouldRetry(int attempt) const override { return base_->ShouldRetry(attempt); }
    int Delay(int attempt) const override { return base_->Delay(attempt); }
    int GetTimeout(int attempt) const override { return base_->GetTimeout(attempt); }
    bool FailSilently() const override { return base_->FailSilently(); }
    int MaxAttempts() const override { return base_->MaxAttempts(); }
    int Interval() const override { return base_->Interval(); }
    std::string ToString() const override { return base_->ToString(); }

  private:
    // Must not be null, since each method forwards to it unchecked; Final sees to that by putting
    // a Once policy in place of a null one.
    network::RetryPolicyPtr base_;
    std::vector<int> statuses_;
};

network::RetryPolicyPtr Final(network::RetryPolicyPtr policy, std::vector<int> statuses) {
    if (!policy) policy = network::RetryPolicy::Once();
    return std::make_shared<const FinalOn>(std::move(policy), std::move(statuses));
}

// Returns null when the error is of another kind, so callers test the pointer before they ask for
// a status.
const network::NetworkException* NetworkFailure(const plat::Error& error) {
    return error.As<network::NetworkException>();
}

// The message of a failure that did not come from the network.
std::string MessageOf(const plat::Error& error) {
    std::string message = error.What();
    return message.empty() ? "Unknown error" : message;
}

// Picks the state a caller acts on: 304 gives NOT_MODIFIED, 401 and 403 give ERROR_AUTHENTICATION,
// and another status such as 500 stays ERROR_UKNOWN. A 404 does not get here, because Load
// resolves it first. The original error travels along as the cause.
SyncException LoadFailure(const plat::Error& error, const ISyncableResult& syncable) {
    const network::NetworkException* failure = NetworkFailure(error);
    if (!failure) return SyncException(MessageOf(error), SyncState::ERROR_UKNOWN, &syncable, error);
    SyncState state = SyncState::ERROR_UKNOWN;
    int status = failure->StatusCode();
    if (status == 304) state = SyncState::NOT_MODIFIED;
    if (status == 401 || status == 403) state = SyncState::ERROR_AUTHENTICATION;
    return SyncException("Got network error on sync", state, &syncable, error);
}

// Differs from LoadFailure in the status that matters to a write: 412 becomes ERROR_ETAG_MISMATCH,
// and 304 has no state of its own.
SyncException SaveFailure(const plat::Error& error, const ISyncableResult& syncable) {
    const network::NetworkException* failure = NetworkFailure(error);
    if (!failure) return SyncException(MessageOf(error), SyncState::ERROR_UKNOWN, &syncable, error);
    SyncState state = SyncState::ERROR_UKNOWN;
    int status = failure->StatusCode();
    if (status == 412) state = SyncState::ERROR_ETAG_MISMATCH;
    if (status == 401 || status == 403) state = SyncState::ERROR_AUTHENTICATION;
    return SyncException("Got network error on sync.", state, &syncable, error);
}

}  // namespace

CloudSyncStorage::CloudSyncStorage(plat::Ref<network::IGameService> network) : network_(std::move(network)) {}

// A null service counts as not connected.
bool CloudSyncStorage::IsConnected() const {
    return network_ && network_->IsConnected();
}

// Load, Write and Confirm all take their path from here, so a record is read and written at the
// same resource.
std::string CloudSyncStorage::GetURI(const ISyncableResult& syncable) {
    if (auto* shareable = dynamic_cast<const IShareableResult*>(&syncable))
        return "/v1/share/" + shareable->ServiceName() + "/" + syncable.Key();
    return "/v1/sync/" + syncable.Key();
}

// Resolves true once the record holds the server's data and false when the server has none. An
// unchanged record is reported as a failure with the state NOT_MODIFIED, so callers must look at
// the state before treating a failure as an error.
plat::Ref<plat::Promise<bool>> CloudSyncStorage::Load(plat::Ref<ISyncableResult> syncable,
                                                      network::RetryPolicyPtr retryPolicy) {
    auto result = plat::MakePromise<bool>();
    plat::Promise<bool>* raw = result.Get();
    auto request = network_->GetClient()->GetJson<JsonDocument>(GetURI(*syncable));
    // A record without a tag is fetched unconditionally; with one, the server can answer 304
    // instead of sending the body again.
    if (!syncable->ETag().empty()) request->Request->AddHeader("If-None-Match", syncable->ETag());
    auto sent = network_->Send(request, std::move(retryPolicy));
    network::NetworkPromise<JsonDocument>* reply = sent.Get();
    sent->Then(raw, [raw, reply, syncable](const JsonDocument& body) {
        // The client completes a 304 with an empty body: the record keeps its data and its tag.
        if (reply->StatusCode() == 304) {
            raw->ReportFail(SyncException("Got network error on sync", SyncState::NOT_MODIFIED, syncable.Get(),
                                          plat::Error(network::NetworkException(304))));
            return;
        }
        std::shared_ptr<void> data;
        try {
            // Read into a local first: if the reader throws, neither setter below has run, so new
            // data is never paired with an old tag or the reverse.
            data = syncable->ReadDataObject(body.doc);
        } catch (const std::exception& error) {
            // The reader's own error is kept whole, so that a record that cannot be read is told from a network fault.
            raw->ReportFail(SyncException(error.what(), SyncState::ERROR_UKNOWN, syncable.Get(),
                                          plat::Error(std::current_exception())));
            return;
        }
        syncable->SetDataObject(std::move(data));
        // A reply without a tag clears the record's tag, which makes its next load and next write
        // unconditional.
        syncable->SetETag(reply->ETag().value_or(""));
        syncable->SetETagFromLastSave(true);
        raw->Resolve(true);
    });
    sent->Fail(raw, [raw, syncable](const plat::Error& error) {
        const network::NetworkException* failure = NetworkFailure(error);
        // No resource yet is a normal outcome for a new record: it gets a fresh data object, and
        // false tells the caller that nothing was stored.
        if (failure && failure->StatusCode() == 404) {
            syncable->SetDataObject(syncable->NewDataObject());
            raw->Resolve(false);
            return;
        }
        raw->ReportFail(LoadFailure(error, *syncable));
    });
    return result;
}

// An idle record is written at once, a busy one gets a queued write, and further calls share that
// queued promise. With three saves in a row, the first is sent, the second waits and the third
// receives the second's promise. Nothing is lost by that, because Write serialises the record only
// when the queued write starts. The queued write uses the retry policy of the call that queued it.
plat::Ref<plat::Promise<>> CloudSyncStorage::Save(plat::Ref<ISyncableResult> syncable,
                                                  network::RetryPolicyPtr retryPolicy) {
    // A write outlives the scene that asked for it: its promises belong to the storage, not to that scene.
    plat::Scope::Use use(OwnerScope());
    const ISyncableResult* key = syncable.Get();
    auto saving = savingSyncables_.find(key);
    if (saving == savingSyncables_.end()) return DoSave(std::move(syncable), std::move(retryPolicy));
    if (auto pending = pendingSyncables_.find(key); pending != pendingSyncables_.end()) return pending->second;
    auto queued = plat::MakePromise<>();
    plat::Promise<>* raw = queued.Get();
    pendingSyncables_[key] = queued;
    // The write in flight removes its own entry first (its listener was attached first), so the queued write starts
    // from an idle record and takes the tag that the write in flight obtained.
    saving->second->Finally(raw, [this, raw, key, syncable, retryPolicy] {
        // Erased before the write starts, because from then on its data is fixed. A save made
        // during this write must queue a new one; if it found this entry, it would join a write
        // that lacks its changes.
        pendingSyncables_.erase(key);
        auto write = DoSave(syncable, retryPolicy);
        write->Then(raw, &plat::Promise<>::Resolve);
        write->Fail(raw, &plat::Promise<>::ReportFail);
    });
    return queued;
}

plat::Ref<plat::Promise<>> CloudSyncStorage::DoSave(plat::Ref<ISyncableResult> syncable,
                                                    network::RetryPolicyPtr retryPolicy) {
    plat::Scope::Use use(OwnerScope());
    auto result = plat::MakePromise<>();
    plat::Promise<>* raw = result.Get();
    const ISyncableResult* key = syncable.Get();
    // Entered before anything is sent, so that a write settling inside this call still removes it.
    savingSyncables_[key] = result;
    // Runs on success and on failure alike, so a failed write does not leave the record marked as
    // busy. It is attached before the promise is returned or found by Save, which puts it ahead of
    // the listener of a queued write.
    result->Finally(this, [this, key, raw] {
        auto entry = savingSyncables_.find(key);
        // The promise is compared as well as the key, so that only the entry made by this call is
        // removed.
        if (entry != savingSyncables_.end() && entry->second.Get() == raw) savingSyncables_.erase(entry);
    });
    Write(raw, std::move(syncable), std::move(retryPolicy));
    return result;
}

// Called by DoSave for the first attempt and by Confirm for the repeat. Both pass the same
// promise, so the entry in savingSyncables_ stays until the final outcome and no other write can
// slip in between.
void CloudSyncStorage::Write(plat::Promise<>* result, plat::Ref<ISyncableResult> syncable,
                             network::RetryPolicyPtr retryPolicy) {
    plat::Scope::Use use(OwnerScope());
    const ISyncableResult* key = syncable.Get();
    // Kept apart from the record, since the failure listener needs the tag this request was sent
    // on even if the record's tag has changed by then.
    const std::string tag = syncable->ETag();
    plat::Doc data = syncable->WriteData();
    auto request = network_->GetClient()->PostJson<JsonDocument>(GetURI(*syncable), JsonDocument{data});
    if (!tag.empty()) request->Request->AddHeader("If-Match", tag);
    // A refused tag would be refused again: the record must be loaded anew.
    auto sent = network_->Send(request, Final(retryPolicy, {412}));
    network::NetworkPromise<JsonDocument>* reply = sent.Get();
    sent->Then(result, [this, result, reply, syncable, key](const JsonDocument&) {
        // An accepted write gives the record a current tag, so an older unanswered write no longer
        // matters.
        unanswered_.erase(key);
        syncable->SetETag(reply->ETag().value_or(""));
        syncable->SetETagFromLastSave(true);
        result->Resolve();
    });
    sent->Fail(result, [this, result, syncable, key, tag, data, retryPolicy](const plat::Error& error) {
        const network::NetworkException* failure = NetworkFailure(error);
        // With -1 for a failure outside the network, the 412 branch is skipped; the check on
        // `failure` keeps it from counting as an unanswered write.
        const int status = failure ? failure->StatusCode() : -1;
        // No answer, or one cut short: the write may have been stored. Without a tag the next write is not
        // conditional, so nothing can be refused for this one.
        if (failure && status < 400 && !tag.empty()) unanswered_[key] = Unanswered{tag, data};
        if (status == 412) {
            auto lost = unanswered_.find(key);
            // The remembered write can explain the refusal only if both went out on the same tag.
            // Say a write on "t1" was stored as "t2" but its answer was lost: the next write on
            // "t1" gets 412 and matches. Had the record moved to another tag meanwhile, the
            // refusal would stand.
            if (lost != unanswered_.end() && lost->second.tag == tag) {
                // Moved out before the erase destroys it. With the entry gone, a second 412 after
                // Confirm finds nothing and is reported, so the two methods cannot call each other
                // endlessly.
                Unanswered write = std::move(lost->second);
                unanswered_.erase(lost);
                Confirm(result, syncable, std::move(write), retryPolicy, error);
                return;
            }
        }
        // HybridSyncStorage reads this flag: once it is false, a differing online tag counts as a
        // conflict.
        syncable->SetETagFromLastSave(false);
        result->ReportFail(SaveFailure(error, *syncable));
    });
}

void CloudSyncStorage::Confirm(plat::Promise<>* result, plat::Ref<ISyncableResult> syncable, Unanswered write,
                               network::RetryPolicyPtr retryPolicy, plat::Error refusal) {
    plat::Scope::Use use(OwnerScope());
    auto request = network_->GetClient()->PostJson<JsonDocument>(GetURI(*syncable), JsonDocument{write.data});
    request->Request->AddHeader("If-Match", write.tag);
    auto sent = network_->Send(request, Final(retryPolicy, {412}));
    network::NetworkPromise<JsonDocument>* reply = sent.Get();
    sent->Then(result, [this, result, reply, syncable, retryPolicy](const JsonDocument&) {
        // Must precede Write, which reads the tag from the record. In the example above the record
        // moves to "t2", and its present data is sent on that.
        syncable->SetETag(reply->ETag().value_or(""));
        Write(result, syncable, retryPolicy);
    });
    sent->Fail(result, [result, syncable, refusal](const plat::Error&) {
        syncable->SetETagFromLastSave(false);
        // The caller gets the first refusal and not the error of the repeat, so the state is
        // ERROR_ETAG_MISMATCH even if the repeat failed for another reason.
        result->ReportFail(SaveFailure(refusal, *syncable));
    });
}

}  // namespace kestrel::sync::storage

namespace Harrowdel {

// The server serves as the base's IGameService; loading and saving are those of CloudSyncStorage.
HarrowdelSyncService::HarrowdelSyncService(plat::Ref<IGameServer> server)
    : CloudSyncStorage(plat::Ref<kestrel::network::IGameService>(server)) {}

}  // namespace Harrowdel
