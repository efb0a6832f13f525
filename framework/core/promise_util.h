// Combinators over promises: settled promises, chaining, mapping, forwarding.
//
// Every combinator makes at most one promise, its result, and attaches listeners owned by that result to the source.
// The result therefore lives exactly as long as something can still settle it. Nothing is caught: an exception thrown
// by a step leaves whatever settled the source, and the result stays pending.
#pragma once

#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "framework/core/promise_all.h"
#include "platform/core/promise.h"
#include "platform/core/resolved_promise.h"

namespace kestrel::promise {

using plat::Error;
using plat::Promise;
using plat::Ref;

namespace detail {

template <class Tuple>
struct PromiseFor;
template <class... Ts>
struct PromiseFor<std::tuple<Ts...>> {
    using Type = Promise<Ts...>;
};

// The promise class whose values P resolves with; P itself may derive from it (an All, for instance).
template <class P>
using BasePromise = typename PromiseFor<typename P::Values>::Type;

template <class P>
concept PromiseClass = requires { typename P::Values; } && std::is_base_of_v<BasePromise<P>, P>;

template <class R>
struct StepResult {
    static_assert(sizeof(R) == 0, "a promise step must return a Ref to a promise");
};
template <class P>
struct StepResult<Ref<P>> {
    using Type = BasePromise<P>;
};

// The result promise of ThenF: untyped for a step that returns nothing.
template <class R>
struct MappedResult {
    using Type = Promise<R>;
};
template <>
struct MappedResult<void> {
    using Type = Promise<>;
};

template <class F, class Tuple>
struct InvokeResult;
template <class F, class... Ts>
struct InvokeResult<F, std::tuple<Ts...>> {
    using Type = std::invoke_result_t<F&, const Ts&...>;
};

template <class P>
void RequirePresent(const Ref<P>& promise, const char* what) {
    if (promise.IsEmpty()) throw plat::StaleReference(std::string(what) + ": the promise is missing");
}

}  // namespace detail

struct PromiseUtil {
    // An already resolved promise.
    static Ref<Promise<>> Success() { return plat::ResolvedPromise(); }
    template <class T>
    static Ref<Promise<std::decay_t<T>>> Success(T&& result) {
        auto promise = plat::MakePromise<std::decay_t<T>>();
        promise->Resolve(std::forward<T>(result));
        return promise;
    }

    // An already failed promise: with a plain exception, a given one, or a plain one carrying a message.
    template <class... Ts>
    static Ref<Promise<Ts...>> Failure() {
        return Failure<Ts...>(Error(std::exception()));
    }
    template <class... Ts>
    static Ref<Promise<Ts...>> Failure(Error error) {
        auto promise = plat::MakePromise<Ts...>();
        promise->ReportFail(std::move(error));
        return promise;
    }
    template <class... Ts>
    static Ref<Promise<Ts...>> Failure(const std::string& message) {
        return Failure<Ts...>(Error(std::runtime_error(message)));
    }
    template <class... Ts>
    static Ref<Promise<Ts...>> Failure(const char* message) {
        return Failure<Ts...>(Error(std::runtime_error(message)));
    }

    // Runs func with the values once the promise resolves; the result resolves with what func returns.
    template <detail::PromiseClass P, class F>
    static auto ThenF(const Ref<P>& promise, F func) {
        detail::RequirePresent(promise, "ThenF");
        using R = typename detail::InvokeResult<F, typename P::Values>::Type;
        using Next = typename detail::MappedResult<R>::Type;
        Ref<Next> next = New<Next>();
        Next* raw = next.Get();
        promise->Then(raw, [raw, func](const auto&... values) mutable -> void {
            if constexpr (std::is_void_v<R>) {
                func(values...);
                raw->Resolve();
            } else {
                raw->Resolve(func(values...));
            }
        });
        promise->Fail(raw, &Next::ReportFail);
        return next;
    }

    // Runs func, which returns a promise, once the promise resolves; the result follows func's promise.
    template <detail::PromiseClass P, class F>
    static auto ThenP(const Ref<P>& promise, F func) {
        detail::RequirePresent(promise, "ThenP");
        using Step = typename detail::InvokeResult<F, typename P::Values>::Type;
        using Next = typename detail::StepResult<Step>::Type;
        Ref<Next> next = New<Next>();
        Next* raw = next.Get();
        promise->Then(raw, [raw, func](const auto&... values) mutable -> void { Follow(raw, func(values...)); });
        promise->Fail(raw, &Next::ReportFail);
        return next;
    }

    // Runs func whichever way the promise settles. A failure of the promise fails the result first, so the step's
    // promise can no longer resolve it.
    template <detail::PromiseClass P, class F>
    static Ref<Promise<>> FinallyP(const Ref<P>& promise, F func) {
        detail::RequirePresent(promise, "FinallyP");
        auto next = plat::MakePromise<>();
        Promise<>* raw = next.Get();
        promise->Finally(raw, [raw, func]() mutable -> void { Follow(raw, func()); });
        promise->Fail(raw, &Promise<>::ReportFail);
        return next;
    }

    // The promise without its values; progress passes through.
    template <detail::PromiseClass P>
        requires(std::tuple_size_v<typename P::Values> > 0)
    static Ref<Promise<>> Done(const Ref<P>& promise) {
        detail::RequirePresent(promise, "Done");
        auto done = plat::MakePromise<>();
        Promise<>* raw = done.Get();
        promise->Then(raw, [raw](const auto&...) -> void { raw->Resolve(); });
        promise->Progress(raw, &Promise<>::ReportProgress);
        promise->Fail(raw, &Promise<>::ReportFail);
        return done;
    }

    // Forwards every outcome and progress report of from into to. Linking the same pair twice forwards once.
    template <detail::PromiseClass P, detail::PromiseClass Q>
        requires std::is_same_v<typename P::Values, typename Q::Values>
    static void LinkTo(const Ref<P>& from, const Ref<Q>& to) {
        detail::RequirePresent(from, "LinkTo");
        detail::RequirePresent(to, "LinkTo");
        using Target = detail::BasePromise<Q>;
        Target* raw = to.Get();
        from->Then(raw, &Target::Resolve);
        from->Fail(raw, &Target::ReportFail);
        from->Progress(raw, &Target::ReportProgress);
    }

    // An All over the present entries of a list that may hold empty ones.
    static Ref<promise::All<>> All(std::span<const Ref<Promise<>>> promises) {
        std::vector<Ref<Promise<>>> present;
        present.reserve(promises.size());
        for (auto& entry : promises)
            if (!entry.IsEmpty()) present.push_back(entry);
        return promise::All<>::Of(present);
    }
    static Ref<promise::All<>> All(const std::vector<Ref<Promise<>>>& promises) {
        return All(std::span<const Ref<Promise<>>>(promises));
    }

  private:
    template <class P>
    static Ref<P> New() {
        return plat::New<P>();
    }

    // Makes next follow the outcome of a step's promise.
    template <class Next, class S>
    static void Follow(Next* next, const Ref<S>& step) {
        if (step.IsEmpty()) throw plat::StaleReference("a promise step returned no promise");
        using Target = detail::BasePromise<Next>;
        step->Then(next, &Target::Resolve);
        step->Fail(next, &Target::ReportFail);
    }
};

}  // namespace kestrel::promise
