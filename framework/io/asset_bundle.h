// The face of a content bundle: a folder of data assets and templates loaded as one unit and kept by key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/io/bundle_hash.h"
#include "platform/core/promise.h"
#include "platform/doc/asset_database.h"

namespace kestrel::engine {

// How a bundle hands out an asset of class T: Objects by Ref, records by shared pointer.
template <class T>
using BundleAsset = std::conditional_t<std::is_base_of_v<plat::Object, T>, plat::Ref<T>, std::shared_ptr<T>>;

class IAssetBundle {
  public:
    virtual ~IAssetBundle() = default;
    // The bundle's asset names, in the bundle's order.
    virtual std::vector<std::string> GetAllAssetNames() = 0;
    // The bundle's own assets, addressed by asset name.
    virtual plat::AssetDatabase& Assets() = 0;
    // Forgets the loaded assets; with unloadAllLoadedObjects, also empties those that holders still use.
    virtual void Unload(bool unloadAllLoadedObjects) = 0;
    virtual const std::string& Key() const = 0;
    virtual const std::string& Url() const = 0;
    virtual livefeature::Hash128 Hash() const = 0;
    virtual std::uint64_t Size() const = 0;
    virtual int DownloadedFrom() const = 0;
    virtual void SetDownloadedFrom(int index) = 0;

    // The record or Object asset of that name as T, or null when the bundle has none of that name and class.
    template <class T>
    BundleAsset<T> LoadAsset(const std::string& name);
    // The same as a request that settles with the asset (null when there is none). A bundle's files are on the
    // device, so the request has settled by the time it is returned.
    template <class T>
    plat::Ref<plat::Promise<BundleAsset<T>>> LoadAssetAsync(const std::string& name);
    // Every asset of the bundle that is a T, in the bundle's order.
    template <class T>
    std::vector<BundleAsset<T>> LoadAllAssets();
    // The asset with the assets kept inside it. A bundle's asset is one file with nothing inside it, so this is the
    // asset alone, or nothing when the bundle has no T of that name.
    template <class T>
    std::vector<BundleAsset<T>> LoadAssetWithSubAssets(const std::string& name);
};

template <class T>
plat::Ref<plat::Promise<BundleAsset<T>>> IAssetBundle::LoadAssetAsync(const std::string& name) {
    auto request = plat::MakePromise<BundleAsset<T>>();
    try {
        request->Resolve(LoadAsset<T>(name));
    } catch (...) {
        request->ReportFail(plat::Error(std::current_exception()));
    }
    return request;
}

template <class T>
std::vector<BundleAsset<T>> IAssetBundle::LoadAllAssets() {
    std::vector<BundleAsset<T>> all;
    for (const std::string& name : GetAllAssetNames())
        if (auto asset = LoadAsset<T>(name)) all.push_back(std::move(asset));
    return all;
}

template <class T>
std::vector<BundleAsset<T>> IAssetBundle::LoadAssetWithSubAssets(const std::string& name) {
    std::vector<BundleAsset<T>> assets;
    if (auto asset = LoadAsset<T>(name)) assets.push_back(std::move(asset));
    return assets;
}

template <class T>
BundleAsset<T> IAssetBundle::LoadAsset(const std::string& name) {
    auto& assets = Assets();
    if (!assets.Exists(name) || assets.IsTemplate(name)) return {};
    assets.Load(name);
    auto slot = assets.Slot(name);
    if constexpr (std::is_base_of_v<plat::Object, T>) {
        return plat::Cast<T>(slot->ObjectValue());
    } else {
        return slot->template Share<T>();
    }
}

}  // namespace kestrel::engine
