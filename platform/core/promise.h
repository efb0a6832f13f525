// Promises: the result of asynchronous work, settled once, with synchronous listeners.
//
// Promise<> resolves without a value, Promise<T...> with up to four. Then runs when resolved, Fail when failed,
// Finally either way, Progress on each progress report. Listeners run inside the settling call in the order they
// were attached; attaching an equal listener again moves it last. Nothing is caught: a throwing listener leaves the
// settling call. A second resolve is ignored; a failure report always wins and makes the promise failed.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/callback.h"

namespace plat {

// The failure a promise carries: one exception.
class Error {
  public:
    Error() = default;
    explicit Error(std::exception_ptr exception) : exception_(std::move(exception)) {}
    template <class E>
        requires std::is_base_of_v<std::exception, std::decay_t<E>>
    Error(E&& exception) : exception_(std::make_exception_ptr(std::forward<E>(exception))) {}

    // The exception's message, or "" when there is none.
    std::string What() const;
    // The exception as E, or null when it is not one.
    template <class E>
    const E* As() const {
        if (!exception_) return nullptr;
        try {
            std::rethrow_exception(exception_);
        } catch (const E& e) {
            return &e;  // the exception object lives as long as exception_
        } catch (...) {
            return nullptr;
        }
    }
    template <class E>
    bool Is() const {
        return As<E>() != nullptr;
    }
    [[noreturn]] void Rethrow() const;
    const std::exception_ptr& Exception() const { return exception_; }
    explicit operator bool() const { return static_cast<bool>(exception_); }

  private:
    std::exception_ptr exception_;
};

enum class PromiseState { Pending, Resolved, Failed };

// What every promise keeps whatever its values: its state, its failure, and the listeners that take no value. They
// are compiled once here rather than again for each kind of promise.
class PromiseBase : public Object {
  public:
    PromiseState State() const { return state_; }
    bool IsPending() const { return state_ == PromiseState::Pending; }
    bool IsResolved() const { return state_ == PromiseState::Resolved; }
    bool IsFailed() const { return state_ == PromiseState::Failed; }
    const Error& Failure() const { return error_; }

    // Fails the promise, whatever its state, and runs the listeners still attached.
    void ReportFail(Error error);
    void ReportProgress(float progress);

  protected:
    // Runs the callback at once on a failed promise, else keeps it for the failure.
    void AttachFail(Callback<const Error&> callback);
    // Runs the callback at once on a settled promise, else keeps it for the settling.
    void AttachFinally(Callback<> callback);
    void AttachProgress(Callback<float> callback);

    // Marks the promise resolved and drops its listeners, handing back the finallies to run after the thens.
    std::vector<Callback<>> SettleResolved();
    void RunFinallies(const std::vector<Callback<>>& finallies);
    // Drops every listener and makes the promise pending again.
    void ResetState();
    // Drops the listeners that take the values, which only the promise of those values knows.
    virtual void ClearThens() = 0;

    // Moves an equal callback already in the list last instead of keeping both.
    template <class C>
    static void Attach(std::vector<C>& list, C callback) {
        const CallbackKey& key = callback.Key();
        std::erase_if(list, [&](const C& other) { return other.Key() == key; });
        list.push_back(std::move(callback));
    }

  private:
    void ClearListeners();

    PromiseState state_ = PromiseState::Pending;
    Error error_;
    std::vector<Callback<const Error&>> fails_;
    std::vector<Callback<>> finallies_;
    std::vector<Callback<float>> progresses_;
};

template <class... Ts>
class Promise : public PromiseBase {
  public:
    using Values = std::tuple<Ts...>;

    // The stored values of a resolved promise.
    const Values& Result() const {
        if (!values_) throw std::logic_error("the promise has not resolved");
        return *values_;
    }

    template <class O, class M>
    Promise& Then(O* owner, M&& method) {
        Callback<Ts...> callback(owner, std::forward<M>(method));
        if (IsResolved()) {
            std::apply([&](const Ts&... values) { callback.Invoke(values...); }, Result());
        } else if (IsPending()) {
            Attach(thens_, std::move(callback));
        }
        return *this;
    }
    template <class O, class M>
    Promise& Fail(O* owner, M&& method) {
        AttachFail(Callback<const Error&>(owner, std::forward<M>(method)));
        return *this;
    }
    template <class O, class M>
    Promise& Finally(O* owner, M&& method) {
        AttachFinally(Callback<>(owner, std::forward<M>(method)));
        return *this;
    }
    template <class O, class M>
    Promise& Progress(O* owner, M&& method) {
        AttachProgress(Callback<float>(owner, std::forward<M>(method)));
        return *this;
    }

    // Settles a pending promise with its values; does nothing on a settled one.
    void Resolve(Ts... values) {
        if (!IsPending()) return;
        Ref<Promise> keep(this);
        values_.emplace(std::move(values)...);
        auto thens = std::move(thens_);
        auto finallies = SettleResolved();
        for (auto& callback : thens) std::apply([&](const Ts&... v) { callback.Invoke(v...); }, *values_);
        RunFinallies(finallies);
    }
    // Drops every listener and makes the promise pending again.
    void Reset() {
        ResetState();
        values_.reset();
    }

  protected:
    void ClearThens() override { thens_.clear(); }

  private:
    std::optional<Values> values_;
    std::vector<Callback<Ts...>> thens_;
};

// The promise as its users see it; one class serves both names.
template <class... Ts>
using IPromise = Promise<Ts...>;

// A new pending promise in the current scope.
template <class... Ts>
Ref<Promise<Ts...>> MakePromise() {
    return New<Promise<Ts...>>();
}

}  // namespace plat
