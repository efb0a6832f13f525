/*
 * Loads content bundles through a bundle source and keeps each loaded one in a map shared by the
 * whole process, keyed by bundle key. LoadBundle answers from that map when the hash matches;
 * otherwise it builds a Download, a small state machine that owns the promise, the current
 * location and the attempt count. The first step runs inside LoadBundle, and if it doesn't settle
 * the promise, the Run routine repeats the step once a frame. A failed attempt goes to the retry
 * policy first and to the entry's next mirror after that, and the promise fails only when both are
 * exhausted.
 */
#include "game/data/bundle_loader.h"

#include <filesystem>

#include <fmt/format.h>

#include "framework/backend/network/network_exception.h"
#include "game/data/game_settings.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/routine.h"

namespace kestrel::livefeature {

PLAT_REGISTER(BundleLoader, plat::Object);

namespace {

constexpr std::string_view kPackagedPrefix = "Assets/StreamingAssets/";
constexpr std::string_view kFilePrefix = "file://";

// A packaged bundle is there or not: the request is over as soon as it is made.
class FolderRequest : public IBundleRequest {
  public:
    explicit FolderRequest(std::filesystem::path folder) : folder_(std::move(folder)) {}
    bool IsDone() const override { return true; }
    std::string Error() const override { return folder_.empty() ? "no bundle folder at the location" : ""; }
    float Progress() const override { return 1.0f; }
    std::filesystem::path Folder() const override { return folder_; }

  private:
    std::filesystem::path folder_;
};

// Real seconds of the running engine; the waits run on it, and a test's engine runs on its own clock.
double Now() {
    // Without an engine the clock stands at 0, so a wait of positive length never elapses.
    return plat::Engine::Exists() ? plat::Engine::Current().Time().RealtimeSinceStartup() : 0.0;
}

}  // namespace

std::unique_ptr<IBundleRequest> PackagedBundleSource::Request(const std::string& url, const std::string&, Hash128) {
    std::string path = url.starts_with(kFilePrefix) ? url.substr(kFilePrefix.size()) : url;
    std::error_code error;
    // The error_code overload returns false instead of throwing when the path can't be examined.
    // The cleared path is what makes FolderRequest report an error, so an empty url fails in the
    // same way as a missing folder.
    if (!std::filesystem::is_directory(path, error)) path.clear();
    return std::make_unique<FolderRequest>(path);
}

// One bundle's attempts, stepped once a frame until its promise has settled.
class BundleLoader::Download {
  public:
    // The url and the cache name are read from the member entry_, not from the parameter, which
    // has been moved from by then. This relies on entry_ being declared before them. A null policy
    // becomes a single try per location.
    Download(AssetBundleData entry, network::RetryPolicyPtr policy, std::shared_ptr<IBundleSource> source,
             BundlePromise promise)
        : entry_(std::move(entry)),
          policy_(policy ? std::move(policy) : network::RetryPolicy::Once()),
          source_(std::move(source)),
          promise_(std::move(promise)),
          url_(entry_.assetUrl),
          cacheName_(CacheName(entry_.key)),
          start_(Now()) {}

    // Runs as far as it can at this moment; true once the promise has settled.
    bool Step(double now) {
        // Loops so that phases needing no wait follow each other within one call. A request that
        // is over as soon as it is made passes from WaitForCache through Send and Watch to its
        // result in a single step.
        while (true) {
            switch (phase_) {
                case Phase::WaitForCache:
                    // Once MaxTimeToWaitForCache has passed since construction, the request is
                    // sent even if the cache is still not ready.
                    if (!source_->CacheReady() && now - start_ < MaxTimeToWaitForCache) return false;
                    phase_ = Phase::Send;
                    break;
                case Phase::Send:
                    request_ = source_->Request(url_, cacheName_, entry_.AssetHash());
                    lastProgress_ = request_->Progress();
                    lastChange_ = now;
                    // The limit is on time without progress, not on the whole attempt. attempt_
                    // counts from 0 at each location, so the first request there gets
                    // GetTimeout(0).
                    stallSeconds_ = policy_->GetTimeout(attempt_);
                    phase_ = Phase::Watch;
                    break;
                case Phase::Watch:
                    // An error ends the attempt even when the request doesn't yet call itself
                    // done.
                    if (!request_->IsDone() && request_->Error().empty()) {
                        float progress = request_->Progress();
                        // Any change restarts the stall clock, however small. With a limit of 10
                        // seconds, a request last seen moving at second 4 is given up at second
                        // 14.
                        if (progress != lastProgress_) {
                            lastProgress_ = progress;
                            lastChange_ = now;
                        } else if (now - lastChange_ >= stallSeconds_) {
                            return Judge(now, fmt::format("no progress for {} seconds", stallSeconds_));
                        }
                        // Progress is reported in bytes: a share of 0.25 of a 4000-byte entry
                        // gives 1000. An entry of size 0 reports 0 throughout.
                        promise_->ReportProgress(progress * static_cast<float>(entry_.bytes));
                        return false;
                    }
                    return Judge(now, request_->Error());
                case Phase::Delay:
                    if (now < resumeAt_) return false;
                    phase_ = Phase::Send;
                    break;
                case Phase::Done:
                    return true;
            }
        }
    }

  private:
    enum class Phase { WaitForCache, Send, Watch, Delay, Done };

    // Settles the attempt that has ended; false when another attempt follows.
    bool Judge(double now, std::string error) {
        // No error isn't yet success: a request that finishes without a folder is turned into a
        // failure below and takes the same retry path.
        if (error.empty()) {
            std::filesystem::path folder = request_->Folder();
            if (!folder.empty()) {
                auto bundle = std::make_shared<engine::EngineAssetBundle>(entry_.key, url_, entry_.AssetHash(), folder,
                                                                          entry_.bytes);
                bundle->SetDownloadedFrom(sourceIndex_);
                // The phase is set and the request released before Resolve, so whatever the
                // promise's handlers do, they find this download already finished.
                phase_ = Phase::Done;
                request_.reset();
                promise_->Resolve(bundle);
                // Older versions are dropped only after the new one has been delivered, so a
                // failed download leaves them in the cache. Without a valid hash there is no
                // version to keep, and nothing is dropped.
                if (entry_.AssetHash().IsValid()) source_->KeepOnlyVersion(cacheName_, entry_.AssetHash());
                return true;
            }
            error = "the request delivered no bundle";
        }
        plat::WriteLog(plat::LogLevel::Error, fmt::format("AssetBundle load failed (error: {}, url: {})", error, url_));
        request_.reset();
        // Counted before the policy is asked, so after the first failure at a location ShouldRetry
        // and Delay both receive 1, as does GetTimeout for the attempt that follows.
        ++attempt_;
        if (policy_->ShouldRetry(attempt_)) {
            promise_->ReportProgress(0.0f);
            // The wait is never shorter than a frame, so a policy without an interval cannot spin within one.
            resumeAt_ = now + policy_->Delay(attempt_);
            phase_ = Phase::Delay;
            return false;
        }
        // The lookup starts from the location that has just failed, which is how repeated failures
        // walk along the mirrors.
        auto mirror = entry_.GetBackupUrl(url_);
        if (!mirror) {
            phase_ = Phase::Done;
            promise_->ReportFail(
                network::NetworkException(fmt::format("AssetBundle download ({}) failed with error: {}", url_, error)));
            return true;
        }
        plat::WriteLog(
            plat::LogLevel::Error,
            fmt::format("AssetBundle download ({}) failed with error: {}. Attempt from {}", url_, error, *mirror));
        url_ = *mirror;
        // Each mirror gets the policy's full number of tries. sourceIndex_ is 0 for the entry's
        // own url and 1 after the first switch, and the bundle is marked with it on success.
        attempt_ = 0;
        ++sourceIndex_;
        phase_ = Phase::Send;
        // The mirror is tried in the same frame, without the policy's delay.
        return Step(now);
    }

    AssetBundleData entry_;
    network::RetryPolicyPtr policy_;
    std::shared_ptr<IBundleSource> source_;
    BundlePromise promise_;
    std::string url_;
    std::string cacheName_;
    double start_;
    Phase phase_ = Phase::WaitForCache;
    std::unique_ptr<IBundleRequest> request_;
    int attempt_ = 0;
    int sourceIndex_ = 0;
    float lastProgress_ = 0.0f;
    double lastChange_ = 0.0;
    double stallSeconds_ = 0.0;
    double resumeAt_ = 0.0;
};

BundleLoader::BundleLoader(std::shared_ptr<IBundleSource> source)
    : source_(source ? std::move(source) : std::make_shared<PackagedBundleSource>()) {}

// Static, so all loaders share one map, and a bundle loaded through one is found by the others.
std::map<std::string, std::shared_ptr<engine::IAssetBundle>>& BundleLoader::AlreadyLoaded() {
    static std::map<std::string, std::shared_ptr<engine::IAssetBundle>> loaded;
    return loaded;
}

// Drops only the map's references and unloads nothing; a bundle still held elsewhere lives on.
void BundleLoader::ForgetLoaded() {
    AlreadyLoaded().clear();
}

std::string BundleLoader::CacheName(const std::string& key) {
    std::string name = key;
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

std::string BundleLoader::PackagedUrl(const std::string& url) {
    if (!url.starts_with(kPackagedPrefix)) return url;
    auto folder = std::filesystem::absolute(Harrowdel::GameSettings::PackagedFolder()).lexically_normal();
    auto path = (folder / url.substr(kPackagedPrefix.size())).lexically_normal();
    // A location that climbs out of the packaged folder names no packaged file: it is given no address, and its
    // load fails as a missing one does.
    auto inside = path.lexically_relative(folder);
    // Compares the whole first path component, so a folder whose name merely begins with two dots
    // is still accepted.
    if (inside.empty() || *inside.begin() == "..") return {};
    return std::string(kFilePrefix) + path.string();
}

// Looks only at bundles loaded in this process and doesn't ask the source about its cache. An
// entry without a valid hash is never reported as cached, even when its bundle is loaded.
bool BundleLoader::IsCached(const AssetBundleData& entry) const {
    auto found = AlreadyLoaded().find(entry.key);
    return entry.AssetHash().IsValid() && found != AlreadyLoaded().end() && found->second->Hash() == entry.AssetHash();
}

IBundleLoader::BundlePromise BundleLoader::LoadBundle(const std::string& key, const std::string& url) {
    return LoadBundle(AssetBundleData(key, url, Hash128{}, std::string(), 0), nullptr);
}

IBundleLoader::BundlePromise BundleLoader::LoadBundle(const std::string& key, const std::string& url, Hash128 hash,
                                                      network::RetryPolicyPtr policy) {
    return LoadBundle(AssetBundleData(key, url, hash, std::string(), 0), std::move(policy));
}

IBundleLoader::BundlePromise BundleLoader::LoadBundle(const AssetBundleData& entry, network::RetryPolicyPtr policy) {
    auto promise = plat::MakePromise<std::shared_ptr<engine::IAssetBundle>>();
    auto& loaded = AlreadyLoaded();
    // Only key and hash are compared: a held bundle is returned even if the entry now names
    // another url. The -1 marks it as coming from no download location.
    if (auto held = loaded.find(entry.key); held != loaded.end()) {
        if (held->second->Hash() == entry.AssetHash()) {
            held->second->SetDownloadedFrom(-1);
            promise->Resolve(held->second);
            return promise;
        }
        // The same key with another hash means a different version, so the held one is unloaded
        // before the new one is fetched.
        held->second->Unload(false);
    }
    // Attached before the first step, because that step may already resolve the promise. The key
    // is captured by value since the handler can run frames later, when the caller's entry may be
    // gone.
    promise->Then(this, [key = entry.key](const std::shared_ptr<engine::IAssetBundle>& bundle) {
        AlreadyLoaded()[key] = bundle;
    });
    auto download = std::make_shared<Download>(entry, std::move(policy), source_, promise);
    // The first attempt runs here, as a routine runs up to its first wait: a packaged bundle is loaded on return.
    if (download->Step(Now())) return promise;
    if (CoroutineStarter) {
        CoroutineStarter->Start(Run(download));
    } else {
        promise->ReportFail(network::NetworkException(
            fmt::format("AssetBundle download ({}) failed with error: no routine runs the attempts that must wait",
                        entry.assetUrl)));
    }
    return promise;
}

// The shared pointer is copied into the coroutine's frame and keeps the download alive between
// frames. It waits before stepping because LoadBundle has already made this frame's step.
plat::Routine BundleLoader::Run(std::shared_ptr<Download> download) {
    do {
        co_await plat::NextFrame();
    } while (!download->Step(Now()));
}

}  // namespace kestrel::livefeature
