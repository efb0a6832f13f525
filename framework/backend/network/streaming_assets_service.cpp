#include "framework/backend/network/streaming_assets_service.h"

#include "framework/backend/network/web_request.h"
#include "framework/core/log.h"

namespace kestrel::network {

namespace {
std::string& PackagedLocation() {
    static std::string location;
    return location;
}
}  // namespace

void StreamAssetsUtil::SetPackagedFilesLocation(std::string location) {
    PackagedLocation() = std::move(location);
}

const std::string& StreamAssetsUtil::PackagedFilesLocation() {
    return PackagedLocation();
}

std::string StreamAssetsUtil::RelativePathToUrl(const std::string& path) {
    return ConvertStreamAssetsUrl(std::string(StreamingAssetsRootPath) + path);
}

std::string StreamAssetsUtil::ConvertStreamAssetsUrl(const std::string& url) {
    std::string_view root = StreamingAssetsRootPath;
    if (!url.starts_with(root)) return url;
    std::string converted = PackagedFilesLocation() + "/" + url.substr(root.size());
    if (converted.find("file://") == std::string::npos) converted = "file://" + converted;
    return converted;
}

StreamingAssetsService::StreamingAssetsService(plat::Ref<context::IRootCoroutineStarter> routines)
    : routines_(std::move(routines)) {}

void StreamingAssetsService::StartRead(plat::Ref<plat::Object> keep, INetworkPromiseBase& promise, std::string url,
                                       RetryPolicyPtr retryPolicy, std::function<void(const std::string&)> resolve) {
    routines_->Start(Read(std::move(keep), &promise, std::move(url), std::move(retryPolicy), std::move(resolve)));
}

// Waits between attempts on the game clock, as packaged files do not come back by waiting out a held game. A body
// that cannot be decoded fails the promise, so that no caller waits for ever on a damaged file.
plat::Routine StreamingAssetsService::Read(plat::Ref<plat::Object> keep, INetworkPromiseBase* promise, std::string url,
                                           RetryPolicyPtr policy, std::function<void(const std::string&)> resolve) {
    if (!policy) policy = RetryPolicy::Once();
    int attempt = 0;
    while (policy->ShouldRetry(attempt)) {
        EngineRequest request;
        request.url = url;
        request.timeoutSeconds = policy->GetTimeout(attempt);
        request.verifyCertificates = RequestCreator::VerifyCertificates();
        auto web = plat::New<WebRequest>(std::move(request), -1);
        web->Send();
        // The engine gives no partial figure, so the download stands at 0 until it has finished.
        while (!web->Done() && web->Error().empty()) {
            promise->ReportProgressOf(0.0f);
            co_await plat::NextFrame();
        }
        if (web->Error().empty()) {
            try {
                resolve(web->Content());
            } catch (const std::exception& error) {
                debug::Log::ErrorFormat("[StreamingAssetsService] {} cannot be decoded: {}", promise->ToString(),
                                        error.what());
                promise->FailWith(NetworkException(fmt::format("{} cannot be decoded", url)));
            }
            co_return;
        }
        if (policy->ShouldRetry(attempt + 1)) {
            promise->ReportProgressOf(0.0f);
            web->Dispose();
            co_await plat::WaitSeconds(static_cast<float>(policy->Delay(attempt)));
            ++attempt;
            continue;
        }
        debug::Log::ErrorFormat("StreamingAssets network operation ({}) failed with ErrorException: {}",
                                promise->ToString(), web->Error());
        promise->FailWith(NetworkException(web->Error()));
        co_return;
    }
}

}  // namespace kestrel::network
