// Resource managers: one per context, a chain from a scene's up to the root's. A manager resolves handles to loaded
// assets, caches each path once along the chain, lends what its ancestors hold, keeps named pools, and unloads
// everything it cached when its view goes. Bundles are registered with the root's manager.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/io/asset_bundle.h"
#include "framework/io/resource_handle.h"
#include "framework/util/pools.h"
#include "platform/core/promise.h"
#include "platform/scene/component.h"

namespace kestrel::io {

class IResourceManager {
  public:
    virtual ~IResourceManager() = default;
    // The manager asked for what this one does not hold; the root's has none.
    virtual plat::Ref<IResourceManager> Parent() const = 0;
    // Throws std::invalid_argument when the manager would become its own ancestor.
    virtual void SetParent(plat::Ref<IResourceManager> parent) = 0;
    virtual void SetLoadingAllowed(bool allowed) = 0;
    // Empties every container cached under these paths along the chain; they stay cached and load again.
    virtual void Unload(const std::vector<std::string>& paths) = 0;
    virtual void Unload(IResourceHandle& handle) = 0;
    virtual void UnloadAll() = 0;
    virtual void UnloadUnused() = 0;

    // Loads the handle and returns its asset, or empty.
    template <class R>
    AssetPtr<R> Load(ResourceHandle<R>& handle);
    template <class R>
    plat::Ref<plat::Promise<AssetPtr<R>>> LoadAsync(ResourceHandle<R>& handle);
    // A new handle of class H for path, loaded.
    template <class R, class H = ResourceHandle<R>>
    H Load(const std::string& path) {
        H handle;
        handle.SetPath(path);
        Load<R>(static_cast<ResourceHandle<R>&>(handle));
        return handle;
    }
    PrefabHandle<> LoadPrefab(const std::string& path) { return Load<PrefabAsset, PrefabHandle<>>(path); }
    template <class P>
        requires std::is_base_of_v<PrefabHandle<>, P>
    P& LoadPrefab(P& handle) {
        Load<PrefabAsset>(static_cast<ResourceHandle<PrefabAsset>&>(handle));
        return handle;
    }
    // Resolves with the handle once its load has finished, whether or not an asset was found.
    template <class P>
        requires std::is_base_of_v<PrefabHandle<>, P>
    plat::Ref<plat::Promise<P*>> LoadPrefabAsync(P& handle);

    // A named pool of T made by this manager; empty on a null name or a pool of another type under the name.
    template <class T>
    std::shared_ptr<util::Pool<T>> GetPool(const std::string* name, int capacity = 8,
                                           std::function<T()> creator = nullptr);
    template <class T>
    std::shared_ptr<util::Pool<T>> GetPool(const std::string& name, int capacity = 8,
                                           std::function<T()> creator = nullptr) {
        return GetPool<T>(&name, capacity, std::move(creator));
    }

  protected:
    // The type-erased steps of loading, answered by the class.
    struct LoadRequest {
        IResourceHandle* handle = nullptr;
        std::type_index type = typeid(void);
        std::string typeName;
        std::function<std::shared_ptr<IResource>()> makeContainer;
        // Loads the asset from a database into the container; false when nothing of that type was found.
        std::function<bool(plat::AssetDatabase&, const std::string& path, IResource&, std::string& foundType)> fill;
    };
    // The container of the handle after loading, or null when nothing could be loaded.
    virtual std::shared_ptr<IResource> LoadResource(const LoadRequest& request) = 0;
    virtual std::shared_ptr<void> FindPool(const std::string& name, std::type_index type, bool& wrongType) = 0;
    virtual void StorePool(const std::string& name, std::type_index type, std::shared_ptr<void> pool,
                           std::function<void()> clear) = 0;
    virtual void ReportPoolError(const std::string& message) = 0;

    template <class R>
    static LoadRequest MakeRequest(ResourceHandle<R>& handle);
};

class IRootResourceManager : public virtual IResourceManager {
  public:
    // Keeps the bundle under the name, replacing an earlier one.
    virtual void RegisterAssetBundle(const std::string& name, std::shared_ptr<engine::IAssetBundle> bundle) = 0;
};

// Data objects that refer to resources load every handle they hold.
class IHasResources {
  public:
    virtual ~IHasResources() = default;
    virtual void LoadResources(IResourceManager& resources) = 0;
};

class ResourceManager : public plat::Component, public IRootResourceManager {
  public:
    enum class ErrorType { Log, Assert, Throw };

    // The packaged resources that handles without a bundle key load from.
    void SetPackagedAssets(plat::AssetDatabase* assets) { packaged_ = assets; }
    plat::AssetDatabase* PackagedAssets() const;
    plat::Ref<IResourceManager> Parent() const override { return plat::Ref<IResourceManager>(parent_); }
    void SetParent(plat::Ref<IResourceManager> parent) override;
    ResourceManager* ParentManager() const { return parent_.Peek(); }

    void SetLoadingAllowed(bool allowed) override { loadingAllowed_ = allowed; }
    bool LoadingAllowed() const { return loadingAllowed_; }
    void Unload(const std::vector<std::string>& paths) override;
    void Unload(IResourceHandle& handle) override { Unload(std::vector<std::string>{handle.Path()}); }
    void UnloadAll() override;
    // Lets go of the pictures that nothing shows any more; what scenes and dialogs unloaded is then freed.
    void UnloadUnused() override;
    void RegisterAssetBundle(const std::string& name, std::shared_ptr<engine::IAssetBundle> bundle) override;
    std::shared_ptr<engine::IAssetBundle> FindBundle(const std::string& key) const;
    std::size_t CachedCount() const { return cached_.size(); }

    // Reports a message the way the error type says; only Throw raises (std::runtime_error).
    static void Report(ErrorType type, const std::string& message);

  protected:
    std::shared_ptr<IResource> LoadResource(const LoadRequest& request) override;
    std::shared_ptr<void> FindPool(const std::string& name, std::type_index type, bool& wrongType) override;
    void StorePool(const std::string& name, std::type_index type, std::shared_ptr<void> pool,
                   std::function<void()> clear) override;
    void ReportPoolError(const std::string& message) override { Report(ErrorType::Assert, message); }
    void OnDestroy() override { UnloadAll(); }

  private:
    std::shared_ptr<IResource> FindCached(const std::string& path) const;
    bool CachedAlongChain(const std::string& path) const;

    struct PoolEntry {
        std::type_index type = typeid(void);
        std::shared_ptr<void> pool;
        std::function<void()> clear;
    };
    std::unordered_map<std::string, std::shared_ptr<engine::IAssetBundle>> bundles_;
    std::unordered_map<std::string, std::shared_ptr<IResource>> cached_;
    std::map<std::string, PoolEntry> pools_;
    plat::Ref<ResourceManager> parent_;
    plat::AssetDatabase* packaged_ = nullptr;
    bool loadingAllowed_ = true;
};

// ---- templates ----

template <class R>
IResourceManager::LoadRequest IResourceManager::MakeRequest(ResourceHandle<R>& handle) {
    LoadRequest request;
    request.handle = &handle;
    request.type = typeid(R);
    request.typeName = plat::TypeName<R>();
    request.makeContainer = [] { return std::make_shared<Resource<R>>(); };
    request.fill = [](plat::AssetDatabase& assets, const std::string& path, IResource& container,
                      std::string& foundType) {
        auto& typed = static_cast<Resource<R>&>(container);
        if (!assets.Exists(path)) return false;
        if constexpr (std::is_same_v<R, PrefabAsset>) {
            if (!assets.IsTemplate(path)) {
                foundType = assets.TypeNameOf(path);
                return false;
            }
            typed.value = std::make_shared<PrefabAsset>(PrefabAsset{&assets, path});
            return true;
        } else {
            if (assets.IsTemplate(path)) {
                foundType = "Template";
                return false;
            }
            assets.Load(path);
            auto slot = assets.Slot(path);
            if constexpr (std::is_base_of_v<plat::Object, R>) {
                typed.value = plat::Cast<R>(slot->ObjectValue());
            } else {
                typed.value = slot->template Share<R>();
            }
            if (!typed.HasLiveAsset()) {
                foundType = slot->Type() ? slot->Type()->QualifiedName() : "";
                return false;
            }
            return true;
        }
    };
    return request;
}

template <class R>
AssetPtr<R> IResourceManager::Load(ResourceHandle<R>& handle) {
    auto container = LoadResource(MakeRequest(handle));
    return container ? static_cast<Resource<R>&>(*container).value : AssetPtr<R>{};
}

template <class R>
plat::Ref<plat::Promise<AssetPtr<R>>> IResourceManager::LoadAsync(ResourceHandle<R>& handle) {
    // Assets load from the content folders at once; the promise keeps the asynchronous form callers chain on.
    auto promise = plat::MakePromise<AssetPtr<R>>();
    promise->Resolve(Load(handle));
    return promise;
}

template <class P>
    requires std::is_base_of_v<PrefabHandle<>, P>
plat::Ref<plat::Promise<P*>> IResourceManager::LoadPrefabAsync(P& handle) {
    auto promise = plat::MakePromise<P*>();
    LoadPrefab(handle);
    promise->Resolve(&handle);
    return promise;
}

template <class T>
std::shared_ptr<util::Pool<T>> IResourceManager::GetPool(const std::string* name, int capacity,
                                                         std::function<T()> creator) {
    if (!name) {
        ReportPoolError("Pool name was null (type: " + plat::TypeName<T>() + ")");
        return nullptr;
    }
    bool wrongType = false;
    if (auto found = FindPool(*name, typeid(T), wrongType)) return std::static_pointer_cast<util::Pool<T>>(found);
    if (wrongType) {
        ReportPoolError("Incorrect pool type (type: " + plat::TypeName<T>() + ", name: " + *name + ")");
        return nullptr;
    }
    auto pool = std::make_shared<util::Pool<T>>(capacity);
    if (creator) pool->SetCreator(std::move(creator));
    StorePool(*name, typeid(T), pool, [weak = std::weak_ptr<util::Pool<T>>(pool)] {
        if (auto alive = weak.lock()) alive->Clear();
    });
    return pool;
}

}  // namespace kestrel::io
