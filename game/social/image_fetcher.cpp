/*
 * Decodes downloaded pictures into sprites, keeps the picture files on disk and holds a friend
 * list for a limited time. A request to the fetcher first looks for a promise it already made for
 * that key, then for a file in the cache, and only then goes to the network, storing what it
 * downloaded. The expiring cache keeps an index beside the files; its entries must be sorted
 * oldest first before anything is dropped, because dropping works from the front. Disk errors are
 * mostly logged and treated as a missing picture, so callers see an empty sprite instead of an
 * exception.
 */
#include "game/social/image_fetcher.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "framework/backend/identity/server_time.h"
#include "framework/backend/network/network_exception.h"
#include "framework/backend/network/web_request.h"
#include "game/player/json_adapter.h"
#include "game/player/sync/file_location.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/device/crypto.h"
#include "platform/render/atlas.h"
#include "platform/render/image.h"

namespace Harrowdel {

PLAT_RECORD(ExpiringImageCache::Entry, key, timestamp);
PLAT_RECORD(ExpiringImageCache::Data, entries);

namespace {

namespace fs = std::filesystem;

// The friend list file's form of a user.
struct CachedUser {
    std::string Id;
    std::string Nickname;
    std::string PictureUrl;
};
struct CachedFriends {
    // Server time in milliseconds, compared with CurrentMillis when the list is read back.
    std::int64_t ExpirationTime = 0;
    std::vector<CachedUser> Users;
};

// A file that cannot be opened gives nullopt, while an empty file gives an empty string. The
// callers that read pictures and friends test for both.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file, making its parent folders first. Failures leave as exceptions derived
// from std::exception, which each caller catches and logs, so a full or read-only disk does not
// stop the game.
void WriteFile(const std::string& path, const std::string& data) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out << data;
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Called outside the try blocks of Get and Set, so that an empty key reaches the caller as an
// exception instead of ending up as a logged warning.
void CheckKey(const std::string& key) {
    if (key.empty()) throw std::invalid_argument("Invalid key.");
}

}  // namespace

PLAT_RECORD(CachedUser, Id, Nickname, PictureUrl);
PLAT_RECORD(CachedFriends, ExpirationTime, Users);

// Builds an atlas holding just this one picture, since a sprite is looked up by name in an atlas.
// Empty data or an empty decoded image gives an empty sprite; an exception from decoding passes
// through to the caller, and both callers catch it.
plat::render::SpriteRef SpriteFromPicture(const std::string& data, const std::string& name) {
    if (data.empty()) return {};
    plat::render::AtlasEntry entry;
    entry.name = name;
    entry.image = plat::render::Image::DecodePng(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    if (entry.image.Empty()) return {};
    entry.pivot = {0.0f, 0.0f};
    std::vector<plat::render::AtlasEntry> entries;
    entries.push_back(std::move(entry));
    std::shared_ptr<plat::render::TextureAtlas> atlas = plat::render::TextureAtlas::Build(std::move(entries));
    // The upload is skipped when there is no current library or when it does not upload; the
    // sprite is returned either way.
    if (auto* library = plat::render::SpriteLibrary::Current(); library && library->Uploads()) atlas->Upload();
    return plat::render::SpriteRef(atlas, atlas->Find(name));
}

// --- AbstractImageCache ---

AbstractImageCache::AbstractImageCache(plat::Ref<kestrel::sync::IFileLocationProvider> location, std::string folder)
    : location_(std::move(location)), folder_(std::move(folder)) {}

// Turns a key of any length, such as a web address with slashes, into a fixed-length file name.
// The key "abc" becomes A9993E364706816ABA3E25717850C26C9CD0D89D. Changing the digest or the
// letter case would make files already on disk unreachable where names are case-sensitive.
std::string AbstractImageCache::Hash(const std::string& key) const {
    auto digest = plat::crypto::Sha1(plat::crypto::ToBytes(key));
    std::string hex = plat::crypto::ToHex(digest);
    // The parameter is unsigned char because toupper is undefined for negative values other than
    // EOF.
    std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return std::toupper(c); });
    return hex;
}

std::string AbstractImageCache::FolderPath() const {
    return location_->UserPath() + folder_;
}

std::string AbstractImageCache::FilePath(const std::string& key) const {
    // The path operator adds a separator only if the folder lacks one, so folder names with and
    // without a trailing slash both work.
    return (fs::path(FolderPath()) / Hash(key)).string();
}

plat::render::SpriteRef AbstractImageCache::Get(const std::string& key) {
    CheckKey(key);
    try {
        std::optional<std::string> bytes = ReadFile(FilePath(key));
        if (!bytes || bytes->empty()) return {};
        return SpriteFromPicture(*bytes, key);
    } catch (const std::exception& e) {
        plat::Log(plat::LogLevel::Warning, "[ImageCache] Reading the picture of {} failed: {}", key, e.what());
        return {};
    }
}

void AbstractImageCache::Set(const std::string& key, const std::string& data) {
    CheckKey(key);
    try {
        WriteFile(FilePath(key), data);
    } catch (const std::exception& e) {
        plat::Log(plat::LogLevel::Warning, "[ImageCache] Storing the picture of {} failed: {}", key, e.what());
    }
}

// --- ExpiringImageCache ---

ExpiringImageCache::ExpiringImageCache(plat::Ref<kestrel::sync::IFileLocationProvider> location,
                                       std::shared_ptr<IJson> json, std::string folder,
                                       kestrel::util::TimeSpan defaultExpirationTime)
    : AbstractImageCache(std::move(location), std::move(folder)),
      json_(std::move(json)),
      defaultExpirationTime_(defaultExpirationTime) {}

kestrel::util::DateTime ExpiringImageCache::Now() const {
    return kestrel::util::UtcNow();
}

// The index counts as loaded only once it has been parsed; a missing file or an exception leads to
// the emptying below, which also removes a broken index file. Expired entries are then dropped in
// memory and on disk, but the index itself is rewritten only by the next hit or store.
void ExpiringImageCache::PostConstruct() {
    bool loaded = false;
    try {
        if (std::optional<std::string> text = ReadFile((fs::path(FolderPath()) / kIndexFile).string())) {
            data_ = json_->Deserialize<Data>(*text);
            loaded = true;
        }
    } catch (const std::exception& e) {
        plat::Log(plat::LogLevel::Warning, "[ImageCache] The index of {} is unreadable: {}", FolderPath(), e.what());
    }
    if (!loaded) {
        // Pictures the index does not know could never be dropped: start from an empty folder.
        data_ = {};
        std::error_code error;
        fs::create_directories(FolderPath(), error);
        if (error) plat::Log(plat::LogLevel::Warning, "[ImageCache] Cannot make {}: {}", FolderPath(), error.message());
        for (auto it = fs::directory_iterator(FolderPath(), error); !error && it != fs::directory_iterator();
             it.increment(error)) {
            // A separate error code keeps one file that cannot be removed from ending the loop,
            // which stops on an error in the listing itself. Subfolders are left alone.
            std::error_code removeError;
            if (it->is_regular_file(removeError)) fs::remove(it->path(), removeError);
        }
    }
    ClearFiles(defaultExpirationTime_);
}

// Puts the oldest entry at the front, the order that ClearFiles and TrimAndSave rely on.
void ExpiringImageCache::Sort() {
    std::sort(data_.entries.begin(), data_.entries.end(),
              [](const Entry& a, const Entry& b) { return a.timestamp < b.timestamp; });
}

// A file that is already gone is no error: the index can name a picture whose write failed. The
// callers drop the entry even if the removal fails.
void ExpiringImageCache::DeleteFile(const std::string& key) {
    std::error_code error;
    std::string path = FilePath(key);
    if (fs::exists(path, error)) fs::remove(path, error);
    if (error)
        plat::Log(plat::LogLevel::Warning, "[ImageCache] Cannot delete the picture of {}: {}", key, error.message());
}

// With a span of 7 days, a call at noon on day 20 drops everything stamped at or before noon on
// day 13.
void ExpiringImageCache::ClearFiles(kestrel::util::TimeSpan span) {
    ClearFiles(kestrel::util::Add(Now(), -span));
}

void ExpiringImageCache::ClearFiles(kestrel::util::DateTime time) {
    Sort();
    // After sorting, the first entry newer than the limit ends the loop, as all behind it are
    // newer too. An entry stamped exactly at the limit is dropped.
    while (!data_.entries.empty() && !(data_.entries.front().timestamp > time)) {
        DeleteFile(data_.entries.front().key);
        data_.entries.erase(data_.entries.begin());
    }
}

// A hit renews the time stamp, so expiry counts from the last use, not from the download, and the
// least recently used pictures go first. With A, B and C stamped 1, 2 and 3, a hit on A at 4
// leaves the order B, C, A. A miss changes nothing in the index.
plat::render::SpriteRef ExpiringImageCache::Get(const std::string& key) {
    plat::render::SpriteRef sprite = AbstractImageCache::Get(key);
    if (!sprite) return sprite;
    auto it = std::find_if(data_.entries.begin(), data_.entries.end(), [&](const Entry& e) { return e.key == key; });
    if (it == data_.entries.end()) {
        // A readable file without an entry is taken into the index, so that it can expire and
        // counts towards the limit.
        data_.entries.push_back({key, Now()});
    } else {
        it->timestamp = Now();
    }
    Sort();
    TrimAndSave();
    return sprite;
}

void ExpiringImageCache::Set(const std::string& key, const std::string& data) {
    // Runs first because it rejects an empty key before the index is touched. A failed write is
    // only logged and the key is still indexed; a later Get then finds no file and returns an
    // empty sprite.
    AbstractImageCache::Set(key, data);
    auto it = std::find_if(data_.entries.begin(), data_.entries.end(), [&](const Entry& e) { return e.key == key; });
    if (it == data_.entries.end()) {
        // Appending puts the newest stamp last, where it belongs; a renewed entry sits somewhere
        // in the middle and needs the sort.
        data_.entries.push_back({key, Now()});
    } else {
        it->timestamp = Now();
        Sort();
    }
    TrimAndSave();
}

// Expects the entries oldest first. With 101 entries it deletes the front one and its file, then
// writes the whole index. If that write fails, the index in memory stays in use.
void ExpiringImageCache::TrimAndSave() {
    while (data_.entries.size() > static_cast<std::size_t>(FILE_LIMIT)) {
        DeleteFile(data_.entries.front().key);
        data_.entries.erase(data_.entries.begin());
    }
    try {
        WriteFile((fs::path(FolderPath()) / kIndexFile).string(), json_->Serialize(data_));
    } catch (const std::exception& e) {
        plat::Log(plat::LogLevel::Warning, "[ImageCache] Cannot write the index of {}: {}", FolderPath(), e.what());
    }
}

// --- ImageFetcher ---

ImageFetcher::ImageFetcher(plat::Ref<kestrel::context::IRootCoroutineStarter> starter, plat::Ref<IImageCache> cache)
    : starter_(std::move(starter)), cache_(std::move(cache)) {}

// Callers asking for the same key share one promise, whether it is pending or resolved, even if
// their addresses differ. A failed promise is replaced, so asking again after a failure tries
// again.
SpritePromise ImageFetcher::Get(const std::string& url, const std::string& cacheKey) {
    std::string key = cacheKey.empty() ? url : cacheKey;
    if (auto it = fetched_.find(key); it != fetched_.end() && !it->second->IsFailed()) return it->second;
    auto promise = plat::MakePromise<plat::render::SpriteRef>();
    // Stored before the download starts, so that a request for this key made meanwhile finds it.
    fetched_[key] = promise;
    starter_->Start(Download(url, key, promise));
    return promise;
}

// The parameters are taken by value because the coroutine can outlive the strings its caller
// passed in.
plat::Routine ImageFetcher::Download(std::string url, std::string key, SpritePromise promise) {
    // Also guarantees a non-empty key for the cache, since Get falls back to the address when no
    // cache key is given.
    if (url.empty()) {
        promise->ReportFail(plat::Error(std::invalid_argument("Missing image url")));
        co_return;
    }
    if (plat::render::SpriteRef cached = cache_->Get(key)) {
        promise->Resolve(cached);
        co_return;
    }
    kestrel::network::EngineRequest request;
    request.url = url;
    auto web = plat::New<kestrel::network::WebRequest>(std::move(request), 0);
    co_await web->Send();
    int status = web->ResponseCode();
    bool httpError = status >= 400;
    // Status 0 counts as a network error even without an error text. A 404 without one is reported
    // as "HTTP 404".
    bool networkError = !web->Error().empty() || status == 0;
    if (httpError || networkError) {
        std::string message = web->Error().empty() ? "HTTP " + std::to_string(status) : web->Error();
        plat::Log(plat::LogLevel::Warning,
                  "[ImageFetcher] Fetching image from {} failed (isHttpError: {}, isNetworkError: {},errorMsg: {})",
                  url, httpError, networkError, message);
        promise->ReportFail(plat::Error(kestrel::network::NetworkException(message)));
    } else {
        plat::render::SpriteRef sprite;
        // An exception from decoding leaves the sprite empty, so it ends in the same failure as
        // data that is no picture.
        try {
            sprite = SpriteFromPicture(web->Content(), key);
        } catch (const std::exception&) {
        }
        if (sprite) {
            // Those waiting get the sprite before the file is written, and a failed write cannot
            // turn the result into a failure.
            promise->Resolve(sprite);
            cache_->Set(key, web->Content());
        } else {
            promise->ReportFail(plat::Error(kestrel::network::NetworkException("URL was not an image")));
        }
    }
    web->Dispose();
}

FriendImageFetcher::FriendImageFetcher(plat::Ref<kestrel::context::IRootCoroutineStarter> starter,
                                       plat::Ref<IFriendImageCache> cache)
    : ImageFetcher(std::move(starter), std::move(cache)) {}

SpritePromise OfflineFriendImageFetcher::Get(const std::string&, const std::string&) {
    auto promise = plat::MakePromise<plat::render::SpriteRef>();
    promise->ReportFail(plat::Error(std::runtime_error(kMessage)));
    return promise;
}

// --- FriendCache ---

FriendCache::FriendCache(plat::Ref<kestrel::sync::IFileLocationProvider> location,
                         plat::Ref<kestrel::network::IServerTime> time, std::shared_ptr<IJson> json)
    : location_(std::move(location)), time_(std::move(time)), json_(std::move(json)) {}

std::string FriendCache::FilePath() const {
    return location_->UserPath() + "/friends/friends.json";
}

void FriendCache::Cache(const std::vector<UserInfo>& friends, int durationInSeconds) {
    // Widened before multiplying: 30 days are 2,592,000 seconds, and their 2,592,000,000
    // milliseconds would overflow a 32-bit int. The list is held in memory first, so Get can still
    // answer from it when no file can be read.
    data_ = Held{time_->CurrentMillis() + std::int64_t(durationInSeconds) * 1000, friends};
    CachedFriends file{data_->expirationTime, {}};
    for (const UserInfo& user : friends) file.Users.push_back({user.id, user.name, user.pictureUrl});
    try {
        WriteFile(FilePath(), json_->Serialize(file));
    } catch (const std::exception& e) {
        plat::Log(plat::LogLevel::Warning, "[FriendCache] IO failed: {}", e.what());
    }
}

// The file is read on every call and wins over the list in memory, which serves only when the file
// is missing or empty. Having no fresh list is not a failure: the promise resolves with an empty
// optional.
FriendsPromise FriendCache::Get() {
    auto promise = plat::MakePromise<std::optional<std::vector<UserInfo>>>();
    if (std::optional<std::string> text = ReadFile(FilePath()); text && !text->empty()) {
        try {
            auto file = json_->Deserialize<CachedFriends>(*text);
            Held held{file.ExpirationTime, {}};
            for (const CachedUser& user : file.Users) held.users.push_back({user.Id, user.Nickname, user.PictureUrl});
            data_ = std::move(held);
        } catch (const std::exception&) {
            // Dropping the held list makes the check below fail, so the unreadable file is
            // deleted.
            data_.reset();
        }
    }
    // The expiry moment itself is already too late: a list cached at 1,000 ms for 60 seconds is
    // returned at 60,999 and gone at 61,000.
    if (data_ && time_->CurrentMillis() < data_->expirationTime) {
        promise->Resolve(std::optional<std::vector<UserInfo>>(data_->users));
        return promise;
    }
    std::error_code error;
    if (fs::exists(FilePath(), error)) fs::remove(FilePath(), error);
    if (error) plat::Log(plat::LogLevel::Warning, "[FriendCache] IO failed: {}", error.message());
    promise->Resolve(std::optional<std::vector<UserInfo>>());
    return promise;
}

}  // namespace Harrowdel
