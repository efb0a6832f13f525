// Pools of instances of one object template: instances are made once, handed out, taken back inactive and reused.
//
// A pool hands out inactive instances; the caller activates what it takes. Idle instances wait under a holder
// object named after the pool, the last returned first out.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/scene/game_object.h"

namespace kestrel::io {
class IResourceManager;
}

namespace kestrel::context {

// Makes the instances of one template, a live object or one loaded by path.
class PrefabInstanceProvider {
  public:
    // Loads a template by its packaged resource path.
    using Loader = std::function<plat::Ref<plat::GameObject>(const std::string& path)>;

    // Without a loader the template is never found.
    explicit PrefabInstanceProvider(std::string path, Loader loader = nullptr);
    // Loads through a resource manager: the template is one inactive copy of the resource, made in the scene that
    // first asks; an empty manager finds nothing.
    static Loader ResourceLoader(plat::Ref<io::IResourceManager> resources);
    // A live template, deactivated at once so that it never takes part in the frame itself.
    PrefabInstanceProvider(plat::Ref<plat::GameObject> templateObject, bool releaseOnClean);

    // A new, inactive instance under parent, or empty when the template cannot be had.
    plat::Ref<plat::GameObject> GetInstance(plat::Transform* parent);
    // Forgets a template loaded by path, so that the next use loads it again.
    void Clean();
    const std::string& PrefabName() const { return prefabName_; }

  private:
    std::string path_;
    Loader loader_;
    plat::Ref<plat::GameObject> template_;
    std::string prefabName_;
    bool releaseOnClean_ = true;
};

template <class I = void, class C = I>
class IPrefabPool;
template <class I = void, class C = I>
class PrefabPool;

template <>
class IPrefabPool<void> {
  public:
    virtual ~IPrefabPool() = default;
    virtual int Available() const = 0;
    virtual int Size() const = 0;
    virtual void SetSize(int size) = 0;
    virtual int InstanceCount() const = 0;
    virtual plat::Ref<plat::GameObject> GetInstance(plat::Transform* parent = nullptr) = 0;
    virtual void ReturnInstance(const plat::Ref<plat::GameObject>& instance) = 0;
    virtual void Clear() = 0;
    virtual void ClearUnused() = 0;
};

template <class I, class C>
class IPrefabPool {
  public:
    virtual ~IPrefabPool() = default;
    virtual plat::Ref<I> GetInstance(plat::Transform* parent = nullptr) = 0;
    virtual void ReturnInstance(const plat::Ref<I>& instance) = 0;
};

template <>
class PrefabPool<void> : public plat::Object, public IPrefabPool<> {
  public:
    using Parenter = std::function<plat::Transform*(plat::Transform*)>;

    explicit PrefabPool(std::string poolName, Parenter parenter = nullptr);
    PrefabPool(std::shared_ptr<PrefabInstanceProvider> provider, std::string poolName, Parenter parenter = nullptr);

    const std::shared_ptr<PrefabInstanceProvider>& InstanceProvider() const { return provider_; }
    void SetInstanceProvider(std::shared_ptr<PrefabInstanceProvider> provider) { provider_ = std::move(provider); }

    int Available() const override { return static_cast<int>(available_.size()); }
    // 0 grows one instance at a time; a positive size makes a fixed pool of that many.
    int Size() const override { return size_; }
    void SetSize(int size) override { size_ = size; }
    int InstanceCount() const override { return instanceCount_; }
    plat::Ref<plat::GameObject> GetInstance(plat::Transform* parent = nullptr) override;
    void ReturnInstance(const plat::Ref<plat::GameObject>& instance) override;
    void Clear() override;
    void ClearUnused() override;

  protected:
    void OnDestroyed() override;

  private:
    plat::Transform* Parent(plat::Transform* parent) const { return parenter_ ? parenter_(parent) : parent; }

    std::shared_ptr<PrefabInstanceProvider> provider_;
    std::string poolName_;
    Parenter parenter_;
    plat::Ref<plat::GameObject> holder_;
    int size_ = 0;
    std::vector<plat::Ref<plat::GameObject>> available_;
    std::unordered_set<plat::Ref<plat::GameObject>> inUse_;
    int instanceCount_ = 0;
};

// Hands out each instance's C component, seen as an I; the untyped pool underneath keeps the instances.
template <class I, class C>
class PrefabPool : public plat::Object, public IPrefabPool<I, C> {
  public:
    using Parenter = PrefabPool<>::Parenter;

    PrefabPool(std::shared_ptr<PrefabInstanceProvider> provider, std::string poolName, Parenter parenter = nullptr)
        : pool_(plat::New<PrefabPool<>>(std::move(provider), std::move(poolName), std::move(parenter))) {}
    // From a live template component; the template is deactivated and stays loaded.
    PrefabPool(const plat::Ref<C>& templateComponent, std::string poolName, Parenter parenter = nullptr)
        : PrefabPool(std::make_shared<PrefabInstanceProvider>(
                         plat::Ref<plat::GameObject>(&templateComponent->GameObject()), false),
                     std::move(poolName), std::move(parenter)) {}

    plat::Ref<I> GetInstance(plat::Transform* parent = nullptr) override {
        auto instance = pool_->GetInstance(parent);
        return instance ? plat::Ref<I>(instance->template GetComponent<C>()) : nullptr;
    }
    void ReturnInstance(const plat::Ref<I>& instance) override {
        auto component = plat::Cast<C>(instance);
        if (!component) throw std::invalid_argument("this object is not of the pool's component class");
        pool_->ReturnInstance(plat::Ref<plat::GameObject>(&component->GameObject()));
    }
    const plat::Ref<PrefabPool<>>& Untyped() const { return pool_; }

  private:
    plat::Ref<PrefabPool<>> pool_;
};

// Pools by name.
class PrefabPoolCollection {
  public:
    bool Has(const std::string& key) const { return pools_.contains(key); }
    const plat::Ref<PrefabPool<>>& Get(const std::string& key) const;
    const plat::Ref<PrefabPool<>>& operator[](const std::string& key) const { return Get(key); }
    void Add(const std::string& key, plat::Ref<PrefabPool<>> pool);
    // In key order.
    auto begin() const { return pools_.begin(); }
    auto end() const { return pools_.end(); }

  private:
    std::map<std::string, plat::Ref<PrefabPool<>>> pools_;
};

}  // namespace kestrel::context
