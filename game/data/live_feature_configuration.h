// The live-feature configuration: every feature with the class of its settings record, the asset bundles that hold
// the record and the bundles of other features it needs. Read from the packaged "LiveFeatures/config.json", saved
// as "LiveFeatureConfiguration.json" once every bundle has loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/io/bundle_hash.h"
#include "platform/core/codec.h"

namespace kestrel::livefeature {

struct AssetBundleData {
    std::vector<std::string> assetUrls;
    std::string key;
    std::uint64_t bytes = 0;
    std::string assetHash;
    std::string assetUrl;
    std::string platform;

    AssetBundleData() = default;
    AssetBundleData(std::string key, std::string url, Hash128 hash, std::string platform, std::uint64_t bytes);

    Hash128 AssetHash() const { return Hash128::Parse(assetHash); }
    // The mirror to try after url, or nothing.
    std::optional<std::string> GetBackupUrl(const std::string& url) const;
};

class LiveFeatureInfo {
  public:
    LiveFeatureInfo() = default;
    LiveFeatureInfo(std::string key, std::string desc, const plat::TypeInfo* featureType);
    virtual ~LiveFeatureInfo() = default;

    // The record class, or null when the configuration names none that exists.
    const plat::TypeInfo* FeatureType() const { return featureType; }
    void SetFeatureType(const plat::TypeInfo* type) { featureType = type; }
    std::string ToString() const;

    std::string key;
    std::string desc;
    const plat::TypeInfo* featureType = nullptr;
};

class RemoteLiveFeatureInfo : public LiveFeatureInfo {
  public:
    RemoteLiveFeatureInfo() = default;
    RemoteLiveFeatureInfo(std::string key, std::string desc, const plat::TypeInfo* featureType);
    explicit RemoteLiveFeatureInfo(const LiveFeatureInfo& info);

    // Takes the bundle as one of the feature's own, no longer as a dependency.
    void AddAssetBundle(AssetBundleData bundle);
    // Adds each key that is neither a dependency yet nor one of the feature's own bundles.
    void AddAssetBundleDependencies(const std::vector<std::string>& keys);

    std::vector<AssetBundleData> assets;
    std::vector<std::string> assetDependencies;
};

class IExperiment {
  public:
    virtual ~IExperiment() = default;
    virtual const std::string& Group() const = 0;
    virtual const std::string& Name() const = 0;
};

class Experiment : public IExperiment {
  public:
    Experiment(std::string name, std::string group) : name_(std::move(name)), group_(std::move(group)) {}
    const std::string& Group() const override { return group_; }
    const std::string& Name() const override { return name_; }

  private:
    std::string name_;
    std::string group_;
};

class ILiveFeatureConfiguration {
  public:
    virtual ~ILiveFeatureConfiguration() = default;
    virtual std::vector<RemoteLiveFeatureInfo>& All() = 0;
    // The first entry whose class is type or derives from it; null when none.
    virtual RemoteLiveFeatureInfo* GetType(const plat::TypeInfo& type) = 0;
    virtual std::vector<RemoteLiveFeatureInfo*> GetTypes(const plat::TypeInfo& type) = 0;
    virtual std::shared_ptr<IExperiment> GetExperiment() const = 0;
    virtual bool BundlesLoaded() const = 0;
    virtual void SetBundlesLoaded(bool loaded) = 0;

    template <class T>
    RemoteLiveFeatureInfo* GetType() {
        auto type = plat::TypeOf<T>();
        return type ? GetType(*type) : nullptr;
    }
};

class LiveFeatureConfiguration : public ILiveFeatureConfiguration {
  public:
    LiveFeatureConfiguration() = default;
    explicit LiveFeatureConfiguration(std::vector<RemoteLiveFeatureInfo> entries) : features(std::move(entries)) {}

    std::vector<RemoteLiveFeatureInfo>& All() override { return features; }
    using ILiveFeatureConfiguration::GetType;
    RemoteLiveFeatureInfo* GetType(const plat::TypeInfo& type) override;
    std::vector<RemoteLiveFeatureInfo*> GetTypes(const plat::TypeInfo& type) override;
    std::shared_ptr<IExperiment> GetExperiment() const override;
    bool BundlesLoaded() const override { return bundlesLoaded; }
    void SetBundlesLoaded(bool loaded) override { bundlesLoaded = loaded; }

    // Throws std::invalid_argument when no entry has the key.
    void AddFeatureBundleData(const std::string& key, AssetBundleData bundle,
                              const std::vector<std::string>& dependencies);
    void AddFeatureBundleData(const RemoteLiveFeatureInfo& newInfo);

    // The JSON form; throws plat::DocError on malformed text.
    static std::shared_ptr<LiveFeatureConfiguration> FromJsonText(const std::string& text);
    std::string ToJsonText() const;

    std::vector<RemoteLiveFeatureInfo> features;
    std::optional<std::string> experiment;
    std::string name;
    bool bundlesLoaded = false;
};

}  // namespace kestrel::livefeature
