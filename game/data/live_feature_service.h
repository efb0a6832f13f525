// The live-feature service: obtains the configuration, loads every bundle it names one at a time, registers them
// with the root resource manager, and then hands out the settings records by class.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/core/data_provider.h"
#include "game/data/live_feature.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"
#include "platform/core/reflect.h"

namespace kestrel::livefeature {

using LoadEvent = plat::Event<const AssetBundleData&>;

class ILiveFeatureService {
  public:
    virtual ~ILiveFeatureService() = default;
    virtual plat::Ref<plat::Promise<>> Completed() = 0;
    // The record of the first feature whose class is type or derives from it, once Completed has resolved.
    virtual plat::Ref<plat::Promise<plat::Ref<LiveFeature>>> Get(const plat::TypeInfo& type) = 0;
    // The records of every such feature, in configuration order.
    virtual plat::Ref<plat::Promise<std::vector<plat::Ref<LiveFeature>>>> GetAll(const plat::TypeInfo& type) = 0;
    virtual LoadEvent& LoadStarted() = 0;
    virtual util::IDataProvider<std::uint64_t>& DownloadRequired() = 0;
    virtual plat::Ref<plat::Promise<>> DownloadApproved() = 0;
    virtual void StartLiveFeatures(bool useStreamingAssetsFeatures, bool fallbackToPreviouslyDownloaded) = 0;
    virtual const std::map<int, int>& LoadAnalytics() const = 0;
    virtual int BundlesLoaded() const = 0;
    virtual int TotalBundleCount() const = 0;
    virtual bool LoadingFromServer() const = 0;

    // The typed forms; T is a registered record class.
    template <class T>
    plat::Ref<plat::Promise<plat::Ref<T>>> Get() {
        return Typed<plat::Ref<T>>(Get(TypeOrThrow<T>()), [](const plat::Ref<LiveFeature>& record) {
            return record ? plat::Cast<T>(record) : plat::Ref<T>();
        });
    }
    template <class T>
    plat::Ref<plat::Promise<std::vector<plat::Ref<T>>>> GetAll() {
        return Typed<std::vector<plat::Ref<T>>>(GetAll(TypeOrThrow<T>()),
                                                [](const std::vector<plat::Ref<LiveFeature>>& records) {
                                                    std::vector<plat::Ref<T>> typed;
                                                    for (auto& record : records) typed.push_back(plat::Cast<T>(record));
                                                    return typed;
                                                });
    }

  private:
    template <class T>
    static const plat::TypeInfo& TypeOrThrow() {
        auto type = plat::TypeOf<T>();
        if (!type) throw std::invalid_argument("not a registered record class: " + plat::TypeName<T>());
        return *type;
    }
    template <class Out, class In, class F>
    static plat::Ref<plat::Promise<Out>> Typed(plat::Ref<plat::Promise<In>> source, F map) {
        auto typed = plat::MakePromise<Out>();
        plat::Promise<Out>* raw = typed.Get();
        source->Then(raw, [raw, map](const In& value) { raw->Resolve(map(value)); });
        source->Fail(raw, [raw](const plat::Error& error) { raw->ReportFail(error); });
        return typed;
    }
};

}  // namespace kestrel::livefeature

#include "framework/backend/analytics/analytics.h"
#include "framework/io/resource_manager.h"
#include "game/data/bundle_loader.h"
#include "game/localization/lang_base.h"
#include "platform/inject/inject.h"

namespace kestrel::livefeature {

// The first asset of the bundle that is a record of that class, with the feature's info set and its texts merged
// into lang when one is given; empty when the bundle has none.
plat::Ref<LiveFeature> ReadRecord(engine::IAssetBundle& bundle, const RemoteLiveFeatureInfo& feature,
                                  const plat::TypeInfo& type, ILangBase* lang);
// Settles promise with ReadRecord's record; a record whose content cannot be read fails that promise alone, so the
// other features still get theirs.
void ResolveRecord(plat::Promise<plat::Ref<LiveFeature>>& promise, engine::IAssetBundle& bundle,
                   const RemoteLiveFeatureInfo& feature, const plat::TypeInfo& type, ILangBase* lang);

// What both services share: the completion, the progress counts, and handing out the records by class once every
// bundle has loaded. A service reads its configuration, loads the bundles and says how one feature's record is read.
class LiveFeatureServiceBase : public plat::Object, public ILiveFeatureService {
  public:
    plat::Ref<plat::Promise<>> Completed() override { return completed_; }
    plat::Ref<plat::Promise<plat::Ref<LiveFeature>>> Get(const plat::TypeInfo& type) override;
    plat::Ref<plat::Promise<std::vector<plat::Ref<LiveFeature>>>> GetAll(const plat::TypeInfo& type) override;
    using ILiveFeatureService::Get;
    using ILiveFeatureService::GetAll;
    LoadEvent& LoadStarted() override { return loadStarted_; }
    util::IDataProvider<std::uint64_t>& DownloadRequired() override { return *downloadRequired_; }
    const std::map<int, int>& LoadAnalytics() const override { return loadAnalytics_; }
    int BundlesLoaded() const override { return bundlesLoaded_; }
    int TotalBundleCount() const override { return totalBundleCount_; }

    // The text lookup that a loaded record's own texts merge into; without one they are not merged.
    plat::InjectOptional<ILangBase> lang;
    // Told the configuration's experiment, so that analytics events carry it; without one nobody is told.
    plat::InjectOptional<analytics::IAnalyticsSettings> analyticsSettings;

  protected:
    LiveFeatureServiceBase();

    // The record of one feature of the configuration, settled before it returns; runs once Completed has resolved.
    virtual plat::Ref<plat::Promise<plat::Ref<LiveFeature>>> LoadFeature(const RemoteLiveFeatureInfo& feature,
                                                                         const plat::TypeInfo& type) = 0;

    std::shared_ptr<LiveFeatureConfiguration> config_;
    std::map<int, int> loadAnalytics_;
    LoadEvent loadStarted_;
    plat::Ref<plat::Promise<>> completed_ = plat::MakePromise<>();
    plat::Ref<util::DataProvider<std::uint64_t>> downloadRequired_ = plat::New<util::DataProvider<std::uint64_t>>();
    bool started_ = false;
    int bundlesLoaded_ = 0;
    int totalBundleCount_ = 0;
};

class LiveFeatureService : public LiveFeatureServiceBase {
  public:
    // Tries of each bundle location and of the configuration read before the start fails.
    static constexpr int kAttempts = 3;

    LiveFeatureService(plat::Ref<IBundleLoader> bundleLoader, plat::Ref<io::IRootResourceManager> resources);

    // Approves the downloads; they start once the bundles that need none have loaded. Packaged bundles never need
    // one, so Downloaded resolves as soon as those have loaded and the caller has approved.
    plat::Ref<plat::Promise<>> DownloadApproved() override;
    void StartLiveFeatures(bool useStreamingAssetsFeatures, bool fallbackToPreviouslyDownloaded) override;
    bool LoadingFromServer() const override { return loadingFromServer_; }
    std::shared_ptr<LiveFeatureConfiguration> Configuration() const { return config_; }

    plat::Ref<plat::Promise<>> Downloaded() const { return downloaded_; }
    // Nothing is downloaded in packaged mode: these stay 0.
    int BundlesDownloaded() const { return bundlesDownloaded_; }
    std::uint64_t TotalBytesToDownload() const { return totalBytesToDownload_; }
    std::uint64_t TotalBytesDownloaded() const { return totalBytesDownloaded_; }
    std::uint64_t TotalBytesToLoad() const { return totalBytesToLoad_; }
    std::uint64_t TotalBytesLoaded() const { return totalBytesLoaded_; }

    // Where the loaded configuration is saved: "LiveFeatureConfiguration.json" in the data folder.
    static std::filesystem::path SavedConfigurationPath();

  protected:
    // Reads the record from the feature's first bundle, once that has loaded.
    plat::Ref<plat::Promise<plat::Ref<LiveFeature>>> LoadFeature(const RemoteLiveFeatureInfo& feature,
                                                                 const plat::TypeInfo& type) override;

  private:
    void OnConfiguration(std::shared_ptr<LiveFeatureConfiguration> config);
    void LoadNext();
    void OnBundleLoaded(const std::shared_ptr<engine::IAssetBundle>& bundle);
    void Fail(const plat::Error& error);
    void TryStartDownloads();

    plat::Ref<IBundleLoader> bundleLoader_;
    plat::Ref<io::IRootResourceManager> resources_;
    std::map<std::string, std::shared_ptr<engine::IAssetBundle>> assetBundles_;
    // The bundles to load in order, copied once their locations are resolved.
    std::vector<AssetBundleData> bundlesInCache_;
    plat::Ref<plat::Promise<>> downloaded_ = plat::MakePromise<>();
    bool loadingFromServer_ = false;
    bool downloadApproved_ = false;
    int bundlesDownloaded_ = 0;
    std::uint64_t totalBytesToDownload_ = 0;
    std::uint64_t totalBytesDownloaded_ = 0;
    std::uint64_t totalBytesToLoad_ = 0;
    std::uint64_t totalBytesLoaded_ = 0;
};

}  // namespace kestrel::livefeature
