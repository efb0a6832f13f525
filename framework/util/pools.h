// Pooled collections and object pools.
//
// Short-lived collections are local containers: ListPool<T>::Get hands out a fresh one with the capacity asked for
// and Return only clears, so ported call sites keep their shape without a shared free list. Pool<T> and SimplePool<T>
// keep real free instances, for objects that are worth reusing.
#pragma once

#include <functional>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kestrel::util {

template <class C>
struct CollectionPool {
    static constexpr std::size_t DEFAULT_CAPACITY = 8;

    // Kept for the start-up code that sizes the pools; local containers need nothing.
    static void Init(int minAmount, int maxAmount) {}
    static C Get(std::size_t capacity = DEFAULT_CAPACITY) {
        C collection;
        if constexpr (requires { collection.reserve(capacity); }) collection.reserve(capacity);
        return collection;
    }
    static C Disposable(std::size_t capacity = DEFAULT_CAPACITY) { return Get(capacity); }
    static void Return(C& collection) { collection.clear(); }
};

template <class T>
struct ListPool : CollectionPool<std::vector<T>> {
    using CollectionPool<std::vector<T>>::Get;
    // A list holding the source's items in order.
    template <std::ranges::sized_range R>
    static std::vector<T> Get(const R& source) {
        std::vector<T> list = CollectionPool<std::vector<T>>::Get(std::ranges::size(source));
        list.insert(list.end(), std::ranges::begin(source), std::ranges::end(source));
        return list;
    }
};
template <class K, class V>
using DictionaryPool = CollectionPool<std::unordered_map<K, V>>;
template <class T>
using HashSetPool = CollectionPool<std::unordered_set<T>>;
// A stack is a vector used from its back.
template <class T>
using StackPool = CollectionPool<std::vector<T>>;

// IPool<> is the untyped face of every object pool, IPool<T> the typed one.
template <class... T>
class IPool;

template <>
class IPool<> {
  public:
    virtual ~IPool() = default;
    virtual int Size() const = 0;
    virtual int FreeInstances() const = 0;
    virtual void Clear() = 0;
};

template <class T>
class IPool<T> : public IPool<> {
  public:
    virtual void SetCreator(std::function<T()> creator) = 0;
    virtual void SetDestroyer(std::function<void(T&)> destroyer) = 0;
    virtual void SetDisabler(std::function<void(T&)> disabler) = 0;
    virtual void CreateInstances(int amount) = 0;
    virtual void Add(T obj, bool asAcquired = false) = 0;
    virtual T Acquire() = 0;
    virtual bool TryAcquire(T& instance) = 0;
    virtual void Return(T obj) = 0;
};

// Knows every instance it made or was given (all) and the free ones; acquires the most recently freed first.
template <class T>
class Pool : public IPool<T> {
  public:
    explicit Pool(std::size_t capacity = 4) {
        all_.reserve(capacity);
        free_.reserve(capacity);
    }

    int Size() const override { return static_cast<int>(all_.size()); }
    int FreeInstances() const override { return static_cast<int>(free_.size()); }
    void SetCreator(std::function<T()> creator) override { creator_ = std::move(creator); }
    void SetDestroyer(std::function<void(T&)> destroyer) override { destroyer_ = std::move(destroyer); }
    void SetDisabler(std::function<void(T&)> disabler) override { disabler_ = std::move(disabler); }

    // Throws std::logic_error without a creator, even for 0.
    void CreateInstances(int amount) override {
        if (!creator_) throw std::logic_error("Increasing capacity requires a creator!");
        for (int i = 0; i < amount; ++i) Add(creator_());
    }
    void Add(T obj, bool asAcquired = false) override {
        all_.push_back(obj);
        if (!asAcquired) Return(std::move(obj));
    }
    // Throws std::runtime_error when nothing is free and nothing can be made.
    T Acquire() override {
        T instance{};
        if (!TryAcquire(instance)) throw std::runtime_error("No free instances.");
        return instance;
    }
    bool TryAcquire(T& instance) override {
        if (free_.empty() && creator_) CreateInstances(1);
        if (free_.empty()) {
            instance = T{};
            return false;
        }
        instance = std::move(free_.back());
        free_.pop_back();
        return true;
    }
    void Return(T obj) override {
        if (disabler_) disabler_(obj);
        free_.push_back(std::move(obj));
    }
    // Destroys every known instance, acquired ones included, the most recently added first.
    void Clear() override {
        if (destroyer_)
            while (!all_.empty()) {
                T instance = std::move(all_.back());
                all_.pop_back();
                destroyer_(instance);
            }
        all_.clear();
        free_.clear();
    }

  private:
    std::vector<T> all_;
    std::vector<T> free_;
    std::function<T()> creator_;
    std::function<void(T&)> destroyer_;
    std::function<void(T&)> disabler_;
};

template <class T>
class ISimplePool {
  public:
    virtual ~ISimplePool() = default;
    virtual int FreeInstances() const = 0;
    virtual int Add(T obj) = 0;
    virtual T Get() = 0;
    virtual bool TryGet(T& instance) = 0;
    virtual void Clear() = 0;
};

// Only the free instances, last in first out.
template <class T>
class SimplePool : public ISimplePool<T> {
  public:
    explicit SimplePool(std::size_t capacity = 4) { stack_.reserve(capacity); }
    int FreeInstances() const override { return static_cast<int>(stack_.size()); }
    int Add(T obj) override {
        stack_.push_back(std::move(obj));
        return FreeInstances();
    }
    T Get() override {
        T instance{};
        if (!TryGet(instance)) throw std::runtime_error("No free instances.");
        return instance;
    }
    bool TryGet(T& instance) override {
        if (stack_.empty()) {
            instance = T{};
            return false;
        }
        instance = std::move(stack_.back());
        stack_.pop_back();
        return true;
    }
    void Clear() override { stack_.clear(); }

  private:
    std::vector<T> stack_;
};

}  // namespace kestrel::util
