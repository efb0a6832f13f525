/*
 * Wraps one bundle folder in an asset database and passes listing and unloading on to it.
 */
#include "game/data/asset_bundle.h"

namespace kestrel::engine {

EngineAssetBundle::EngineAssetBundle(std::string key, std::string url, livefeature::Hash128 hash,
                                     std::filesystem::path folder, std::uint64_t size)
    : key_(std::move(key)),
      url_(std::move(url)),
      hash_(hash),
      size_(size),
      assets_(std::make_unique<plat::AssetDatabase>(std::move(folder))) {}

std::vector<std::string> EngineAssetBundle::GetAllAssetNames() {
    return assets_->Paths();
}

// With false nothing happens: the database keeps whatever it has loaded.
void EngineAssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (unloadAllLoadedObjects) assets_->UnloadAll();
}

}  // namespace kestrel::engine
