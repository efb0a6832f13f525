// Observable values: a provider holds the last dispatched value and calls its listeners with every new one. A
// listener added after a dispatch is called at once with the current value, so late subscribers miss nothing.
#pragma once

#include <utility>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/object.h"

namespace kestrel::util {

template <class T>
class IDataProvider {
  public:
    using Listener = plat::Callback<const T&>;

    virtual ~IDataProvider() = default;
    // The last dispatched value; the default value before the first dispatch and after Reset.
    virtual const T& Data() const = 0;
    virtual bool HasDispatched() const = 0;
    virtual void AddCallback(Listener listener) = 0;
    // Takes out the last registration with this identity.
    virtual void RemoveCallback(const plat::CallbackKey& key) = 0;
    virtual void RemoveAllListeners() = 0;
    virtual void Dispatch(const T& data) = 0;
    virtual void Reset() = 0;

    // Registers a listener, owned by owner; the same listener may be registered more than once.
    template <class O, class M>
    void AddListener(O* owner, M&& method) {
        AddCallback(Listener(owner, std::forward<M>(method)));
    }
    template <class O, class M>
    void RemoveListener(O* owner, const M& method) {
        RemoveCallback(plat::detail::MakeKey(owner, method));
    }
};

template <class T>
class DataProvider : public plat::Object, public virtual IDataProvider<T> {
  public:
    DataProvider() = default;
    // Starts with a dispatched value.
    explicit DataProvider(T initialValue) { Dispatch(std::move(initialValue)); }

    const T& Data() const final { return value_; }
    bool HasDispatched() const final { return hasDispatched_; }

    void AddCallback(typename IDataProvider<T>::Listener listener) final {
        listeners_.push_back(listener);
        if (hasDispatched_) listener.Invoke(Data());
    }
    void RemoveCallback(const plat::CallbackKey& key) final {
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
            if (it->Key() == key) {
                listeners_.erase(std::next(it).base());
                return;
            }
        }
    }
    void RemoveAllListeners() final { listeners_.clear(); }

    // Stores the value and calls the listeners registered when the call began.
    void Dispatch(const T& data) final {
        value_ = data;
        hasDispatched_ = true;
        std::erase_if(listeners_, [](const auto& listener) { return listener.OwnerFreed(); });
        if (listeners_.empty()) return;
        auto snapshot = listeners_;
        plat::Ref<plat::Object> keep(this);
        for (auto& listener : snapshot) listener.Invoke(value_);
    }
    void Reset() final {
        value_ = T{};
        hasDispatched_ = false;
    }

    std::size_t ListenerCount() const { return listeners_.size(); }

  private:
    T value_{};
    bool hasDispatched_ = false;
    std::vector<typename IDataProvider<T>::Listener> listeners_;
};

}  // namespace kestrel::util
