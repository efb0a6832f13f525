// The face of a content bundle: a folder of data assets and templates loaded as one unit and kept by key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/io/bundle_hash.h"
#include "platform/doc/asset_database.h"

namespace kestrel::engine {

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
    auto LoadAsset(const std::string& name)
        -> std::conditional_t<std::is_base_of_v<plat::Object, T>, plat::Ref<T>, std::shared_ptr<T>>;
};

template <class T>
auto IAssetBundle::LoadAsset(const std::string& name)
    -> std::conditional_t<std::is_base_of_v<plat::Object, T>, plat::Ref<T>, std::shared_ptr<T>> {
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
