/*
 * Loads the packaged bundles through a chain of promises that is built in one go, and reads
 * records from them once the chain has ended. StartLiveFeatures parses the configuration and
 * OnConfiguration links one step per bundle, each waiting for the step before it. The end of the
 * chain settles completed_, on which the base class's Get and GetAll wait before they call
 * LoadFeature. assetBundles_ holds promises and not bundles, so LoadFeature checks how each one
 * settled.
 */
#include "game/data/local_live_feature_service.h"

#include <fmt/format.h>

#include "game/data/game_settings.h"
#include "platform/core/log.h"
#include "platform/core/resolved_promise.h"
#include "platform/device/atomic_file.h"

namespace kestrel::livefeature {

PLAT_REGISTER(LocalLiveFeatureService, LiveFeatureServiceBase);

LocalLiveFeatureService::LocalLiveFeatureService(plat::Ref<IBundleLoader> bundleLoader,
                                                 plat::Ref<io::IRootResourceManager> resources)
    : bundleLoader_(std::move(bundleLoader)), resources_(std::move(resources)) {}

// There is nothing to download here, so the approval is answered at once, whatever state the
// loading is in.
plat::Ref<plat::Promise<>> LocalLiveFeatureService::DownloadApproved() {
    return plat::ResolvedPromise();
}

void LocalLiveFeatureService::StartLiveFeatures(bool, bool) {
    if (started_) return;
    started_ = true;
    // The packaged files are a folder here, read in place: one attempt, as the reader's Once policy would make,
    // and the configuration's own field rules rather than the reader's record decoding.
    auto path = std::filesystem::path(Harrowdel::GameSettings::PackagedFolder()) / "LiveFeatures" / "config.json";
    std::shared_ptr<LiveFeatureConfiguration> config;
    try {
        auto text = plat::ReadWholeFile(path);
        // Thrown so that a missing file takes the same way out as one that cannot be read or
        // parsed.
        if (!text) throw std::runtime_error("the file is missing");
        config = LiveFeatureConfiguration::FromJsonText(*text);
    } catch (const std::exception& error) {
        // Nothing retries a packaged file, so waiting would never end: the start fails and says why.
        auto message = fmt::format("[LocalLiveFeatureService] Cannot read {}: {}", path.string(), error.what());
        plat::WriteLog(plat::LogLevel::Error, message);
        completed_->ReportFail(std::runtime_error(message));
        return;
    }
    // Outside the read's error handling: what the load's listeners throw is theirs, not an unreadable file.
    OnConfiguration(std::move(config));
}

void LocalLiveFeatureService::OnConfiguration(std::shared_ptr<LiveFeatureConfiguration> config) {
    config_ = std::move(config);
    if (analyticsSettings) analyticsSettings->SetExperiment(config_->GetExperiment());
    if (config_->BundlesLoaded()) {
        completed_->Resolve();
        return;
    }
    // Counted ahead of the chain, because progress may be reported before the loop below has seen
    // every bundle.
    int total = 0;
    for (auto& feature : config_->features) total += static_cast<int>(feature.assets.size());
    loadAnalytics_.clear();
    // Starts at 1 because it is reported before it is raised: with four bundles the reports are
    // 0.25, 0.5, 0.75 and 1.
    index_ = 1;
    auto previous = plat::MakePromise<>();
    // An already resolved start lets the first bundle be linked like the others, and lets a
    // configuration without bundles complete straight away.
    previous->Resolve();
    for (auto& feature : config_->features) {
        for (auto& bundle : feature.assets) {
            ++totalBundleCount_;
            bundle.assetUrl = BundleLoader::PackagedUrl(bundle.assetUrl);
            // The chain outlives this call, so each step holds its own copy of the entry.
            AssetBundleData entry = bundle;
            auto loaded = plat::MakePromise<std::shared_ptr<engine::IAssetBundle>>();
            auto* raw = loaded.Get();
            // Loading begins only when the previous step has resolved, so bundles are loaded and
            // registered in configuration order.
            previous->Then(raw, [this, entry, raw, total] {
                loadStarted_.Dispatch(entry);
                auto load = bundleLoader_->LoadBundle(entry);
                load->Then(raw, [this, entry, raw, total](const std::shared_ptr<engine::IAssetBundle>& got) {
                    resources_->RegisterAssetBundle(entry.key, got);
                    completed_->ReportProgress(static_cast<float>(index_) / static_cast<float>(total));
                    ++index_;
                    ++loadAnalytics_[got->DownloadedFrom()];
                    ++bundlesLoaded_;
                    raw->Resolve(got);
                });
                load->Fail(raw, [raw](const plat::Error& error) { raw->ReportFail(error); });
            });
            // A failure is handed down the chain: if the second of four bundles fails, the third
            // and fourth fail with the same error without being requested.
            previous->Fail(raw, [raw](const plat::Error& error) { raw->ReportFail(error); });
            // A bundle without a key is still loaded and counted, but LoadFeature cannot look it
            // up. When a key occurs twice, the later promise replaces the earlier one.
            if (!bundle.key.empty()) assetBundles_[bundle.key] = loaded;
            // The next link needs only success or failure, so this promise carries the outcome
            // without the bundle.
            auto next = plat::MakePromise<>();
            auto* step = next.Get();
            loaded->Then(step, [step](const std::shared_ptr<engine::IAssetBundle>&) { step->Resolve(); });
            loaded->Fail(step, [step](const plat::Error& error) { step->ReportFail(error); });
            previous = next;
        }
    }
    previous->Then(this, [this] {
        // Marked first, so that listeners of completed_ already see the configuration as loaded.
        config_->SetBundlesLoaded(true);
        completed_->Resolve();
    });
    previous->Fail(this, [this](const plat::Error& error) {
        plat::WriteLog(plat::LogLevel::Error,
                       fmt::format("Error Downloading LiveFeatures {}, {}", error.What(), error.What()));
        plat::WriteLog(plat::LogLevel::Error, fmt::format("LiveFeature Error StackTrace {}", error.What()));
        completed_->ReportFail(error);
    });
}

// Stricter than its counterpart in LiveFeatureService: every asset and every dependency must have
// loaded, or the promise fails. The record itself is read from one bundle only.
plat::Ref<plat::Promise<plat::Ref<LiveFeature>>> LocalLiveFeatureService::LoadFeature(
    const RemoteLiveFeatureInfo& feature, const plat::TypeInfo& type) {
    auto promise = plat::MakePromise<plat::Ref<LiveFeature>>();
    std::vector<BundlePromise> needed;
    // The feature's own bundles are collected ahead of its dependencies, so the front of the list
    // is its first asset whenever it has one.
    for (auto& bundle : feature.assets) {
        auto found = assetBundles_.find(bundle.key);
        if (found == assetBundles_.end()) {
            promise->ReportFail(std::runtime_error(
                fmt::format("[LocalLiveFeatureService] The bundle of feature {} was not loaded", feature.key)));
            return promise;
        }
        needed.push_back(found->second);
    }
    for (auto& key : feature.assetDependencies) {
        auto found = assetBundles_.find(key);
        if (found == assetBundles_.end()) {
            promise->ReportFail(std::runtime_error(fmt::format(
                "[LocalLiveFeatureService] Feature {} depends on a bundle that does not exist: {}", feature.key, key)));
            return promise;
        }
        needed.push_back(found->second);
    }
    // Get runs once Completed has resolved, so every bundle it needs has settled by now.
    for (auto& bundle : needed) {
        if (!bundle->IsResolved()) {
            // A failed bundle passes on its own error, so the caller learns the cause of the
            // failed load.
            promise->ReportFail(bundle->IsFailed() ? bundle->Failure()
                                                   : plat::Error(std::runtime_error("a bundle is still loading")));
            return promise;
        }
    }
    if (needed.empty()) {
        promise->ReportFail(
            std::runtime_error(fmt::format("[LocalLiveFeatureService] The feature {} has no bundle", feature.key)));
        return promise;
    }
    auto first = std::get<0>(needed.front()->Result());
    // Settles the promise before returning, which GetAll relies on when it reads the result
    // straight away.
    ResolveRecord(*promise, *first, feature, type, lang ? &*lang : nullptr);
    return promise;
}

}  // namespace kestrel::livefeature
