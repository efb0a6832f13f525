// Owned callbacks and the events that call them.
//
// Every callback names its owner: event.AddListener(this, &Hud::OnRoll) or event.AddListener(this, [this] {...}).
// The callback keeps its owner readable and is dropped once the owner is freed with its scope. Owner and method (or
// the lambda's own type) are its identity, for removal and de-duplication.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/object.h"

namespace plat {

// What makes two callbacks the same: the owner, and the method or lambda type.
struct CallbackKey {
    const void* owner = nullptr;
    const std::type_info* kind = nullptr;
    std::array<unsigned char, 16> method{};

    bool operator==(const CallbackKey& other) const {
        return owner == other.owner && (kind == other.kind || (kind && other.kind && *kind == *other.kind)) &&
               method == other.method;
    }
};

namespace detail {

template <class O, class M>
CallbackKey MakeKey(O* owner, const M& method) {
    CallbackKey key;
    key.owner = Ref<O>(owner).Identity();
    key.kind = &typeid(M);
    if constexpr (std::is_member_function_pointer_v<M>) {
        static_assert(sizeof(M) <= sizeof(key.method));
        std::memcpy(key.method.data(), &method, sizeof(M));
    } else if constexpr (std::is_trivially_copyable_v<M> && sizeof(M) <= sizeof(key.method)) {
        // A small lambda is told apart by what it captured: [this, i] in a loop gives one callback per i.
        std::memcpy(key.method.data(), &method, sizeof(M));
    } else {
        // A larger lambda is its own identity.
        static std::uint64_t serial = 0;
        ++serial;
        std::memcpy(key.method.data(), &serial, sizeof(serial));
        key.method[15] = 1;
    }
    return key;
}

}  // namespace detail

// A callable with an owner. Args are the values passed on each call.
template <class... Args>
class Callback {
  public:
    Callback() = default;

    // A method of the owner. The method may take all the arguments or none of them.
    template <class O, class C, class R, class... MArgs>
        requires std::is_base_of_v<C, O>
    Callback(O* owner, R (C::*method)(MArgs...)) : owner_(AsObject(owner)), key_(detail::MakeKey(owner, method)) {
        if constexpr (sizeof...(MArgs) == 0 && sizeof...(Args) > 0) {
            fn_ = [owner, method](Args...) { (owner->*method)(); };
        } else {
            fn_ = [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); };
        }
    }

    // A lambda run for the owner. It may take all the arguments or none of them.
    template <class O, class F>
        requires(!std::is_member_function_pointer_v<std::decay_t<F>> &&
                 (std::is_invocable_v<F&, Args...> || std::is_invocable_v<F&>))
    Callback(O* owner, F&& fn) : owner_(AsObject(owner)), key_(detail::MakeKey(owner, fn)) {
        if constexpr (std::is_invocable_v<F&, Args...>) {
            fn_ = std::forward<F>(fn);
        } else {
            fn_ = [f = std::forward<F>(fn)](Args...) mutable { f(); };
        }
    }

    // Calls the function unless the owner was freed. Returns whether it ran.
    bool Invoke(Args... args) const {
        if (!owner_.IsReadable()) return false;
        Ref<Object> keep = owner_;  // the owner stays readable for the whole call
        auto fn = fn_;
        fn(std::forward<Args>(args)...);
        return true;
    }

    bool IsEmpty() const { return !fn_; }
    bool OwnerFreed() const { return !owner_.IsReadable(); }
    const Ref<Object>& Owner() const { return owner_; }
    const CallbackKey& Key() const { return key_; }

  private:
    Ref<Object> owner_;
    CallbackKey key_;
    std::function<void(Args...)> fn_;
};

// A list of owned callbacks, dispatched in the order they were added. Safe against listeners that add, remove or
// clear listeners, or destroy their owners, while a dispatch runs.
template <class... Args>
class Event {
  public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a listener; one that is already there is not added twice.
    template <class O, class M>
    void AddListener(O* owner, M&& method) {
        Add(Callback<Args...>(owner, std::forward<M>(method)), false);
    }
    // Adds a listener that is removed after its first call.
    template <class O, class M>
    void AddOnce(O* owner, M&& method) {
        Add(Callback<Args...>(owner, std::forward<M>(method)), true);
    }
    template <class O, class M>
    void RemoveListener(O* owner, const M& method) {
        CallbackKey key = detail::MakeKey(owner, method);
        for (auto& entry : entries_)
            if (!entry->removed && entry->callback.Key() == key) entry->removed = true;
        Compact();
    }
    // Removes every listener of an owner.
    template <class O>
    void RemoveListenersOf(O* owner) {
        const void* identity = Ref<O>(owner).Identity();
        for (auto& entry : entries_)
            if (entry->callback.Key().owner == identity) entry->removed = true;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& entry : entries_) entry->removed = true;
        entries_.clear();
    }

    template <class O, class M>
    bool HasListener(O* owner, const M& method) const {
        CallbackKey key = detail::MakeKey(owner, method);
        for (auto& entry : entries_)
            if (!entry->removed && entry->callback.Key() == key) return true;
        return false;
    }
    std::size_t ListenerCount() const {
        std::size_t count = 0;
        for (auto& entry : entries_) count += !entry->removed && !entry->callback.OwnerFreed();
        return count;
    }

    void Dispatch(Args... args) {
        auto snapshot = entries_;
        for (auto& entry : snapshot) {
            if (entry->removed) continue;
            if (entry->once) entry->removed = true;
            if (!entry->callback.Invoke(args...)) entry->removed = true;
        }
        Compact();
    }

  private:
    struct Entry {
        Callback<Args...> callback;
        bool once = false;
        bool removed = false;
    };

    void Add(Callback<Args...> callback, bool once) {
        for (auto& entry : entries_)
            if (!entry->removed && entry->callback.Key() == callback.Key()) return;
        entries_.push_back(std::make_shared<Entry>(Entry{std::move(callback), once, false}));
    }
    void Compact() {
        std::erase_if(entries_, [](const auto& entry) { return entry->removed || entry->callback.OwnerFreed(); });
    }

    std::vector<std::shared_ptr<Entry>> entries_;
};

// An event that is an object of its own, so that it can be bound and injected: the signals of a context.
template <class... Args>
class Signal : public Object, public Event<Args...> {};

}  // namespace plat
