// A synced record: one typed record in memory with the entity tag of its last exchange with a storage. Changes are
// written deferred (Save counts the request; a routine writes at most once every 10 seconds) or at once (SaveNow).
// A failed write reaches the caller through the returned promise and the OnSaveError handlers; after a server error
// or a refusal for too many requests the save is pending again, so the routine tries once more, and only that is
// logged, as a warning. Pending saves are written, as far as the network allows, when the application quits.
#pragma once

#include <algorithm>
#include <string>

#include "framework/backend/network/retry_policy.h"
#include "framework/core/app_state.h"
#include "framework/core/coroutine_starter.h"
#include "game/player/sync/sync_service.h"
#include "game/player/sync/sync_state.h"
#include "platform/core/callback.h"
#include "platform/inject/inject.h"
#include "platform/scene/engine.h"
#include "platform/scene/routine.h"

namespace kestrel::sync {

namespace detail {
// Writes the failure of a save to the log: a warning when the routine writes it again, else only a debug line, since
// whoever asked for the write hears of it on the promise and decides what it means.
void LogSaveFailure(const ISyncableResult& syncable, const plat::Error& error, bool writtenAgain);
// Whether a failed write is worth another attempt at the next pass: a server error (500) or too many requests (429).
bool WorthWritingAgain(const plat::Error& error);
// The routine that writes deferred saves; `pass` runs once every 10 seconds of game time, the first at once.
plat::Routine EveryTenSeconds(plat::Ref<plat::Object> owner, std::function<void()> pass);
}  // namespace detail

template <class T>
class Syncable : public plat::Object, public TypedSyncableResult<T>, public virtual ISyncable<T> {
  public:
    Syncable() = default;
    Syncable(plat::Ref<ISyncService> sync, plat::Ref<context::IRootCoroutineStarter> coroutiner) {
        Sync.Set(std::move(sync));
        this->coroutiner.Set(std::move(coroutiner));
    }

    // The injector's post-construction hook.
    void PostConstruct() { StartSyncable(); }
    // Starts the save routine on the root's routine starter, and the write on quit.
    void StartSyncable();

    bool SavePending() const override { return savesPending_ > 0; }
    bool IsLoaded() const override { return loaded_; }
    plat::Event<const plat::Error&>& OnSaveError() override { return onSaveError_; }

    void Initialize(std::shared_ptr<T> data) override {
        this->SetData(std::move(data));
        loaded_ = true;
    }

    plat::Ref<plat::Promise<bool>> Load(network::RetryPolicyPtr retryPolicy) override;
    void Save(network::RetryPolicyPtr retryPolicy) override {
        savedRetryPolicy_ = std::move(retryPolicy);
        ++savesPending_;
    }
    plat::Ref<plat::Promise<>> SaveNow(network::RetryPolicyPtr retryPolicy) override;

    plat::Inject<ISyncService> Sync;
    plat::Inject<context::IRootCoroutineStarter> coroutiner;
    plat::InjectOptional<context::IAppState> appState;

  protected:
    void SavePass();
    void OnQuit();

    int savesPending_ = 0;
    bool loaded_ = false;
    network::RetryPolicyPtr savedRetryPolicy_;
    plat::Event<const plat::Error&> onSaveError_;
};

template <class T>
void Syncable<T>::StartSyncable() {
    coroutiner->Start(detail::EveryTenSeconds(plat::Ref<plat::Object>(this), [this] { SavePass(); }));
    if (appState) appState->Shutdown().AddListener(this, &Syncable::OnQuit);
}

template <class T>
void Syncable<T>::SavePass() {
    if (!SavePending()) return;
    network::RetryPolicyPtr policy = std::move(savedRetryPolicy_);
    savedRetryPolicy_ = nullptr;
    SaveNow(std::move(policy));
}

// The process ends after this, so the write gets a single attempt, and holds the exit while it is on its way.
template <class T>
void Syncable<T>::OnQuit() {
    if (!SavePending()) return;
    savedRetryPolicy_ = nullptr;
    auto write = SaveNow(network::RetryPolicy::Once());
    if (!write->IsPending() || !plat::Engine::Exists()) return;
    plat::Engine::Current().HoldExit(this);
    write->Finally(this, [this] {
        if (plat::Engine::Exists()) plat::Engine::Current().ReleaseExit(this);
    });
}

template <class T>
plat::Ref<plat::Promise<bool>> Syncable<T>::Load(network::RetryPolicyPtr retryPolicy) {
    if (!retryPolicy) retryPolicy = network::RetryPolicy::AlwaysIfExists();
    loaded_ = false;
    auto promise = Sync->Load(plat::Ref<ISyncableResult>(this), retryPolicy);
    promise->Then(this, [this](bool found) { loaded_ = found; });
    return promise;
}

template <class T>
plat::Ref<plat::Promise<>> Syncable<T>::SaveNow(network::RetryPolicyPtr retryPolicy) {
    if (!retryPolicy) retryPolicy = network::RetryPolicy::AlwaysIfExists();
    // Cleared before the write, so that a write failing inside this call can make itself pending again.
    savesPending_ = 0;
    auto promise = Sync->Save(plat::Ref<ISyncableResult>(this), retryPolicy);
    promise->Fail(this, [this, retryPolicy](const plat::Error& error) {
        const bool again = detail::WorthWritingAgain(error);
        detail::LogSaveFailure(*this, error, again);
        if (again) {
            if (savesPending_ == 0) savedRetryPolicy_ = retryPolicy;
            savesPending_ = std::max(savesPending_, 1);
        }
        onSaveError_.Dispatch(error);
    });
    return promise;
}

}  // namespace kestrel::sync
