/*
 * Turns handles into loaded assets through managers that each point at a parent. A lookup starts
 * at the manager asked and climbs, so the nearest cache entry, bundle or packaged database wins,
 * while a new container goes into the cache of the manager asked. Handles resolved to one
 * container share it, so emptying or refilling it shows through each of them. Pools stay with the
 * manager that stored them. The prefab methods at the end build objects from a template.
 */
#include "framework/io/resource_manager.h"

#include "platform/world/sprite_library.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/content/template_instance.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace kestrel::io {

PLAT_REGISTER(ResourceManager, plat::Component);

// Log and Assert both write an error line and return, so the code after such a call still runs and
// must leave a usable result.
void ResourceManager::Report(ErrorType type, const std::string& message) {
    if (type == ErrorType::Throw) throw std::runtime_error(message);
    plat::WriteLog(plat::LogLevel::Error, message);
}

plat::AssetDatabase* ResourceManager::PackagedAssets() const {
    for (auto* at = this; at; at = at->ParentManager())
        if (at->packaged_) return at->packaged_;
    return nullptr;
}

void ResourceManager::SetParent(plat::Ref<IResourceManager> parent) {
    plat::Ref<ResourceManager> manager = plat::Cast<ResourceManager>(parent);
    // The walk comes before the assignment because chain lookups run until a null parent, and a
    // loop would never end. With B under A, A.SetParent(B) visits B, then A, and throws with
    // parent_ unchanged. A null manager skips the walk and leaves this one without a parent.
    for (auto* at = manager.Peek(); at; at = at->ParentManager())
        if (at == this) throw std::invalid_argument("a resource manager cannot be its own ancestor");
    parent_ = manager;
}

std::shared_ptr<IResource> ResourceManager::FindCached(const std::string& path) const {
    for (auto* at = this; at; at = at->ParentManager())
        if (auto found = at->cached_.find(path); found != at->cached_.end()) return found->second;
    return nullptr;
}

bool ResourceManager::CachedAlongChain(const std::string& path) const {
    return FindCached(path) != nullptr;
}

std::shared_ptr<engine::IAssetBundle> ResourceManager::FindBundle(const std::string& key) const {
    for (auto* at = this; at; at = at->ParentManager())
        if (auto found = at->bundles_.find(key); found != at->bundles_.end()) return found->second;
    return nullptr;
}

// Returns null only for a null or empty handle. After a failed load the caller gets a container
// without an asset, so the asset has to be tested, not just the pointer.
std::shared_ptr<IResource> ResourceManager::LoadResource(const LoadRequest& request) {
    IResourceHandle* handle = request.handle;
    if (!handle) {
        Report(ErrorType::Log, fmt::format("ResourceHandle is NULL (type: {})", request.typeName));
        return nullptr;
    }
    const std::string& path = handle->Path();
    if (handle->Empty()) {
        Report(ErrorType::Log, fmt::format("ResourceHandle is empty (type: {}, path: {}, guid: {}, bundle: {})",
                                           request.typeName, path, handle->Guid(), handle->AssetBundle()));
        return nullptr;
    }
    if (handle->Loaded()) {
        // Adopts the container of a handle that was loaded elsewhere, so later requests for the
        // path share it. An entry already in the chain is kept, even when it is a different
        // container.
        if (!CachedAlongChain(path)) cached_[path] = handle->GetResourceContainer();
        return handle->GetResourceContainer();
    }
    std::shared_ptr<IResource> container = FindCached(path);
    if (container) {
        // The cache is keyed by path alone, while Load casts the result to Resource<R> unchecked.
        // This comparison keeps that cast valid for cached containers, and the throw comes before
        // the handle is changed.
        if (container->ValueTypeName() != request.typeName)
            Report(ErrorType::Throw,
                   fmt::format("Cached resource type was incompatible (expectedType: {}, cachedType: {}, path: {})",
                               request.typeName, container->ValueTypeName(), path));
        handle->SetResourceContainer(container);
        // A container emptied by Unload falls through and is filled again in place, so other
        // handles holding it see the asset again.
        if (container->HasLiveAsset()) return container;
    } else {
        container = request.makeContainer();
        // Cached before it is filled: if the load fails, the next request that reaches the cache
        // finds no live asset and tries again.
        cached_[path] = container;
        handle->SetResourceContainer(container);
    }
    // Receives a type name when the path holds something of another type; while it is empty, the
    // message says that nothing could be loaded.
    std::string foundType;
    const std::string& bundleKey = handle->AssetBundle();
    if (bundleKey.empty()) {
        plat::AssetDatabase* packaged = PackagedAssets();
        // With no packaged database in the chain, fill is not called and the load counts as
        // failed.
        if (!packaged || !request.fill(*packaged, path, *container, foundType)) {
            container->Unload();
            Report(ErrorType::Assert,
                   foundType.empty()
                       ? fmt::format("Could not load resource (type: {}, path: {})", request.typeName, path)
                       : fmt::format("LoadAssetSync failed, wrong type (expectedType: {}, "
                                     "loadedType: {}, path: {})",
                                     request.typeName, foundType, path));
        }
    } else {
        auto bundle = FindBundle(bundleKey);
        if (!bundle) {
            Report(ErrorType::Assert, fmt::format("AssetBundle not available (type: {}, path: {}, bundle: {})",
                                                  request.typeName, path, bundleKey));
            // fill has not run, so there is nothing to empty; the container stays cached for a try
            // after the bundle is registered.
            return container;
        }
        if (!request.fill(bundle->Assets(), path, *container, foundType)) {
            container->Unload();
            Report(ErrorType::Assert, foundType.empty()
                                          ? fmt::format("Could not load resource (type: {}, path: {}, bundle: {})",
                                                        request.typeName, path, bundleKey)
                                          : fmt::format("LoadAssetSync failed, wrong type (expectedType: {}, "
                                                        "loadedType: {}, path: {}, bundle: {})",
                                                        request.typeName, foundType, path, bundleKey));
        }
    }
    return container;
}

void ResourceManager::Unload(const std::vector<std::string>& paths) {
    // Reaches only the nearest container for each path, which may belong to an ancestor and serve
    // handles of other managers. Paths that are not cached are skipped.
    for (auto& path : paths)
        if (auto container = FindCached(path)) container->Unload();
}

void ResourceManager::UnloadUnused() {
    plat::ReleaseUnusedSprites();
}

void ResourceManager::UnloadAll() {
    // Emptied before being dropped, because handles may still share these containers and would
    // keep the assets alive. Containers borrowed from ancestors are left alone.
    for (auto& [path, container] : cached_) container->Unload();
    cached_.clear();
    // The pool's type is erased here, so clearing goes through the stored function. A caller that
    // still holds the pool finds it emptied.
    for (auto& [name, entry] : pools_)
        if (entry.clear) entry.clear();
    pools_.clear();
}

void ResourceManager::RegisterAssetBundle(const std::string& name, std::shared_ptr<engine::IAssetBundle> bundle) {
    bundles_[name] = std::move(bundle);
}

// Looks only in this manager, not up the chain. wrongType is set but never reset, so the caller
// must start it as false to tell a missing pool from a mismatch.
std::shared_ptr<void> ResourceManager::FindPool(const std::string& name, std::type_index type, bool& wrongType) {
    auto found = pools_.find(name);
    if (found == pools_.end()) return nullptr;
    if (found->second.type != type) {
        wrongType = true;
        return nullptr;
    }
    return found->second.pool;
}

void ResourceManager::StorePool(const std::string& name, std::type_index type, std::shared_ptr<void> pool,
                                std::function<void()> clear) {
    pools_[name] = PoolEntry{type, std::move(pool), std::move(clear)};
}

// Needs the handle's resource, which carries both the database and the path; without it the result
// is empty.
plat::Ref<plat::GameObject> PrefabHandle<void>::Get(bool activate, plat::Transform* parent) {
    auto asset = Resource();
    if (!asset || !asset->assets) return {};
    plat::InstanceOptions options;
    options.parent = parent;
    options.activate = activate;
    return plat::InstantiateTemplate(*asset->assets, asset->path, options);
}

// Takes the database from the caller, so the handle need not be loaded first.
plat::Ref<plat::GameObject> PrefabHandle<void>::Instantiate(plat::AssetDatabase& assets, bool activate,
                                                            plat::Transform* parent) const {
    if (Empty()) return {};
    plat::InstanceOptions options;
    options.parent = parent;
    options.activate = activate;
    return plat::InstantiateTemplate(assets, Path(), options);
}

plat::Ref<plat::GameObject> PrefabHandle<void>::PrototypeObject() {
    if (!prototype_) {
        // Made once, inactive and without a parent, then reused. If Get returns nothing, the next
        // call tries again.
        prototype_ = Get(false, nullptr);
        if (prototype_) prototype_->KeepAcrossLoads();
    }
    return prototype_;
}

}  // namespace kestrel::io
