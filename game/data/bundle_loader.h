// Loads one content bundle described by its configuration entry, trying its mirrors in order when a location keeps
// failing, and keeps every loaded bundle by key for the rest of the process.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/data/asset_bundle.h"
#include "game/data/live_feature_configuration.h"
#include "platform/core/promise.h"

namespace kestrel::livefeature {

class IBundleLoader {
  public:
    virtual ~IBundleLoader() = default;
    // attempts is the number of tries of each location before the next mirror; 1 is a single try.
    virtual plat::Ref<plat::Promise<std::shared_ptr<engine::IAssetBundle>>> LoadBundle(const AssetBundleData& entry,
                                                                                       int attempts = 1) = 0;
    virtual bool IsCached(const AssetBundleData& entry) const = 0;
};

class BundleLoader : public plat::Object, public IBundleLoader {
  public:
    plat::Ref<plat::Promise<std::shared_ptr<engine::IAssetBundle>>> LoadBundle(const AssetBundleData& entry,
                                                                               int attempts = 1) override;
    bool IsCached(const AssetBundleData& entry) const override;

    // A packaged location ("Assets/StreamingAssets/...") as a folder under the packaged files; others unchanged.
    static std::string PackagedUrl(const std::string& url);
    // Forgets the bundles of the process; for tests that load several content folders.
    static void ForgetLoaded();

  private:
    static std::map<std::string, std::shared_ptr<engine::IAssetBundle>>& AlreadyLoaded();
};

}  // namespace kestrel::livefeature
