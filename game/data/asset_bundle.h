// A content bundle: a folder of data assets and templates shipped with the app, loaded as one unit and kept by key.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/io/asset_bundle.h"
#include "game/data/live_feature_configuration.h"
#include "platform/doc/asset_database.h"

namespace kestrel::engine {

// Sole owner of the asset database over its folder; the key, address, hash and size are fixed at
// construction.
class EngineAssetBundle : public IAssetBundle {
  public:
    EngineAssetBundle(std::string key, std::string url, livefeature::Hash128 hash, std::filesystem::path folder,
                      std::uint64_t size);

    std::vector<std::string> GetAllAssetNames() override;
    // The reference must not outlive the bundle. It stays valid after Unload, which empties the
    // database but does not destroy it.
    plat::AssetDatabase& Assets() override { return *assets_; }
    void Unload(bool unloadAllLoadedObjects) override;
    const std::string& Key() const override { return key_; }
    const std::string& Url() const override { return url_; }
    livefeature::Hash128 Hash() const override { return hash_; }
    // The figure given to the constructor, not one measured from the folder.
    std::uint64_t Size() const override { return size_; }
    int DownloadedFrom() const override { return downloadedFrom_; }
    void SetDownloadedFrom(int index) override { downloadedFrom_ = index; }

  private:
    std::string key_;
    std::string url_;
    livefeature::Hash128 hash_;
    std::uint64_t size_;
    // Stays -1 until SetDownloadedFrom stores an index, which keeps an unset bundle apart from
    // index 0.
    int downloadedFrom_ = -1;
    std::unique_ptr<plat::AssetDatabase> assets_;
};

}  // namespace kestrel::engine
