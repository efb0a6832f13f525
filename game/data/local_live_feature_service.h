// The live-feature service without a backend: always the packaged configuration, every bundle from the packaged
// files, loaded one after another as a chain; nothing is downloaded or saved.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/data/live_feature_service.h"

namespace kestrel::livefeature {

class LocalLiveFeatureService : public LiveFeatureServiceBase {
  public:
    LocalLiveFeatureService(plat::Ref<IBundleLoader> bundleLoader, plat::Ref<io::IRootResourceManager> resources);

    // DownloadRequired never fires: nothing is downloaded.
    plat::Ref<plat::Promise<>> DownloadApproved() override;
    // Both arguments are ignored.
    void StartLiveFeatures(bool useStreamingAssetsFeatures, bool fallbackToPreviouslyDownloaded) override;
    bool LoadingFromServer() const override { return false; }

  protected:
    // The feature's record once its own bundles and every dependency have loaded; a missing dependency fails it.
    plat::Ref<plat::Promise<plat::Ref<LiveFeature>>> LoadFeature(const RemoteLiveFeatureInfo& feature,
                                                                 const plat::TypeInfo& type) override;

  private:
    using BundlePromise = plat::Ref<plat::Promise<std::shared_ptr<engine::IAssetBundle>>>;
    void OnConfiguration(std::shared_ptr<LiveFeatureConfiguration> config);

    plat::Ref<IBundleLoader> bundleLoader_;
    plat::Ref<io::IRootResourceManager> resources_;
    std::map<std::string, BundlePromise> assetBundles_;
    int index_ = 1;
};

}  // namespace kestrel::livefeature
