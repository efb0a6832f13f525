// Waiting on promises inside routines, and keeping promises for reuse.
//
// A WaitForPromise is an object that a routine awaits: co_await *wait, or co_await PromiseUtil::Yield(p). One wait may
// be rebound with ReUse once its previous promise has settled. It is held only by its promise's listener and by the
// routine that awaits it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/core/date_time.h"
#include "platform/core/promise.h"
#include "platform/scene/routine.h"

namespace kestrel::promise {

template <class T = void>
class WaitForPromise;

template <>
class WaitForPromise<void> : public plat::Object {
  public:
    WaitForPromise() = default;

    // Binds the wait to a promise; an empty or settled one completes it at once.
    template <class P>
    WaitForPromise& ReUse(const plat::Ref<P>& promise) {
        complete_ = false;
        if (promise && promise->IsPending()) {
            promise->Finally(this, &WaitForPromise::SetComplete);
        } else {
            complete_ = true;
        }
        return *this;
    }
    WaitForPromise& ReUse(std::nullptr_t) {
        complete_ = true;
        return *this;
    }

    // Asked once a frame: keep waiting while the promise is pending or the result does not allow going on.
    bool KeepWaiting() { return !complete_ || !ResultAllowsBreak(); }
    bool IsComplete() const { return complete_; }

    // The routine wait; it holds this object until the routine goes on.
    plat::Wait AsWait() {
        return plat::WaitWhile(this, [this] { return KeepWaiting(); });
    }
    plat::Wait operator co_await() { return AsWait(); }

  protected:
    virtual bool ResultAllowsBreak() { return true; }

  private:
    void SetComplete() { complete_ = true; }
    bool complete_ = true;
};

// Also keeps the value, and either hands it to an action or lets a function decide whether the routine goes on.
template <class T>
class WaitForPromise : public WaitForPromise<void> {
  public:
    template <class F>
    static plat::Ref<WaitForPromise> Make(const plat::Ref<plat::Promise<T>>& promise, F handler) {
        auto wait = plat::New<WaitForPromise>();
        wait->ReUse(promise);
        if constexpr (std::is_same_v<std::invoke_result_t<F&, const T&>, bool>) {
            wait->decide_ = std::move(handler);
            if (promise) promise->Then(wait.Get(), [raw = wait.Get()](const T& value) { raw->result_ = value; });
        } else {
            if (promise)
                promise->Then(wait.Get(), [raw = wait.Get(), handler](const T& value) mutable {
                    raw->result_ = value;
                    handler(value);
                });
        }
        return wait;
    }
    const T& Result() const { return result_; }

  protected:
    bool ResultAllowsBreak() override { return !decide_ || decide_(result_); }

  private:
    std::function<bool(const T&)> decide_;
    T result_{};
};

// A wait bound to the promise.
template <class P>
plat::Ref<WaitForPromise<>> Yield(const plat::Ref<P>& promise) {
    auto wait = plat::New<WaitForPromise<>>();
    wait->ReUse(promise);
    return wait;
}
// A wait that goes on only once the function answers true for the resolved value (the default value on failure).
template <class T>
plat::Ref<WaitForPromise<T>> Yield(const plat::Ref<plat::Promise<T>>& promise, std::function<bool(const T&)> decide) {
    return WaitForPromise<T>::Make(promise, std::move(decide));
}

inline plat::Wait operator co_await(const plat::Ref<WaitForPromise<>>& wait) {
    return wait->AsWait();
}
template <class T>
plat::Wait operator co_await(const plat::Ref<WaitForPromise<T>>& wait) {
    return wait->AsWait();
}

// Promises kept by id and handed out again while younger than an age limit on the server clock.
template <class T>
class IPromiseCache {
  public:
    virtual ~IPromiseCache() = default;
    virtual void Set(const std::string& id, plat::Ref<plat::Promise<T>> promise) = 0;
    virtual plat::Ref<plat::Promise<T>> Get(const std::string& id, std::int64_t maxCacheTicks) = 0;
    virtual bool ReturnFailedPromises() const = 0;
    virtual void SetReturnFailedPromises(bool value) = 0;
};

template <class T>
class PromiseCache : public plat::Object, public IPromiseCache<T> {
  public:
    // The server clock's current time; the server-time service passes its own.
    using Clock = std::function<plat::DateTime()>;
    explicit PromiseCache(Clock serverTime) : serverTime_(std::move(serverTime)) {
        if (!serverTime_) throw std::invalid_argument("a promise cache needs the server clock");
    }

    void Set(const std::string& id, plat::Ref<plat::Promise<T>> promise) override {
        cache_[id] = Cached{std::move(promise), serverTime_()};
    }
    // The promise stored for the id while its age is below the limit; failed ones only when asked for.
    plat::Ref<plat::Promise<T>> Get(const std::string& id, std::int64_t maxCacheTicks) override {
        auto found = cache_.find(id);
        if (found == cache_.end()) return nullptr;
        std::int64_t age = serverTime_().ticks - found->second.time.ticks;
        if (age >= maxCacheTicks) return nullptr;
        auto& promise = found->second.promise;
        if (!returnFailed_ && promise && promise->IsFailed()) return nullptr;
        return promise;
    }
    bool ReturnFailedPromises() const override { return returnFailed_; }
    void SetReturnFailedPromises(bool value) override { returnFailed_ = value; }

  private:
    struct Cached {
        plat::Ref<plat::Promise<T>> promise;
        plat::DateTime time;
    };
    Clock serverTime_;
    std::unordered_map<std::string, Cached> cache_;
    bool returnFailed_ = false;
};

}  // namespace kestrel::promise
