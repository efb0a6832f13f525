// Equality of stream items: which items are the same item (by id), and whether two of them also match in content.
//
// A comparer is an object shared between a stream and the streams derived from it, so it travels as a shared_ptr.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace kestrel::util {

// Decides which items are the same item: equal items must hash alike.
template <class T>
class IEqualityComparer {
  public:
    virtual ~IEqualityComparer() = default;
    virtual bool Equals(const T& x, const T& y) const = 0;
    virtual std::size_t Hash(const T& x) const = 0;
};

template <class T>
using ComparerPtr = std::shared_ptr<const IEqualityComparer<T>>;

// The item type's own equality and hash.
template <class T>
class DefaultComparer : public IEqualityComparer<T> {
  public:
    bool Equals(const T& x, const T& y) const override { return x == y; }
    // A stream of items without a standard hash must be given an id comparer.
    std::size_t Hash(const T& x) const override {
        if constexpr (std::is_default_constructible_v<std::hash<T>>) {
            return std::hash<T>()(x);
        } else {
            throw std::logic_error("this item type has no hash: give the stream an id comparer");
        }
    }
    static ComparerPtr<T> Instance() {
        static const ComparerPtr<T> instance = std::make_shared<DefaultComparer>();
        return instance;
    }
};

// True when two items with equal ids also have equal content; called with the new item first.
template <class T>
using ContentComparer = std::function<bool(const T& incoming, const T& stored)>;

// Records streamed by a text id.
class IStringId {
  public:
    virtual ~IStringId() = default;
    virtual std::string Id() const = 0;
};

namespace detail {

// The record behind an item that is a record or a handle to one; null for an empty or freed handle.
template <class T>
const auto* RecordOf(const T& item) {
    if constexpr (requires { item.Peek(); }) {
        return static_cast<const std::remove_pointer_t<decltype(item.Peek())>*>(item.Peek());
    } else if constexpr (requires { item.get(); }) {
        return static_cast<const typename T::element_type*>(item.get());
    } else {
        return &item;
    }
}

template <class T>
const void* IdentityOf(const T& item) {
    if constexpr (requires { item.Identity(); }) {
        return item.Identity();  // a Ref stays the same object after it was freed
    } else if constexpr (requires { item.get(); }) {
        return static_cast<const void*>(item.get());
    } else {
        static_assert(std::is_pointer_v<T>, "reference equality needs handles to objects");
        return item;
    }
}

}  // namespace detail

// Items are the same item when their Id texts are equal, character by character. An item without a record is never
// equal to anything.
template <class T>
class StringIdEqualityComparer : public IEqualityComparer<T> {
  public:
    bool Equals(const T& x, const T& y) const override {
        auto* a = detail::RecordOf(x);
        auto* b = detail::RecordOf(y);
        if (!a || !b) return false;
        return a->Id() == b->Id();
    }
    std::size_t Hash(const T& x) const override {
        auto* a = detail::RecordOf(x);
        return a ? std::hash<std::string>()(a->Id()) : 0;
    }
    static ComparerPtr<T> Instance() {
        static const ComparerPtr<T> instance = std::make_shared<StringIdEqualityComparer>();
        return instance;
    }
};

// Items are the same only when they are the same object, whatever equality the type defines.
template <class T>
class ReferenceEqualityComparer : public IEqualityComparer<T> {
  public:
    bool Equals(const T& x, const T& y) const override { return detail::IdentityOf(x) == detail::IdentityOf(y); }
    std::size_t Hash(const T& x) const override { return std::hash<const void*>()(detail::IdentityOf(x)); }
    static ComparerPtr<T> Instance() {
        static const ComparerPtr<T> instance = std::make_shared<ReferenceEqualityComparer>();
        return instance;
    }
};

// Functors that let a standard hash container use a comparer.
template <class T>
struct ComparerHash {
    ComparerPtr<T> comparer;
    std::size_t operator()(const T& x) const { return comparer->Hash(x); }
};
template <class T>
struct ComparerEqual {
    ComparerPtr<T> comparer;
    bool operator()(const T& x, const T& y) const { return comparer->Equals(x, y); }
};

}  // namespace kestrel::util
