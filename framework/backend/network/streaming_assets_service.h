// The reader of JSON files packaged with the application. Packaged files may only be reachable through a URL into
// the package, so they are read with the engine's web request like a download, under a retry policy of the
// reader's own, and handed to the caller through a network promise.
#pragma once

#include <functional>
#include <string>

#include "framework/backend/network/network_promise.h"
#include "framework/backend/network/retry_policy.h"
#include "framework/core/coroutine_starter.h"
#include "platform/doc/json.h"

namespace kestrel::network {

class StreamAssetsUtil {
  public:
    // The project path under which packaged files lie.
    static constexpr const char* StreamingAssetsRootPath = "Assets/StreamingAssets/";

    static std::string RelativePathToUrl(const std::string& path);
    // A URL under the packaged-files root as a URL of the packaged files; any other text unchanged.
    static std::string ConvertStreamAssetsUrl(const std::string& url);

    // Where the platform keeps the packaged files: a folder, or a URL into the package; set by the host.
    static void SetPackagedFilesLocation(std::string location);
    static const std::string& PackagedFilesLocation();
};

class IStreamingAssetsService {
  public:
    virtual ~IStreamingAssetsService() = default;

    // Reads the packaged file at `path`, decoded as T and delivered as I; a null policy reads once.
    template <class I, class T = I>
    plat::Ref<NetworkPromise<I>> Get(const std::string& path, const RetryPolicyPtr& retryPolicy) {
        std::string url = StreamAssetsUtil::RelativePathToUrl(path);
        auto promise = plat::New<NetworkPromise<I>>(url, HTTPMethod::GET);
        NetworkPromise<I>* target = promise.Get();
        StartRead(promise, *promise, url, retryPolicy, [target](const std::string& text) {
            T data{};
            plat::FromJson(text, data);
            target->Resolve(static_cast<I>(std::move(data)));
        });
        return promise;
    }

  protected:
    // Starts the read routine; `resolve` decodes the text and resolves the promise, or throws.
    virtual void StartRead(plat::Ref<plat::Object> keep, INetworkPromiseBase& promise, std::string url,
                           RetryPolicyPtr retryPolicy, std::function<void(const std::string&)> resolve) = 0;
};

class StreamingAssetsService : public plat::Object, public IStreamingAssetsService {
  public:
    explicit StreamingAssetsService(plat::Ref<context::IRootCoroutineStarter> routines);

  protected:
    void StartRead(plat::Ref<plat::Object> keep, INetworkPromiseBase& promise, std::string url,
                   RetryPolicyPtr retryPolicy, std::function<void(const std::string&)> resolve) override;

  private:
    static plat::Routine Read(plat::Ref<plat::Object> keep, INetworkPromiseBase* promise, std::string url,
                              RetryPolicyPtr policy, std::function<void(const std::string&)> resolve);

    plat::Ref<context::IRootCoroutineStarter> routines_;
};

}  // namespace kestrel::network
