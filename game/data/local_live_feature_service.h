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

class LocalLiveFeatureService : public plat::Object, public ILiveFeatureService {
  public:
    LocalLiveFeatureService(plat::Ref<IBundleLoader> bundleLoader, plat::Ref<io::IRootResourceManager> resources);

    plat::Ref<plat::Promise<>> Completed() override { return completed_; }
    plat::Ref<plat::Promise<plat::Ref<LiveFeature>>> Get(const plat::TypeInfo& type) override;
    plat::Ref<plat::Promise<std::vector<plat::Ref<LiveFeature>>>> GetAll(const plat::TypeInfo& type) override;
    using ILiveFeatureService::Get;
    using ILiveFeatureService::GetAll;
    LoadEvent& LoadStarted() override { return loadStarted_; }
    // Never fires: nothing is downloaded.
    util::IDataProvider<std::uint64_t>& DownloadRequired() override { return *downloadRequired_; }
    plat::Ref<plat::Promise<>> DownloadApproved() override;
    // Both arguments are ignored.
    void StartLiveFeatures(bool useStreamingAssetsFeatures, bool fallbackToPreviouslyDownloaded) override;
    const std::map<int, int>& LoadAnalytics() const override { return loadAnalytics_; }
    int BundlesLoaded() const override { return bundlesLoaded_; }
    int TotalBundleCount() const override { return totalBundleCount_; }
    bool LoadingFromServer() const override { return false; }

    plat::InjectOptional<ILangBase> lang;

  private:
    using BundlePromise = plat::Ref<plat::Promise<std::shared_ptr<engine::IAssetBundle>>>;
    void OnConfiguration(std::shared_ptr<LiveFeatureConfiguration> config);
    // The feature's record once its own bundles and every dependency have loaded; a missing dependency fails it.
    plat::Ref<plat::Promise<plat::Ref<LiveFeature>>> LoadFeature(const RemoteLiveFeatureInfo& feature,
                                                                 const plat::TypeInfo& type);

    plat::Ref<IBundleLoader> bundleLoader_;
    plat::Ref<io::IRootResourceManager> resources_;
    std::shared_ptr<LiveFeatureConfiguration> config_;
    std::map<std::string, BundlePromise> assetBundles_;
    std::map<int, int> loadAnalytics_;
    LoadEvent loadStarted_;
    plat::Ref<plat::Promise<>> completed_ = plat::MakePromise<>();
    plat::Ref<util::DataProvider<std::uint64_t>> downloadRequired_ = plat::New<util::DataProvider<std::uint64_t>>();
    bool started_ = false;
    int bundlesLoaded_ = 0;
    int totalBundleCount_ = 0;
    int index_ = 1;
};

}  // namespace kestrel::livefeature
