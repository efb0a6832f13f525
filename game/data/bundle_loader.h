// Loads one content bundle described by its configuration entry: each attempt that fails, stalls or delivers nothing
// is tried again as the retry policy allows, then the bundle's mirrors in order; every loaded bundle is kept by key
// for the rest of the process.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/backend/network/retry_policy.h"
#include "framework/core/coroutine_starter.h"
#include "game/data/asset_bundle.h"
#include "game/data/live_feature_configuration.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"

namespace kestrel::livefeature {

// One attempt at fetching a bundle from one location.
class IBundleRequest {
  public:
    virtual ~IBundleRequest() = default;
    virtual bool IsDone() const = 0;
    // The connection or protocol failure; empty while there is none.
    virtual std::string Error() const = 0;
    // The share of the bundle received so far, 0 to 1.
    virtual float Progress() const = 0;
    // The folder of the delivered bundle; empty when the request delivered none.
    virtual std::filesystem::path Folder() const = 0;
};

// Where bundles come from, with the device's cache of downloaded versions.
class IBundleSource {
  public:
    virtual ~IBundleSource() = default;
    // Whether the cache of downloaded bundles can be used yet.
    virtual bool CacheReady() const = 0;
    // Asks for the bundle at url. With a valid hash the request goes through the cache, keeping the bundle there as
    // that version of cacheName; without one the cache keeps nothing.
    virtual std::unique_ptr<IBundleRequest> Request(const std::string& url, const std::string& cacheName,
                                                    Hash128 hash) = 0;
    // Drops every cached version of cacheName but the one given.
    virtual void KeepOnlyVersion(const std::string& cacheName, Hash128 hash) = 0;
};

// The bundles shipped with the game: folders on the device, each request answered at once, nothing to cache.
class PackagedBundleSource : public IBundleSource {
  public:
    bool CacheReady() const override { return true; }
    std::unique_ptr<IBundleRequest> Request(const std::string& url, const std::string& cacheName,
                                            Hash128 hash) override;
    void KeepOnlyVersion(const std::string&, Hash128) override {}
};

class IBundleLoader {
  public:
    virtual ~IBundleLoader() = default;
    using BundlePromise = plat::Ref<plat::Promise<std::shared_ptr<engine::IAssetBundle>>>;
    // A bundle of that key at that location, with no hash, no size and a single try.
    virtual BundlePromise LoadBundle(const std::string& key, const std::string& url) = 0;
    virtual BundlePromise LoadBundle(const std::string& key, const std::string& url, Hash128 hash,
                                     network::RetryPolicyPtr policy) = 0;
    // Without a policy each location is tried once.
    virtual BundlePromise LoadBundle(const AssetBundleData& entry, network::RetryPolicyPtr policy = nullptr) = 0;
    virtual bool IsCached(const AssetBundleData& entry) const = 0;
};

class BundleLoader : public plat::Object, public IBundleLoader {
  public:
    // The longest wait for the cache to become ready before the first attempt, in seconds.
    static constexpr float MaxTimeToWaitForCache = 1.0f;

    // Runs the attempts that must wait for a later frame; without one, a load that must wait fails.
    plat::InjectOptional<context::IRootCoroutineStarter> CoroutineStarter;

    // The packaged bundles when no source is given.
    explicit BundleLoader(std::shared_ptr<IBundleSource> source = nullptr);

    using IBundleLoader::LoadBundle;
    BundlePromise LoadBundle(const std::string& key, const std::string& url) override;
    BundlePromise LoadBundle(const std::string& key, const std::string& url, Hash128 hash,
                             network::RetryPolicyPtr policy) override;
    BundlePromise LoadBundle(const AssetBundleData& entry, network::RetryPolicyPtr policy = nullptr) override;
    bool IsCached(const AssetBundleData& entry) const override;

    // The name under which the cache keeps a bundle's versions: its key with "_" for every "/".
    static std::string CacheName(const std::string& key);
    // A packaged location ("Assets/StreamingAssets/...") as a folder under the packaged files, or empty when it
    // leads out of them; others unchanged.
    static std::string PackagedUrl(const std::string& url);
    // Forgets the bundles of the process; for tests that load several content folders.
    static void ForgetLoaded();

  private:
    class Download;
    static plat::Routine Run(std::shared_ptr<Download> download);
    static std::map<std::string, std::shared_ptr<engine::IAssetBundle>>& AlreadyLoaded();

    std::shared_ptr<IBundleSource> source_;
};

}  // namespace kestrel::livefeature
