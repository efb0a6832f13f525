// Null, emptiness and equality tests shared by the whole game.
//
// Null is the engine-aware null: an empty handle, and also an object that was destroyed while a handle to it is
// still held. Plain null is an empty handle only. Values that cannot be empty (numbers, records) are never null.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace kestrel::util {

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<plat::Ref<T>> : std::true_type {};
template <class T>
struct RefTarget;
template <class T>
struct RefTarget<plat::Ref<T>> {
    using type = T;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Handles that can be empty: pointers, Refs, optionals, smart pointers and functions. Texts are never null, even
// though they compare with nullptr.
template <class T>
concept Nullable = IsRef<T>::value || IsOptional<T>::value || std::is_pointer_v<T> || std::is_null_pointer_v<T> ||
                   (!std::is_convertible_v<const T&, std::string_view> && requires(const T& t) {
                       { t == nullptr } -> std::convertible_to<bool>;
                   });

// Only the handle is compared: a destroyed object is not plain null.
template <class T>
bool PlainNull(const T& value) {
    if constexpr (std::is_null_pointer_v<T>) {
        return true;
    } else if constexpr (IsRef<T>::value) {
        return value.IsEmpty();
    } else if constexpr (IsOptional<T>::value) {
        return !value.has_value();
    } else if constexpr (Nullable<T>) {
        return value == nullptr;
    } else {
        return false;
    }
}

template <class T>
bool EngineNull(const T& value) {
    if constexpr (IsRef<T>::value) {
        return !value;
    } else if constexpr (std::is_pointer_v<T> &&
                         std::is_base_of_v<plat::Object, std::remove_cv_t<std::remove_pointer_t<T>>>) {
        return value == nullptr || value->IsDestroyed();
    } else {
        return PlainNull(value);
    }
}

template <class A, class B>
bool ValueEquals(const A& a, const B& b) {
    if constexpr (IsOptional<A>::value && !IsOptional<B>::value) {
        return *a == b;
    } else if constexpr (IsOptional<B>::value && !IsOptional<A>::value) {
        return a == *b;
    } else {
        return a == b;
    }
}

// Both plain null, or both present and equal.
template <class A, class B>
bool Matches(const A& a, const B& b) {
    bool nullA = PlainNull(a), nullB = PlainNull(b);
    if (nullA || nullB) return nullA && nullB;
    return ValueEquals(a, b);
}

template <class R>
concept ValueRange = std::ranges::sized_range<R> && !std::is_convertible_v<const R&, std::string_view>;

}  // namespace detail

namespace Is {

template <class T>
bool Null(const T& value) {
    return detail::EngineNull(value);
}
template <class T>
bool NotNull(const T& value) {
    return !Null(value);
}

// A pointer to a collection counts as empty when it is null.
template <class C>
bool Empty(const C& collection) {
    if constexpr (std::is_pointer_v<C> || detail::IsRef<C>::value) {
        return detail::PlainNull(collection) || std::ranges::empty(*collection);
    } else {
        return std::ranges::empty(collection);
    }
}
template <class C>
bool NotEmpty(const C& collection) {
    return !Empty(collection);
}

// Empty, or nothing but Unicode white space.
bool Blank(std::string_view text);
inline bool NotBlank(std::string_view text) {
    return !Blank(text);
}
// Parses as a 32-bit signed integer (surrounding white space allowed).
bool Integer(std::string_view value);
// Parses as a float: digits with an optional sign, decimal point and exponent.
bool Float(std::string_view value);

template <class T, std::ranges::range R>
bool Any(const T& compareTo, const R& objects) {
    for (const auto& element : objects)
        if (detail::Matches(compareTo, element)) return true;
    return false;
}

constexpr bool Between(int value, int min, int max, bool inclusiveStart = true, bool inclusiveEnd = false) {
    return (inclusiveStart ? value >= min : value > min) && (inclusiveEnd ? value <= max : value < max);
}
constexpr bool NotBetween(int value, int min, int max, bool inclusiveStart = true, bool inclusiveEnd = false) {
    return !Between(value, min, max, inclusiveStart, inclusiveEnd);
}

}  // namespace Is

namespace Are {

// Stops at the first null.
template <class... T>
bool AnyNull(const T&... values) {
    return (Is::Null(values) || ...);
}
template <class... T>
bool AllNull(const T&... values) {
    return (Is::Null(values) && ...);
}
template <class... T>
bool AllNotNull(const T&... values) {
    return (!Is::Null(values) && ...);
}

// An empty collection counts as holding a null.
template <std::ranges::range R>
bool AnyNullIn(const R& objects) {
    if (std::ranges::empty(objects)) return true;
    for (const auto& o : objects)
        if (Is::Null(o)) return true;
    return false;
}
template <std::ranges::range R>
bool AllNullIn(const R& objects) {
    if (std::ranges::empty(objects)) return true;
    for (const auto& o : objects)
        if (!Is::Null(o)) return false;
    return true;
}
template <std::ranges::range R>
bool AllNotNullIn(const R& objects) {
    for (const auto& o : objects)
        if (Is::Null(o)) return false;
    return true;
}

// Two plain nulls are equal when allowNull is set.
template <class A, class B>
bool Equal(const A& o1, const B& o2, bool allowNull = true) {
    bool null1 = detail::PlainNull(o1), null2 = detail::PlainNull(o2);
    if (null1 && null2) return allowNull;
    if (null1 || null2) return false;
    return detail::ValueEquals(o1, o2);
}
// With the default flags two plain nulls are both Equal and NotEqual, as callers have always seen it.
template <class A, class B>
bool NotEqual(const A& o1, const B& o2, bool allowNull = false) {
    bool null1 = detail::PlainNull(o1), null2 = detail::PlainNull(o2);
    if (null1 && null2) return !allowNull;
    if (null1 || null2) return true;
    return !detail::ValueEquals(o1, o2);
}

// Index by index with the object form of Equal; two empty sequences are equal.
template <detail::ValueRange A, detail::ValueRange B>
bool EqualElements(const A& array1, const B& array2, bool allowNullEntries) {
    if (std::ranges::size(array1) != std::ranges::size(array2)) return false;
    auto b = std::ranges::begin(array2);
    for (const auto& a : array1)
        if (!Equal(a, *b++, allowNullEntries)) return false;
    return true;
}
template <detail::ValueRange A, detail::ValueRange B>
bool NotEqualElements(const A& array1, const B& array2, bool allowNullEntries) {
    return !EqualElements(array1, array2, allowNullEntries);
}

template <std::ranges::range R>
bool AllEqual(const R& objects) {
    if (std::ranges::empty(objects)) return false;
    auto first = std::ranges::begin(objects);
    for (const auto& o : objects)
        if (!detail::Matches(o, *first)) return false;
    return true;
}
template <class T, std::ranges::range R>
bool AllEqualTo(const T& expected, const R& objects) {
    if (std::ranges::empty(objects)) return false;
    for (const auto& o : objects)
        if (!detail::Matches(o, expected)) return false;
    return true;
}

// Equal counts and equal elements, where a null element on either side makes the lists unequal.
template <detail::ValueRange A, detail::ValueRange B>
bool ContentEqual(const A& list1, const B& list2) {
    if (std::ranges::size(list1) != std::ranges::size(list2)) return false;
    auto b = std::ranges::begin(list2);
    for (const auto& a : list1) {
        const auto& other = *b++;
        if (detail::PlainNull(a) || detail::PlainNull(other) || !detail::ValueEquals(a, other)) return false;
    }
    return true;
}

}  // namespace Are

namespace Is {

// Throws std::out_of_range for an empty list.
template <class I, std::ranges::random_access_range R>
bool Last(const I& item, const R& objects) {
    if (std::ranges::empty(objects)) throw std::out_of_range("the list is empty");
    return Are::Equal(*std::ranges::prev(std::ranges::end(objects)), item, true);
}
template <class I, std::ranges::random_access_range R>
bool NotLast(const I& item, const R& objects) {
    return !Last(item, objects);
}

}  // namespace Is

// Callbacks guarded by their scene object's state at the time of wrapping: a dead (or inactive) object gets a
// callback that does nothing. Name the signature: If::Alive<void(int)>(view, [](int) {...}).
namespace If {

namespace detail {
struct AliveKind {};
struct ActiveKind {};

template <class Kind, class Sig>
struct Nothing;
template <class Kind, class... Args>
struct Nothing<Kind, void(Args...)> {
    static void Call(Args...) {}
    // One shared callback per kind and signature.
    static const std::function<void(Args...)>& Get() {
        static const std::function<void(Args...)> nothing(&Call);
        return nothing;
    }
};

template <class O>
bool IsAlive(const plat::Ref<O>& object) {
    return static_cast<bool>(object);
}
// Alive, and active in its hierarchy when the object can say so (a GameObject).
template <class O>
bool IsActive(const plat::Ref<O>& object) {
    if (!IsAlive(object)) return false;
    if constexpr (requires { object->ActiveInHierarchy(); }) {
        return object->ActiveInHierarchy();
    } else {
        return true;
    }
}

template <class Sig>
struct Signature;
template <class R, class... Args>
struct Signature<R(Args...)> {
    using Result = R;
    template <class V>
    static std::function<R(Args...)> Returning(V value) {
        return [value](Args...) { return value; };
    }
};

template <class Kind, class Sig>
std::function<Sig> Guard(bool ok, std::function<Sig> fn) {
    if (ok) return fn;
    using R = typename Signature<Sig>::Result;
    if constexpr (std::is_void_v<R>) {
        return Nothing<Kind, Sig>::Get();
    } else {
        return Signature<Sig>::Returning(R{});
    }
}

template <class Sig>
std::function<Sig> PendingPromise() {
    using R = typename Signature<Sig>::Result;
    using P = typename ::kestrel::util::detail::RefTarget<R>::type;
    R pending = plat::New<P>();
    return Signature<Sig>::Returning(pending);
}
}  // namespace detail

template <class Sig, class O>
std::function<Sig> Alive(const plat::Ref<O>& object, std::function<Sig> fn) {
    return detail::Guard<detail::AliveKind, Sig>(detail::IsAlive(object), std::move(fn));
}
template <class Sig, class O>
std::function<Sig> Alive(const plat::Ref<O>& object, std::function<Sig> fn,
                         typename detail::Signature<Sig>::Result defaultResult) {
    if (detail::IsAlive(object)) return fn;
    return detail::Signature<Sig>::Returning(std::move(defaultResult));
}
template <class Sig, class O>
std::function<Sig> Active(const plat::Ref<O>& object, std::function<Sig> fn) {
    return detail::Guard<detail::ActiveKind, Sig>(detail::IsActive(object), std::move(fn));
}
template <class Sig, class O>
std::function<Sig> Active(const plat::Ref<O>& object, std::function<Sig> fn,
                          typename detail::Signature<Sig>::Result defaultResult) {
    if (detail::IsActive(object)) return fn;
    return detail::Signature<Sig>::Returning(std::move(defaultResult));
}
// For a function that returns a promise: a dead object gets one pending promise, made now and handed out on every
// call, so whatever is chained on it never runs.
template <class Sig, class O>
std::function<Sig> AliveP(const plat::Ref<O>& object, std::function<Sig> fn) {
    if (detail::IsAlive(object)) return fn;
    return detail::PendingPromise<Sig>();
}
template <class Sig, class O>
std::function<Sig> ActiveP(const plat::Ref<O>& object, std::function<Sig> fn) {
    if (detail::IsActive(object)) return fn;
    return detail::PendingPromise<Sig>();
}

}  // namespace If

}  // namespace kestrel::util
