// Pictures fetched from the network by address and kept on disk under the player's folder: an image cache stores
// picture files by key; the expiring cache adds an index with a time stamp per key, drops pictures older than its
// expiry and keeps at most FILE_LIMIT; a fetcher answers an address with a sprite, from the cache when it can, else
// by downloading it once per run. Also the friend list cache, and the friend picture fetcher of an edition without
// social media, which answers every request with a failure.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/backend/identity/social_media.h"
#include "framework/core/coroutine_starter.h"
#include "framework/util/time_values.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/routine.h"

namespace kestrel::sync {
class IFileLocationProvider;
}
namespace kestrel::network {
class IServerTime;
}

namespace Harrowdel {

class IJson;

using SpritePromise = plat::Ref<plat::Promise<plat::render::SpriteRef>>;

class IImageCache {
  public:
    virtual ~IImageCache() = default;
    // None when the key has no readable picture. An empty key throws std::invalid_argument.
    virtual plat::render::SpriteRef Get(const std::string& key) = 0;
    virtual void Set(const std::string& key, const std::string& data) = 0;
};

class IExpiringImageCache : public virtual IImageCache {
  public:
    // Drops what is older than now minus the span.
    virtual void ClearFiles(kestrel::util::TimeSpan span) = 0;
    // Drops what is not newer than the time.
    virtual void ClearFiles(kestrel::util::DateTime time) = 0;
};

class IImageFetcher {
  public:
    virtual ~IImageFetcher() = default;
    // An empty cache key keys the picture by its address.
    virtual SpritePromise Get(const std::string& url, const std::string& cacheKey) = 0;
};

class IFriendImageFetcher : public virtual IImageFetcher {
  public:
    SpritePromise Get(const UserInfo& friendInfo) { return Get(friendInfo.pictureUrl, friendInfo.id); }
    SpritePromise Get(const UserInfo& friendInfo, const std::string& cacheKey) {
        return Get(friendInfo.pictureUrl, cacheKey);
    }
    using IImageFetcher::Get;
};

class IFriendImageCache : public virtual IExpiringImageCache {};

// A sprite of a whole picture held in memory, pivot at its lower left corner. None when the bytes are no picture.
plat::render::SpriteRef SpriteFromPicture(const std::string& data, const std::string& name);

// Picture files in a folder below the player's folder, each named by its key's hash.
class AbstractImageCache : public plat::Object, public virtual IImageCache {
  public:
    AbstractImageCache(plat::Ref<kestrel::sync::IFileLocationProvider> location, std::string folder);

    plat::render::SpriteRef Get(const std::string& key) override;
    void Set(const std::string& key, const std::string& data) override;

    // The SHA-1 of the key's UTF-8 bytes in 40 uppercase hexadecimal digits.
    virtual std::string Hash(const std::string& key) const;
    std::string FolderPath() const;
    std::string FilePath(const std::string& key) const;

  protected:
    plat::Ref<kestrel::sync::IFileLocationProvider> location_;
    std::string folder_;
};

class ExpiringImageCache : public AbstractImageCache, public virtual IExpiringImageCache, public plat::IPostConstruct {
  public:
    static constexpr int FILE_LIMIT = 100;
    static constexpr const char* kIndexFile = "meta.json";

    struct Entry {
        std::string key;
        plat::DateTime timestamp;
    };
    struct Data {
        std::vector<Entry> entries;
    };

    ExpiringImageCache(plat::Ref<kestrel::sync::IFileLocationProvider> location, std::shared_ptr<IJson> json,
                       std::string folder, kestrel::util::TimeSpan defaultExpirationTime);

    // Loads the index, or empties the folder when there is none, and drops what has expired.
    void PostConstruct() override;
    plat::render::SpriteRef Get(const std::string& key) override;
    void Set(const std::string& key, const std::string& data) override;
    void ClearFiles(kestrel::util::TimeSpan span) override;
    void ClearFiles(kestrel::util::DateTime time) override;

    const Data& Index() const { return data_; }

  protected:
    // The current UTC time; tests move it.
    virtual kestrel::util::DateTime Now() const;

  private:
    void Sort();
    void TrimAndSave();
    void DeleteFile(const std::string& key);

    std::shared_ptr<IJson> json_;
    kestrel::util::TimeSpan defaultExpirationTime_;
    Data data_;
};

class FriendImageCache : public ExpiringImageCache, public IFriendImageCache {
  public:
    FriendImageCache(plat::Ref<kestrel::sync::IFileLocationProvider> location, std::shared_ptr<IJson> json)
        : ExpiringImageCache(std::move(location), std::move(json), "/friendimages/", std::chrono::hours(24 * 7)) {}
};

// Downloads each picture at most once a run while its promise has not failed, reading the cache first and storing
// what it downloads.
class ImageFetcher : public plat::Object, public virtual IImageFetcher {
  public:
    ImageFetcher(plat::Ref<kestrel::context::IRootCoroutineStarter> starter, plat::Ref<IImageCache> cache);

    SpritePromise Get(const std::string& url, const std::string& cacheKey) override;

  private:
    plat::Routine Download(std::string url, std::string key, SpritePromise promise);

    plat::Ref<kestrel::context::IRootCoroutineStarter> starter_;
    plat::Ref<IImageCache> cache_;
    std::map<std::string, SpritePromise> fetched_;
};

class FriendImageFetcher : public ImageFetcher, public IFriendImageFetcher {
  public:
    FriendImageFetcher(plat::Ref<kestrel::context::IRootCoroutineStarter> starter, plat::Ref<IFriendImageCache> cache);
    using IFriendImageFetcher::Get;
    SpritePromise Get(const std::string& url, const std::string& cacheKey) override {
        return ImageFetcher::Get(url, cacheKey);
    }
};

// Bulletin pictures: folder "posts", kept 14 days.
class IPostImageCache : public virtual IExpiringImageCache {};
class IPostImageFetcher : public virtual IImageFetcher {};

class PostImageCache : public ExpiringImageCache, public IPostImageCache {
  public:
    PostImageCache(plat::Ref<kestrel::sync::IFileLocationProvider> location, std::shared_ptr<IJson> json)
        : ExpiringImageCache(std::move(location), std::move(json), "posts", std::chrono::hours(24 * 14)) {}
};

class PostImageFetcher : public ImageFetcher, public IPostImageFetcher {
  public:
    PostImageFetcher(plat::Ref<kestrel::context::IRootCoroutineStarter> starter, plat::Ref<IPostImageCache> cache)
        : ImageFetcher(std::move(starter), std::move(cache)) {}
    SpritePromise Get(const std::string& url, const std::string& cacheKey) override {
        return ImageFetcher::Get(url, cacheKey);
    }
};

class OfflineFriendImageFetcher : public plat::Object, public IFriendImageFetcher {
  public:
    static constexpr const char* kMessage = "Friend pictures are not supported";
    using IFriendImageFetcher::Get;
    SpritePromise Get(const std::string& url, const std::string& cacheKey) override;
};

using FriendsPromise = plat::Ref<plat::Promise<std::optional<std::vector<UserInfo>>>>;

// The player's social-media friends, kept in a file for a while.
class IFriendCache {
  public:
    virtual ~IFriendCache() = default;
    virtual void Cache(const std::vector<UserInfo>& friends, int durationInSeconds) = 0;
    // The list while it is fresh, else none (and the file is gone).
    virtual FriendsPromise Get() = 0;
};

class FriendCache : public plat::Object, public IFriendCache {
  public:
    FriendCache(plat::Ref<kestrel::sync::IFileLocationProvider> location, plat::Ref<kestrel::network::IServerTime> time,
                std::shared_ptr<IJson> json);

    void Cache(const std::vector<UserInfo>& friends, int durationInSeconds) override;
    FriendsPromise Get() override;
    std::string FilePath() const;

  private:
    plat::Ref<kestrel::sync::IFileLocationProvider> location_;
    plat::Ref<kestrel::network::IServerTime> time_;
    std::shared_ptr<IJson> json_;
    // What was last read or cached: the expiry in server milliseconds and the friends; none once dropped.
    struct Held {
        std::int64_t expirationTime = 0;
        std::vector<UserInfo> users;
    };
    std::optional<Held> data_ = Held{};
};

}  // namespace Harrowdel
