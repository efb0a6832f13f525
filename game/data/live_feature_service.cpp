/*
 * Reads the packaged configuration, loads the bundles it names strictly one after another, and
 * afterwards reads settings records out of the loaded bundles by class. StartLiveFeatures hands
 * the parsed configuration to OnConfiguration, which builds the load list; LoadNext and
 * OnBundleLoaded then take turns until the list is done or a load fails. completed_ joins the two
 * halves: Get and GetAll only queue on it, so they may be called before the start, and a failed
 * start reaches their callers through it. config_ and assetBundles_ are filled by the first half
 * and read by the second.
 */
#include "game/data/live_feature_service.h"

#include <fmt/format.h>

#include "game/data/game_settings.h"
#include "platform/core/log.h"
#include "platform/device/atomic_file.h"
#include "platform/device/data_directory.h"

namespace kestrel::livefeature {

PLAT_REGISTER(LiveFeatureServiceBase, plat::Object);
PLAT_REGISTER(LiveFeatureService, LiveFeatureServiceBase);

LiveFeatureServiceBase::LiveFeatureServiceBase() {
    // Finally covers success and failure alike, so the listeners go as soon as the start has
    // settled either way.
    completed_->Finally(this, [this] { loadStarted_.RemoveAllListeners(); });
}

LiveFeatureService::LiveFeatureService(plat::Ref<IBundleLoader> bundleLoader,
                                       plat::Ref<io::IRootResourceManager> resources)
    : bundleLoader_(std::move(bundleLoader)), resources_(std::move(resources)) {}

std::filesystem::path LiveFeatureService::SavedConfigurationPath() {
    return plat::DataDirectory() / "LiveFeatureConfiguration.json";
}

void LiveFeatureService::StartLiveFeatures(bool useStreamingAssetsFeatures, bool fallbackToPreviouslyDownloaded) {
    // A second call does nothing, even after a failed start, because completed_ can settle only
    // once.
    if (started_) return;
    started_ = true;
    // A served edition would fetch the configuration from the game server's "/v1/assets/"; this one ships its
    // content with the game, so the packaged file is the configuration.
    auto path = std::filesystem::path(Harrowdel::GameSettings::PackagedFolder()) / "LiveFeatures" / "config.json";
    // Stands when ReadWholeFile yields nothing without throwing; a thrown read or parse error
    // replaces it.
    std::string lastError = "the file is missing";
    std::shared_ptr<LiveFeatureConfiguration> config;
    // Only the read is tried again: loading runs listeners, and what they throw must not start a second load over
    // the first one.
    for (int attempt = 0; attempt < kAttempts && !config; ++attempt) {
        try {
            if (auto text = plat::ReadWholeFile(path)) config = LiveFeatureConfiguration::FromJsonText(*text);
        } catch (const std::exception& error) {
            lastError = error.what();
        }
    }
    // An unreadable packaged configuration cannot get better by waiting: the start fails and says why.
    if (!config) {
        // The message carries the prefix that Fail looks for, so Fail logs it and no separate log
        // call is needed here.
        Fail(std::runtime_error(fmt::format("[LiveFeatureService] Cannot read {}: {}", path.string(), lastError)));
        return;
    }
    OnConfiguration(std::move(config));
}

void LiveFeatureService::OnConfiguration(std::shared_ptr<LiveFeatureConfiguration> config) {
    // Set before anything else, because the listeners of completed_ look up their feature in
    // config_.
    config_ = std::move(config);
    if (analyticsSettings) analyticsSettings->SetExperiment(config_->GetExperiment());
    if (config_->BundlesLoaded()) {
        completed_->Resolve();
        return;
    }
    loadAnalytics_.clear();
    bundlesInCache_.clear();
    // bundlesLoaded_ is also the index of the next entry in bundlesInCache_, so it must restart
    // together with the list.
    bundlesLoaded_ = totalBundleCount_ = 0;
    totalBytesLoaded_ = totalBytesToLoad_ = 0;
    for (auto& feature : config_->features) {
        for (auto& bundle : feature.assets) {
            // LoadFeature finds bundles by key, so one without a key is left out of the count, the
            // byte total and the list, while the others still load.
            if (bundle.key.empty()) {
                plat::WriteLog(
                    plat::LogLevel::Error,
                    fmt::format("[LiveFeatureService] LiveFeature {} has an Asset Bundle '{}' with a null Key",
                                feature.key, bundle.assetUrl));
                continue;
            }
            ++totalBundleCount_;
            totalBytesToLoad_ += bundle.bytes;
            // bundle is a reference into config_, so both the configuration and the copy put in
            // the list carry the resolved location.
            bundle.assetUrl = BundleLoader::PackagedUrl(bundle.assetUrl);
            bundlesInCache_.push_back(bundle);
        }
    }
    loadingFromServer_ = false;
    // A configuration without a bundle to load has nothing to wait for.
    if (bundlesInCache_.empty()) {
        completed_->Resolve();
        return;
    }
    LoadNext();
}

// Needs bundlesLoaded_ to be below the list's size: OnConfiguration returns early on an empty list
// and OnBundleLoaded compares the two first. After a failed load nothing calls this again, so the
// remaining bundles are not requested.
void LiveFeatureService::LoadNext() {
    // A copy: listeners and the loader's callbacks run inside this call and may reach back into the service.
    AssetBundleData bundle = bundlesInCache_[bundlesLoaded_];
    loadStarted_.Dispatch(bundle);
    auto promise = bundleLoader_->LoadBundle(bundle, network::RetryPolicy::Three());
    promise->Then(this, &LiveFeatureService::OnBundleLoaded);
    // The key is captured by value because the local bundle may be gone when the failure arrives.
    promise->Fail(this, [this, key = bundle.key](const plat::Error& error) {
        plat::WriteLog(plat::LogLevel::Error,
                       fmt::format("[LiveFeatureService] Error Downloading LiveFeatures {}, {}", key, error.What()));
        Fail(error);
    });
}

void LiveFeatureService::OnBundleLoaded(const std::shared_ptr<engine::IAssetBundle>& bundle) {
    assetBundles_[bundle->Key()] = bundle;
    resources_->RegisterAssetBundle(bundle->Key(), bundle);
    // A source seen for the first time starts at 0, so the map ends up holding the number of
    // bundles per source.
    ++loadAnalytics_[bundle->DownloadedFrom()];
    ++bundlesLoaded_;
    totalBytesLoaded_ += bundle->Size();
    // Sizes may all be 0 in the configuration, which would divide by zero. With 300 of 1200 bytes
    // loaded the report is 0.25.
    if (totalBytesToLoad_ > 0)
        completed_->ReportProgress(
            static_cast<float>(static_cast<double>(totalBytesLoaded_) / static_cast<double>(totalBytesToLoad_)));
    // The count is already raised here: with three entries, 1 and 2 load the entry at that index
    // and 3 ends the chain.
    if (bundlesLoaded_ < static_cast<int>(bundlesInCache_.size())) {
        LoadNext();
        return;
    }
    TryStartDownloads();
    // Marked before the text is made, so that the saved configuration is written from the marked
    // state.
    config_->SetBundlesLoaded(true);
    // A failed save is only logged, since the bundles are in memory and the start has still
    // succeeded.
    try {
        plat::WriteFileAtomically(SavedConfigurationPath(), config_->ToJsonText());
    } catch (const std::exception& error) {
        plat::WriteLog(plat::LogLevel::Error, fmt::format("[JsonPersistor] Save failed: {}", error.what()));
    }
    completed_->Resolve();
}

plat::Ref<plat::Promise<>> LiveFeatureService::DownloadApproved() {
    if (downloadApproved_) return downloaded_;
    downloadApproved_ = true;
    TryStartDownloads();
    return downloaded_;
}

// Called from the approval and from the last bundle, whichever comes later doing the work. Before
// the configuration arrives the count and the list size are both 0, so the comparison alone would
// let an early approval through; the test of config_ holds it back.
void LiveFeatureService::TryStartDownloads() {
    // Downloads wait for the approval and for every bundle that needs none; packaged bundles leave none to do.
    if (!downloadApproved_ || bundlesLoaded_ < static_cast<int>(bundlesInCache_.size()) || !config_) return;
    if (downloaded_->IsPending()) downloaded_->Resolve();
}

void LiveFeatureService::Fail(const plat::Error& error) {
    // Bundle errors were logged with their key in LoadNext, so only messages with the service's
    // own prefix are logged here.
    if (error.What().starts_with("[LiveFeatureService]")) plat::WriteLog(plat::LogLevel::Error, error.What());
    completed_->ReportFail(error);
}

// A missing dependency is only logged; what decides between failure and a record is the feature's
// first asset.
plat::Ref<plat::Promise<plat::Ref<LiveFeature>>> LiveFeatureService::LoadFeature(const RemoteLiveFeatureInfo& feature,
                                                                                 const plat::TypeInfo& type) {
    auto promise = plat::MakePromise<plat::Ref<LiveFeature>>();
    for (auto& key : feature.assetDependencies)
        if (!assetBundles_.contains(key))
            plat::WriteLog(plat::LogLevel::Error,
                           fmt::format("[LiveFeatureService] Feature depends on a bundle that does not exist! "
                                       "(feature: {}, bundle: {})",
                                       feature.key, key));
    // An empty asset list and a bundle that was not loaded both give end(), so the one test below
    // covers both.
    auto first = feature.assets.empty() ? assetBundles_.end() : assetBundles_.find(feature.assets.front().key);
    if (first == assetBundles_.end()) {
        promise->ReportFail(std::runtime_error(
            fmt::format("[LiveFeatureService] The bundle of feature {} was not loaded", feature.key)));
        return promise;
    }
    ResolveRecord(*promise, *first->second, feature, type, lang ? &*lang : nullptr);
    return promise;
}

void ResolveRecord(plat::Promise<plat::Ref<LiveFeature>>& promise, engine::IAssetBundle& bundle,
                   const RemoteLiveFeatureInfo& feature, const plat::TypeInfo& type, ILangBase* lang) {
    plat::Ref<LiveFeature> record;
    try {
        record = ReadRecord(bundle, feature, type, lang);
    } catch (const std::exception&) {
        // Passes on the caught exception itself rather than just its message.
        promise.ReportFail(plat::Error(std::current_exception()));
        return;
    }
    // Kept outside the try block, so that an exception from a listener is not taken for an
    // unreadable record and the promise is not settled twice. An empty record resolves too.
    promise.Resolve(record);
}

plat::Ref<LiveFeature> ReadRecord(engine::IAssetBundle& bundle, const RemoteLiveFeatureInfo& feature,
                                  const plat::TypeInfo& type, ILangBase* lang) {
    for (auto& name : bundle.GetAllAssetNames()) {
        auto& assets = bundle.Assets();
        if (assets.IsTemplate(name)) continue;
        // The class is checked by its registered name before loading, so assets of other classes
        // are not loaded; an unregistered name gives null and is skipped.
        auto* named = plat::TypeRegistry::Find(assets.TypeNameOf(name));
        if (!named || !named->IsA(type)) continue;
        auto record = bundle.LoadAsset<LiveFeature>(name);
        if (!record) continue;
        record->info = LiveFeatureInfo(feature.key, feature.desc, feature.featureType);
        if (lang)
            if (const Harrowdel::ILiveLang* texts = record->Lang()) lang->Register(*texts);
        return record;
    }
    return {};
}

plat::Ref<plat::Promise<plat::Ref<LiveFeature>>> LiveFeatureServiceBase::Get(const plat::TypeInfo& type) {
    auto promise = plat::MakePromise<plat::Ref<LiveFeature>>();
    auto* raw = promise.Get();
    // The address is kept until completed_ settles, so the TypeInfo must live that long.
    const plat::TypeInfo* wanted = &type;
    completed_->Then(raw, [this, raw, wanted] {
        auto* feature = config_->GetType(*wanted);
        if (!feature) {
            raw->ReportFail(std::runtime_error("Requested feature (" + wanted->Name() + ") not available"));
            return;
        }
        auto loaded = LoadFeature(*feature, *wanted);
        loaded->Then(raw, [raw](const plat::Ref<LiveFeature>& record) { raw->Resolve(record); });
        loaded->Fail(raw, [raw](const plat::Error& error) { raw->ReportFail(error); });
    });
    completed_->Fail(raw, [raw](const plat::Error& error) { raw->ReportFail(error); });
    return promise;
}

// One failed feature fails the whole request and drops the records read so far. Unlike Get, no
// matching feature is not an error: the result is an empty list.
plat::Ref<plat::Promise<std::vector<plat::Ref<LiveFeature>>>> LiveFeatureServiceBase::GetAll(
    const plat::TypeInfo& type) {
    auto promise = plat::MakePromise<std::vector<plat::Ref<LiveFeature>>>();
    auto* raw = promise.Get();
    const plat::TypeInfo* wanted = &type;
    completed_->Then(raw, [this, raw, wanted] {
        std::vector<plat::Ref<LiveFeature>> records;
        for (auto* feature : config_->GetTypes(*wanted)) {
            auto loaded = LoadFeature(*feature, *wanted);
            // Result can be read at once only because LoadFeature settles its promise before
            // returning.
            if (loaded->IsFailed()) {
                raw->ReportFail(loaded->Failure());
                return;
            }
            records.push_back(std::get<0>(loaded->Result()));
        }
        raw->Resolve(std::move(records));
    });
    completed_->Fail(raw, [raw](const plat::Error& error) { raw->ReportFail(error); });
    return promise;
}

}  // namespace kestrel::livefeature
