// A content bundle: a folder of data assets and templates shipped with the app, loaded as one unit and kept by key.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/data/live_feature_configuration.h"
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

class EngineAssetBundle : public IAssetBundle {
  public:
    EngineAssetBundle(std::string key, std::string url, livefeature::Hash128 hash, std::filesystem::path folder,
                      std::uint64_t size);

    std::vector<std::string> GetAllAssetNames() override;
    plat::AssetDatabase& Assets() override { return *assets_; }
    void Unload(bool unloadAllLoadedObjects) override;
    const std::string& Key() const override { return key_; }
    const std::string& Url() const override { return url_; }
    livefeature::Hash128 Hash() const override { return hash_; }
    std::uint64_t Size() const override { return size_; }
    int DownloadedFrom() const override { return downloadedFrom_; }
    void SetDownloadedFrom(int index) override { downloadedFrom_ = index; }

  private:
    std::string key_;
    std::string url_;
    livefeature::Hash128 hash_;
    std::uint64_t size_;
    int downloadedFrom_ = -1;
    std::unique_ptr<plat::AssetDatabase> assets_;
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
