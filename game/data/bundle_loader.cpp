#include "game/data/bundle_loader.h"

#include <filesystem>

#include <fmt/format.h>

#include "game/data/game_settings.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace kestrel::livefeature {

PLAT_REGISTER(BundleLoader, plat::Object);

namespace {

constexpr std::string_view kPackagedPrefix = "Assets/StreamingAssets/";
constexpr std::string_view kFilePrefix = "file://";

// The folder a bundle location names, or empty when it names none that exists.
std::filesystem::path FolderOf(const std::string& url) {
    std::string path = url.starts_with(kFilePrefix) ? url.substr(kFilePrefix.size()) : url;
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) return {};
    return path;
}

}  // namespace

std::map<std::string, std::shared_ptr<engine::IAssetBundle>>& BundleLoader::AlreadyLoaded() {
    static std::map<std::string, std::shared_ptr<engine::IAssetBundle>> loaded;
    return loaded;
}

void BundleLoader::ForgetLoaded() {
    AlreadyLoaded().clear();
}

std::string BundleLoader::PackagedUrl(const std::string& url) {
    if (!url.starts_with(kPackagedPrefix)) return url;
    auto folder = std::filesystem::absolute(Harrowdel::GameSettings::PackagedFolder());
    return std::string(kFilePrefix) + (folder / url.substr(kPackagedPrefix.size())).lexically_normal().string();
}

bool BundleLoader::IsCached(const AssetBundleData& entry) const {
    auto found = AlreadyLoaded().find(entry.key);
    return entry.AssetHash().IsValid() && found != AlreadyLoaded().end() && found->second->Hash() == entry.AssetHash();
}

plat::Ref<plat::Promise<std::shared_ptr<engine::IAssetBundle>>> BundleLoader::LoadBundle(const AssetBundleData& entry,
                                                                                         int attempts) {
    auto promise = plat::MakePromise<std::shared_ptr<engine::IAssetBundle>>();
    auto& loaded = AlreadyLoaded();
    if (auto held = loaded.find(entry.key); held != loaded.end()) {
        if (held->second->Hash() == entry.AssetHash()) {
            held->second->SetDownloadedFrom(-1);
            promise->Resolve(held->second);
            return promise;
        }
        held->second->Unload(false);
    }
    // Packaged bundles are folders read in place, so each attempt either finds the folder or does not; a location
    // that fails every attempt gives way to the next mirror.
    std::string url = entry.assetUrl;
    int source = 0;
    std::string error = "no bundle folder at the location";
    while (true) {
        for (int attempt = 0; attempt < std::max(1, attempts); ++attempt) {
            auto folder = FolderOf(url);
            if (!folder.empty()) {
                auto bundle =
                    std::make_shared<engine::EngineAssetBundle>(entry.key, url, entry.AssetHash(), folder, entry.bytes);
                bundle->SetDownloadedFrom(source);
                loaded[entry.key] = bundle;
                promise->Resolve(bundle);
                return promise;
            }
            plat::WriteLog(plat::LogLevel::Error,
                           fmt::format("AssetBundle load failed (error: {}, url: {})", error, url));
        }
        auto mirror = entry.GetBackupUrl(url);
        if (!mirror) {
            promise->ReportFail(
                std::runtime_error(fmt::format("AssetBundle download ({}) failed with error: {}", url, error)));
            return promise;
        }
        plat::WriteLog(
            plat::LogLevel::Error,
            fmt::format("AssetBundle download ({}) failed with error: {}. Attempt from {}", url, error, *mirror));
        url = *mirror;
        ++source;
    }
}

}  // namespace kestrel::livefeature
